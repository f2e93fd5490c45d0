// What every road script does with a collider of another tag (nothing, and the zone stays armed),
// and with a scene that forgot a reference a step uses (one scene error naming the zone, that
// step stops, the level plays on).
#include <functional>
#include <string>

#include "missions/change_position.h"
#include "missions/concrete_filling.h"
#include "missions/concrete_pick.h"
#include "missions/concrete_plane.h"
#include "missions/mission_test.h"
#include "missions/road_park.h"
#include "missions/road_patch.h"
#include "missions/truck_park.h"

namespace {

using gw::test::MissionTest;

class RoadZoneEntryTest : public MissionTest {
 protected:
  struct Case {
    const char* script;
    const char* tag;
    const char* otherTag;
    // Adds the zone with no reference configured, only the flags that lead to one.
    std::function<gw::Component&()> add;
  };
  std::vector<Case> cases() {
    return {
        {"ChangePosition", "Player", "Claw",
         [&]() -> gw::Component& { return addZone<ChangePosition>("ChangePositionZone"); }},
        {"ConcretePick", "Claw", "Bucket",
         [&]() -> gw::Component& { return addZone<ConcretePick>("ConcretePickZone"); }},
        {"ConcreteFilling", "Player", "Roller",
         [&]() -> gw::Component& { return addZone<ConcreteFilling>("ConcreteFillingZone"); }},
        {"ConcretePlane", "Bucket", "Player",
         [&]() -> gw::Component& { return addZone<ConcretePlane>("ConcretePlaneZone"); }},
        {"RoadPatch", "Roller", "Player",
         [&]() -> gw::Component& {
           auto& zone = addZone<RoadPatch>("RoadPatchZone");
           zone.end = true;
           return zone;
         }},
        {"RoadPark", "Player", "Stone",
         [&]() -> gw::Component& { return addZone<RoadPark>("RoadParkZone"); }},
        {"TruckPark", "Player", "Claw",
         [&]() -> gw::Component& { return addZone<TruckPark>("TruckParkZone"); }},
    };
  }
};

TEST_F(RoadZoneEntryTest, AnotherTagChangesNothingAndLeavesTheZoneArmed) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.script);
    auto& s = startPlaying(Modes::roadConstructionMode, 3);
    acceptInstruction();
    gw::Component& zone = c.add();
    const float drag = playerDrag();
    enter(zone, c.otherTag);
    rt().runFor(5);

    EXPECT_TRUE(zoneArmed(zone));
    EXPECT_TRUE(markerShown(zone));
    EXPECT_FLOAT_EQ(playerDrag(), drag);
    EXPECT_TRUE(playerController().engineRunning());
    EXPECT_TRUE(s.rccCanvas->activeSelf());
    EXPECT_FALSE(s.blackScreenPanel->activeSelf());
    // Nothing was touched: the first use of a reference would have been a scene error.
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(RoadZoneEntryTest, AForgottenReferenceIsOneSceneErrorAndTheLevelPlaysOn) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.script);
    startPlaying(Modes::roadConstructionMode, 3);
    acceptInstruction();
    gw::Component& zone = c.add();
    const std::size_t before = sceneErrors();
    enter(zone, c.tag);
    rt().runFor(5);

    EXPECT_EQ(sceneErrors(), before + 1);
    EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, zone.gameObject().name()));

    // Another zone of the level still works.
    auto& park = addZone<RoadPark>("LaterPark");
    gw::GameObject& spot = object("LaterSpot");
    park.vehicalPosition = &spot.transform();
    park.instruction = &object("LaterInstruction", false);
    enter(park, "Player");
    EXPECT_TRUE(park.instruction->activeSelf());
    EXPECT_EQ(sceneErrors(), before + 1);
  }
}

}  // namespace
