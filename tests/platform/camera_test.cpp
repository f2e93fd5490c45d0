/*
 * Checks which camera a scene treats as current, and how the chase camera places and aims itself
 * around the active vehicle. The first fixture changes depth and activation and asks for the
 * current camera by object name. The second builds a scene with one chase camera, to which a test
 * may add vehicles, and compares positions and view directions with values worked out by hand.
 * Setters given impossible values must throw and leave the old settings in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/chase_camera.h"
#include "platform/log.h"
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
  // Having no current camera becomes the text "none", so that case can stand in the same table as
  // the camera names.
  std::string currentName() {
    gw::Camera* c = gw::Camera::current(scene());
    return c ? c->gameObject().name() : "none";
  }
};

void expectNear(Vec3 a, Vec3 b, float tolerance, const char* what = "") {
  // Compares the distance between the points, so the tolerance bounds the total error and not the
  // error on each axis.
  EXPECT_NEAR(distance(a, b), 0, tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                            << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(CameraTest, TheHighestDepthWinsThenTheMostRecentlyActivated) {
  gw::Camera *a = nullptr, *b = nullptr, *c = nullptr;
  gw::GameObject* rig = nullptr;
  start([&](gw::Scene& s) {
    a = &s.createObject("A").addComponent<gw::Camera>();
    // B hangs under a parent so that the steps can show or hide it without touching the camera or
    // its own object.
    rig = &s.createObject("Rig");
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
  // The steps build on each other and cannot be reordered. Destroying C gives "none", for example,
  // only because B's parent and A's object were switched off by earlier steps.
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
         a->setDepth(-1);
         rig->setActive(true);
       },
       "B"},
  };
  for (const Step& s : steps) {
    s.act();
    // A destroyed object goes away during a frame, so the answer is read after one.
    rt().frame();
    EXPECT_EQ(currentName(), s.current) << s.what;
  }
}

TEST_F(CameraTest, ACameraWithImpossibleValuesIsNeverCurrent) {
  start([&](gw::Scene& s) {
    s.createObject("Good").addComponent<gw::Camera>();
    auto& bad = s.createObject("Bad").addComponent<gw::Camera>();
    // Depth 5 would beat the good camera, so "Good" can win only because the zero near clip rules
    // this one out.
    setField(bad, "depth", 5.f);
    setField(bad, "nearClip", 0.f);
  });
  EXPECT_EQ(currentName(), "Good");
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "Camera.nearClip on /Bad"));
  auto& good = scene().find("Good")->require<gw::Camera>();
  EXPECT_THROW(good.setFieldOfView(180), gw::SceneError);
  EXPECT_THROW(good.setClipPlanes(10, 5), gw::SceneError);
  // Still the values from before the two refused calls: a setter that throws changes nothing.
  EXPECT_EQ(good.fieldOfView(), 60);
  EXPECT_EQ(good.farClip(), 1000);
}

class ChaseCameraTest : public gw::test::RuntimeTest {
 protected:
  // The camera is made first and the extra objects after it, in the same scene setup. chase_ is
  // set there, so the other helpers work only after this call.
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
  // Moved far off first, so that the check on the seat cannot pass without a real snap.
  chase_->transform().setPosition({-50, 20, 0});
  chase_->setTpsDistance(7);
  chase_->setTpsHeight(2.5f);
  chase_->setTpsOffset(1);
  chase_->reset();
  // The truck is at x 10 facing +x, so 7 behind it is x 3, at height 2.5. The offset raises the
  // point looked at to (10, 1, 5), which gives the direction (7, -1.5, 0).
  expectNear(camPos(), {3, 2.5f, 5}, 1e-4f, "seat");
  expectNear(camForward(), (Vec3{7, -1.5f, 0}).normalized(), 1e-4f, "looks at the raised point");
  EXPECT_EQ(chase_->tpsDistance(), 7);  // reset keeps the setting
  EXPECT_EQ(chase_->tpsHeight(), 2.5f);

  gw::OpArg four;
  four.f = 4;
  // Goes through the registered operation names, the way a call by name does. Distance 4 moves the
  // seat to x 6, while the height stays 2.5.
  chase_->classInfo().findOperation("SetTpsDistance")->call(*chase_, four);
  chase_->classInfo().findOperation("Reset")->call(*chase_, {});
  expectNear(camPos(), {6, 2.5f, 5}, 1e-4f, "reset by name");
}

TEST_F(ChaseCameraTest, FollowsTheActiveVehicleSmoothlyAndSwitchesWithIt) {
  gw::test::Vehicle a, b;
  build([&](gw::Scene& s) {
    a = addVehicle(s, "A", {-20, 0, 0});
    b = addVehicle(s, "B", {20, 0, 0}, 180);  // facing -z
  });
  rt().frame();  // the camera starts snapped behind B
  // With the default distance 6 and height 2, behind a vehicle that faces -z means z +6.
  expectNear(camPos(), {20, 2, 6}, 1e-3f, "start");

  b.controller->setEnabled(false);  // A is active again: the camera glides over
  rt().frame();
  Vec3 afterOneFrame = camPos();
  // The way from B's seat to A's is about 41.8 long. After one frame the camera must have left the
  // first but still be over 10 from the second, which rules out both staying put and snapping.
  EXPECT_GT(distance(afterOneFrame, {20, 2, 6}), 0.5f);
  EXPECT_GT(distance(afterOneFrame, {-20, 2, -6}), 10.f);
  rt().runFor(3);
  expectNear(camPos(), {-20, 2, -6}, 1e-2f, "behind A");
  expectNear(camForward(), (Vec3{0, -1.5f, 6}).normalized(), 1e-3f, "looking at A");

  chase_->setFollowSpeed(0);  // held still
  a.object->transform().setPosition({0, 0, 30});
  rt().runFor(1);
  expectNear(camPos(), {-20, 2, -6}, 1e-3f, "follow speed 0");
  // Held still, it still turns to look at the vehicle wherever it goes.
  expectNear(camForward(), (Vec3{20, -1.5f, 36}).normalized(), 1e-3f, "looking at A moved");
  a.object->transform().setPosition({-40, 0, -6});
  // One frame is enough here: with the follow speed at 0 the aim is not eased.
  rt().frame();
  expectNear(camForward(), (Vec3{-20, -1.5f, 0}).normalized(), 1e-3f, "looking at A moved again");
}

TEST_F(ChaseCameraTest, WithNoActiveVehicleTheCameraStays) {
  build();
  chase_->transform().setPosition({1, 2, 3});
  chase_->reset();
  rt().runFor(1);
  EXPECT_EQ(camPos(), (Vec3{1, 2, 3}));
  // NaN compares false with every number, so a plain range test can let it through; it gets its
  // own case beside the negative speed.
  EXPECT_THROW(chase_->setTpsHeight(std::nanf("")), gw::SceneError);
  EXPECT_THROW(chase_->setFollowSpeed(-1), gw::SceneError);
  EXPECT_EQ(chase_->tpsHeight(), 2);
  EXPECT_EQ(chase_->followSpeed(), 5);
}

}  // namespace
