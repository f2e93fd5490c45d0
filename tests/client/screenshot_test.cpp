// Screenshots: several in one run, taken faster than real time, and a picture asked for and not
// written is always an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/client/client.h"
#include "app/client/screenshot.h"
#include "platform/log.h"
#include "xvfb_display.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Checks pictures at three levels: writing one PNG, naming the files for a list of times, and
// whole client runs judged by exit code, files, log and output. The fixture gives its tests an
// empty temporary folder and a cleared log, and demo() builds the options that the runs then
// alter. A run needs the virtual display started first, and its test is skipped where that fails.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::clear();
    // The process id keeps test processes running side by side apart; tests within one process
    // share the name, so the folder is emptied first.
    dir_ = fs::temp_directory_path() / ("gw-screenshot-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }

  // The road's first level played by its walkthrough, as fast as it runs.
  AppOptions demo(std::vector<double> times) const {
    AppOptions o;
    o.mode = "road";
    o.level = 0;
    o.autoplay = true;
    o.fast = true;
    o.dataDir = dir_ / "data";
    o.screenshot = dir_ / "shot.png";
    o.screenshotTimes = std::move(times);
    return o;
  }

 private:
  fs::path dir_;
};

TEST_F(ScreenshotTest, APictureThatCannotBeWrittenIsAFailureAndLeavesWhatWasThere) {
  client::Picture p;
  p.width = p.height = 2;
  // 2 x 2 pixels at 4 bytes each make 16.
  p.rgba.assign(16, 200);
  // A folder with a file in it occupies the target name, and the file shows afterwards whether the
  // failed write disturbed it.
  fs::create_directory(dir() / "taken.png");
  std::ofstream(dir() / "taken.png" / "keep") << "x";
  std::string error;
  EXPECT_FALSE(client::writePng(dir() / "taken.png", p, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::exists(dir() / "taken.png" / "keep"));
  EXPECT_FALSE(client::writePng(dir() / "missing" / "x.png", p, &error));
  EXPECT_TRUE(client::writePng(dir() / "x.png", p, &error)) << error;
  // The two entries are the taken.png folder and x.png. The count does not go into folders, so
  // "keep" is not in it, and a leftover temporary file would make three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir()), {}), 2) << "no part file is left";
}

TEST(ScreenshotNames, SeveralTimesNameOnePictureEachInTimeOrder) {
  std::vector<std::string> names;
  // The times are given out of order, and sorting them as text would put 10 before 2.5.
  for (const client::Screenshot& s : client::screenshotsAt("out/shot.png", {40, 2.5, 10}))
    names.push_back(s.file.string());
  EXPECT_EQ(names, (std::vector<std::string>{"out/shot-2.5s.png", "out/shot-10s.png",
                                             "out/shot-40s.png"}));
  // A single time leaves the name as given, with no suffix.
  EXPECT_EQ(client::screenshotsAt("shot.png", {3}).front().file, "shot.png");
}

TEST_F(ScreenshotTest, OneFastRunTakesEveryPictureAskedFor) {
  test::XvfbDisplay display;
  if (std::string err = display.start(); !err.empty()) GTEST_SKIP() << "no Xvfb here: " << err;
  testing::internal::CaptureStdout();
  EXPECT_EQ(runDesktopClient(demo({1, 3})), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(fs::is_regular_file(dir() / "shot-1s.png"));
  EXPECT_TRUE(fs::is_regular_file(dir() / "shot-3s.png"));
}

TEST_F(ScreenshotTest, APictureNeverTakenOrWithNowhereToGoIsAnError) {
  test::XvfbDisplay display;
  if (std::string err = display.start(); !err.empty()) GTEST_SKIP() << "no Xvfb here: " << err;
  AppOptions late = demo({1, 5});
  // The run ends at 2 s, after the picture due at 1 s and before the one due at 5 s.
  late.maxSeconds = 2;
  testing::internal::CaptureStdout();
  EXPECT_EQ(runDesktopClient(late), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(Log::contains(LogLevel::Error, "shot-5s.png at 5 s was not taken"));

  AppOptions ontoAFolder = demo({1});
  // With one time the picture goes to exactly this path, which is now a folder.
  fs::create_directory(ontoAFolder.screenshot);
  AppOptions recordNowhere = demo({});
  recordNowhere.screenshot.clear();
  recordNowhere.record = dir() / "missing" / "session.json";
  for (const AppOptions& o : {ontoAFolder, recordNowhere}) {
    // Drops the lines of earlier runs, which could otherwise trip the OpenGL check below.
    Log::clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(runDesktopClient(o), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("summary: not started"), std::string::npos) << out;
    EXPECT_FALSE(Log::contains(LogLevel::Info, "OpenGL")) << "the window opened first";
  }
}

}  // namespace
}  // namespace gw
