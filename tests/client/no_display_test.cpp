// Started with no display and nothing chosen, the game says what it does instead of a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/client/client.h"
#include "platform/log.h"

namespace gw {
namespace {

// Unsets an environment variable for the test's lifetime.
class Unset {
 public:
  explicit Unset(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    ::unsetenv(name);
  }
  ~Unset() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(NoDisplay, TheNewcomersRunSaysItIsAHeadlessDemoAndHowToGetAWindow) {
  Unset display("DISPLAY");
  Unset wayland("WAYLAND_DISPLAY");
  Log::clear();
  AppOptions o;
  o.dataDir =
      std::filesystem::temp_directory_path() / ("gw-no-display-" + std::to_string(::getpid()));
  testing::internal::CaptureStdout();
  int status = runDesktopClient(o);
  std::string out = testing::internal::GetCapturedStdout();
  std::filesystem::remove_all(o.dataDir);
  EXPECT_EQ(status, 0);
  for (const char* said : {
           "This is a headless demo of road construction level 1",
           "script passed",
           "Demo over: the walkthrough played every step it has",
           "xvfb-run ./run play",
       }) {
    EXPECT_NE(out.find(said), std::string::npos) << said << "\n" << out;
  }
}

}  // namespace
}  // namespace gw
