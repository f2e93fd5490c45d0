/*
 * Tests the zones where cargo is loaded and the player changes vehicle. A shared helper builds the
 * display truck with its four hidden loads, the drivable vehicles and the cut-scene camera, and
 * the tests wire zones to them. Entering a zone changes the scene at once, and about three seconds
 * later the camera settings and controls are handed on. The first and second loading zones form a
 * chain, since the second becomes usable when the first finishes.
 */
#include "missions/load_earth_mover.h"
#include "missions/load_vehicals.h"
#include "missions/mission_test.h"
#include "platform/camera/chase_camera.h"
#include "platform/media/renderer.h"

namespace {

using gw::test::MissionTest;

class LoadingTest : public MissionTest {
 protected:
  // Borrowed pointers into the current scene. They are good until the next startPlaying loads the
  // scene anew, so each loop pass builds its own set.
  struct Loading {
    gw::GameObject* dummyTruck;
    gw::VehicleController* truck;
    gw::GameObject* driller;
    gw::VehicleController* earthMover;
    gw::GameObject* animCam;
  };
  Loading addLoadingScene() {
    Loading l;
    l.dummyTruck = &object("DummyTruck");
    for (int i = 0; i < 4; ++i) {
      // The creation order fixes the child index that load() takes, and all four start hidden so
      // that a shown one is the zone's doing.
      scene().createObject("Load" + std::to_string(i), l.dummyTruck).setActive(false);
    }
    l.truck = &addVehicle("Truck", {60, 0, 0}, false);
    l.driller = &object("Driller");
    l.earthMover = &addVehicle("EarthMover", {80, 0, 0});
    // The object is visible but its controller is off, so the hand-over can be seen when the zone
    // enables it.
    l.earthMover->setEnabled(false);
    l.animCam = &object("LoadingCamera", false);
    return l;
  }
  LoadVehicals& addLoadZone(const Loading& l, bool first, gw::GameObject* firstZone,
                            gw::GameObject* secondZone) {
    auto& zone = addZone<LoadVehicals>(first ? "FirstLoad" : "SecondLoad");
    zone.gameObject().addComponent<gw::MeshRenderer>();
    zone.first = first;
    zone.dummyTruck = l.dummyTruck;
    zone.truck = &l.truck->gameObject();
    zone.driller = l.driller;
    zone.earthMover = &l.earthMover->gameObject();
    zone.animCam = l.animCam;
    // A null argument leaves the field untouched. Callers need this because a zone that refers to
    // itself has no address until it has been created.
    if (firstZone) zone.firstTrigger = firstZone;
    if (secondZone) zone.secondTrigger = secondZone;
    return zone;
  }
  bool load(const Loading& l, std::size_t i) { return l.dummyTruck->child(i).activeSelf(); }
};

TEST_F(LoadingTest, FirstLoadingZoneSetsTheChaseCameraByModeAndKeepsItInSnow) {
  struct Case {
    Modes mode;
    bool firstMode;
    float distance, height;
  };
  const Case cases[] = {
      {Modes::roadConstructionMode, true, 6.5f, 1.5f},
      {Modes::tunnelConstructionMode, false, 7, 2.5f},
      {Modes::snowMode, true, 9, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(modeName(c.mode));
    auto& s = startPlaying(c.mode, 1);
    acceptInstruction();
    // These starting values equal the snow row of the table and differ from the other two rows.
    // Snow therefore passes if the camera is left alone, while road and tunnel must change it.
    s.chase->setTpsDistance(9);
    s.chase->setTpsHeight(4);
    Loading l = addLoadingScene();
    gw::GameObject& second = object("SecondZone", false);
    scene().createObject("Marker", &second);
    auto& zone = addLoadZone(l, true, nullptr, &second);
    zone.firstTrigger = &zone.gameObject();
    zone.firstMode = c.firstMode;
    // Child 3 is shown when firstMode is set and child 2 otherwise; the unused one is checked to
    // stay hidden.
    const std::size_t shown = c.firstMode ? 3 : 2;
    const std::size_t other = c.firstMode ? 2 : 3;
    const double t0 = now();
    enter(zone, "Player");

    EXPECT_FALSE(zoneArmed(zone));
    // The marker stays on after the entry, and goes out of sight later when the whole zone is
    // switched off.
    EXPECT_TRUE(markerShown(zone));
    EXPECT_FALSE(l.driller->activeSelf());
    EXPECT_TRUE(load(l, 0));
    EXPECT_TRUE(load(l, shown));
    EXPECT_FALSE(load(l, other));
    EXPECT_FALSE(l.earthMover->enabled());

    // The hiding of the chosen load marks the step at 3 s, while load 0 stays on the truck.
    EXPECT_TRUE(firedAt(runUntil([&] { return !load(l, shown); }), t0 + 3));
    EXPECT_FLOAT_EQ(s.chase->tpsDistance(), c.distance);
    EXPECT_FLOAT_EQ(s.chase->tpsHeight(), c.height);
    EXPECT_TRUE(load(l, 0));
    EXPECT_TRUE(l.earthMover->enabled());
    EXPECT_EQ(vehicles().active(), l.earthMover);
    EXPECT_FALSE(zone.gameObject().activeSelf());
    EXPECT_TRUE(second.activeSelf());
    EXPECT_TRUE(s.rccCanvas->activeSelf());
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(LoadingTest, SecondLoadingZoneSwapsTheDisplayTruckForTheDrivableOne) {
  auto& s = startPlaying(Modes::roadConstructionMode, 1);
  acceptInstruction();
  Loading l = addLoadingScene();
  auto& first = addLoadZone(l, true, nullptr, nullptr);
  // The zones point at themselves and at each other, so these fields are filled in once both
  // exist.
  first.firstTrigger = &first.gameObject();
  auto& second = addLoadZone(l, false, &first.gameObject(), nullptr);
  second.secondTrigger = &second.gameObject();
  // Inactive at first, so the assertion after the first load proves that the first zone switched
  // it on.
  second.gameObject().setActive(false);
  first.secondTrigger = &second.gameObject();
  enter(first, "Player");
  // Just past the first zone's 3 s step, so the second zone is ready to be entered.
  rt().runFor(3.1);
  ASSERT_TRUE(second.gameObject().activeSelf());

  const double t0 = now();
  enter(second, "Player");
  EXPECT_FALSE(zoneArmed(second));
  EXPECT_FALSE(second.gameObject().require<gw::MeshRenderer>().enabled());
  EXPECT_FALSE(markerShown(second));
  EXPECT_FALSE(l.earthMover->gameObject().activeSelf());
  EXPECT_FALSE(l.dummyTruck->activeSelf());
  // activeSelf reads the load's own flag, so it is true although the truck that carries it has
  // just been hidden.
  EXPECT_TRUE(load(l, 1));
  EXPECT_TRUE(l.truck->gameObject().activeSelf());
  EXPECT_TRUE(l.animCam->activeSelf());
  EXPECT_EQ(vehicles().active(), l.truck);

  EXPECT_TRUE(firedAt(runUntil([&] { return !l.animCam->activeSelf(); }), t0 + 3));
  EXPECT_FLOAT_EQ(s.chase->tpsDistance(), 7.5f);
  EXPECT_FLOAT_EQ(s.chase->tpsHeight(), 2.2f);
  EXPECT_FALSE(second.gameObject().activeSelf());
  EXPECT_TRUE(s.rccCanvas->activeSelf());
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(LoadingTest, LoadEarthMoverSwapsInTheTruckAndRemovesItsZone) {
  auto& s = startPlaying(Modes::tunnelConstructionMode, 1);
  acceptInstruction();
  Loading l = addLoadingScene();
  // Two children are made: child 0 is the marker and child 1 carries the renderer checked below.
  auto& zone = addZone<LoadEarthMover>("LoadZone", {}, 2);
  gw::MeshRenderer& arrow = zone.gameObject().child(1).addComponent<gw::MeshRenderer>();
  zone.dummyTruck = l.dummyTruck;
  zone.truck = &l.truck->gameObject();
  zone.earthMover = &l.earthMover->gameObject();
  zone.animCam = l.animCam;
  zone.trigger = &zone.gameObject();
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(markerShown(zone));
  // Only the renderer is switched off; the next check shows that the object holding it stays
  // active.
  EXPECT_FALSE(arrow.enabled());
  EXPECT_TRUE(zone.gameObject().child(1).activeSelf());
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  EXPECT_FALSE(l.dummyTruck->activeSelf());
  EXPECT_FALSE(l.earthMover->gameObject().activeSelf());
  EXPECT_TRUE(l.truck->gameObject().activeSelf());
  EXPECT_TRUE(l.animCam->activeSelf());

  EXPECT_TRUE(firedAt(runUntil([&] { return !l.animCam->activeSelf(); }), t0 + 3));
  EXPECT_FLOAT_EQ(s.chase->tpsDistance(), 7.5f);
  EXPECT_FLOAT_EQ(s.chase->tpsHeight(), 2.2f);
  EXPECT_TRUE(s.rccCanvas->activeSelf());
  rt().frame();
  // Looked up by name one frame later, because the zone reference must not be used once its object
  // has been removed.
  EXPECT_EQ(scene().find("LoadZone"), nullptr);
  EXPECT_EQ(vehicles().active(), l.truck);
  EXPECT_EQ(sceneErrors(), 0u);
}

}  // namespace
