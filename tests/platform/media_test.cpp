// Drawing and sound state: audio sources and their clips in unscaled time, animator motions,
// materials, particle effects, waypoint followers and traffic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/binding.h"
#include "platform/media/animator.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/media/material.h"
#include "platform/media/particle_system.h"
#include "platform/media/render_settings.h"
#include "platform/media/renderer.h"
#include "platform/media/traffic_spawner.h"
#include "platform/media/waypoint_follower.h"
#include "platform/scene_error.h"
#include "support/runtime_fixture.h"

namespace {

using gw::Vec3;

// Sets a field by its scene name, so the tests also hold the names scene data uses.
template <class T, class V>
void setField(T& owner, const char* name, V value) {
  // V must be exactly the field's own type, since the write at the end goes through an untyped
  // pointer and converts nothing. That is why callers write 5.0f for a speed, int32_t{2} for a
  // count and a gw::Ref for a link to an asset.
  const gw::FieldDesc* f = gw::classInfoOf<T>().type.findField(name);
  // Types by name: enum descriptions are not one object across translation units.
  if (!f || f->type->name != gw::typeOf<V>().name) {
    // A wrong name or type throws instead of being ignored, so a test cannot go on with the field
    // at its default and pass for the wrong reason.
    throw std::logic_error(std::string("no field of that kind: ") + name);
  }
  *static_cast<V*>(f->access(gw::erase(owner))) = std::move(value);
}

::testing::AssertionResult near(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  // Each axis is compared by itself, so the tolerance spans a box and not a distance. A NaN in
  // either vector makes its comparison false and ends in the failure below.
  if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
      std::abs(a.z - b.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  // Both vectors go into the message because EXPECT_TRUE alone would print only that the result
  // was false.
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ") is not near (" << b.x << ", " << b.y
         << ", " << b.z << ")";
}

// Fixture for the whole file. A test with one scene calls start itself; a test with a table of
// cases calls load once per case.
class MediaTest : public gw::test::RuntimeTest {
 protected:
  // Turns seconds into frames at 60 per second. It rounds because a product such as 0.95 * 60 need
  // not be exactly 57 in binary, and cutting it off could lose a frame.
  int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }
  // A fresh scene per table case, in the one runtime a test may have; time runs on.
  void load(std::function<void(gw::Scene&)> build) {
    // Stored before anything is loaded, because the function handed to start reads build_ anew at
    // each load. This is how a later case gets its own scene from the same runtime.
    build_ = std::move(build);
    // Cleared before the scene is built, since building and starting it can log. Each case then
    // sees its own messages and none from the case before.
    gw::Log::clear();
    if (!gw::Runtime::exists()) {
      start([this](gw::Scene& s) { build_(s); });
    } else {
      // An earlier case may have left time paused or slowed, so the scale goes back to 1. A case
      // that wants another scale must therefore set it after load.
      rt().clock().setTimeScale(1);
      rt().scenes().loadNow(0);
    }
  }

 private:
  // Usually holds a lambda that refers to locals of the current case. It must not run once they
  // are gone, so the next scene load has to come through load, which replaces it first.
  std::function<void(gw::Scene&)> build_;
};

// --- Audio ----------------------------------------------------------------------------------

struct AudioScene {
  gw::AudioClip* clip = nullptr;
  gw::AudioSource* source = nullptr;
  // Builds one speaker with a clip of the given length in seconds. The fields are written while
  // the scene is still being built, so playOnAwake already has its value when the source starts.
  void build(gw::Scene& s, bool playOnAwake, bool loop, float length = 1) {
    clip = &s.addAsset<gw::AudioClip>("beep");
    setField(*clip, "length", length);
    source = &s.createObject("Speaker").addComponent<gw::AudioSource>();
    setField(*source, "clip", gw::Ref<gw::AudioClip>(clip));
    setField(*source, "playOnAwake", playOnAwake);
    setField(*source, "loop", loop);
  }
};

TEST_F(MediaTest, AudioSourcePlaysOnEnableAndStopsWhenSwitchedOff) {
  AudioScene a;
  // Looping keeps the clip from ending by itself during the frames below, so a stop can only come
  // from switching the source or its object off.
  start([&](gw::Scene& s) { a.build(s, true, true); });
  std::vector<gw::AudioSource*> playing;
  auto& audio = rt().service<gw::Audio>();

  EXPECT_TRUE(a.source->isPlaying()) << "plays as the scene starts";
  audio.playingSources(playing);
  EXPECT_EQ(playing, std::vector<gw::AudioSource*>{a.source});

  a.source->setEnabled(false);
  EXPECT_FALSE(a.source->isPlaying());
  // The vector still holds the source from the first call. Finding it empty shows that
  // playingSources replaces the contents and does not append.
  audio.playingSources(playing);
  EXPECT_TRUE(playing.empty());

  // Half a second passes while the source is off. Had the position been kept or run on, time()
  // would not read 0 after enabling.
  rt().runFrames(30);
  a.source->setEnabled(true);
  EXPECT_TRUE(a.source->isPlaying());
  EXPECT_DOUBLE_EQ(a.source->time(), 0) << "enabling again starts from the beginning";

  // Now the object is switched off while the component stays enabled. This stops the sound too,
  // and play() is refused with a warning and without an exception.
  a.source->gameObject().setActive(false);
  EXPECT_FALSE(a.source->isPlaying());
  a.source->play();
  EXPECT_FALSE(a.source->isPlaying()) << "an inactive source does not play";
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Warning, "cannot play a disabled audio source"));
}

TEST_F(MediaTest, AudioSourceWithoutPlayOnAwakeWaitsForPlay) {
  AudioScene a;
  start([&](gw::Scene& s) { a.build(s, false, false); });
  EXPECT_FALSE(a.source->isPlaying());
  // Off and on again, because playOnAwake counts at every enabling and not just at scene start.
  // With the flag false, neither may start the sound.
  a.source->setEnabled(false);
  a.source->setEnabled(true);
  EXPECT_FALSE(a.source->isPlaying());
  a.source->play();
  EXPECT_TRUE(a.source->isPlaying());
}

// The clip lasts one second, so the cases stop three frames before or after its end: 57 frames for
// 0.95 s and 63 for 1.05 s. At pitch 2, 33 frames play 1.1 s of the clip, which is past the end.
TEST_F(MediaTest, ClipPlayedOnceEndsAfterItsLengthInUnscaledTime) {
  struct Case {
    const char* name;
    bool loop;
    float pitch;
    float timeScale;
    double seconds;  // unscaled
    bool playing;
  };
  const Case cases[] = {
      {"before the end", false, 1, 1, 0.95, true},
      {"after the end", false, 1, 1, 1.05, false},
      {"looping goes on", true, 1, 1, 5.0, true},
      {"double pitch ends in half the time", false, 2, 1, 0.55, false},
      {"paused game time does not hold the sound", false, 1, 0, 1.05, false},
      {"slow motion does not stretch the sound", false, 1, 0.25, 1.05, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioScene a;
    load([&](gw::Scene& s) { a.build(s, true, c.loop); });
    // The source exists only after load. No frame has been run by the test yet, so the pitch holds
    // from the start of the clip.
    a.source->setPitch(c.pitch);
    // Set after load, which puts the scale back to 1.
    rt().clock().setTimeScale(c.timeScale);
    rt().runFrames(framesFor(c.seconds));
    EXPECT_EQ(a.source->isPlaying(), c.playing);
    std::vector<gw::AudioSource*> playing;
    rt().service<gw::Audio>().playingSources(playing);
    // The service's list has to agree with isPlaying(): a clip that ran out must also leave the
    // list.
    EXPECT_EQ(playing.size(), c.playing ? 1u : 0u);
  }
}

TEST_F(MediaTest, PausedTimeDoesNotCountTowardTheClipsEnd) {
  AudioScene a;
  start([&](gw::Scene& s) { a.build(s, true, false, 1.0f); });
  // The clip lasts 1 s. It plays 0.5 s, rests for 3 s and plays 0.4 s more, which gives a time of
  // 0.9. Another 0.2 s would make 1.1, so it ends. If the pause counted, it would be over before
  // unPause.
  rt().runFrames(framesFor(0.5));
  a.source->pause();
  rt().runFrames(framesFor(3));
  EXPECT_EQ(a.source->state(), gw::AudioSource::State::Paused);
  a.source->unPause();
  rt().runFrames(framesFor(0.4));
  EXPECT_TRUE(a.source->isPlaying());
  EXPECT_NEAR(a.source->time(), 0.9, 1e-6);
  rt().runFrames(framesFor(0.2));
  EXPECT_FALSE(a.source->isPlaying());
}

TEST_F(MediaTest, ChangingTheClipStopsAndVolumesAreClamped) {
  AudioScene a;
  start([&](gw::Scene& s) { a.build(s, true, true); });
  gw::AudioClip& other = scene().addAsset<gw::AudioClip>("horn");
  // A new clip stops the source and does not start by itself, even though playOnAwake is set. It
  // takes a call to play().
  a.source->setClip(&other);
  EXPECT_FALSE(a.source->isPlaying());
  a.source->play();
  EXPECT_TRUE(a.source->isPlaying());
  a.source->setClip(nullptr);
  a.source->play();
  EXPECT_FALSE(a.source->isPlaying()) << "nothing to play";

  a.source->setVolume(1.5f);
  EXPECT_EQ(a.source->volume(), 1.0f);
  // NaN is worth its own check because it compares false with both limits, so a clamp made of
  // plain comparisons could let it through. Here it has to read as silence.
  a.source->setVolume(std::nanf(""));
  EXPECT_EQ(a.source->volume(), 0.0f);
  auto& audio = rt().service<gw::Audio>();
  audio.setMasterVolume(-2);
  EXPECT_EQ(audio.masterVolume(), 0.0f);
}

// --- Animator -------------------------------------------------------------------------------

struct Truck {
  gw::Animator* animator = nullptr;
  gw::Transform* body = nullptr;
  // Raising goes to height 3 and 40 degrees in 2 s, lowering to height 1 and 0 degrees in 1 s, and
  // the tip trigger rolls the body to 90 degrees in 0.5 s. All three motions move the same
  // transform.
  void build(gw::Scene& s) {
    gw::GameObject& truck = s.createObject("Truck");
    gw::GameObject& bodyObj = s.createObject("Body", &truck);
    body = &bodyObj.transform();
    // The same pose as the target of "down", which is true by default. The body therefore stays
    // still at the start whether or not that motion runs.
    body->setLocalPosition({0, 1, 0});
    animator = &truck.addComponent<gw::Animator>();
    std::vector<gw::AnimatorParameter> params(3);
    params[0].name = "up";
    params[1].name = "down";
    params[1].defaultValue = true;
    params[2].name = "tip";
    params[2].kind = gw::AnimatorParameterKind::Trigger;
    setField(*animator, "parameters", params);
    std::vector<gw::AnimatorMotion> motions(3);
    motions[0].parameter = "up";
    motions[0].target = body;
    motions[0].localPosition = {0, 3, 0};
    motions[0].localEuler = {40, 0, 0};
    motions[0].duration = 2;
    motions[1].parameter = "down";
    motions[1].target = body;
    motions[1].localPosition = {0, 1, 0};
    motions[1].localEuler = {0, 0, 0};
    motions[1].duration = 1;
    motions[2].parameter = "tip";
    motions[2].target = body;
    motions[2].localEuler = {0, 0, 90};
    motions[2].duration = 0.5f;
    setField(*animator, "motions", motions);
  }
};

TEST_F(MediaTest, AnimatorMotionMovesTheChildToItsPoseOverItsDuration) {
  Truck t;
  start([&](gw::Scene& s) { t.build(s); });
  rt().runFrames(10);
  EXPECT_TRUE(near(t.body->localPosition(), {0, 1, 0}));
  EXPECT_TRUE(t.animator->getBool("down")) << "the declared default";

  t.animator->setBool("up", true);
  t.animator->setBool("down", false);
  // One of the two seconds has passed and the motion is linear: the height is 1 + (3 - 1) / 2 = 2
  // and the angle 40 / 2 = 20.
  rt().runFrames(framesFor(1));
  EXPECT_TRUE(near(t.body->localPosition(), {0, 2, 0}));
  EXPECT_NEAR(t.body->localEulerAngles().x, 20, 0.05);
  rt().runFrames(framesFor(1));
  EXPECT_TRUE(near(t.body->localPosition(), {0, 3, 0}));
  EXPECT_NEAR(t.body->localEulerAngles().x, 40, 0.05);
  EXPECT_EQ(t.animator->runningMotions(), 0u);

  // Lowering halfway, then raising again: the new motion starts from where the body is.
  t.animator->setBool("up", false);
  t.animator->setBool("down", true);
  // Lowering from 3 to 1 takes 1 s, so half a second brings the body to 2.
  rt().runFrames(framesFor(0.5));
  EXPECT_TRUE(near(t.body->localPosition(), {0, 2, 0}));
  t.animator->setBool("down", false);
  t.animator->setBool("up", true);
  // The new motion goes from 2 to 3 and still takes its full 2 s, although the way is shorter.
  // After 1 s the height is 2.5 and the motion is still running.
  rt().runFrames(framesFor(1));
  EXPECT_TRUE(near(t.body->localPosition(), {0, 2.5f, 0}));
  EXPECT_EQ(t.animator->runningMotions(), 1u);
}

TEST_F(MediaTest, AnimatorTriggerFiresOnceAndBoolsActOnChangeOnly) {
  Truck t;
  start([&](gw::Scene& s) { t.build(s); });
  rt().frame();
  t.animator->setTrigger("tip");
  EXPECT_TRUE(t.animator->getBool("tip")) << "set until the animator evaluates";
  // The evaluation in this frame uses up the trigger and starts its motion, so it already reads
  // false afterwards.
  rt().frame();
  EXPECT_FALSE(t.animator->getBool("tip"));
  rt().runFrames(framesFor(0.5));
  EXPECT_NEAR(t.body->localEulerAngles().z, 90, 0.05);
  EXPECT_EQ(t.animator->runningMotions(), 0u) << "the trigger did not fire again";

  // Nothing may start here. The trigger is taken back before the evaluation, and "up" ends the
  // frame with the value it had at the last one. The animator compares values between evaluations
  // and does not react to each call.
  t.animator->setTrigger("tip");
  t.animator->resetTrigger("tip");
  t.animator->setBool("up", true);
  t.animator->setBool("up", false);  // back within the frame
  rt().frame();
  EXPECT_EQ(t.animator->runningMotions(), 0u);

  t.animator->setEnabled(false);
  // A disabled animator still stores the value but does not evaluate it. The change therefore
  // waits and starts the 2 s motion after enabling, which 2.1 s is enough to finish.
  t.animator->setBool("up", true);
  rt().runFrames(framesFor(3));
  EXPECT_TRUE(near(t.body->localPosition(), {0, 1, 0})) << "a disabled animator does not move";
  t.animator->setEnabled(true);
  rt().runFrames(framesFor(2.1));
  EXPECT_TRUE(near(t.body->localPosition(), {0, 3, 0})) << "the change is seen once enabled";
}

// A zone's own animation, kept disabled by the scene until a script enables it, plays its entry
// motion then, and only once.
TEST_F(MediaTest, AnimatorEntryMotionPlaysAtTheFirstEvaluationOnly) {
  Truck t;
  start([&](gw::Scene& s) {
    t.build(s);
    // No parameter name is set, and that makes this an entry motion. "down" is true by default in
    // the same scene, yet its motion must not keep the body at height 1.
    gw::AnimatorMotion entry;
    entry.target = t.body;
    entry.localPosition = {0, 0, 0};
    entry.duration = 1;
    t.animator->addMotion(entry);
    t.animator->setEnabled(false);
  });
  rt().runFrames(framesFor(2));
  EXPECT_TRUE(near(t.body->localPosition(), {0, 1, 0})) << "nothing plays while disabled";
  t.animator->setEnabled(true);
  rt().runFrames(framesFor(0.5));
  // The wide tolerance leaves room for a few frames of difference in when the motion begins, since
  // one frame moves the body by about 0.017.
  EXPECT_TRUE(near(t.body->localPosition(), {0, 0.5f, 0}, 0.05f));
  rt().runFrames(framesFor(0.6));
  EXPECT_TRUE(near(t.body->localPosition(), {0, 0, 0}));

  // Puts the body away from the end pose of the entry motion. A replay would pull it back to 0 and
  // so be seen.
  t.body->setLocalPosition({0, 1, 0});
  t.animator->setEnabled(false);
  // One frame passes while the animator is off, so that it goes through a real disabled period
  // before it is enabled again.
  rt().frame();
  t.animator->setEnabled(true);
  rt().runFrames(framesFor(1.1));
  EXPECT_TRUE(near(t.body->localPosition(), {0, 1, 0})) << "the entry motion does not replay";
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
}

TEST_F(MediaTest, AnimatorReportsUnknownParametersAndBadMotionsAsSceneErrors) {
  Truck t;
  start([&](gw::Scene& s) {
    t.build(s);
    // Truck declares no "lift". This motion comes after the three of build, hence index 3 in the
    // message. The next one has a good parameter but no target.
    gw::AnimatorMotion bad;
    bad.parameter = "lift";
    bad.target = t.body;
    t.animator->addMotion(bad);
    gw::AnimatorMotion untargeted;
    untargeted.parameter = "up";
    t.animator->addMotion(untargeted);
  });
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "motions[3] (\"lift\"): names no"));
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "target is not configured"));
  // A wrong call is reported and changes nothing: an unknown name reads as false, and setTrigger
  // on the bool "up" leaves it false.
  t.animator->setBool("rise", true);
  t.animator->setTrigger("up");
  EXPECT_FALSE(t.animator->getBool("rise"));
  EXPECT_TRUE(
      gw::Log::contains(gw::LogLevel::SceneError, "Animator on /Truck: setBool(\"rise\"): no"));
  EXPECT_TRUE(
      gw::Log::contains(gw::LogLevel::SceneError, "setTrigger(\"up\"): the parameter is a bool"));
  EXPECT_FALSE(t.animator->getBool("up"));
  // The bad motions are left out one by one. The raising from build shares its parameter with the
  // untargeted one and still runs to its end.
  t.animator->setBool("up", true);
  rt().runFrames(framesFor(2.1));
  EXPECT_TRUE(near(t.body->localPosition(), {0, 3, 0})) << "the good motions still run";
}

// A tool lowered by the bool "down" and a dump body lowered by the trigger "down" on one animator.
struct ToolAndBody {
  gw::Animator* animator = nullptr;
  gw::Transform* tool = nullptr;
  gw::Transform* body = nullptr;
  // Motions in extra are pointed at the body and placed after the two built here, so the first of
  // them is motions[2] in error messages.
  void build(gw::Scene& s, std::vector<gw::AnimatorMotion> extra = {}) {
    gw::GameObject& truck = s.createObject("Truck");
    tool = &s.createObject("Tool", &truck).transform();
    body = &s.createObject("Body", &truck).transform();
    animator = &truck.addComponent<gw::Animator>();
    std::vector<gw::AnimatorParameter> params(3);
    params[0].name = "down";
    params[1].name = "down";
    params[1].kind = gw::AnimatorParameterKind::Trigger;
    params[2].name = "up";
    setField(*animator, "parameters", params);
    std::vector<gw::AnimatorMotion> motions(2);
    motions[0].parameter = "down";
    // The kind has to be named because "down" is both a bool and a trigger. Left at Any, the
    // motion would be a scene error.
    motions[0].kind = gw::AnimatorMotionKind::Bool;
    motions[0].target = tool;
    motions[0].localPosition = {0, -1, 0};
    // With no duration the pose is reached in the frame that evaluates the change, so the tests
    // need to run just one frame.
    motions[0].duration = 0;
    motions[1].parameter = "down";
    motions[1].kind = gw::AnimatorMotionKind::Trigger;
    motions[1].target = body;
    motions[1].localPosition = {0, 0, 5};
    motions[1].duration = 0;
    for (gw::AnimatorMotion& m : extra) {
      m.target = body;
      motions.push_back(m);
    }
    setField(*animator, "motions", motions);
  }
};

TEST_F(MediaTest, AnimatorBoolAndTriggerOfOneNameAreSeparateParameters) {
  ToolAndBody t;
  start([&](gw::Scene& s) { t.build(s); });
  rt().frame();

  t.animator->setBool("down", true);
  rt().frame();
  EXPECT_TRUE(near(t.tool->localPosition(), {0, -1, 0})) << "the bool's motion";
  EXPECT_TRUE(near(t.body->localPosition(), {0, 0, 0})) << "the trigger is not set";

  // Both parameters called "down" change in one frame, in opposite ways. The trigger's motion must
  // run, and the bool must read false.
  t.animator->setTrigger("down");
  t.animator->setBool("down", false);
  rt().frame();
  EXPECT_TRUE(near(t.body->localPosition(), {0, 0, 5})) << "the trigger's motion";
  EXPECT_FALSE(t.animator->getBool("down")) << "the bool, not the trigger set this frame";

  // Puts the body back, so that a trigger that had survived the reset would show by moving it to z
  // = 5 again.
  t.body->setLocalPosition({0, 0, 0});
  t.animator->setBool("down", true);
  t.animator->setTrigger("down");
  t.animator->resetTrigger("down");
  EXPECT_TRUE(t.animator->getBool("down")) << "resetting the trigger leaves the bool";
  rt().frame();
  EXPECT_TRUE(near(t.body->localPosition(), {0, 0, 0})) << "the trigger was reset";

  // Left unevaluated, so values() still shows the trigger as set. The parameters were declared as
  // bool, trigger, bool but come back as bool "down", bool "up", trigger "down".
  t.animator->setTrigger("down");
  std::vector<gw::AnimatorValue> values = t.animator->values();
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].name, "down") << "bools first, so a read by name finds the bool";
  EXPECT_EQ(values[0].kind, gw::AnimatorParameterKind::Bool);
  EXPECT_TRUE(values[0].value);
  EXPECT_EQ(values[1].name, "up");
  EXPECT_EQ(values[2].kind, gw::AnimatorParameterKind::Trigger);
  EXPECT_TRUE(values[2].value);
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
}

TEST_F(MediaTest, AnimatorMotionNamingAKindTheNameLacksIsASceneError) {
  struct Case {
    const char* parameter;
    gw::AnimatorMotionKind kind;
    const char* error;
  };
  // Any is accepted when the name has a single kind, as "up" does. A null error marks the case
  // that must load without a scene error.
  const Case cases[] = {
      {"down", gw::AnimatorMotionKind::Any, "motions[2] (\"down\"): names both a bool and a"},
      {"up", gw::AnimatorMotionKind::Trigger, "motions[2] (\"up\"): names no trigger"},
      {"up", gw::AnimatorMotionKind::Any, nullptr},
      {"lift", gw::AnimatorMotionKind::Bool, "motions[2] (\"lift\"): names no bool"},
      {"lift", gw::AnimatorMotionKind::Any, "motions[2] (\"lift\"): names no parameter"},
  };
  for (const Case& c : cases) {
    // Names repeat in the table, so the kind is added to tell the cases apart.
    SCOPED_TRACE(std::string(c.parameter) + " " + std::to_string(static_cast<int>(c.kind)));
    ToolAndBody t;
    gw::AnimatorMotion m;
    m.parameter = c.parameter;
    m.kind = c.kind;
    load([&](gw::Scene& s) { t.build(s, {m}); });
    // Checked before the calls below, because they log scene errors of their own and would spoil
    // the count of zero.
    if (c.error) {
      EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, c.error));
    } else {
      EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
    }
    // Either kind of a shared name works, and the calls' kind errors are kept.
    t.animator->setTrigger("up");
    t.animator->setBool("lift", true);
    EXPECT_TRUE(
        gw::Log::contains(gw::LogLevel::SceneError, "setTrigger(\"up\"): the parameter is a bool"));
    EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "setBool(\"lift\"): no such"));
    t.animator->setBool("down", true);
    rt().frame();
    EXPECT_TRUE(near(t.tool->localPosition(), {0, -1, 0})) << "the good motions still run";
  }
}

// What a scene binds to a motion's end: counts its calls, or raises as a broken handler does.
struct MtListener : gw::Component {
  int hits = 0;
  static void describe(gw::ClassBuilder<MtListener>& c) {
    // Bindings find these operations by string, so the names have to match those given to call().
    c.op("Hit", &MtListener::Hit);
    c.op("Fail", &MtListener::Fail);
  }
  void Hit() { ++hits; }
  void Fail() { throw gw::SceneError("the handler broke"); }
};
GW_REGISTER(MtListener)

gw::Binding call(gw::GameObject& target, const char* cls, const char* op,
                 const char* arg = nullptr) {
  gw::Binding b;
  b.target = &target;
  b.className = cls;
  b.operation = op;
  // Marked only when there is an argument: SetTrigger gets the name "lower", while Hit and Fail
  // are bound without one.
  if (arg) {
    b.hasArg = true;
    b.arg.s = arg;
  }
  return b;
}

// A block slid off a bed and then set down: the slide's end fires the trigger that lowers it, the
// lowering's end tells the listener, once, on the frame the pose is reached.
TEST_F(MediaTest, AnimatorMotionEndCallsItsBindingWhenThePoseIsReached) {
  gw::Animator* animator = nullptr;
  gw::Transform* block = nullptr;
  MtListener* listener = nullptr;
  start([&](gw::Scene& s) {
    gw::GameObject& o = s.createObject("Block");
    block = &o.transform();
    listener = &o.addComponent<MtListener>();
    animator = &o.addComponent<gw::Animator>();
    animator->addParameter("lower", gw::AnimatorParameterKind::Trigger);
    gw::AnimatorMotion slide;
    slide.target = block;
    slide.localPosition = {2, 1, 0};
    slide.duration = 1;
    // The slide calls back into the animator that is running it. The trigger is set while motions
    // are being ended and must still start the lowering.
    slide.onEnd = call(o, "Animator", "SetTrigger", "lower");
    animator->addMotion(slide);
    gw::AnimatorMotion lower;
    lower.parameter = "lower";
    lower.target = block;
    lower.localPosition = {2, 0, 0};
    lower.duration = 0.5f;
    lower.onEnd = call(o, "MtListener", "Hit");
    animator->addMotion(lower);
    block->setLocalPosition({0, 1, 0});
  });
  // The slide takes 1 s, so at 0.9 s it is still running and its end may not have been called.
  rt().runFrames(framesFor(0.9));
  EXPECT_EQ(animator->runningMotions(), 1u);
  EXPECT_FALSE(animator->getBool("lower")) << "not before the slide ends";
  // 1.2 s in all: the slide ended at about 1 s and the 0.5 s lowering is some 0.2 s on its way, so
  // the height lies between 1 and 0.
  rt().runFrames(framesFor(0.3));
  EXPECT_NEAR(block->localPosition().x, 2, 1e-3);
  EXPECT_LT(block->localPosition().y, 1) << "the slide's end started the lowering";
  EXPECT_GT(block->localPosition().y, 0);
  EXPECT_EQ(listener->hits, 0) << "the lowering is still on its way";
  // 1.6 s in all, past the end of the lowering at about 1.5 s.
  rt().runFrames(framesFor(0.4));
  EXPECT_TRUE(near(block->localPosition(), {2, 0, 0}));
  EXPECT_EQ(listener->hits, 1);
  rt().runFrames(framesFor(2));
  EXPECT_EQ(listener->hits, 1) << "a motion at rest calls nothing again";
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
}

TEST_F(MediaTest, AnimatorMotionReplacedOnTheWayCallsNothingAndABrokenCallStopsNoOther) {
  gw::Animator* animator = nullptr;
  MtListener* listener = nullptr;
  start([&](gw::Scene& s) {
    gw::GameObject& arm = s.createObject("Arm");
    listener = &arm.addComponent<MtListener>();
    animator = &arm.addComponent<gw::Animator>();
    animator->addParameter("up", gw::AnimatorParameterKind::Bool);
    gw::Transform& boom = s.createObject("Boom", &arm).transform();
    gw::Transform& flag = s.createObject("Flag", &arm).transform();
    gw::Transform& lamp = s.createObject("Lamp", &arm).transform();
    // Adds one motion that ends by calling op on the listener. The value chooses the pose as well:
    // height 3 for true and 0 for false.
    auto motion = [&](const char* parameter, bool value, gw::Transform& target, float duration,
                      const char* op) {
      gw::AnimatorMotion m;
      m.parameter = parameter;
      m.value = value;
      m.target = &target;
      m.localPosition = {0, value ? 3.0f : 0.0f, 0};
      m.duration = duration;
      m.onEnd = call(arm, "MtListener", op);
      animator->addMotion(m);
    };
    // Two entry motions without duration end in the same frame. The failing one is added first, so
    // the lamp's hit shows that its error does not cut off the endings after it.
    motion("", true, flag, 0, "Fail");
    motion("", true, lamp, 0, "Hit");
    motion("up", true, boom, 2, "Hit");
    motion("up", false, boom, 1, "Hit");
  });
  rt().frame();
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "the handler broke"));
  EXPECT_EQ(listener->hits, 1) << "the lamp's ending still ran";

  animator->setBool("up", true);
  // Half of the 2 s raising. Switching back here replaces it before its end, so its binding is
  // never called.
  rt().runFrames(framesFor(1));
  animator->setBool("up", false);
  // The lowering takes 1 s and is now over. The hits are one from the lamp and one from the
  // lowering; a third would come from the replaced raising.
  rt().runFrames(framesFor(1.1));
  EXPECT_EQ(listener->hits, 2) << "only the lowering, which replaced the raising, ended";
  rt().runFrames(framesFor(2));
  EXPECT_EQ(listener->hits, 2);
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 1u);
}

// --- Materials, renderers, effects ----------------------------------------------------------

TEST_F(MediaTest, MaterialTexturesAndFloatsSwapInPlace) {
  gw::Material* mat = nullptr;
  gw::Texture* oldLook = nullptr;
  gw::Texture* newLook = nullptr;
  gw::MeshRenderer* renderer = nullptr;
  start([&](gw::Scene& s) {
    oldLook = &s.addAsset<gw::Texture>("old");
    newLook = &s.addAsset<gw::Texture>("new");
    setField(*newLook, "pattern", gw::TexturePattern::Snow);
    // Scene data gives the tiling as a list of two floats, and tiling() returns it as a Uv. The
    // old texture has no such list and reads as 1, 1.
    setField(*newLook, "tiling", std::vector<float>{4, 2});
    mat = &s.addAsset<gw::Material>("ground");
    setField(*mat, "mainTexture", gw::Ref<gw::Texture>(oldLook));
    setField(*mat, "floats", std::vector<gw::MaterialFloat>{{"_Rotation", 7}});
    renderer = &s.createObject("Terrain").addComponent<gw::MeshRenderer>();
  });
  EXPECT_EQ(mat->mainTexture(), oldLook);
  // "_MainTex" is the same slot that the mainTexture field fills. A property the material does not
  // have, such as "_BumpMap" below, gives a warning and leaves this slot alone.
  mat->setTexture("_MainTex", newLook);
  EXPECT_EQ(mat->mainTexture(), newLook);
  EXPECT_EQ(newLook->tiling(), (gw::Uv{4, 2}));
  EXPECT_EQ(oldLook->tiling(), (gw::Uv{1, 1}));
  mat->setTexture("_BumpMap", oldLook);
  EXPECT_EQ(mat->mainTexture(), newLook);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Warning, "no texture property \"_BumpMap\""));

  EXPECT_EQ(mat->getFloat("_Rotation"), 7);
  // A float that was never set reads as the fallback passed in.
  EXPECT_EQ(mat->getFloat("_Exposure", 1.5f), 1.5f);
  // Kept to compare after a thousand writes. setFloat must overwrite the existing entry, so the
  // list neither grows nor moves in memory. The last value written is 3 * 999 = 2997.
  const gw::MaterialFloat* storage = mat->floats().data();
  for (int i = 0; i < 1000; ++i)
    mat->setFloat("_Rotation", 3.0f * i);
  EXPECT_EQ(mat->getFloat("_Rotation"), 2997);
  EXPECT_EQ(mat->floats().size(), 1u);
  EXPECT_EQ(mat->floats().data(), storage);

  mat->setMainTextureOffset({0.25f, 0});
  EXPECT_EQ(mat->mainTextureOffset(), (gw::Uv{0.25f, 0}));

  EXPECT_EQ(renderer->material(), nullptr);
  renderer->setMaterial(mat);
  EXPECT_EQ(renderer->material(), mat);
  // The lookup asks for the base class and must find the MeshRenderer. Terrain is the one object
  // in the scene, so it is child 0 of the root.
  EXPECT_EQ(scene().root().child(0).getComponent<gw::Renderer>(), renderer);

  auto& settings = rt().service<gw::RenderSettings>();
  settings.setSkybox(mat);
  settings.setQualityLevel(9);
  EXPECT_EQ(settings.qualityLevel(), 5);
  // The settings are a service and outlive the scene, while the material belongs to the scene. The
  // stored sky must read as null after the reload and not as a stale pointer.
  rt().scenes().loadNow(0);
  EXPECT_EQ(settings.skybox(), nullptr) << "the sky of an unloaded scene reads as absent";
}

TEST_F(MediaTest, ParticleEffectPlaysOnActivationAndStopsWhenHidden) {
  gw::ParticleSystem* snow = nullptr;
  gw::ParticleSystem* spray = nullptr;
  start([&](gw::Scene& s) {
    snow = &s.createObject("Snow").addComponent<gw::ParticleSystem>();
    spray = &s.createObject("Spray").addComponent<gw::ParticleSystem>();
    setField(*spray, "playOnAwake", false);
  });
  EXPECT_TRUE(snow->isPlaying());
  EXPECT_FALSE(spray->isPlaying());
  spray->play();
  EXPECT_TRUE(spray->isPlaying());
  spray->stop();
  EXPECT_FALSE(spray->isPlaying());

  // Hiding the object stops the effect and makes play() do nothing. Showing it starts the effect
  // again because playOnAwake was left at its default, unlike for the spray.
  snow->gameObject().setActive(false);
  EXPECT_FALSE(snow->isPlaying());
  snow->play();
  EXPECT_FALSE(snow->isPlaying()) << "a hidden effect does not play";
  snow->gameObject().setActive(true);
  EXPECT_TRUE(snow->isPlaying());
}

// --- Followers and traffic ------------------------------------------------------------------

std::vector<gw::Ref<gw::Transform>> makePath(gw::Scene& s, std::vector<Vec3> points) {
  // Makes one object per point, named P0, P1 and so on, and returns their transforms in the order
  // given, which is the order of travel.
  std::vector<gw::Ref<gw::Transform>> path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    gw::GameObject& p = s.createObject("P" + std::to_string(i));
    p.transform().setPosition(points[i]);
    path.emplace_back(&p.transform());
  }
  return path;
}

TEST_F(MediaTest, WaypointFollowerReachesEachPointFacingTheWayItGoes) {
  gw::WaypointFollower* f = nullptr;
  start([&](gw::Scene& s) {
    auto path = makePath(s, {{10, 0, 0}, {10, 0, 10}});
    f = &s.createObject("Mayor").addComponent<gw::WaypointFollower>();
    setField(*f, "points", path);
    setField(*f, "speed", 5.0f);
  });
  gw::Transform& t = f->transform();
  // At 5 units per second the follower, which starts at the origin, is halfway to the first point.
  // nextPoint() is the index of the point it is heading for, so it is still 0.
  rt().runFrames(framesFor(1));
  EXPECT_TRUE(near(t.position(), {5, 0, 0}));
  EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
  EXPECT_EQ(f->nextPoint(), 0u);

  // 2.5 s at speed 5 makes 12.5 units: 10 to the first point and 2.5 along the second leg, with a
  // turn to face +z on the way.
  rt().runFrames(framesFor(1.5));
  EXPECT_TRUE(near(t.position(), {10, 0, 2.5f}))
      << "went through the first point without losing distance";
  EXPECT_TRUE(near(t.forward(), {0, 0, 1}));
  EXPECT_EQ(f->nextPoint(), 1u);

  f->setEnabled(false);
  rt().runFrames(framesFor(1));
  EXPECT_TRUE(near(t.position(), {10, 0, 2.5f})) << "a disabled follower stays put";
  f->setEnabled(true);
  // The remaining 7.5 units take 1.5 s. The spare time shows that the follower stops at the last
  // point and does not overshoot.
  rt().runFrames(framesFor(3));
  EXPECT_TRUE(near(t.position(), {10, 0, 10}));
  EXPECT_TRUE(f->finished());
}

TEST_F(MediaTest, WaypointFollowerReportsAMissingPointOnce) {
  gw::WaypointFollower* f = nullptr;
  start([&](gw::Scene& s) {
    f = &s.createObject("Mayor").addComponent<gw::WaypointFollower>();
    // Both references are empty, yet one error is expected after 30 frames: it names the first
    // point and is not repeated every frame.
    setField(*f, "points", std::vector<gw::Ref<gw::Transform>>(2));
  });
  rt().runFrames(30);
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 1u);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "WaypointFollower.points[0] on /Mayor"));
}

TEST_F(MediaTest, TrafficSpawnsCarsOnlyWhileSpawnIsSetAndRemovesThemAtTheEnd) {
  struct Case {
    const char* name;
    bool spawn;
    bool enabled;
    std::size_t carsAtTheEnd;
  };
  // A car every second, 2.5 s to drive the path, at most 2 at once: the third waits for the
  // first to leave.
  const Case cases[] = {
      {"spawning", true, true, 2},
      {"spawn flag off", false, true, 0},
      {"component disabled", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gw::TrafficSpawner* spawner = nullptr;
    load([&](gw::Scene& s) {
      // The path is 20 + 20 = 40 units long, which takes 2.5 s at speed 16.
      auto path = makePath(s, {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}});
      spawner = &s.createObject("Traffic").addComponent<gw::TrafficSpawner>();
      setField(*spawner, "path", path);
      setField(*spawner, "spawn", c.spawn);
      setField(*spawner, "interval", 1.0f);
      setField(*spawner, "maxCars", int32_t{2});
      setField(*spawner, "carSpeed", 16.0f);
      spawner->setEnabled(c.enabled);
    });
    std::size_t most = 0;
    // Runs frame by frame to catch the highest count along the way. A look at the end alone would
    // miss a moment with three cars.
    for (int i = 0; i < framesFor(3.25); ++i) {
      rt().frame();
      most = std::max(most, spawner->carCount());
    }
    EXPECT_EQ(spawner->carCount(), c.carsAtTheEnd);
    EXPECT_EQ(most, c.carsAtTheEnd);
    // The other cases have no car to look at. Here the car that started first has left after 2.5
    // s, so child 0 is a later one, and its name compares greater than "Car1" as a string.
    if (c.carsAtTheEnd > 0) {
      EXPECT_GE(spawner->gameObject().childCount(), 1u);
      gw::GameObject& car = spawner->gameObject().child(0);
      EXPECT_NE(car.getComponent<gw::MeshRenderer>(), nullptr);
      EXPECT_NE(car.getComponent<gw::WaypointFollower>(), nullptr);
      EXPECT_GT(car.name(), "Car1") << "the first cars reached the end and were removed";
    }
    // Stops new cars but does not remove those on the road. They drive on, and 3 s is longer than
    // the 2.5 s a whole path takes.
    spawner->setSpawn(false);
    rt().runFrames(framesFor(3));
    EXPECT_EQ(spawner->carCount(), 0u) << "every car leaves at the end of the path";
  }
}

}  // namespace
