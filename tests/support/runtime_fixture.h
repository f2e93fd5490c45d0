// A headless runtime with one scene built in code, for tests that step frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace gw::test {

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::clear();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("gw-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
  }
  void TearDown() override {
    runtime_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  // Starts a runtime whose build list holds the given scene builders, and loads the first.
  Runtime& start(std::vector<std::function<void(Scene&)>> scenes, RuntimeOptions options = {}) {
    if (options.dataDir.empty()) options.dataDir = dataDir_;
    if (options.assetsDir.empty())
      options.assetsDir = std::filesystem::path(GW_SOURCE_DIR) / "assets";
    runtime_ = std::make_unique<Runtime>(options);
    std::vector<BuildEntry> entries;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      entries.push_back(BuildEntry{"scene" + std::to_string(i), {}, scenes[i]});
    }
    runtime_->scenes().setBuildList(std::move(entries));
    if (!scenes.empty()) runtime_->scenes().loadNow(0);
    return *runtime_;
  }
  Runtime& start(std::function<void(Scene&)> scene, RuntimeOptions options = {}) {
    return start(std::vector<std::function<void(Scene&)>>{std::move(scene)}, std::move(options));
  }

  // Starts a runtime on one scene file with this text, loaded as the game loads its scenes (so its
  // prefabs come from the assets folder), under the build-list name `name`.
  Scene& startSceneFile(const std::string& name, const std::string& text,
                        RuntimeOptions options = {}) {
    start(std::vector<std::function<void(Scene&)>>{}, std::move(options));
    std::filesystem::create_directories(dataDir_);
    const std::filesystem::path file = dataDir_ / (name + ".json");
    std::ofstream(file) << text;
    runtime_->scenes().setBuildList({BuildEntry{name, file, {}}});
    EXPECT_TRUE(runtime_->scenes().loadNow(0)) << name;
    return scene();
  }

  Runtime& rt() { return *runtime_; }
  Scene& scene() { return *runtime_->activeScene(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace gw::test
