// A throwaway assets folder for the app tests: a build list of two small scenes written as scene
// files, named to the app through GROUNDWORKS_ASSETS for as long as the fixture lives.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace gw::test {

class TempAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("gw-app-assets-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    write("scenes/build.json", R"({"scenes": [{"name": "First", "file": "scenes/first.json"},
                                              {"name": "Second", "file": "scenes/second.json"}]})");
    // /Panel switches its inactive child A on when called.
    write("scenes/first.json", R"({"objects": [
      {"name": "Panel", "components": [{"type": "AppTestSwitch"}],
       "children": [{"name": "A", "active": false}]}]})");
    write("scenes/second.json", R"({"objects": [{"name": "Second"}]})");
    ::setenv("GROUNDWORKS_ASSETS", root_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("GROUNDWORKS_ASSETS");
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
  }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path dataDir() const { return root_ / "data"; }

 private:
  std::filesystem::path root_;
};

}  // namespace gw::test
