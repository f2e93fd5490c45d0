// The wood steps of tunnel levels: WoodPickTrigger loads the vehicle and shows the second
// instruction; WoodAnimationTrigger plays the unloading ending, longer in level 7, with the
// cut-scene's sound switched off in levels 7 and 8 only.
#include "missions/mission_test.h"
#include "missions/wood_animation_trigger.h"
#include "missions/wood_pick_trigger.h"
#include "platform/media/audio_source.h"
#include "platform/ui/text.h"

namespace {

using gw::test::MissionTest;

// Builds a loading zone for the tests below. The zone's references are filled in by hand because
// the trigger reads its vehicle spot, wood pile and two points from these fields.
class WoodPickTriggerTest : public MissionTest {
 protected:
  WoodPickTrigger& addPickZone() {
    // The load is checked as the player's child at index 3, so the player needs at least four
    // children. They start inactive, so finding that one active later proves the trigger switched
    // it on.
    for (int i = 0; i < 4; ++i) {
      scene().createObject("Part" + std::to_string(i), &player()).setActive(false);
    }
    auto& zone = addZone<WoodPickTrigger>("WoodPick");
    gw::GameObject& spot = object("LoadingSpot");
    spot.transform().setPosition({12, 0, 30});
    spot.transform().setEulerAngles({0, -90, 0});
    zone.vehicalPosition = &spot.transform();
    zone.pickWoods = &object("WoodPile");
    zone.pickPoint = &object("PickPoint");
    // The drop point starts hidden and the pick point shown, so the test can see the two swap.
    zone.dropPoint = &object("DropPoint", false);
    return zone;
  }
};

TEST_F(WoodPickTriggerTest, LoadsTheVehicleAndShowsTheSecondInstructionSilently) {
  auto& s = startPlaying(Modes::tunnelConstructionMode, 7);
  acceptInstruction();
  // The sound is switched on first, so finding it off after the entry shows that the trigger did
  // it.
  s.instructionSound->setEnabled(true);
  auto& zone = addPickZone();
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(s.instructionSound->enabled());
  EXPECT_TRUE(firedAndParked(zone));
  EXPECT_TRUE(s.blackScreenPanel->activeSelf());

  // The steps are timed from the entry: after 1 s the pile is gone, the load is on and the vehicle
  // is in place, and after 3 s the instruction panel opens. The new text is already set at 1 s,
  // while the panel is still hidden.
  EXPECT_TRUE(firedAt(runUntil([&] { return !zone.pickWoods->activeSelf(); }), t0 + 1));
  EXPECT_TRUE(player().child(3).activeSelf());
  EXPECT_LT(gw::distance(player().transform().position(), zone.vehicalPosition->position()), 1e-4f);
  EXPECT_EQ(s.instructionText->text(), "Second instruction 7");
  EXPECT_FALSE(s.instructionPanel->activeSelf());

  EXPECT_TRUE(firedAt(runUntil([&] { return s.instructionPanel->activeSelf(); }), t0 + 3));
  EXPECT_FALSE(zone.pickPoint->activeSelf());
  EXPECT_TRUE(zone.dropPoint->activeSelf());
  EXPECT_FLOAT_EQ(playerDrag(), 0.1f);
  EXPECT_FALSE(s.instructionSound->enabled());
  // Five more seconds pass with no button press, so an engine that restarted by a timer would be
  // caught here.
  rt().runFor(5);
  EXPECT_FALSE(playerController().engineRunning()) << "until the OK button";
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(WoodPickTriggerTest, FiresOnceAndOnlyForThePlayer) {
  auto& s = startPlaying(Modes::tunnelConstructionMode, 7);
  acceptInstruction();
  auto& zone = addPickZone();
  enter(zone, "Stone");
  EXPECT_TRUE(zoneArmed(zone));
  EXPECT_TRUE(zone.pickWoods->activeSelf());
  EXPECT_TRUE(playerController().engineRunning());

  enter(zone, "Player");
  rt().runFor(4);
  // The black screen appears on entry, so it is hidden by hand after the 3 s sequence has run. A
  // second firing would show it again.
  s.blackScreenPanel->setActive(false);
  enter(zone, "Player");
  EXPECT_FALSE(s.blackScreenPanel->activeSelf());
}

class WoodAnimationTriggerTest : public MissionTest {
 protected:
  WoodAnimationTrigger& addUnloadZone() {
    auto& zone = addZone<WoodAnimationTrigger>("WoodUnload");
    zone.woodAnimation = &object("Unloading", false);
    zone.woodAnimation->addComponent<gw::AudioSource>();
    zone.endCamera = &object("UnloadCamera", false);
    return zone;
  }
};

TEST_F(WoodAnimationTriggerTest, TheUnloadingEndingLastsByLevelAndSilencesItsSoundInLevels7And8) {
  struct Case {
    int32_t level;
    double completesAfter;
    bool soundLeftOn;
  };
  // Level 5 is the contrast: it has the same 10 s ending as level 8 but keeps its sound. Level 7
  // alone takes 14 s.
  const Case cases[] = {{7, 14, false}, {8, 10, false}, {5, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    auto& s = startPlaying(Modes::tunnelConstructionMode, c.level);
    acceptInstruction();
    auto& zone = addUnloadZone();
    const double t0 = now();
    enter(zone, "Player");

    EXPECT_TRUE(firedAndParked(zone));
    EXPECT_FALSE(player().activeSelf());
    EXPECT_TRUE(zone.woodAnimation->activeSelf());
    EXPECT_TRUE(zone.endCamera->activeSelf());
    EXPECT_FALSE(s.rccCamera->activeSelf());
    auto& sound = zone.woodAnimation->require<gw::AudioSource>();
    // The sound is still on just after the entry, so in levels 7 and 8 it goes off at some point
    // between the entry and the win.
    EXPECT_TRUE(sound.enabled());

    EXPECT_TRUE(firedAt(runUntil([&] { return levelWon(); }), t0 + c.completesAfter));
    EXPECT_EQ(sound.enabled(), c.soundLeftOn);
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(WoodAnimationTriggerTest, OnlyThePlayerStartsTheEnding) {
  auto& s = startPlaying(Modes::tunnelConstructionMode, 8);
  acceptInstruction();
  auto& zone = addUnloadZone();
  enter(zone, "Stone");
  // Twelve seconds outlast the 10 s ending of level 8, so an ending started by the stone would
  // have won the level by now.
  rt().runFor(12);
  EXPECT_TRUE(zoneArmed(zone));
  EXPECT_FALSE(zone.woodAnimation->activeSelf());
  EXPECT_TRUE(s.rccCamera->activeSelf());
  EXPECT_FALSE(levelWon());
}

}  // namespace
