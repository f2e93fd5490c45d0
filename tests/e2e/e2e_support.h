// Shared by the end-to-end tests: the shipped walkthroughs, run through the app's walkthrough
// runner, and what a fresh app process starts with.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/startup.h"
#include "app/walkthrough_runner.h"
#include "legacy/mainmanu.h"
#include "state/common_info.h"

namespace gw::e2e {

inline std::filesystem::path walkthroughsDir() {
  return defaultAssetsDir() / "walkthroughs";
}

// The walkthroughs' names (file stems), sorted: the level walkthroughs (<mode>-level-<N>) or all
// the others. cmake/walkthrough_tests.cmake sorts the files the same way when ctest runs.
inline std::vector<std::string> walkthroughNames(bool levels) {
  static const std::regex level("[a-z]+-level-[0-9]+");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(walkthroughsDir())) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".json" && std::regex_match(stem, level) == levels)
      names.push_back(stem);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A walkthrough's name as a test case's: letters, digits and underscores.
inline std::string caseName(std::string name) {
  std::replace_if(
      name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}

// Runs assets/walkthroughs/<name>.json on a fresh store holding what it declares.
inline WalkthroughOutcome play(const std::string& name) {
  return runWalkthrough(walkthroughsDir() / (name + ".json"), AppOptions{});
}

// Runs it on the store in dataDir as earlier runs left it, as a later app run on the same device,
// leaving out the preferences it declares: it sees only what was stored there.
inline WalkthroughOutcome playOnStore(const std::string& name,
                                      const std::filesystem::path& dataDir) {
  WalkthroughRead read = readWalkthroughFile(walkthroughsDir() / (name + ".json"));
  if (!read.ok()) return WalkthroughOutcome{name, false, 0, 0, read.errors.front().toString()};
  read.walkthrough.prefs.clear();
  return runWalkthroughOn(std::move(read.walkthrough), AppOptions{}, dataDir);
}

// The tests share one process; a new app process would start with the game state's initial
// values, so each run starts from them.
inline void freshProcessState() {
  CommonInfo::currentMode = Modes::tunnelConstructionMode;
  CommonInfo::currentLevel = 0;
  Mainmanu::levelno = 0;
  Mainmanu::soundoon = true;
}

// A data folder that outlives several runs of one test.
class SharedDataDir {
 public:
  explicit SharedDataDir(const std::string& tag)
      : path_(std::filesystem::temp_directory_path() /
              ("gw-e2e-" + tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~SharedDataDir() { std::filesystem::remove_all(path_); }
  SharedDataDir(const SharedDataDir&) = delete;
  SharedDataDir& operator=(const SharedDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace gw::e2e
