// The legacy campaign played from its menu, as a player plays it: each win adds exactly 1000 to
// the coin balance and marks the next level as reached, on the same device across app runs; and
// the command line's ways into it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "app/walkthrough.h"
#include "app/walkthrough_runner.h"
#include "legacy/mainmanu.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/text.h"

namespace {

// The shipped walkthrough of the level without its checks of the stored progress and of the
// reached-level markers, which hold only on a fresh install.
gw::Walkthrough replayable(int level) {
  const std::filesystem::path file =
      gw::defaultAssetsDir() / "walkthroughs" / ("legacy-level-" + std::to_string(level) + ".json");
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in);
  nlohmann::json steps = nlohmann::json::array();
  for (const auto& step : doc.at("steps")) {
    const std::string checked = step.value("expect", "");
    const bool progressShown = checked.ends_with("/Coins") || checked.ends_with("/Lock");
    if (!step.contains("expectPref") && !progressShown) steps.push_back(step);
  }
  doc["steps"] = steps;
  gw::WalkthroughRead read = gw::parseWalkthrough(doc, file.string());
  EXPECT_TRUE(read.ok()) << read.errors.front().toString();
  return read.walkthrough;
}

class LegacyCampaign : public ::testing::Test {
 protected:
  const std::filesystem::path& data() const { return data_; }
  void TearDown() override {
    Mainmanu::levelno = 0;
    std::filesystem::remove_all(data_);
  }
  gw::RuntimeOptions options() {
    gw::RuntimeOptions o;
    o.assetsDir = gw::defaultAssetsDir();
    o.dataDir = data_;
    return o;
  }

 private:
  std::filesystem::path data_ =
      std::filesystem::temp_directory_path() / ("gw-legacy-campaign-" + std::to_string(::getpid()));
};

TEST_F(LegacyCampaign, EachWinAddsOneThousandCoinsAndMarksTheNextLevel) {
  // Job 1, job 2, then job 1 again: the balance grows by 1000 a win, replays included.
  const int levels[] = {0, 1, 0};
  for (int win = 1; win <= 3; ++win) {
    const int level = levels[win - 1];
    gw::Walkthrough w = replayable(level);
    w.prefs.clear();  // the store holds what the earlier wins left
    gw::WalkthroughOutcome r = gw::runWalkthroughOn(std::move(w), gw::AppOptions{}, data());
    ASSERT_TRUE(r.passed) << r.line();
    gw::Prefs prefs(data());
    EXPECT_EQ(prefs.getInt("coins", 0), 1000 * win);
    EXPECT_EQ(prefs.getInt("lock" + std::to_string(level + 1), 0), 1);
    EXPECT_EQ(prefs.hasKey("lock2"), win >= 2);
    EXPECT_FALSE(prefs.hasKey("lock3"));
  }
}

TEST_F(LegacyCampaign, ALevelStartsAsTheLegacyMenuWouldStartIt) {
  gw::Runtime rt(options());
  ASSERT_FALSE(gw::startGame(rt, gw::StartPoint{"", "legacy", 3}));
  EXPECT_EQ(rt.activeScene()->name(), "Gameplay");
  EXPECT_EQ(Mainmanu::levelno, 3);
  rt.frame();
  EXPECT_TRUE(rt.activeScene()->find("/Levels/Level3")->activeInHierarchy());
  EXPECT_EQ(
      rt.activeScene()->find("/LegacyCanvas/Hud/LevelBadge/Number")->require<gw::Text>().text(),
      "4");
}

TEST_F(LegacyCampaign, TheMenuAloneAndItsOtherSpellingReachTheLegacyMenu) {
  gw::Runtime rt(options());
  ASSERT_FALSE(gw::startGame(rt, gw::StartPoint{"", "legacy", std::nullopt}));
  EXPECT_EQ(rt.activeScene()->name(), "Mainmanu");
  EXPECT_EQ(rt.scenes().indexOf("maimanu"), rt.scenes().indexOf("Mainmanu"));
}

TEST_F(LegacyCampaign, ALevelOutsideTheCampaignIsRefused) {
  for (int level : {-1, 10}) {
    gw::Runtime rt(options());
    auto error = gw::startGame(rt, gw::StartPoint{"", "legacy", level});
    ASSERT_TRUE(error) << level;
    EXPECT_NE(error->message.find("levels 0 to 9"), std::string::npos) << error->message;
  }
}

}  // namespace
