#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene_check.h"

namespace {

namespace fs = std::filesystem;

struct LcMarker : gw::Component {
  int32_t level = 0;
  static void describe(gw::ClassBuilder<LcMarker>& c) { c.field("level", &LcMarker::level); }
};
GW_REGISTER(LcMarker)

class CheckScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("gw-check-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const std::string& relative, const std::string& text) {
    fs::path p = dir_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  std::string file(const std::string& relative) const { return (dir_ / relative).string(); }

  fs::path dir_;
};

TEST_F(CheckScenes, ReportsEveryFaultUnderTheAssetsFolder) {
  write("scenes/build.json", R"({"scenes": [{"name": "good", "file": "scenes/good.json"},
                                            {"name": "gone", "file": "scenes/gone.json"},
                                            {"name": "good", "file": "../outside.json"}]})");
  write(
      "scenes/good.json",
      R"({"objects": [{"prefab": "marker", "override": {".": {"components": {"LcMarker": {"level": 2}}}}}]})");
  write("scenes/bad.json",
        R"({"objects": [{"name": "A", "components": [{"type": "LcMarker", "level": "x"}]}]})");
  write("prefabs/marker.json", R"({"root": {"name": "M", "components": [{"type": "LcMarker"}]}})");
  write("walkthroughs/fine.json", R"({"steps": []})");
  write("walkthroughs/flawed.json", R"({"steps": [{"tap": "Nowhere"}]})");
  write("walkthroughs/broken.json", R"({"steps": [)");

  std::vector<fs::path> checked;
  auto steps = [&](const fs::path& p, const nlohmann::json& j) {
    checked.push_back(p.filename());
    std::vector<gw::LoadError> errors;
    if (!j.at("steps").empty())
      errors.push_back({p.string(), "/steps/0/tap", "no such button", ""});
    return errors;
  };
  std::vector<gw::LoadError> errors = gw::checkScenes(dir_, steps);

  std::vector<std::string> found;
  for (const gw::LoadError& e : errors)
    found.push_back(e.file + ":" + e.pointer);
  EXPECT_EQ(found, (std::vector<std::string>{
                       file("scenes/build.json") + ":/scenes/1/file",
                       file("scenes/build.json") + ":/scenes/2/name",
                       file("scenes/build.json") + ":/scenes/2/file",
                       file("scenes/bad.json") + ":/objects/0/components/0/level",
                       file("walkthroughs/broken.json") + ":",
                       file("walkthroughs/flawed.json") + ":/steps/0/tap",
                   }));
  // Only walkthroughs that are JSON reach the step check.
  std::sort(checked.begin(), checked.end());
  EXPECT_EQ(checked, (std::vector<fs::path>{"fine.json", "flawed.json"}));
}

TEST_F(CheckScenes, WithoutAStepCheckWalkthroughsNeedOnlyBeJson) {
  write("scenes/build.json", R"({"scenes": []})");
  write("walkthroughs/flawed.json", R"({"steps": [{"tap": "Nowhere"}]})");
  EXPECT_TRUE(gw::checkScenes(dir_).empty());
}

TEST_F(CheckScenes, MissingFoldersAndBuildListAreFaults) {
  ASSERT_EQ(gw::checkScenes(dir_).size(), 1u);
  write("scenes/only.json", R"({"objects": []})");
  std::vector<gw::LoadError> errors = gw::checkScenes(dir_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, file("scenes/build.json"));
  EXPECT_EQ(errors[0].message, "no build list");
}

}  // namespace
