// Every shipped level walkthrough (<mode>-level-<N>.json, what --autoplay and the headless
// fallback play) wins its level within the level's own time limit, with room to spare: a player
// who follows the instructions needs at most 70% of the limit.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using gw::e2e::freshProcessState;
using gw::e2e::play;

constexpr double kFairShare = 0.7;

std::vector<std::string> shippedLevelWalkthroughs() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(gw::e2e::walkthroughsDir())) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".json" && stem.find("-level-") != std::string::npos)
      names.push_back(stem);
  }
  std::sort(names.begin(), names.end());
  return names;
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
  gw::WalkthroughOutcome r = play(name);
  ASSERT_TRUE(r.passed) << r.line();
  EXPECT_EQ(r.limit, limit) << "a level walkthrough runs within the level's own time limit";
  EXPECT_LE(r.seconds, kFairShare * limit) << r.line();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelWalkthrough, ::testing::ValuesIn(shippedLevelWalkthroughs()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(LevelWalkthroughs, TheHeadlessFallbackHasARoadLevelToPlay) {
  const auto names = shippedLevelWalkthroughs();
  EXPECT_NE(std::find(names.begin(), names.end(), "road-level-0"), names.end());
}

}  // namespace
