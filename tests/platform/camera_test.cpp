/*
 * Checks which camera supplies the picture and where the chase and work cameras place themselves.
 * A test builds its scene in the start callback, changes it, advances frames and compares
 * positions worked out by hand. One frame is enough to prove a cut, while a glide is checked once
 * after a single frame and again after three seconds. With default settings the chase camera sits
 * 6 behind and 2 above the vehicle and looks at a point 0.5 above its pivot. Active vehicles
 * matter throughout, as both cameras choose what to do by them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/camera_arm.h"
#include "platform/camera/chase_camera.h"
#include "platform/camera/work_camera.h"
#include "platform/log.h"
#include "platform/media/renderer.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene_error.h"
#include "platform/vehicles/vehicles.h"
#include "support/runtime_fixture.h"
#include "vehicle_test_scene.h"

namespace {

using gw::Vec3;
using gw::test::addVehicle;
using gw::test::setField;

class CameraTest : public gw::test::RuntimeTest {
 protected:
  // Turns the absence of a camera into "none", so the step table can expect that case like a name.
  std::string currentName() {
    gw::Camera* c = gw::Camera::current(scene());
    return c ? c->gameObject().name() : "none";
  }
};

// Compares by straight-line distance, so the tolerance covers the three axes together and not each
// one separately.
void expectNear(Vec3 a, Vec3 b, float tolerance, const char* what = "") {
  EXPECT_NEAR(distance(a, b), 0, tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                            << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(CameraTest, TheHighestDepthWinsThenTheMostRecentlyActivated) {
  gw::Camera *a = nullptr, *b = nullptr, *c = nullptr;
  gw::GameObject* rig = nullptr;
  start([&](gw::Scene& s) {
    a = &s.createObject("A").addComponent<gw::Camera>();
    rig = &s.createObject("Rig");
    // B sits under a parent so that the test can activate it through the rig and not directly.
    b = &s.createObject("B", rig).addComponent<gw::Camera>();
    c = &s.createObject("C").addComponent<gw::Camera>();
    setField(*b, "depth", 1.f);
    setField(*c, "depth", 1.f);
  });
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* current;
  };
  // The steps build on each other, so their order matters. C's destruction leaves no camera
  // because the rig is still off and A was switched off one step earlier.
  const std::vector<Step> steps = {
      {"B and C tie on depth 1: C was activated later", [] {}, "C"},
      {"disable C", [&] { c->setEnabled(false); }, "B"},
      {"enable C", [&] { c->setEnabled(true); }, "C"},
      {"B's parent off and on: B is the most recent",
       [&] {
         rig->setActive(false);
         rig->setActive(true);
       },
       "B"},
      {"B's parent off", [&] { rig->setActive(false); }, "C"},
      {"A's depth raised", [&] { a->setDepth(2); }, "A"},
      {"A's object off", [&] { a->gameObject().setActive(false); }, "C"},
      {"destroy C", [&] { scene().destroy(c->gameObject()); }, "none"},
      {"A on again", [&] { a->gameObject().setActive(true); }, "A"},
      {"A lowered below B, B shown",
       [&] {
         // Lowered to -1, A loses to B's depth of 1 although A is active too.
         a->setDepth(-1);
         rig->setActive(true);
       },
       "B"},
  };
  for (const Step& s : steps) {
    s.act();
    rt().frame();
    EXPECT_EQ(currentName(), s.current) << s.what;
  }
}

TEST_F(CameraTest, ACameraWithImpossibleValuesIsNeverCurrent) {
  start([&](gw::Scene& s) {
    s.createObject("Good").addComponent<gw::Camera>();
    auto& bad = s.createObject("Bad").addComponent<gw::Camera>();
    // Depth 5 would make this camera win, so Good being current shows that the zero near clip
    // rules Bad out.
    setField(bad, "depth", 5.f);
    setField(bad, "nearClip", 0.f);
  });
  EXPECT_EQ(currentName(), "Good");
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "Camera.nearClip on /Bad"));
  auto& good = scene().find("Good")->require<gw::Camera>();
  // Bad values from the scene are logged, while bad values passed to a setter throw. The checks
  // after these calls show that the refused values, 180 degrees and a near plane beyond the far
  // one, left the old settings in place.
  EXPECT_THROW(good.setFieldOfView(180), gw::SceneError);
  EXPECT_THROW(good.setClipPlanes(10, 5), gw::SceneError);
  EXPECT_EQ(good.fieldOfView(), 60);
  EXPECT_EQ(good.farClip(), 1000);
}

class ChaseCameraTest : public gw::test::RuntimeTest {
 protected:
  // Creates the chase camera first, then whatever else the test wants. The callback may be left
  // empty, and calling an empty std::function would throw, hence the test before the call.
  void build(std::function<void(gw::Scene&)> more = {}) {
    start([this, more](gw::Scene& s) {
      gw::GameObject& cam = s.createObject("ChaseCamera");
      cam.addComponent<gw::Camera>();
      chase_ = &cam.addComponent<gw::ChaseCamera>();
      if (more) more(s);
    });
  }
  Vec3 camPos() { return chase_->transform().position(); }
  Vec3 camForward() { return chase_->transform().forward(); }
  gw::ChaseCamera* chase_ = nullptr;
};

TEST_F(ChaseCameraTest, ResetSnapsBehindTheVehicleAtTheDistanceAndHeightSet) {
  gw::test::Vehicle truck;
  build([&](gw::Scene& s) { truck = addVehicle(s, "Truck", {10, 0, 5}, 90); });  // facing +x
  truck.controller->killEngine();
  // Starts far from the vehicle, so only a real jump can bring the camera to its seat.
  chase_->transform().setPosition({-50, 20, 0});
  chase_->setTpsDistance(7);
  chase_->setTpsHeight(2.5f);
  chase_->setTpsOffset(1);
  chase_->reset();
  // Facing +x, behind means a smaller x: 10 - 7 = 3, at the height of 2.5. The offset puts the
  // look point at (10, 1, 5), which gives the direction (7, -1.5, 0).
  expectNear(camPos(), {3, 2.5f, 5}, 1e-4f, "seat");
  expectNear(camForward(), (Vec3{7, -1.5f, 0}).normalized(), 1e-4f, "looks at the raised point");
  EXPECT_EQ(chase_->tpsDistance(), 7);  // reset keeps the setting
  EXPECT_EQ(chase_->tpsHeight(), 2.5f);

  gw::OpArg four;
  four.f = 4;
  // The same operations are reached by name, with the number passed in the argument's float field.
  // The new distance takes effect at the reset: 10 - 4 = 6.
  chase_->classInfo().findOperation("SetTpsDistance")->call(*chase_, four);
  chase_->classInfo().findOperation("Reset")->call(*chase_, {});
  expectNear(camPos(), {6, 2.5f, 5}, 1e-4f, "reset by name");
}

TEST_F(ChaseCameraTest, FollowsTheActiveVehicleSmoothlyAndCutsToANewOne) {
  gw::test::Vehicle a, b;
  build([&](gw::Scene& s) {
    a = addVehicle(s, "A", {-20, 0, 0});
    b = addVehicle(s, "B", {20, 0, 0}, 180);  // facing -z
  });
  rt().frame();  // the camera starts snapped behind B
  // B was added last and is the active vehicle. It faces -z, so 6 behind it is z = +6.
  expectNear(camPos(), {20, 2, 6}, 1e-3f, "start");

  b.controller->setEnabled(false);  // A is active again: the picture cuts to it
  rt().frame();
  expectNear(camPos(), {-20, 2, -6}, 1e-3f, "behind A at once");
  expectNear(camForward(), (Vec3{0, -1.5f, 6}).normalized(), 1e-3f, "looking at A");

  a.object->transform().setPosition({-20, 0, 10});  // A moving on: the camera glides after it
  rt().frame();
  // The seat has moved from z = -6 to z = 4. After one frame the camera must be between -5.5 and
  // -1: under way, but well short of the seat.
  EXPECT_GT(camPos().z, -6 + 0.5f);
  EXPECT_LT(camPos().z, 4 - 5.f);
  rt().runFor(3);
  expectNear(camPos(), {-20, 2, 4}, 1e-2f, "behind A again");

  chase_->setFollowSpeed(0);  // held still
  a.object->transform().setPosition({0, 0, 30});
  rt().runFor(1);
  expectNear(camPos(), {-20, 2, 4}, 1e-2f, "follow speed 0");
  // Held still, it still turns to look at the vehicle wherever it goes.
  expectNear(camForward(), (camPos() - Vec3{0, 0.5f, 30}).normalized() * -1, 1e-3f, "looking");

  // Shown again after a scripted camera, it cuts behind the vehicle rather than flying in.
  chase_->setFollowSpeed(5);
  // The camera was held at (-20, 2, 4) and its new seat is (40, 2, -6). Gliding could not cover
  // that in the single frame after it is shown again.
  chase_->gameObject().setActive(false);
  a.object->transform().setPosition({40, 0, 0});
  rt().frame();
  chase_->gameObject().setActive(true);
  rt().frame();
  expectNear(camPos(), {40, 2, -6}, 1e-3f, "shown again");
}

// A vehicle at the origin facing +z with a tall load on it and a trigger behind it: with the
// defaults the camera wants (0, 2, -6) and looks at (0, 0.5, 0).
class ChaseCameraWallTest : public ChaseCameraTest {
 protected:
  void SetUp() override {
    build([&](gw::Scene& s) {
      truck_ = addVehicle(s, "Truck");
      gw::GameObject& load = s.createObject("Load", truck_.object);
      // The load fills z from -3.5 to -1.5 and stands across the line of sight, which passes z =
      // -2.5 at a height of 1.125. As a child of the truck it must not count as an obstacle.
      load.transform().setLocalPosition({0, 1.5f, -2.5f});
      load.addComponent<gw::BoxCollider>().setSize({2, 2, 2});
      gw::GameObject& zone = s.createObject("Zone");
      // The trigger also crosses the line of sight, at z from -5.5 to -4.5, so it would pull the
      // camera in if triggers blocked the view.
      zone.transform().setPosition({0, 1, -5});
      auto& trigger = zone.addComponent<gw::BoxCollider>();
      trigger.setSize({6, 4, 1});
      trigger.setTrigger(true);
      wall_ = &s.createObject("Wall");
      wall_->transform().setPosition({0, 2, -4});
      wall_->addComponent<gw::BoxCollider>().setSize({10, 6, 0.4f});
      // The wall stays off until a test wants it, so the first check sees an open view.
      wall_->setActive(false);
    });
    rt().frame();
  }
  gw::test::Vehicle truck_;
  gw::GameObject* wall_ = nullptr;
};

TEST_F(ChaseCameraWallTest, AWallPullsTheCameraInAtOnceAndItGoesBackSmoothly) {
  const Vec3 look{0, 0.5f, 0}, seat{0, 2, -6};
  // Pulled in along the view to z, and risen by the arm's share of the length lost.
  auto pulledTo = [&](float z) {
    // The full arm is about 6.18 long, the root of 36 + 2.25. Pulled in to z = -3, half of it is
    // lost, and the camera rises by that half times the climb factor.
    const float full = distance(seat, look);
    const float length = full * (-z / 6);
    return look + (seat - look) * (-z / 6) + Vec3::up() * ((full - length) * gw::CameraArm::kClimb);
  };
  expectNear(camPos(), seat, 1e-3f, "the truck, its load and the trigger do not block");

  wall_->setActive(true);
  rt().frame();
  // The ball of the arm's clearance stops short of the wall's face at -3.8.
  const float stop = -(3.8f - gw::CameraArm::kClearance);
  expectNear(camPos(), pulledTo(stop), 1e-3f, "in front of the wall, looking down");
  expectNear(camForward(), (look - camPos()).normalized(), 1e-3f, "at the truck");

  wall_->setActive(false);
  rt().frame();
  // Pulling in happens within one frame, but going back is gradual: the first frame may recover
  // less than 0.5.
  EXPECT_LT(camPos().z, stop) << "it starts back";
  EXPECT_GT(camPos().z, stop - 0.5f) << "it does not jump back";
  rt().runFor(3);
  expectNear(camPos(), seat, 1e-2f, "back at its place");

  wall_->setActive(true);
  rt().frame();
  // A reset places the camera directly, so this shows that the placement takes the wall into
  // account too.
  chase_->reset();
  expectNear(camPos(), pulledTo(stop), 1e-3f, "a reset lands in front of the wall");

  // A roof over the way up: the camera rises only to the clearance below it.
  gw::GameObject& roof = scene().createObject("Roof");
  // The underside of the roof is at 3 - 0.2 = 2.8, and it reaches from z = -4 to -2, over the spot
  // where the camera stops. It limits the rise but leaves the distance from the wall as it was.
  roof.transform().setPosition({0, 3, -3});
  roof.addComponent<gw::BoxCollider>().setSize({10, 0.4f, 2});
  rt().frame();
  chase_->reset();
  expectNear(camPos(), {0, 2.8f - gw::CameraArm::kClearance, stop}, 1e-3f, "under the roof");
}

TEST_F(ChaseCameraTest, ATrailerPulledFromItsEndIsFramedWholeWithWhatItTakesOn) {
  gw::test::Vehicle lorry;
  gw::GameObject* crate = nullptr;
  build([&](gw::Scene& s) {
    lorry = addVehicle(s, "Lorry");
    // A 3 x 4 x 16 deck ahead of the pivot, as a low-loader pulled from its trailer's end.
    gw::GameObject& deck = s.createObject("Deck", lorry.object);
    // Centred 8 ahead and 16 long, the deck runs from the pivot at z = 0 to z = 16, so the pivot
    // is a poor guide to the vehicle's middle.
    deck.transform().setLocalPosition({0, 2, 8});
    deck.transform().setLocalScale({3, 4, 16});
    deck.addComponent<gw::MeshRenderer>();
    // A 3 m crate that is loaded later.
    crate = &s.createObject("Crate", lorry.object);
    crate->transform().setLocalPosition({0, 5.5f, 2});
    crate->transform().setLocalScale({3, 3, 3});
    crate->addComponent<gw::MeshRenderer>();
    // Hidden at first, so that the first framing is judged on the deck alone.
    crate->setActive(false);
  });
  // Every corner of the box (centre, size) lies within the picture's half angle.
  auto inPicture = [&](Vec3 centre, Vec3 size, const char* what) {
    // The three bits of i pick the side on each axis: i = 5 gives +x, -y, +z. Halving the size
    // turns it into offsets from the centre.
    for (int i = 0; i < 8; ++i) {
      const Vec3 c =
          centre +
          Vec3{i & 1 ? size.x : -size.x, i & 2 ? size.y : -size.y, i & 4 ? size.z : -size.z} * 0.5f;
      const Vec3 to = (c - camPos()).normalized();
      // The limit is 30 degrees, half the default field of view of 60, measured from the view
      // direction to the corner.
      EXPECT_LT(std::acos(dot(to, camForward())) * gw::kRadToDeg, 30) << what << " corner " << i;
    }
  };
  rt().frame();
  // It looks at the middle of the deck, at the vehicle's height raised by the offset.
  const Vec3 look{0, 0.5f, 8};
  expectNear(camForward(), (look - camPos()).normalized(), 1e-3f, "looks at the middle");
  const Vec3 settings{0, 2, 2};  // 6 behind the middle, 2 up
  // The plain settings would stand about 6.18 from the look point. The camera has to be more than
  // 1 farther away than that, and above a height of 3.
  EXPECT_GT(distance(camPos(), look), distance(settings, look) + 1) << "stands back to fit";
  EXPECT_GT(camPos().y, settings.y + 1) << "and up";
  inPicture({0, 2, 8}, {3, 4, 16}, "deck");

  crate->setActive(true);  // loaded
  rt().runFor(3);
  inPicture({0, 5.5f, 2}, {3, 3, 3}, "crate put on");
  // Raising the crate's centre from 5.5 to 9 puts its top at 10.5, so the framing has to follow
  // loads that move as well as loads that appear.
  crate->transform().setLocalPosition({0, 9, 2});  // lifted higher
  rt().runFor(3);
  inPicture({0, 9, 2}, {3, 3, 3}, "crate lifted");
  // The deck is checked again because fitting the lifted crate must not push the lower parts out
  // of the picture.
  inPicture({0, 2, 8}, {3, 4, 16}, "deck");
}

TEST_F(ChaseCameraTest, WithNoActiveVehicleTheCameraStays) {
  build();
  chase_->transform().setPosition({1, 2, 3});
  // The scene has no vehicle at all, so neither the reset nor a second of frames may move the
  // camera, and the comparison is exact.
  chase_->reset();
  rt().runFor(1);
  EXPECT_EQ(camPos(), (Vec3{1, 2, 3}));
  // Not-a-number and a negative follow speed are refused and leave the defaults of 2 and 5. Zero
  // is a valid speed and holds the camera still.
  EXPECT_THROW(chase_->setTpsHeight(std::nanf("")), gw::SceneError);
  EXPECT_THROW(chase_->setFollowSpeed(-1), gw::SceneError);
  EXPECT_EQ(chase_->tpsHeight(), 2);
  EXPECT_EQ(chase_->followSpeed(), 5);
}

}  // namespace

namespace {

// A truck and a roller side by side, the chase camera at depth 0 and a work camera at depth 1
// showing the roller from its right, ahead, looking at its drum.
class WorkCameraTest : public gw::test::RuntimeTest {
 protected:
  void SetUp() override {
    start([&](gw::Scene& s) {
      roller_ = addVehicle(s, "Roller", {10, 0, 0});
      truck_ = addVehicle(s, "Truck", {-10, 0, 0});  // enabled last: the active vehicle
      gw::GameObject& chase = s.createObject("ChaseCamera");
      chase.addComponent<gw::Camera>();
      chase.addComponent<gw::ChaseCamera>();
      gw::GameObject& side = s.createObject("SideView");
      // The depths are layered: the work camera beats the chase camera when its Camera is enabled,
      // and the cut-scene's depth of 2 beats both.
      setField(side.addComponent<gw::Camera>(), "depth", 1.f);
      work_ = &side.addComponent<gw::WorkCamera>();
      work_->setMachine(roller_.object);
      work_->setOffset({6, 3, 2});
      work_->setLookAt({0, 0.5f, 1.5f});
      cutScene_ = &s.createObject("CutScene");
      setField(cutScene_->addComponent<gw::Camera>(), "depth", 2.f);
      cutScene_->setActive(false);
    });
    rt().frame();
  }
  std::string current() {
    gw::Camera* c = gw::Camera::current(scene());
    return c ? c->gameObject().name() : "none";
  }
  Vec3 workPos() { return work_->transform().position(); }

  gw::test::Vehicle roller_, truck_;
  gw::WorkCamera* work_ = nullptr;
  gw::GameObject* cutScene_ = nullptr;
};

TEST_F(WorkCameraTest, ShowsTheMachineFromTheSideWhileItIsTheActiveVehicle) {
  EXPECT_EQ(current(), "ChaseCamera") << "the truck is driven";
  EXPECT_FALSE(work_->showing());

  roller_.controller->startEngine();  // the roller is driven now: the side view cuts in
  rt().frame();
  EXPECT_EQ(current(), "SideView");
  // The roller is at x = 10, so the offset (6, 3, 2) gives (16, 3, 2). The look point is (10, 0.5,
  // 1.5), hence the direction (-6, -2.5, -0.5).
  expectNear(workPos(), {16, 3, 2}, 1e-4f, "at its offset at once");
  expectNear(work_->transform().forward(), (Vec3{-6, -2.5f, -0.5f}).normalized(), 1e-4f,
             "looking at the drum");

  roller_.object->transform().setPosition({10, 0, 20});  // driving on: it glides after
  rt().frame();
  // The seat jumps from z = 2 to z = 22, and one frame may not cover even half of that.
  EXPECT_LT(workPos().z, 12.f);
  rt().runFor(3);
  expectNear(workPos(), {16, 3, 22}, 1e-2f, "followed");

  cutScene_->setActive(true);
  rt().frame();
  EXPECT_EQ(current(), "CutScene") << "a scripted camera of a higher depth still takes over";
  cutScene_->setActive(false);

  roller_.controller->setEnabled(false);  // the truck again: back to the chase camera
  rt().frame();
  EXPECT_EQ(current(), "ChaseCamera");
  // What goes off is the Camera component, which lets the chase camera win by default.
  EXPECT_FALSE(work_->gameObject().require<gw::Camera>().enabled());
}

TEST_F(WorkCameraTest, AMachineNotSetIsReportedOnceAndTheCameraStaysOff) {
  work_->setMachine(nullptr);
  // Cleared so that the counts below cover just this run. A second of frames with a count of one
  // shows that the message is not repeated each frame.
  gw::Log::clear();
  roller_.controller->startEngine();
  rt().runFor(1);
  EXPECT_EQ(current(), "ChaseCamera");
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 1u);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "WorkCamera.machine on /SideView"));
}

TEST_F(WorkCameraTest, OneWithoutACameraBesideItIsReportedOnceWhenItsMachineIsDriven) {
  gw::GameObject& bare = scene().createObject("BareView");
  bare.addComponent<gw::WorkCamera>().setMachine(roller_.object);
  gw::Log::clear();
  // The truck is still the active vehicle here, so the missing Camera does not matter yet and must
  // not be reported.
  rt().runFor(1);
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u) << "nothing to show yet";
  roller_.controller->startEngine();
  rt().runFor(1);
  // Two work cameras share the roller, and the fault of one must not stop the other from showing
  // it.
  EXPECT_EQ(current(), "SideView") << "the other work camera still shows the roller";
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 1u);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError,
                                "WorkCamera on /BareView: no Camera on its object"));
}

}  // namespace
