/*
 * Sends the truck into tagged trigger zones of the level scene and follows what its Gameplay
 * component sets off. A case starts a level, adds a zone, moves the truck onto it and waits in
 * game time for panels, drag, coins or objects to change. The longest chain is the finish: the
 * countdown stops, the finish camera and the victory panel show, then the complete panel opens
 * with the coins credited. ChangeTexture and brake, which need no tagged zone, are tested at the
 * end.
 */
#include <gtest/gtest.h>

#include <string>

#include "legacy/brake.h"
#include "legacy/change_texture.h"
#include "legacy/legacy_fixture.h"

namespace {

using legacy::test::kLevelTime;
using legacy::test::LegacyTest;

class Triggers : public LegacyTest {
 protected:
  // Starts the level with the truck standing still away from everything, the intro done.
  void startAt(int32_t level) {
    startLevel(level);
    // A single frame runs here, so a long intro goes on under the test: level 0's lasts 15
    // seconds, and its finish zone is entered during it.
    rt().frame();
  }
  void enterZone(const std::string& tag) {
    // Z 40 is far from the start marker at 1000 where the truck stands, so the truck enters the
    // zone and does not start inside it.
    addZone("Zone", tag, {0, 0, 40});
    driveInto("/Truck", "/Zone");
  }
  TimerSeconds& countdown() {
    return find("/Level" + std::to_string(Mainmanu::levelno)).require<TimerSeconds>();
  }
};

// (level, seconds from the finish zone to the victory panel)
class Finish : public Triggers, public ::testing::WithParamInterface<std::pair<int32_t, double>> {};

TEST_P(Finish, OpensVictoryThenCompleteAndCreditsOneThousandCoins) {
  auto [level, toVictory] = GetParam();
  startAt(level);
  prefs().setInt("coins", 500);
  enterZone("finish");
  const double entered = rt().clock().time();
  EXPECT_FLOAT_EQ(drag("/Truck"), 10);
  EXPECT_TRUE(shown("/FinishCam" + std::to_string(level)));
  EXPECT_FALSE(shown("/plybtn"));
  rt().frame();
  // The zone is gone one frame after it fired. scene().find is used because the fixture's find
  // expects the object to exist.
  EXPECT_EQ(scene().find("/Zone"), nullptr);
  // The countdown stops at the finish: the result is decided.
  const float left = countdown().timeRemaining;
  runUntil([&] { return shown("/victoryPanel"); }, 10);
  // A frame and a half of tolerance, 0.025 seconds, allows the step to land one frame off but not
  // two.
  EXPECT_NEAR(rt().clock().time() - entered, toVictory, 1.5 / 60);
  EXPECT_FLOAT_EQ(countdown().timeRemaining, left);
  // Still 500 at the victory panel: the 1000 coins come with the complete panel, 2.5 seconds
  // later.
  EXPECT_EQ(prefs().getInt("coins", 0), 500);
  runUntil([&] { return shown("/completepanel"); }, 5);
  EXPECT_NEAR(rt().clock().time() - entered, toVictory + 2.5, 1.5 / 60);
  EXPECT_FALSE(shown("/victoryPanel"));
  EXPECT_EQ(prefs().getInt("coins", 0), 1500);
  EXPECT_FALSE(countdown().enabled());
  // The complete panel needs a frame after it opens to fill its labels.
  rt().frame();
  EXPECT_EQ(text("/coins"), "1500");
}

INSTANTIATE_TEST_SUITE_P(Levels, Finish,
                         ::testing::Values(std::pair{0, 5.0}, std::pair{2, 5.1}, std::pair{5, 5.0},
                                           std::pair{9, 7.0}));

TEST_F(Triggers, LevelTwosFinishMovesTheDumpTruckAndPlaysTheFinish) {
  startAt(2);
  enterZone("finish");
  EXPECT_EQ(find("/DumbTruck").transform().position(),
            find("/startposDumbTruck3").transform().position());
  EXPECT_TRUE(shown("/finishanimation"));
  // The drag is 10 on entry, as the Finish case for level 2 checks, and has gone up to 12 within
  // 0.2 seconds.
  runUntil([] { return false; }, 0.2);
  EXPECT_FLOAT_EQ(drag("/Truck"), 12);
}

TEST_F(Triggers, LevelNinesFinishShowsTheBlackPanelThenConstructionComplete) {
  startAt(9);
  enterZone("finish");
  EXPECT_TRUE(shown("/blkpanrl"));
  EXPECT_EQ(find("/Machine").transform().position(), find("/machinepos").transform().position());
  EXPECT_FALSE(find("/Level9/Content").activeSelf());
  EXPECT_TRUE(shown("/endingpount"));
  runUntil([&] { return shown("/constrioncompletepnl"); }, 3);
  EXPECT_FALSE(shown("/blkpanrl"));
  runUntil([&] { return shown("/completepanel"); }, 10);
  EXPECT_FALSE(shown("/constrioncompletepnl"));
}

TEST_F(Triggers, AFinishReachedInTheLastSecondsIsAWinAndNeverAFailure) {
  adjustLevel = [](Gamemanager& gm, gw::Scene&) {
    // Three seconds run out well before the complete panel, which takes at least 7.5 seconds in
    // the Finish cases, so a countdown still running would open the fail panel.
    gm.levels[4]->require<TimerSeconds>().timeRemaining = 3;
  };
  startAt(4);
  enterZone("finish");
  runUntil([&] { return shown("/completepanel") || shown("/failpanel"); }, 10);
  EXPECT_TRUE(shown("/completepanel"));
  EXPECT_FALSE(shown("/failpanel"));
  EXPECT_EQ(prefs().getInt("coins", 0), 1000);
}

TEST_F(Triggers, AFinishReachedAfterTheTimeRanOutIsNoWin) {
  adjustLevel = [](Gamemanager& gm, gw::Scene&) {
    gm.levels[4]->require<TimerSeconds>().timeRemaining = 0.5f;
  };
  startAt(4);
  runUntil([&] { return shown("/failpanel"); }, 2);
  enterZone("finish");
  // Ten seconds outlast the slowest finish above, 7.0 + 2.5 for level 9, so a late win would show.
  runUntil([] { return false; }, 10);
  EXPECT_FALSE(shown("/victoryPanel"));
  EXPECT_FALSE(shown("/completepanel"));
  // The key itself must be missing: not even a zero was written.
  EXPECT_FALSE(prefs().hasKey("coins"));
}

TEST_F(Triggers, DummyOneBringsTheDumpTruckAndAfterFiveSecondsTheCube) {
  startAt(1);
  // The builder hides the crane. Switched on here, its absence later shows that the zone's steps
  // hid it.
  scene().find("/crane")->setActive(true);
  enterZone("dummy1");
  EXPECT_TRUE(shown("/DumbTruck"));
  EXPECT_EQ(find("/DumbTruck").transform().position(),
            find("/startposDumbTruck").transform().position());
  EXPECT_FLOAT_EQ(drag("/Truck"), 12);
  EXPECT_FALSE(shown("/plybtn"));
  EXPECT_TRUE(shown("/Level1/Content/Part4/Shot"));
  // Waiting on the text works because level 1 starts with another instruction, Get Control And
  // Load Crane.
  runUntil([&] { return text("/instration") == "Get Control And Load Dumb Truck"; }, 6);
  EXPECT_FALSE(shown("/Level1/Content/Part4/Shot"));
  EXPECT_TRUE(shown("/Level1/Content/Part0"));
  EXPECT_TRUE(find("/dummmy2 cube").require<gw::BoxCollider>().enabled());
  EXPECT_TRUE(shown("/dummmy2 cube/Marker"));
  EXPECT_FALSE(shown("/crane"));
  EXPECT_EQ(text("/instration"), "Get Control And Load Dumb Truck");
  rt().frame();
  EXPECT_EQ(scene().find("/Zone"), nullptr);
}

TEST_F(Triggers, DummyTwoCutsToTheTruckBehindTheBlackPanel) {
  startAt(1);
  scene().find("/DumbTruck")->setActive(true);
  enterZone("dummy2");
  EXPECT_TRUE(shown("/blkpanrl"));
  EXPECT_FALSE(shown("/plybtn"));
  runUntil([&] { return !shown("/Level1/Content"); }, 2);
  EXPECT_TRUE(shown("/Trailr"));
  runUntil([&] { return !shown("/blkpanrl"); }, 1);
  EXPECT_FALSE(shown("/DumbTruck"));
  EXPECT_TRUE(shown("/instrationpanel"));
  EXPECT_EQ(text("/instration"), "Go To The Working Area");
}

TEST_F(Triggers, WaterSprayShowsOnlyWhileInsideTheZone) {
  startAt(6);
  enterZone("wateron");
  EXPECT_TRUE(shown("/waterfall"));
  find("/Truck").transform().setPosition({0, 0, 0});
  rt().frame();
  EXPECT_FALSE(shown("/waterfall"));
}

// (level, patch line shown, road patch shown)
struct PatchCase {
  int32_t level;
  bool line, patch;
};
class TextureChangeFive : public Triggers, public ::testing::WithParamInterface<PatchCase> {};

TEST_P(TextureChangeFive, ShowsThePiecesAndThePatchOfItsLevel) {
  const PatchCase& c = GetParam();
  startAt(c.level);
  enterZone("texturechange5");
  Gameplay& g = *level_.truckTriggers;
  // One piece from each of the five groups. Child 0 is built hidden, and that of cube1, which is
  // not in this list, must stay so.
  for (auto* piece : {&g.cube5, &g.cube55, &g.watertex5, &g.roadtex5, &g.roadline5})
    EXPECT_TRUE((*piece)->child(0).activeSelf()) << (*piece)->name();
  EXPECT_FALSE(g.cube1->child(0).activeSelf());
  EXPECT_EQ(shown("/contractionpatchline"), c.line);
  EXPECT_EQ(shown("/roadcontractionpatch"), c.patch);
}

INSTANTIATE_TEST_SUITE_P(Levels, TextureChangeFive,
                         ::testing::Values(PatchCase{8, true, false}, PatchCase{9, false, true},
                                           PatchCase{3, false, false}));

TEST_F(Triggers, TagsMatchExactly) {
  startAt(3);
  enterZone("texturechange10x");
  Gameplay& g = *level_.truckTriggers;
  EXPECT_FALSE(g.cube1->child(0).activeSelf());
  EXPECT_FALSE(shown("/victoryPanel"));
}

TEST_F(Triggers, ChangeTextureFiresOnceAndOnlyForThePlayer) {
  startAt(3);
  gw::GameObject& zone = addZone("Paint", "Untagged", {0, 0, 40});
  ChangeTexture& c = zone.addComponent<ChangeTexture>();
  c.objectTohide = &scene().createObject("Old");
  c.objectToShow = &scene().createObject("New");
  c.objectToShow->setActive(false);
  c.endOn = true;
  c.finishPoint = &scene().createObject("End");
  c.finishPoint->setActive(false);
  // The trailer has no Player tag, so it goes first and must change nothing. It is then moved
  // away, which leaves the truck as the one to enter.
  find("/Trailr").transform().setPosition({0, 0, 40});
  rt().frame();
  EXPECT_TRUE(c.objectTohide->activeSelf());
  find("/Trailr").transform().setPosition({0, 0, -100});
  driveInto("/Truck", "/Paint");
  EXPECT_FALSE(c.objectTohide->activeSelf());
  EXPECT_TRUE(c.objectToShow->activeSelf());
  EXPECT_TRUE(c.finishPoint->activeSelf());
  EXPECT_FALSE(zone.require<gw::BoxCollider>().enabled());
}

TEST_F(Triggers, HandbrakeBrakesTheLevelsVehicle) {
  startAt(6);
  brake& b = scene().createObject("Brake").addComponent<brake>();
  // The list is indexed by level. Slot 6 alone holds the water tanker, so its drag changes only if
  // the level number picked the slot.
  for (int i = 0; i < 10; ++i)
    b.cars.push_back(i == 6 ? scene().find("/watertanker") : scene().find("/Truck"));
  b.brakestart();
  EXPECT_FLOAT_EQ(drag("/watertanker"), 1);
  b.brakeend();
  EXPECT_FLOAT_EQ(drag("/watertanker"), 0.01f);
}

}  // namespace
