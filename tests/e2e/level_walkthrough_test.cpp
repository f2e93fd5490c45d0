// Every shipped level walkthrough (<mode>-level-<N>.json, what --autoplay and the headless
// fallback play) wins its level within the level's own time limit, with room to spare: a player
// who follows the instructions needs at most 70% of the limit, counted as the level counts it,
// from the first instruction's OK.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/path_lookup.h"
#include "e2e_support.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace {

using gw::e2e::freshProcessState;
using gw::e2e::play;

// With a 60 second limit, for example, the walkthrough has to win by second 42.
constexpr double kFairShare = 0.7;

std::vector<std::string> shippedLevelWalkthroughs() {
  return gw::e2e::walkthroughNames(true);
}

// A legacy level's time limit is the countdown its level file starts from; -1 without one.
double legacyTimeLimit(int level) {
  std::ifstream in(gw::defaultAssetsDir() / "prefabs" / "levels" / "legacy" /
                   ("level-" + std::to_string(level) + ".json"));
  if (!in) return -1;
  const nlohmann::json file = nlohmann::json::parse(in);
  for (const auto& component : file.at("root").value("components", nlohmann::json::array())) {
    if (component.value("type", "") == "TimerSeconds")
      return component.value("timeRemaining", 10.0);
  }
  return -1;
}

// The level's time limit as its scene's record gives it; -1 when the scene has no such record.
double recordTimeLimit(const std::string& mode, int level) {
  if (mode == "legacy") return legacyTimeLimit(level);
  const char* list = mode == "road"   ? "roadconstructionModeLevelInfo"
                     : mode == "snow" ? "snowModeLevelInfo"
                                      : "constructionModeLevelInfo";
  std::ifstream in(gw::defaultAssetsDir() / "scenes" / (mode + ".json"));
  const nlohmann::json scene = nlohmann::json::parse(in);
  for (const auto& object : scene.at("objects")) {
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      if (component.value("type", "") != "GameMaster" || !component.contains(list)) continue;
      const auto& records = component.at(list);
      if (level < 0 || static_cast<std::size_t>(level) >= records.size()) return -1;
      return records[static_cast<std::size_t>(level)].at("timeInSeconds").get<double>();
    }
  }
  return -1;
}

// True when some step waits for the level's complete panel, or expects it shown.
bool waitsForTheCompletePanel(const std::string& mode, const nlohmann::json& steps) {
  const std::string panel =
      mode == "legacy" ? "/LegacyCanvas/CompletePanel" : "/LevelInterface/Panels/CompletePanel";
  return std::any_of(steps.begin(), steps.end(), [&](const nlohmann::json& step) {
    return step.value("waitActive", "") == panel ||
           (step.value("expect", "") == panel && step.value("active", false));
  });
}

// Runs each frame and notes when the level's countdown begins: when the object whose showing starts
// it first shows (the timer that OK on the first instruction brings up; a legacy level's own
// root, whose first frame starts its countdown). The level's clock runs from there.
class CountdownWatch {
 public:
  explicit CountdownWatch(std::string startsTheCountdown)
      : startsTheCountdown_(std::move(startsTheCountdown)) {}
  void operator()(gw::Runtime& rt) {
    if (!runStart_) runStart_ = rt.clock().unscaledTime();
    rt.frame();
    if (countdownStart_) return;
    const gw::GameObject* shown = lookup_.find(rt, startsTheCountdown_);
    if (shown != nullptr && shown->activeInHierarchy())
      countdownStart_ = rt.clock().unscaledTime() - *runStart_;
  }
  // Seconds into the run at which the countdown began.
  std::optional<double> started() const { return countdownStart_; }

 private:
  std::string startsTheCountdown_;
  gw::PathLookup lookup_;
  std::optional<double> runStart_;
  std::optional<double> countdownStart_;
};

std::string countdownStartPath(const std::string& mode, const std::string& level) {
  return mode == "legacy" ? "/Levels/Level" + level : "/LevelInterface/Hud/TimerPanel/TimerLabel";
}

class LevelWalkthrough : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelWalkthrough, WinsTheLevelWithTimeToSpare) {
  std::smatch m;
  const std::string name = GetParam();
  ASSERT_TRUE(std::regex_match(name, m, std::regex("([a-z]+)-level-([0-9]+)")));
  const double limit = recordTimeLimit(m[1], std::stoi(m[2]));
  ASSERT_GT(limit, 0) << "the " << m[1] << " scene has no record for level " << m[2];
  std::ifstream in(gw::e2e::walkthroughsDir() / (name + ".json"));
  const nlohmann::json doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc.value("expect", ""), "complete");
  EXPECT_TRUE(waitsForTheCompletePanel(m[1], doc.at("steps")))
      << "the walkthrough must win the level";

  freshProcessState();
  CountdownWatch watch(countdownStartPath(m[1], m[2]));
  gw::WalkthroughOutcome r =
      gw::runWalkthrough(gw::e2e::walkthroughsDir() / (name + ".json"), gw::AppOptions{},
                         [&watch](gw::Runtime& rt) { watch(rt); });
  ASSERT_TRUE(r.passed) << r.line();
  EXPECT_EQ(r.limit, limit) << "a level walkthrough runs within the level's own time limit";
  ASSERT_TRUE(watch.started()) << "the countdown never started";
  const double played = r.seconds - *watch.started();
  std::cout << name << ": " << played << " s of " << limit << " s on the clock\n";
  EXPECT_LE(played, kFairShare * limit)
      << r.line() << ", of which " << played << " s after the first instruction's OK";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelWalkthrough, ::testing::ValuesIn(shippedLevelWalkthroughs()),
                         [](const auto& info) { return gw::e2e::caseName(info.param); });

TEST(LevelWalkthroughs, TheHeadlessFallbackHasARoadLevelToPlay) {
  const auto names = shippedLevelWalkthroughs();
  EXPECT_NE(std::find(names.begin(), names.end(), "road-level-0"), names.end());
}

}  // namespace
