// What the game says before, or instead of, a window: the headless demo a newcomer gets with no
// display, and the starts it refuses before opening one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/client/client.h"
#include "app/startup.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "xvfb_display.h"

namespace gw {
namespace {

// Sets (or, with nullptr, unsets) an environment variable for the test's lifetime.
class ScopedEnv {
 public:
  // name_ keeps only the pointer, so the name must outlive the object, as a literal does. The old
  // value is copied because setenv may change the text that getenv points to.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // An old_ without a value means the variable was not set before, so it is removed again; one
  // that was set but empty is put back as empty.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(NoDisplay, TheNewcomersRunSaysItIsAHeadlessDemoAndHowToGetAWindow) {
  // Both variables go, so that neither X nor Wayland offers a display even when the tests run in a
  // desktop session.
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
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
           "Demo over: the walkthrough won the level",
           "xvfb-run ./run play",
       }) {
    EXPECT_NE(out.find(said), std::string::npos) << said << "\n" << out;
  }
}

TEST(StartChecks, AStartTheGameCannotMakeIsRefusedBeforeAnyWindowOpens) {
  // A display has to be there: without one no window could open, and the last check would prove
  // nothing.
  test::XvfbDisplay display;
  if (std::string err = display.start(); !err.empty()) GTEST_SKIP() << "no Xvfb here: " << err;
  // Cleared so that the search for OpenGL below sees only messages logged from here on.
  Log::clear();
  AppOptions o;
  o.mode = "road";
  o.level = 99;
  o.dataDir =
      std::filesystem::temp_directory_path() / ("gw-start-checks-" + std::to_string(::getpid()));
  testing::internal::CaptureStdout();
  int status = runDesktopClient(o);
  std::string out = testing::internal::GetCapturedStdout();
  std::filesystem::remove_all(o.dataDir);
  EXPECT_EQ(status, 2);
  EXPECT_NE(out.find("summary: not started, road has no level 99"), std::string::npos) << out;
  EXPECT_FALSE(Log::contains(LogLevel::Info, "OpenGL")) << "the window opened first";
}

TEST(StartChecks, AnAssetsFolderWithoutTheGameIsOneErrorNamingTheVariable) {
  // Has to be set before the runtime's options are built below, as the error is expected to name
  // this folder and variable.
  ScopedEnv assets("GROUNDWORKS_ASSETS", "/no/such/assets");
  Log::clear();
  Runtime rt(runtimeOptionsFor(AppOptions{}));
  std::optional<StartError> err = startGame(rt, StartPoint{"", "road", 0});
  // Stops the test before err is dereferenced without a value.
  ASSERT_TRUE(err);
  EXPECT_NE(err->message.find("/no/such/assets (from GROUNDWORKS_ASSETS)"), std::string::npos)
      << err->message;
  EXPECT_EQ(Log::count(LogLevel::Error), 0u) << "the caller reports it, once";
  EXPECT_NE(usageText().find("GROUNDWORKS_ASSETS"), std::string::npos);
}

}  // namespace
}  // namespace gw
