// Starting the game from the command line: --mode/--level goes through the game's level start
// hook into the mode's level scene as the menu would; without them the run starts at the splash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "e2e_support.h"
#include "level/game_master.h"
#include "platform/runtime.h"
#include "platform/ui/text.h"
#include "support/runtime_fixture.h"

namespace {

// Each test builds its own Runtime from these options, on the shipped assets and the fixture's
// data folder, so a start is exercised from nothing.
class StartLevelTest : public gw::test::RuntimeTest {
 protected:
  gw::RuntimeOptions options() const {
    gw::RuntimeOptions o;
    o.assetsDir = gw::defaultAssetsDir();
    o.dataDir = dataDir();
    return o;
  }
};

TEST_F(StartLevelTest, StartsEachModeInItsSceneAsTheMenuWould) {
  struct Case {
    const char* mode;
    int level;
    const char* scene;
    Modes expected;
    const char* label;  // the level number shown to the player
  };
  // The label counts from one and is padded to two digits: index 3 shows "04" and index 9 shows
  // "10".
  const Case cases[] = {
      {"road", 3, "Road", Modes::roadConstructionMode, "04"},
      {"tunnel", 0, "Tunnel", Modes::tunnelConstructionMode, "01"},
      {"snow", 9, "Snow", Modes::snowMode, "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
    // The mode and level are static and outlive a Runtime, so without this reset a case would
    // begin with the values the one before it left.
    gw::e2e::freshProcessState();
    gw::Runtime rt(options());
    auto error = gw::startGame(rt, gw::StartPoint{"", c.mode, c.level});
    // Here an empty result means success; the message is read only when there is an error.
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(rt.activeScene()->name(), c.scene);
    EXPECT_EQ(CommonInfo::currentMode, c.expected);
    EXPECT_EQ(CommonInfo::currentLevel, c.level);
    // The scene and the chosen mode and level are checked straight after the start; what the
    // level's objects show is checked after one frame has run.
    rt.frame();
    gw::Scene& s = *rt.activeScene();
    EXPECT_EQ(GameMaster::instance->selectedLevel, c.level);
    EXPECT_TRUE(s.find("/Levels/Level" + std::to_string(c.level))->activeSelf());
    // The next level must stay hidden. The remainder wraps at ten levels, so for level 9 the one
    // checked is Level0.
    EXPECT_FALSE(s.find("/Levels/Level" + std::to_string((c.level + 1) % 10))->activeSelf());
    EXPECT_EQ(s.find("/LevelInterface/Hud/LevelBadge/Number")->getComponent<gw::Text>()->text(),
              c.label);
  }
}

TEST_F(StartLevelTest, RefusesAStartItCannotMake) {
  struct Case {
    const char* mode;
    int level;
    const char* message;
  };
  // One case for each refusal: an unknown mode, the index just past the last level, and a negative
  // index.
  const Case cases[] = {
      {"bridge", 0, "unknown mode \"bridge\": expected road, tunnel or snow"},
      {"snow", 10, "snow has no level 10 (levels 0 to 9)"},
      {"road", -1, "the level index must be 0 or more, not -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
    gw::Runtime rt(options());
    auto error = gw::startGame(rt, gw::StartPoint{"", c.mode, c.level});
    // This has to be an assertion that ends the test, because the lines below dereference the
    // error.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, c.message);
    EXPECT_EQ(error->exitStatus, 2);
  }
}

TEST_F(StartLevelTest, WithoutAModeTheRunStartsAtTheSplash) {
  gw::Runtime rt(options());
  // A default StartPoint names no mode, so the first entry of the build list, index 0, is
  // expected.
  auto error = gw::startGame(rt, gw::StartPoint{});
  ASSERT_FALSE(error) << error->message;
  EXPECT_EQ(rt.activeScene()->buildIndex(), 0);
  EXPECT_EQ(rt.activeScene()->name(), "Splash");
}

}  // namespace
