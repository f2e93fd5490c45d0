// The excavator arm controller on small scenes stepped one physics step per frame: joint limits
// and rates, the 0.7 dead zone in single precision against the sound tests in double precision,
// the two sound flags, disabling while held, registration, the final load with the level end on
// the level scene, and the excavator prefab on a level scene, its arm swung over the dumper's
// final-load zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "machines/excivtor_controllar.h"
#include "machines/final_load_trigger.h"
#include "machines/machine_level.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/media/animator.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_input.h"
#include "platform/vehicles/vehicle_controller.h"
#include "support/allocation_counter.h"
#include "support/level_fixture.h"

namespace {

using gw::Vec3;
using gw::test::sceneField;

constexpr double kStepFrame = 0.02;  // one physics step per frame
// The same step in single precision, used to work out expected angles, which are floats; several
// tests compare them for exact equality.
constexpr float kDt = 0.02f;

// The ten joints, each named after its field; a joint's tracked angle is its name + "Rotation".
const char* const kJoints[] = {
    "mainBody", "firstArm",       "firstArmShafit", "firstArmShaftHolder", "secondArm",
    "armShaft", "armShaftHolder", "bucket",         "bucketShafit",        "bucketHolder"};

// Describes one rig as a chain of calls, each returning the same object, for example
// RigSetup().withSpeed(0).withJointPose({5, 0, 0}). The defaults give a fully configured arm at
// speed 2, the factor in most expected rates below.
struct RigSetup {
  int32_t speed = 2;
  std::vector<std::string> unsetJoints;  // joint references the scene forgets
  Vec3 jointPose;                        // scene pose (Euler) of every joint
  bool withAudioSource = true;
  std::function<void(ExcivtorControllar&)> prepare;  // tracked state before the first step

  RigSetup& withSpeed(int32_t s) {
    speed = s;
    return *this;
  }
  RigSetup& withJointPose(Vec3 pose) {
    jointPose = pose;
    return *this;
  }
  // The name has to match an entry of kJoints exactly; any other string leaves every joint
  // configured and the test no longer covers the forgotten reference.
  RigSetup& without(std::string joint) {
    unsetJoints.push_back(std::move(joint));
    return *this;
  }
  RigSetup& withoutAudioSource() {
    withAudioSource = false;
    return *this;
  }
  RigSetup& preparing(std::function<void(ExcivtorControllar&)> f) {
    prepare = std::move(f);
    return *this;
  }
};

// Plain pointers into the current scene, which owns the objects. Each build of the scene fills in
// a new set, so a pointer copied out of here does not outlive a reload.
struct Rig {
  gw::GameObject* root = nullptr;
  ExcivtorControllar* arm = nullptr;
  gw::Joystick* base = nullptr;
  gw::Joystick* hinge = nullptr;
  gw::AudioSource* source = nullptr;
  gw::AudioClip* motionClip = nullptr;
  gw::AudioClip* stopClip = nullptr;
  gw::Transform* heap = nullptr;
  gw::Transform* dumperPatch = nullptr;
};

// An excavator with its ten joints, its sound, the two joysticks, and a heap and a dumper load
// surface for the final load.
Rig buildRig(gw::Scene& s, const RigSetup& setup) {
  Rig r;
  // Neither joystick is assigned to the arm in this function, so the controller has to find them
  // itself; the names set here are part of that setup.
  gw::GameObject& canvas = s.createObject("ExcevatorCanvas");
  r.base = &s.createObject("BaseStick", &canvas).addComponent<gw::Joystick>();
  r.base->setJoystickName("BaseController");
  r.hinge = &s.createObject("HingeStick", &canvas).addComponent<gw::Joystick>();
  r.hinge->setJoystickName("HingeController");
  r.motionClip = &s.addAsset<gw::AudioClip>("ArmRotate");
  r.stopClip = &s.addAsset<gw::AudioClip>("ArmStop");

  r.root = &s.createObject("Excavator");
  r.source = &r.root->addComponent<gw::AudioSource>();
  // With no automatic start, a playing source or a non-null clip later on can only be the
  // controller's doing. The dead zone test relies on this when it expects a null clip.
  r.source->setPlayOnAwake(false);
  r.arm = &r.root->addComponent<ExcivtorControllar>();
  // Every joint object is created and posed, even one listed as unset; only the reference on the
  // arm is left out. Tests can therefore still look up the joint by name and check that it did not
  // move.
  for (const char* name : kJoints) {
    gw::GameObject& joint = s.createObject(name, r.root);
    joint.transform().setLocalEulerAngles(setup.jointPose);
    if (std::find(setup.unsetJoints.begin(), setup.unsetJoints.end(), name) ==
        setup.unsetJoints.end()) {
      *sceneField<gw::Ref<gw::Transform>>(*r.arm, name) = &joint.transform();
    }
  }
  // The source exists either way and only the arm's reference is optional, so Rig::source is valid
  // in every setup.
  if (setup.withAudioSource) r.arm->audioSource = r.source;
  r.arm->armRotateClip = r.motionClip;
  r.arm->endClip = r.stopClip;
  r.arm->speed = setup.speed;

  r.heap = &s.createObject("Heap").transform();
  // Height 38 drops by 2 in each of eight steps and ends at 22. The width 3 and depth 4 differ
  // from each other and from 1, so a change to the wrong axis would show.
  r.heap->setLocalScale({3, 38, 4});
  gw::GameObject& dumper = s.createObject("Dumper");
  r.dumperPatch = &s.createObject("Load", &dumper).transform();
  // Only z is meant to change: eight steps of 0.25 take it from -2.5 to -0.5. The odd x and y
  // values reveal an accidental write to them.
  r.dumperPatch->setLocalPosition({0.5f, 1.2f, -2.5f});
  r.arm->dumperPatch = r.dumperPatch;
  *sceneField<gw::Ref<gw::Transform>>(*r.arm, "_hexagon") = r.heap;
  // Runs last, after every reference and the speed are set, so a test can overwrite or reset
  // anything the rig has just configured.
  if (setup.prepare) setup.prepare(*r.arm);
  return r;
}

float& tracked(ExcivtorControllar& arm, const std::string& field) {
  // Returns a reference into the controller, so the same call reads an angle and sets one. The
  // name must be that of an existing float field, as the lookup result is dereferenced directly.
  return *sceneField<float>(arm, field.c_str());
}

// Whether the joint's local rotation is (angle, 0, 0), compared by the axes it turns.
bool posedAt(const gw::Transform& joint, float angle) {
  // Two turned axes fix a rotation completely, while quaternion components would not compare well:
  // q and -q are the same rotation. A distance of 1e-4 between unit vectors is about 0.006
  // degrees.
  const gw::Quat q = joint.localRotation();
  const gw::Quat expected = gw::Quat::euler({angle, 0, 0});
  return gw::distance(q.rotate(Vec3::forward()), expected.rotate(Vec3::forward())) < 1e-4f &&
         gw::distance(q.rotate(Vec3::up()), expected.rotate(Vec3::up())) < 1e-4f;
}

// A starting angle from which one step of `delta` lands exactly on `target` in single precision,
// for the cases that sit on a boundary.
float startLandingOn(float target, float delta) {
  // The subtraction rounds, so start + delta can miss the target by a few last digits. To land on
  // 13 with a step of -0.208 the first guess is about 13.208, and the loop then corrects it.
  float start = target - delta;
  for (int i = 0; i < 16 && start + delta != target; ++i) {
    // Moves start by one representable float at a time, up when the sum falls short and down
    // otherwise. After 16 tries it gives up and returns the nearest attempt, so callers assert
    // that the landing was exact.
    start = std::nextafter(start, start + delta < target ? INFINITY : -INFINITY);
  }
  return start;
}

class ExcavatorTest : public gw::test::RuntimeTest {
 protected:
  // Builds the rig scene anew (the first call starts the runtime).
  Rig& startRig(RigSetup setup = {}) {
    // Must be stored before the scene is built: the builder lambda reads setup_ when it runs, not
    // when it is created. That is how a later reload picks up a new setup.
    setup_ = std::move(setup);
    if (!started_) {
      gw::RuntimeOptions options;
      options.frameDt = kStepFrame;
      start([this](gw::Scene& s) { rig_ = buildRig(s, setup_); }, options);
      started_ = true;
    } else {
      // Loading scene 0 again runs the builder passed to the first start, which overwrites rig_.
      // Joysticks, tracked angles and the audio source all begin afresh, so cases in one test do
      // not affect each other.
      rt().scenes().loadNow(0);
    }
    // The reference is to the same member every time. A Rig& taken before a second startRig call
    // therefore shows the new scene's objects, not the old ones.
    return rig_;
  }
  void step(int steps = 1) { rt().runFrames(steps); }
  void holdBase(float h, float v) { rig_.base->setAxes(h, v); }
  void holdHinge(float h, float v) { rig_.hinge->setAxes(h, v); }
  // Takes the full field name, such as "firstArmRotation", unlike joint(), which takes the bare
  // joint name.
  float& angle(const std::string& field) { return tracked(*rig_.arm, field); }
  bool flag(const char* field) { return *sceneField<bool>(*rig_.arm, field); }
  gw::Transform& joint(const char* name) { return rig_.root->find(name)->transform(); }
  // Degrees the upper body has turned since the scene posed it.
  float bodyTurn() {
    // The angle has no sign, so a push left and a push right both give a positive value. It is
    // measured from the scene pose because the rig may start the body turned.
    return gw::angleBetween(gw::Quat::euler(setup_.jointPose), joint("mainBody").localRotation());
  }

 private:
  bool started_ = false;
  RigSetup setup_;
  Rig rig_;
};

// ---------------------------------------------------------------------------------------------
// Joints

enum class Stick { Base, Hinge };

// One stick held at the given axes for a number of steps; the pushes of a case run one after
// another in the same scene.
struct Push {
  Stick stick;
  float horizontal, vertical;
  int steps;
};

struct LimitCase {
  const char* name;
  std::vector<Push> pushes;
  std::vector<std::pair<const char*, float>> expected;  // joint, tracked angle
};

TEST_F(ExcavatorTest, HeldPushesStopAtTheLimits) {
  // The last case leaves out bucketHolder. It moves only while the bucket is below -47.5, which
  // lasts 47.5 / 38 = 1.25 s on the way back; at 2.4 a second that returns it by about 3, so its
  // final value may depend on rounding.
  const LimitCase cases[] = {
      {"boom held down",
       {{Stick::Base, 0, -1, 400}},
       {{"firstArm", 17}, {"firstArmShaftHolder", 19}}},
      {"boom held down, then up",
       {{Stick::Base, 0, -1, 400}, {Stick::Base, 0, 1, 400}},
       {{"firstArm", -20}, {"firstArmShaftHolder", -19}}},
      {"stick held right",
       {{Stick::Hinge, 1, 0, 400}},
       {{"secondArm", -60}, {"armShaft", 52}, {"armShaftHolder", -9.5f}}},
      {"stick held right, then left",
       {{Stick::Hinge, 1, 0, 400}, {Stick::Hinge, -1, 0, 400}},
       {{"secondArm", 0}, {"armShaft", 0}, {"armShaftHolder", 0}}},
      {"bucket held up",
       {{Stick::Hinge, 0, 1, 400}},
       {{"bucket", -95}, {"bucketShafit", 100}, {"bucketHolder", 3}}},
      {"bucket held up, then down",
       {{Stick::Hinge, 0, 1, 400}, {Stick::Hinge, 0, -1, 400}},
       {{"bucket", 0}, {"bucketShafit", 7}}},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    startRig();
    for (const Push& p : c.pushes) {
      (p.stick == Stick::Base ? holdBase(p.horizontal, p.vertical)
                              : holdHinge(p.horizontal, p.vertical));
      // 400 steps are 8 s, longer than any joint here needs. The second arm, for instance, covers
      // its 60 degrees at 6 * 2 = 12 a second in 5 s, or 250 steps, and then stays pressed against
      // its limit.
      step(p.steps);
      // No step runs between this release and the next push, so the controller sees one held push
      // turn straight into the next. Clearing both sticks keeps a base push from lasting into a
      // hinge push.
      holdBase(0, 0);
      holdHinge(0, 0);
    }
    for (const auto& [name, expected] : c.expected) {
      // Exact equality holds only if the angle is clamped to the limit. The boom gains 0.2 a step,
      // and a sum of such rounded steps need not hit 17 by itself.
      EXPECT_EQ(angle(std::string(name) + "Rotation"), expected) << name;
      EXPECT_TRUE(posedAt(joint(name), expected)) << name;
    }
  }
}

// Mid-range angles, so that a push either way shows.
void midRange(ExcivtorControllar& arm) {
  // Besides being clear of the limits, these values choose the rates the one-step tests expect:
  // the rod at 26 lies between 13 and 37, its cylinder body at -4 is above -7.5, and the bucket at
  // -30 is above -47.5, where the linkage rests. Changing one can change which rate applies.
  tracked(arm, "firstArmRotation") = 0;
  tracked(arm, "firstArmShaftHolderRotation") = 0;
  arm.secondArmRotation = -30;
  tracked(arm, "armShaftRotation") = 26;
  tracked(arm, "armShaftHolderRotation") = -4;
  arm.bucketRotation = -30;
  tracked(arm, "bucketShafitRotation") = 50;
  tracked(arm, "bucketHolderRotation") = 1.5f;
}

// The order matters: body, boom, stick and bucket are the groups these axes drive, and the dead
// zone test uses the enum value as an index into its list of moved groups.
enum class Axis { BaseHorizontal, BaseVertical, HingeHorizontal, HingeVertical };

const char* toString(Axis a) {
  switch (a) {
    case Axis::BaseHorizontal:
      return "base horizontal";
    case Axis::BaseVertical:
      return "base vertical";
    case Axis::HingeHorizontal:
      return "hinge horizontal";
    case Axis::HingeVertical:
      return "hinge vertical";
  }
  return "?";
}

struct AxisCase {
  float value;
  bool moves;
  bool startsSound;
};

// The joints test the axis in single precision; the sound routines widen it to double first, so
// exactly 0.7f (0.699999988 in double) moves the joints without starting the motion sound.
TEST_F(ExcavatorTest, DeadZoneInSinglePrecisionAndSoundTestInDouble) {
  // The next float after 0.7f is about 0.700000048, which is above 0.7 in double as well, so it
  // passes both tests. Together with 0.7f it pins the boundary to a single float.
  const float justAbove = std::nextafter(0.7f, 1.f);
  const AxisCase cases[] = {
      {0.7f, true, false},      {-0.7f, true, false},  {justAbove, true, true},
      {-justAbove, true, true}, {0.69f, false, false}, {-0.69f, false, false},
  };
  for (Axis axis :
       {Axis::BaseHorizontal, Axis::BaseVertical, Axis::HingeHorizontal, Axis::HingeVertical}) {
    for (const AxisCase& c : cases) {
      // std::to_string prints six decimals, so 0.7f and justAbove both appear as 0.700000 in a
      // failure trace; the order of the cases tells them apart.
      SCOPED_TRACE(std::string(toString(axis)) + " at " + std::to_string(c.value));
      Rig& rig = startRig(RigSetup().preparing(midRange));
      const float boom = angle("firstArmRotation");
      switch (axis) {
        case Axis::BaseHorizontal:
          holdBase(c.value, 0);
          break;
        case Axis::BaseVertical:
          holdBase(0, c.value);
          break;
        case Axis::HingeHorizontal:
          holdHinge(c.value, 0);
          break;
        case Axis::HingeVertical:
          holdHinge(0, c.value);
          break;
      }
      step();
      // Listed in the order of Axis. The stick and bucket are compared with the -30 that midRange
      // gave them.
      const bool moved[] = {bodyTurn() > 0, angle("firstArmRotation") != boom,
                            rig.arm->secondArmRotation != -30, rig.arm->bucketRotation != -30};
      // Each case checks all four groups, so it also proves that a push on one axis leaves the
      // other three groups still.
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(moved[i], c.moves && i == static_cast<int>(axis)) << toString(Axis(i));
      }
      // The vertical hinge push reads exactly 0 horizontally: its loop gives way to the stop
      // sound within the step.
      const gw::AudioClip* sound = !c.startsSound                ? nullptr
                                   : axis == Axis::HingeVertical ? rig.stopClip
                                                                 : rig.motionClip;
      EXPECT_EQ(rig.source->clip(), sound);
      // The stop sound counts as playing just like the loop, so one flag covers both clips.
      EXPECT_EQ(rig.source->isPlaying(), c.startsSound);
    }
  }
}

struct RateCase {
  const char* name;
  Stick stick;
  float horizontal, vertical;
  std::vector<std::pair<const char*, float>> rates;  // joint, signed rate per unit of speed
};

// One step from mid-range at speed 2: each joint moves by exactly its own rate.
TEST_F(ExcavatorTest, OneStepMovesEachJointAtItsRate) {
  const RateCase cases[] = {
      {"boom down", Stick::Base, 0, -1, {{"firstArm", 5}, {"firstArmShaftHolder", 5.2f}}},
      {"boom up", Stick::Base, 0, 1, {{"firstArm", -5}, {"firstArmShaftHolder", -5.2f}}},
      {"stick right",
       Stick::Hinge,
       1,
       0,
       {{"secondArm", -6}, {"armShaft", 5.2f}, {"armShaftHolder", -1.5f}}},
      {"stick left",
       Stick::Hinge,
       -1,
       0,
       {{"secondArm", 6}, {"armShaft", -5.2f}, {"armShaftHolder", 1}}},
      {"bucket up",
       Stick::Hinge,
       0,
       1,
       {{"bucket", -19}, {"bucketShafit", 16.275f}, {"bucketHolder", 0}}},
      {"bucket down",
       Stick::Hinge,
       0,
       -1,
       {{"bucket", 19}, {"bucketShafit", -16.275f}, {"bucketHolder", 0}}},
  };
  const float s = 2;
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.name);
    startRig(RigSetup().withSpeed(2).preparing(midRange));
    // Read before the push is applied and kept in the order of c.rates, since the loop after the
    // step pairs the two lists by index.
    std::vector<float> before;
    for (const auto& [name, rate] : c.rates)
      before.push_back(angle(std::string(name) + "Rotation"));
    (c.stick == Stick::Base ? holdBase(c.horizontal, c.vertical)
                            : holdHinge(c.horizontal, c.vertical));
    step();
    for (std::size_t i = 0; i < c.rates.size(); ++i) {
      const auto& [name, rate] = c.rates[i];
      // For "boom down" this is 0 + 0.02 * 2 * 5 = 0.2 for the boom and 0.02 * 2 * 5.2 = 0.208 for
      // its shaft holder. The bucket linkage has rate 0 because the bucket stays near -30, above
      // the -47.5 where the linkage begins to move.
      EXPECT_FLOAT_EQ(angle(std::string(name) + "Rotation"), before[i] + kDt * s * rate) << name;
    }
  }
}

TEST_F(ExcavatorTest, DiagonalPushMovesBothGroupsOfThatStickInOneStep) {
  Rig& rig = startRig(RigSetup().preparing(midRange));
  holdBase(1, -1);  // read back as about 0.71 on both axes
  step();
  // The body turns at 20 degrees a second, 0.4 in one step, although the axis reads only about
  // 0.71. The size of the push beyond the dead zone does not scale the rate, and neither does the
  // speed field.
  EXPECT_NEAR(bodyTurn(), 20 * kDt, 1e-3);
  EXPECT_GT(angle("firstArmRotation"), 0);
  EXPECT_EQ(rig.arm->secondArmRotation, -30);

  // The scene is rebuilt, and rig below now refers to the new arm, so the comparisons with -30
  // again start from midRange.
  startRig(RigSetup().preparing(midRange));
  holdHinge(-1, 1);
  step();
  EXPECT_GT(rig.arm->secondArmRotation, -30);
  EXPECT_LT(rig.arm->bucketRotation, -30);
  EXPECT_EQ(bodyTurn(), 0);
}

// The groups run body, boom, stick, bucket: a joint the scene forgot stops the step at its group
// (a scene error naming it), after the groups before it have moved.
TEST_F(ExcavatorTest, GroupsMoveInOrderAndAForgottenJointStopsTheRest) {
  struct Case {
    const char* unset;  // nullptr: every joint configured
    bool body, boom, stick, bucket;
  };
  const Case cases[] = {
      {nullptr, true, true, true, true},
      {"firstArm", true, false, false, false},
      {"secondArm", true, true, false, false},
      {"bucket", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unset ? c.unset : "all configured");
    // Messages from an earlier case would otherwise satisfy the check for this one, or break the
    // count of zero in the fully configured case.
    gw::Log::clear();
    RigSetup setup = RigSetup().preparing(midRange);
    if (c.unset) setup.without(c.unset);
    startRig(setup);
    // Diagonal pushes read back as about 0.71 on each axis, just over the dead zone, so all four
    // groups are driven in the same step.
    holdBase(1, -1);
    holdHinge(1, 1);
    step();
    // Observed on the last joint each group poses.
    EXPECT_EQ(bodyTurn() > 0, c.body);
    // The scene poses every joint at 0, so any other pose shows that the group reached its last
    // joint. The three holders should be posed at about 0.208, -4.06 and 1.5; the bucket linkage
    // does not move at this angle but is still posed at its tracked value.
    EXPECT_EQ(!posedAt(joint("firstArmShaftHolder"), 0), c.boom);
    EXPECT_EQ(!posedAt(joint("armShaftHolder"), 0), c.stick);
    EXPECT_EQ(!posedAt(joint("bucketHolder"), 0), c.bucket);
    if (c.unset) {
      EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError,
                                    std::string("ExcivtorControllar.") + c.unset +
                                        " on /Excavator: reference is not configured"));
    } else {
      EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
    }
  }
}

// Pushed left, the stick cylinder body follows the rod only between 13 and 37 (at 1 s) and below
// 13 (at 2 s); exactly 13, and 37 or more, leave it, and its clamped value is posed again.
TEST_F(ExcavatorTest, StickLeftMovesTheCylinderBodyByWhereTheRodLands) {
  struct Case {
    float rodLandsOn;
    float rate;  // per unit of speed
  };
  const Case cases[] = {{5, 2}, {12.5f, 2}, {13, 0}, {13.5f, 1}, {36.5f, 1}, {37, 0}, {45, 0}};
  // Multiplying by 2 is exact in float, so with this speed the order of the factors cannot change
  // the rounding, and the expected values can be compared exactly.
  const float s = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rodLandsOn);
    // A left push lowers the rod by 0.02 * 2 * 5.2 = 0.208 in one step, so the start is chosen
    // that far above the landing value, about 13.208 for 13.
    const float rodStart = startLandingOn(c.rodLandsOn, -(kDt * s * 5.2f));
    // The scene pose of 10 degrees differs from the tracked -5. Where the cylinder body does not
    // move, finding it at -5 afterwards shows that the step posed it anyway. The lambda captures
    // locals by reference, which works because it runs inside startRig.
    startRig(RigSetup().withJointPose({10, 0, 0}).preparing([&](ExcivtorControllar& arm) {
      tracked(arm, "armShaftRotation") = rodStart;
      tracked(arm, "armShaftHolderRotation") = -5;
      arm.secondArmRotation = -30;
    }));
    holdHinge(-1, 0);
    step();
    // Stops the test if the rod missed the value by even one float, since the case would then
    // check the neighbouring range instead of the boundary.
    ASSERT_EQ(angle("armShaftRotation"), c.rodLandsOn);
    // From -5 the body reaches -4.92 at the double rate and -4.96 at the single rate, both well
    // short of its limit at 0, so the clamp plays no part.
    const float expected = c.rate == 2 ? -5 + kDt * 2 * s : c.rate == 1 ? -5 + kDt * s : -5.f;
    EXPECT_EQ(angle("armShaftHolderRotation"), expected);
    EXPECT_TRUE(posedAt(joint("armShaftHolder"), expected));
  }
}

// Pushed right, the cylinder body moves at 1.5 s down to -7.5 and at 0.95 s from there.
TEST_F(ExcavatorTest, StickRightSlowsTheCylinderBodyFromMinusSevenAndAHalf) {
  struct Case {
    float holderStart;
    float expected;
  };
  // The rate goes by the value before the step: starting exactly at -7.5 already gives the slower
  // one, a move of 0.038 instead of 0.06. From -9.49 that move would pass the limit, to -9.528, so
  // the result is clamped to -9.5.
  const float s = 2;
  const Case cases[] = {
      {-7.f, -7.f - kDt * s * 1.5f},
      {-7.5f, -7.5f - kDt * s * 0.95f},
      {-9.f, -9.f - kDt * s * 0.95f},
      {-9.49f, -9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holderStart);
    startRig(RigSetup().preparing(
        [&](ExcivtorControllar& arm) { tracked(arm, "armShaftHolderRotation") = c.holderStart; }));
    holdHinge(1, 0);
    step();
    EXPECT_EQ(angle("armShaftHolderRotation"), c.expected);
  }
}

// The bucket cylinder rod runs at 16.275 s while the bucket (as just set) is above -47.5 and at
// 20.925 s from -47.5 down; the linkage moves only strictly below -47.5.
TEST_F(ExcavatorTest, BucketRatesChangeAtMinusFortySevenAndAHalf) {
  struct Case {
    float vertical;  // 1: bucket up (angle falls), -1: down
    float bucketLandsOn;
    float rodRate;
    float linkageRate;  // signed, per unit of speed
  };
  const Case cases[] = {
      {1, -40, 16.275f, 0},  {1, -47.5f, 20.925f, 0},  {1, -60, 20.925f, 1.2f},
      {-1, -40, 16.275f, 0}, {-1, -47.5f, 20.925f, 0}, {-1, -60, 20.925f, -1.2f},
  };
  const float s = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vertical) + " landing on " + std::to_string(c.bucketLandsOn));
    // An upward push lowers the angle by 0.02 * 2 * 19 = 0.76, hence the minus sign. To land on
    // -47.5 the bucket starts near -46.74 going up and near -48.26 going down.
    const float bucketStart = startLandingOn(c.bucketLandsOn, -c.vertical * (kDt * s * 19));
    startRig(RigSetup().preparing([&](ExcivtorControllar& arm) {
      arm.bucketRotation = bucketStart;
      tracked(arm, "bucketShafitRotation") = 50;
      tracked(arm, "bucketHolderRotation") = 1.5f;
    }));
    holdHinge(0, c.vertical);
    step();
    // The rates depend on the bucket angle after its own move, so the case is only meaningful if
    // that angle is exactly the intended one.
    ASSERT_EQ(angle("bucketRotation"), c.bucketLandsOn);
    // The rod turns against the bucket, so its sign follows the push directly. Going up, it moves
    // from 50 to 50.651 while the bucket is above -47.5 and to 50.837 from there down.
    EXPECT_FLOAT_EQ(angle("bucketShafitRotation"), 50 + c.vertical * (kDt * c.rodRate * s));
    EXPECT_FLOAT_EQ(angle("bucketHolderRotation"),
                    c.linkageRate == 0 ? 1.5f : 1.5f + c.linkageRate * kDt * s);
    EXPECT_TRUE(posedAt(joint("bucketHolder"), angle("bucketHolderRotation")));
  }
}

TEST_F(ExcavatorTest, SpeedZeroTurnsOnlyTheBodyAndPosesTheTrackedAngles) {
  Rig& rig = startRig(RigSetup().withSpeed(0).withJointPose({5, 0, 0}));
  holdBase(1, -1);
  holdHinge(1, 1);
  step(10);
  // Ten steps at 20 degrees a second give 4 degrees. The body's rate does not contain the speed
  // field, so it turns even at speed 0.
  EXPECT_NEAR(bodyTurn(), 10 * 20 * kDt, 1e-2);
  // The controller's own starting angles. The scene poses all joints at 5 degrees, so finding them
  // at these values shows that a step poses tracked angles even when none of them changes.
  const std::pair<const char*, float> starts[] = {
      {"firstArm", -20},   {"firstArmShaftHolder", -19}, {"secondArm", 0},
      {"armShaft", 0},     {"armShaftHolder", 0},        {"bucket", 0},
      {"bucketShafit", 7}, {"bucketHolder", 0},
  };
  for (const auto& [name, start] : starts) {
    EXPECT_EQ(angle(std::string(name) + "Rotation"), start) << name;
    EXPECT_TRUE(posedAt(joint(name), start)) << name;
  }
  // This joint is configured like the others, but no push poses it, so it keeps the 5 degrees from
  // the scene.
  EXPECT_TRUE(posedAt(joint("firstArmShafit"), 5)) << "never moved";
  // The motion loop depends on the sticks alone, so it plays even though the arm joints stand
  // still.
  EXPECT_EQ(rig.source->clip(), rig.motionClip);
}

TEST_F(ExcavatorTest, DisablingWhileHeldStopsTheJointsAndKeepsTheLoopAndTheFlag) {
  Rig& rig = startRig();
  holdBase(0, -1);
  step(10);
  const float boom = angle("firstArmRotation");
  // Ten steps of 0.2 bring the boom to about -18, far from its limit at 17, so a joint that kept
  // moving while disabled would be noticed below.
  EXPECT_GT(boom, -20);
  rig.arm->setEnabled(false);
  step(10);
  EXPECT_EQ(angle("firstArmRotation"), boom);
  EXPECT_EQ(rig.source->clip(), rig.motionClip);
  EXPECT_TRUE(rig.source->isPlaying());
  EXPECT_TRUE(rig.source->loop());

  // Enabled again it goes on from where it stopped, and the release still plays the stop sound.
  rig.arm->setEnabled(true);
  // The stick is let go before the first step after enabling, so that step sees only a release.
  // The stop sound can then come only from the flag that was set before the controller was
  // disabled.
  holdBase(0, 0);
  step();
  EXPECT_EQ(angle("firstArmRotation"), boom);
  EXPECT_EQ(rig.source->clip(), rig.stopClip);
  EXPECT_FALSE(rig.source->loop());
  EXPECT_TRUE(rig.source->isPlaying());
}

// ---------------------------------------------------------------------------------------------
// Sound flags

enum class Clip { None, Motion, Stop };

// What one step leaves behind: the state of the audio source and the controller's two flags.
// Comparing them as one value makes a failure show the whole state at once.
struct SoundState {
  Clip clip;
  bool loop;
  bool playing;
  bool end;    // the base stick's stop sound is due
  bool pause;  // the hinge stick's stop sound is due
  bool operator==(const SoundState&) const = default;
};

// Lets the test framework print a readable state on failure. The clip names are indexed by the
// enum value, so they have to follow the order of Clip.
std::ostream& operator<<(std::ostream& o, const SoundState& s) {
  const char* clips[] = {"none", "motion", "stop"};
  return o << "{clip " << clips[static_cast<int>(s.clip)] << ", loop " << s.loop << ", playing "
           << s.playing << ", end " << s.end << ", pause " << s.pause << "}";
}

// The axes of both sticks, held for a single step, and the state expected right after it. The
// steps of a case build on each other within one scene.
struct SoundStep {
  float baseH, baseV, hingeH, hingeV;
  SoundState after;
};

struct SoundCase {
  const char* name;
  std::vector<SoundStep> steps;
};

// The two loop states differ only in which flag is set, and that flag decides whose release ends
// the loop.
constexpr SoundState kLoopForBase{Clip::Motion, true, true, true, false};
constexpr SoundState kLoopForHinge{Clip::Motion, true, true, false, true};
// Playing once without looping, with both flags cleared, so staying at rest does not start it
// again.
constexpr SoundState kStopSound{Clip::Stop, false, true, false, false};

TEST_F(ExcavatorTest, SoundFlagsFollowWhichStickStartedTheLoop) {
  const SoundCase cases[] = {
      {"base push, then release", {{1, 0, 0, 0, kLoopForBase}, {0, 0, 0, 0, kStopSound}}},
      {"hinge pushed while the base loop plays: only the base release stops it",
       {{1, 0, 0, 0, kLoopForBase},
        {1, 0, 1, 0, kLoopForBase},
        {1, 0, 0, 0, kLoopForBase},
        {0, 0, 0, 0, kStopSound}}},
      {"both sticks pushed in one step: the base routine runs first and owns the loop",
       {{1, 0, 1, 0, kLoopForBase}, {1, 0, 0, 0, kLoopForBase}, {0, 0, 0, 0, kStopSound}}},
      {"a stop sound is replaced by the loop on the next push",
       {{0, 1, 0, 0, kLoopForBase},
        {0, 0, 0, 0, kStopSound},
        {0, 0, -1, 0, kLoopForHinge},
        {0, 0, 0, 0, kStopSound}}},
      {"base held inside the dead zone is not a release",
       {{1, 0, 0, 0, kLoopForBase}, {0.3f, 0, 0, 0, kLoopForBase}, {0, 0, 0, 0, kStopSound}}},
      {"the hinge release looks at the horizontal axis only",
       {{0, 0, 1, 0, kLoopForHinge}, {0, 0, 0, 0.5f, kStopSound}}},
      {"a hinge push with the horizontal axis at exactly 0 ends in the stop sound every step",
       {{0, 0, 0, 1, kStopSound}, {0, 0, 0, 1, kStopSound}}},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig& rig = startRig();
    // Counted from 0, so "after step 0" in a failure means the first entry of the case.
    int n = 0;
    for (const SoundStep& s : c.steps) {
      holdBase(s.baseH, s.baseV);
      holdHinge(s.hingeH, s.hingeV);
      step();
      const gw::AudioClip* clip = rig.source->clip();
      const SoundState now{clip == rig.motionClip ? Clip::Motion
                           : clip == rig.stopClip ? Clip::Stop
                                                  : Clip::None,
                           rig.source->loop(), rig.source->isPlaying(), flag("end"), flag("pause")};
      EXPECT_EQ(now, s.after) << "after step " << n++;
    }
  }
}

TEST_F(ExcavatorTest, HingePushWithHorizontalZeroRestartsTheStopSoundEachStepWhileTheBucketMoves) {
  Rig& rig = startRig();
  holdHinge(0, 1);
  for (int i = 1; i <= 3; ++i) {
    step();
    EXPECT_EQ(rig.source->clip(), rig.stopClip);
    // A clip that had simply gone on playing would show a time above 0 from the second step, so 0
    // in every step means it was started again.
    EXPECT_EQ(rig.source->time(), 0) << "played again in step " << i;
    // The bucket falls by 0.02 * 2 * 19 = 0.76 a step, to -0.76, -1.52 and -2.28, undisturbed by
    // the restarting sound.
    EXPECT_FLOAT_EQ(rig.arm->bucketRotation, -i * kDt * 2 * 19);
  }
}

// ---------------------------------------------------------------------------------------------
// Registration

TEST_F(ExcavatorTest, TheFirstControllerToStartRegistersAndAReloadReplacesIt) {
  ExcivtorControllar* second = nullptr;
  // The second controller is created while the scene is being built, and the first one is disabled
  // there, so only the second can start in the first step.
  Rig& rig = startRig(RigSetup().preparing([&](ExcivtorControllar& arm) {
    arm.setEnabled(false);  // starts only when the digging controls go live
    second = &arm.scene().createObject("SecondExcavator").addComponent<ExcivtorControllar>();
  }));
  step();
  EXPECT_EQ(ExcivtorControllar::instance.tryGet(), second);
  // The first controller starts only now and finds a live one registered, which it must leave in
  // place.
  rig.arm->setEnabled(true);
  step();
  EXPECT_EQ(ExcivtorControllar::instance.tryGet(), second) << "a live one stays registered";

  // The reload destroys both earlier controllers, so second no longer points to a live object and
  // is not used from here on. The default setup creates a single arm.
  Rig& reloaded = startRig();
  step();
  EXPECT_EQ(ExcivtorControllar::instance.tryGet(), reloaded.arm);
}

TEST_F(ExcavatorTest, ThePhysicsStepAllocatesNothing) {
  Rig& rig = startRig();
  // Both sticks and both sound routines, through the limits and back to rest.
  const std::pair<float, float> holds[] = {{1, 1}, {-1, -1}, {0, 1}, {1, 0}, {0, 0}};
  // Two steps with both sticks pushed come before the count, so that one-time work on first use is
  // not charged to the regular step.
  holdBase(1, 1);
  holdHinge(1, 1);
  step(2);
  std::size_t allocations = gw::test::allocationsDuring([&] {
    for (auto [h, v] : holds) {
      holdBase(h, v);
      // The hinge gets the base's axes swapped, so a pair such as {0, 1} drives the boom and the
      // stick together, and {1, 0} the body and the bucket.
      holdHinge(v, h);
      // The step is called directly instead of running frames, so the count covers the controller
      // and not the rest of the runtime. Each hold lasts 200 calls.
      for (int i = 0; i < 200; ++i)
        rig.arm->fixedUpdate();
    }
  });
  EXPECT_EQ(allocations, 0u);
}

// ---------------------------------------------------------------------------------------------
// Final load, on the level scene

class FinalLoadTest : public gw::test::LevelTest {
 protected:
  Rig& startWithRig(RigSetup setup = {}) {
    // Stored first because the scene builder below reads it when the level loads.
    rigSpec_ = std::move(setup);
    gw::test::LevelSetup level;
    level.extra = [this](gw::Scene& s, gw::test::LevelScene&) { rig_ = buildRig(s, rigSpec_); };
    startLevel(Modes::roadConstructionMode, 1, level);
    // Gives the controller time to start and register itself; the tests call the sequence through
    // the registered instance right after this.
    rt().runFor(0.5);
    return rig_;
  }
  bool levelCompleted() { return *sceneField<bool>(*level().ui, "isWon"); }

 private:
  RigSetup rigSpec_;
  Rig rig_;
};

TEST_F(FinalLoadTest, EightStepsLowerTheHeapAndRaiseTheLoadThenTheLevelCompletes) {
  Rig& rig = startWithRig();
  ASSERT_EQ(ExcivtorControllar::instance.tryGet(), rig.arm);
  // The loop is started by hand because no stick is pushed in this test; the last check needs a
  // playing sound to find it paused.
  rig.source->setClip(rig.motionClip);
  rig.source->setLoop(true);
  rig.source->play();

  // Started by name on the registered controller, as the dumper's zone does.
  ExcivtorControllar::instance->startSequence("FinalLoad");
  // The first step happens inside startSequence, before any frame runs, so the lists begin with 36
  // and -2.25 and not with the scene's 38 and -2.5.
  std::vector<float> heights{rig.heap->localScale().y};
  std::vector<float> depths{rig.dumperPatch->localPosition().z};
  std::vector<double> times{now()};
  std::optional<double> completed;
  // The five seconds are only a guard against a sequence that never ends; a full run takes about
  // 2.9 s.
  while (!completed && now() < times[0] + 5) {
    rt().frame();
    // Samples once per frame, so the frame must stay shorter than the 0.05 s wait or two steps
    // would merge into one entry. The load is recorded when the heap changes, which also shows
    // that both move together.
    if (rig.heap->localScale().y != heights.back()) {
      heights.push_back(rig.heap->localScale().y);
      depths.push_back(rig.dumperPatch->localPosition().z);
      times.push_back(now());
    }
    if (levelCompleted()) completed = now();
  }
  EXPECT_EQ(heights, (std::vector<float>{36, 34, 32, 30, 28, 26, 24, 22}));
  EXPECT_EQ(depths, (std::vector<float>{-2.25f, -2, -1.75f, -1.5f, -1.25f, -1, -0.75f, -0.5f}));
  for (std::size_t i = 1; i < times.size(); ++i)
    EXPECT_GE(times[i] - times[i - 1], 0.05 - 1e-9);
  EXPECT_EQ(rig.heap->localScale().x, 3);
  EXPECT_EQ(rig.heap->localScale().z, 4);
  EXPECT_EQ(rig.dumperPatch->localPosition().x, 0.5f);
  EXPECT_EQ(rig.dumperPatch->localPosition().y, 1.2f);

  // The last step waits 0.05 s, then 2.5 s more.
  ASSERT_TRUE(completed);
  const double due = times.back() + 0.05 + 2.5;
  EXPECT_GE(*completed, due - 1e-6);
  // Each of the two waits can end up to one frame late, hence the allowance of two frames.
  EXPECT_LT(*completed, due + 2 * kFrame);
  EXPECT_EQ(rig.source->state(), gw::AudioSource::State::Paused);
}

TEST_F(FinalLoadTest, AHeapTheSceneDidNotConfigureStopsTheSequenceBeforeAnythingMoves) {
  Rig& rig = startWithRig(RigSetup().preparing([](ExcivtorControllar& arm) {
    sceneField<gw::Ref<gw::Transform>>(arm, "_hexagon")->reset();
  }));
  ExcivtorControllar::instance->startSequence("FinalLoad");
  // Longer than the 2.9 s of a full run, so a sequence that had gone on in spite of the error
  // would have completed the level by now.
  rt().runFor(4);
  EXPECT_TRUE(
      gw::Log::contains(gw::LogLevel::SceneError,
                        "ExcivtorControllar._hexagon on /Excavator: reference is not configured"));
  // The tracked values are checked as well as the load, since the sequence could have changed them
  // before it reached the missing heap.
  EXPECT_EQ(*sceneField<float>(*rig.arm, "hexagoneScale"), 38);
  EXPECT_EQ(*sceneField<float>(*rig.arm, "patchPos"), -2.5f);
  EXPECT_EQ(rig.dumperPatch->localPosition().z, -2.5f);
  EXPECT_FALSE(levelCompleted());
}

TEST_F(FinalLoadTest, AMissingAudioSourceStillCompletesTheLevel) {
  startWithRig(RigSetup().withoutAudioSource());
  ExcivtorControllar::instance->startSequence("FinalLoad");
  // Eight waits of 0.05 s and one of 2.5 s make 2.9 s; the rest is room for waits that end on a
  // later frame.
  rt().runFor(3.5);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "ExcivtorControllar.audioSource"));
  EXPECT_TRUE(levelCompleted());
}

// ---------------------------------------------------------------------------------------------
// The prefab, on the level scene

// The excavator is the level's vehicle, parked kinematic; the dumper's zone is a mission zone
// with the final-load trigger, a small box a quarter turn of the upper body away from the bucket.
constexpr const char* kExcavator = R"({"prefab": "machines/excavator",
  "override": {".": {"components": {
    "Rigidbody": {"isKinematic": true},
    "ExcivtorControllar": {"dumperPatch": "/Dumper/Load", "_hexagon": "/Heap"}}}}})";
// The same height of 38 as in the hand-built rig, so the expected end value is again 22. It stands
// on the far side of the origin from the dumper.
constexpr const char* kHeap = R"({"name": "Heap", "position": [-8, 0, 0], "scale": [1, 38, 1]})";
// The load starts at z -2.5 as in the rig. The zone is a child of the dumper, gets its trigger
// here with a reference to the level's vehicle, and is moved into the bucket's path only by
// placeDumperZone.
constexpr const char* kDumper = R"({"name": "Dumper", "position": [8, 0, 0], "children": [
  {"name": "Load", "position": [0, 1.2, -2.5]},
  {"prefab": "zones/mission_zone", "name": "LoadZone",
   "override": {".": {"components": {"BoxCollider": {"center": [0, 0, 0], "size": [1.6, 3, 1.6]}}}},
   "components": [{"type": "FinalLoadTrigger", "excevator": "/Level/Vehicle"}]}]})";

// Searches depth first, the object itself before its children, and returns the first match in
// child order, or null when nothing carries the tag.
gw::GameObject* findTagged(gw::GameObject& o, std::string_view tag) {
  if (o.compareTag(tag)) return &o;
  for (const auto& c : o.children()) {
    if (gw::GameObject* found = findTagged(*c, tag)) return found;
  }
  return nullptr;
}

class ExcavatorPrefabTest : public gw::test::MachineLevelTest {
 protected:
  void loadExcavatorLevel() {
    gw::test::MachineLevelSetup setup{Modes::roadConstructionMode, 1, kExcavator, {kHeap, kDumper}};
    setup.frameDt = kStepFrame;
    loadLevel(setup);
  }
  // Looked up on every call, so it stays correct after a test loads the level again.
  ExcivtorControllar& arm() { return vehicle().require<ExcivtorControllar>(); }
  gw::Joystick& stick(const char* name) { return component<gw::Joystick>(name); }
  float heapHeight() { return find("/Heap").transform().localScale().y; }
  // Puts the dumper's zone a quarter turn of the upper body away from the bucket.
  void placeDumperZone() {
    // Needs a loaded level with the arm still in its starting pose, because the position is worked
    // out from where the bucket is now.
    gw::Transform& bucket = findTagged(vehicle(), "Bucket")->transform();
    const Vec3 pivot = arm().mainBody->position();
    const Vec3 reach = bucket.position() - pivot;
    // Swapping to (z, y, -x) turns the offset by 90 degrees about the vertical axis: an offset of
    // (0, 1, 4) becomes (4, 1, 0). Height and distance from the pivot stay the same, so a turn of
    // the body alone brings the bucket there.
    find("/Dumper/LoadZone").transform().setPosition(pivot + Vec3{reach.z, reach.y, -reach.x});
  }
};

TEST_F(ExcavatorPrefabTest, WhatTheMissionScriptsAndZonesRelyOn) {
  loadExcavatorLevel();
  gw::GameObject& excavator = vehicle();
  for (const char* name : kJoints) {
    // Each reference must lead to the object of the same name; two joints swapped in the prefab
    // would otherwise only show as odd movement.
    EXPECT_EQ(sceneField<gw::Ref<gw::Transform>>(arm(), name)->get()->gameObject().name(), name);
  }
  EXPECT_EQ(excavator.child(2).name(), "mainBody") << "child 2 is the turning upper part";
  // The final-load zone answers to these two tags, and each tagged part needs its own collider to
  // enter it.
  for (const char* tag : {"Claw", "Bucket"}) {
    gw::GameObject* tagged = findTagged(excavator, tag);
    ASSERT_NE(tagged, nullptr) << tag;
    EXPECT_NE(tagged->getComponent<gw::BoxCollider>(), nullptr) << tag;
  }
  EXPECT_NE(excavator.getComponent<gw::Rigidbody>(), nullptr);
  EXPECT_NE(excavator.getComponent<gw::VehicleController>(), nullptr);
  auto& animator = excavator.require<gw::Animator>();
  EXPECT_TRUE(animator.hasParameter("pick") && animator.hasParameter("drop"));
  gw::AudioSource& source = excavator.require<gw::AudioSource>();
  EXPECT_EQ(arm().audioSource.get(), &source);
  EXPECT_EQ(arm().armRotateClip->name(), "machines/excavator:ArmRotate");
  EXPECT_EQ(arm().endClip->name(), "machines/excavator:ArmStop");
  EXPECT_EQ(sceneErrors(), 0u);
}

// The arm ships live: the sticks move it whenever its controls are shown, so a script that only
// brings the excavator in and shows the controls hands over working joysticks. Hidden controls
// move nothing.
TEST_F(ExcavatorPrefabTest, TheSticksMoveTheArmWhileItsControlsAreShown) {
  loadExcavatorLevel();
  ASSERT_TRUE(arm().enabled());
  EXPECT_EQ(ExcivtorControllar::instance.tryGet(), &arm());
  gw::AudioSource& source = vehicle().require<gw::AudioSource>();

  // Sets the axes directly, since the point is that even a pushed stick moves nothing while its
  // canvas is inactive.
  stick("/ExcevatorCanvas/BaseStick").setAxes(0, -1);
  rt().runFrames(20);
  EXPECT_EQ(tracked(arm(), "firstArmRotation"), -20) << "the controls are hidden";

  ui().excevatorCanvas->setActive(true);
  ASSERT_TRUE(gw::UiInput::dragJoystick(find("/ExcevatorCanvas/BaseStick"), 0, -1));
  rt().runFrames(20);
  // Twenty steps of 0.2 raise the angle from -20 to -16. The tolerance covers the rounding of
  // twenty additions.
  EXPECT_NEAR(tracked(arm(), "firstArmRotation"), -20 + 20 * kDt * 2 * 5, 1e-4);
  EXPECT_TRUE(posedAt(*arm().firstArm, tracked(arm(), "firstArmRotation")));
  EXPECT_EQ(source.clip(), arm().armRotateClip.get());
  EXPECT_TRUE(source.isPlaying());
  ASSERT_TRUE(gw::UiInput::releaseJoystick(find("/ExcevatorCanvas/BaseStick")));
  rt().runFrames(1);
  EXPECT_EQ(source.clip(), arm().endClip.get());
}

TEST_F(ExcavatorPrefabTest, SwungOverTheDumperTheBucketLoadsItAndTheLevelCompletes) {
  loadExcavatorLevel();
  ui().excevatorCanvas->setActive(true);
  placeDumperZone();
  gw::GameObject& zone = find("/Dumper/LoadZone");

  ASSERT_TRUE(gw::UiInput::dragJoystick(find("/ExcevatorCanvas/BaseStick"), 1, 0));
  int steps = 0;
  // At 0.4 degrees a step a quarter turn takes about 225 steps. The limit of 400, or 160 degrees,
  // ends the loop if the bucket misses the zone.
  while (heapHeight() == 38 && steps < 400) {
    rt().runFrames(1);
    ++steps;
  }
  // The first step of the sequence runs as soon as the zone is entered, so the heap is already
  // down by 2 when the loop notices.
  EXPECT_EQ(heapHeight(), 36) << "the bucket never reached the dumper's zone";
  EXPECT_FALSE(zone.require<gw::BoxCollider>().enabled());
  EXPECT_FALSE(zone.child(0).activeSelf());
  // The bucket touches the edge of the box before its centre reaches the zone's centre, so the
  // turn may stop short of 90 degrees; the range allows for the size of both boxes.
  const float turned = gw::angleBetween(arm().mainBody->localRotation(), gw::Quat{});
  EXPECT_GT(turned, 75);
  EXPECT_LT(turned, 95);
  ASSERT_TRUE(gw::UiInput::releaseJoystick(find("/ExcevatorCanvas/BaseStick")));

  const double t0 = now();
  // The seven remaining steps are 0.05 s apart, which becomes 0.06 s on frames of 0.02 s, so they
  // are done after about 0.42 s.
  rt().runFor(0.6);
  EXPECT_EQ(heapHeight(), 22);
  EXPECT_EQ(find("/Dumper/Load").transform().localPosition().z, -0.5f);
  // Eight waits of 0.05 s from the first step, then 2.5 s; each wait ends on a frame.
  auto won = runUntil([&] { return levelWon(); }, 5);
  ASSERT_TRUE(won);
  EXPECT_GE(*won, t0 + 8 * 0.05 + 2.5 - 1e-6);
  // Allows nine waits, each a full frame late, which gives 3.13 s after t0 against the minimum of
  // 2.9 s.
  EXPECT_LT(*won, t0 + 9 * (0.05 + kStepFrame) + 2.5);
  EXPECT_EQ(sceneErrors(), 0u);
}

// Only the excavator's claw or bucket fires the zone, once; a zone whose excavator the scene
// forgot reports it and the level goes on.
TEST_F(ExcavatorPrefabTest, OnlyTheClawOrTheBucketStartsTheFinalLoadAndOnlyOnce) {
  struct Case {
    std::vector<const char*> tags;
    bool loads;
  };
  const Case cases[] = {{{"Player", "Stone", "Untagged"}, false},
                        {{"Claw"}, true},
                        {{"Bucket"}, true},
                        {{"Bucket", "Claw", "Bucket"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.tags));
    loadExcavatorLevel();
    // Fetched after the load, because each case replaces the scene and with it the zone.
    gw::GameObject& zone = find("/Dumper/LoadZone");
    for (const char* tag : c.tags)
      enter(zone, tag);
    rt().runFor(3.5);
    // In the last case three entries still end at 22. A second run of the sequence would have
    // taken the heap below that.
    EXPECT_EQ(heapHeight(), c.loads ? 22 : 38);
    EXPECT_EQ(zone.require<gw::BoxCollider>().enabled(), !c.loads);
    EXPECT_EQ(zone.child(0).activeSelf(), !c.loads);
    EXPECT_EQ(levelWon(), c.loads);
    EXPECT_EQ(sceneErrors(), 0u);
  }

  loadExcavatorLevel();
  gw::GameObject& zone = find("/Dumper/LoadZone");
  // Clears the reference after loading, so only this zone is affected and the excavator itself
  // stays fully configured.
  zone.require<FinalLoadTrigger>().excevator.reset();
  enter(zone, "Bucket");
  rt().runFor(3.5);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "FinalLoadTrigger.excevator"));
  EXPECT_EQ(heapHeight(), 38);
  EXPECT_FALSE(levelWon());
}

}  // namespace
