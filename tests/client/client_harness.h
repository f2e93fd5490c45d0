// A desktop client on a private Xvfb display, playing a small menu-like scene written to a
// scene file by the test: a camera over a floor and a crate, a canvas with a Play button that
// opens a mode panel, a Hidden button that never shows, and a Covered button under a panel.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/client/desktop_client.h"
#include "app/startup.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui/layout.h"
#include "xvfb_display.h"

namespace gw::test {

// Gives each client test a private display, a scratch directory and a window on either this scene
// or the shipped game. SetUp prepares the display and directories, open() or openGame() builds a
// runtime, and openWindow() puts a client on it; frames() and rectOf() work only after that. The
// client uses the runtime by reference, so it is released first wherever the two are replaced or
// torn down, and the display stops last. The scene names a PanelOpener component, which the test
// executable has to register before the scene can load.
inline const char* kMenuScene = R"({
  "assets": [
    {"type": "Texture", "name": "Check", "pattern": "checker", "color": [0.9, 0.9, 0.85, 1],
     "color2": [0.35, 0.35, 0.3, 1], "tiling": [4, 4]},
    {"type": "Material", "name": "Floor", "mainTexture": "Check"},
    {"type": "Material", "name": "Crate", "color": [0.85, 0.45, 0.1, 1]},
    {"type": "Material", "name": "Sky", "color": [0.25, 0.45, 0.85, 1]}
  ],
  "objects": [
    {"name": "Look", "components": [{"type": "SceneRenderSettings", "skybox": "Sky"}]},
    {"name": "Camera", "position": [0, 4, -9], "rotation": [18, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 55}]},
    {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "Floor"}]},
    {"name": "Crate", "position": [-1.5, 1, 0], "rotation": [0, 30, 0], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Crate"}]},
    {"name": "Drum", "position": [2, 1, 1],
     "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "Crate"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Menu", "components": [{"type": "PanelOpener", "target": "/Canvas/ModePanel"}],
       "children": [
        {"name": "Play", "components": [{"type": "Button", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
          "offset": [0, -110], "size": [260, 90], "label": "PLAY", "color": [0.2, 0.65, 0.25, 1],
          "onClick": {"target": "/Canvas/Menu", "call": "PanelOpener.Open"}}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Button", "size": [200, 80],
          "label": "HIDDEN", "onClick": {"target": "/Canvas/Menu", "call": "PanelOpener.Open"}}]},
        {"name": "Covered", "components": [{"type": "Button", "anchorMin": [0, 1], "anchorMax": [0, 1],
          "offset": [160, -100], "size": [200, 80], "label": "UNDER",
          "onClick": {"target": "/Canvas/Menu", "call": "PanelOpener.Open"}}]},
        {"name": "Cover", "components": [{"type": "Panel", "anchorMin": [0, 1], "anchorMax": [0, 1],
          "offset": [160, -100], "size": [260, 120], "color": [0.1, 0.1, 0.1, 0.8]}]},
        {"name": "Title", "components": [{"type": "Text", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
          "offset": [0, 60], "size": [900, 80], "text": "GROUNDWORKS", "fontSize": 56,
          "alignment": "center", "color": [1, 1, 1, 1]}]}
      ]},
      {"name": "ModePanel", "active": false, "components": [{"type": "Panel", "size": [720, 340],
        "color": [0.12, 0.2, 0.45, 0.95]}], "children": [
        {"name": "Road", "components": [{"type": "Button", "offset": [-200, 40], "size": [200, 120],
          "label": "ROAD", "color": [0.9, 0.75, 0.2, 1]}]},
        {"name": "Snow", "components": [{"type": "Button", "offset": [200, 40], "size": [200, 120],
          "label": "SNOW", "color": [0.85, 0.9, 1, 1]}]},
        {"name": "Caption", "components": [{"type": "Text", "offset": [0, -120], "size": [600, 60],
          "text": "Choose a mode", "fontSize": 40, "alignment": "center"}]}
      ]}
    ]}
  ]
})";

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by the whole process; clearing it keeps messages of earlier tests out of
    // this test's error counts.
    Log::clear();
    // The skip returns from SetUp here, before dir_ is set, but TearDown still runs.
    if (std::string err = display_.start(); !err.empty()) GTEST_SKIP() << "no Xvfb here: " << err;
    // The process id and the test's name keep tests running side by side out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("gw-client-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "assets" / "scenes");
    std::filesystem::create_directories(dir_ / "data");
    // Pictures go to the build directory, outside dir_, so they remain after TearDown for a person
    // to look at.
    shots_ = std::filesystem::path(GW_TEST_BINARY_DIR) / "client_shots";
    std::filesystem::create_directories(shots_);
  }
  void TearDown() override {
    client_.reset();
    runtime_.reset();
    display_.stop();
    // dir_ is empty when SetUp skipped for want of a display, and then there is nothing to remove.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // A runtime on the fixed headless clock (frames are deterministic), the scene loaded, and the
  // client's window on it.
  client::DesktopClient& open(const std::string& sceneJson = kMenuScene, int width = 1280,
                              int height = 720) {
    // A test may open several times. The old client goes before the runtime it refers to, and both
    // are gone before the scene file is rewritten.
    client_.reset();
    runtime_.reset();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before loadNow reads it.
    std::ofstream(dir_ / "assets" / "scenes" / "menu.json") << sceneJson;
    RuntimeOptions ro;
    ro.assetsDir = dir_ / "assets";
    ro.dataDir = dir_ / "data";
    runtime_ = std::make_unique<Runtime>(ro);
    // The build list has this one entry, which makes the scene number 0 for loadNow.
    runtime_->scenes().setBuildList({BuildEntry{"menu", "scenes/menu.json", {}}});
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(runtime_->scenes().loadNow(0));
    return openWindow(width, height);
  }

  // The shipped game, started as the command line would start it.
  client::DesktopClient& openGame(const StartPoint& start) {
    client_.reset();
    runtime_.reset();
    RuntimeOptions ro;
    ro.assetsDir = defaultAssetsDir();
    // Assets are the shipped ones, but saved data goes to the scratch directory, so one test's
    // progress cannot reach another.
    ro.dataDir = dir_ / "data";
    runtime_ = std::make_unique<Runtime>(ro);
    if (auto error = startGame(*runtime_, start)) ADD_FAILURE() << error->message;
    return openWindow(1280, 720);
  }

  client::DesktopClient& openWindow(int width, int height) {
    client::ClientOptions co;
    co.width = width;
    co.height = height;
    // Without the cap, steps are not held to a display rate and long runs of frames finish
    // quickly.
    co.frameCap = false;
    co.helpLine = helpLine_;
    std::string error;
    client_ = client::DesktopClient::open(*runtime_, co, error);
    if (!client_) ADD_FAILURE() << "the client did not open: " << error;
    return *client_;
  }

  // Steps frames and returns the picture of the last.
  const client::Picture& frames(int n) {
    // Runs all but the last frame; the picture has to be requested before the step that draws it.
    // frames(1) skips this loop and captures the very next frame.
    for (int i = 0; i < n - 1; ++i)
      client_->step();
    client_->requestPicture();
    client_->step();
    return client_->picture();
  }

  // A missing object or one without a rect yields an empty rect. The missing object is also
  // recorded as a failure, and the test goes on without following a null pointer.
  ScreenRect rectOf(const std::string& path) {
    GameObject* obj = runtime_->activeScene()->find(path);
    EXPECT_NE(obj, nullptr) << path;
    auto r = obj ? screenRect(*obj, client_->screen()) : std::nullopt;
    return r.value_or(ScreenRect{});
  }

  Runtime& rt() { return *runtime_; }
  const std::filesystem::path& shots() const { return shots_; }
  // Whether the windows opened from now on draw the line that points to F1.
  void setHelpLine(bool on) { helpLine_ = on; }

 private:
  // Members are destroyed in reverse order, so the client goes before the runtime and the display
  // last. Keep this order, as it matches TearDown.
  XvfbDisplay display_;
  std::filesystem::path dir_;
  std::filesystem::path shots_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<client::DesktopClient> client_;
  bool helpLine_ = true;
};

}  // namespace gw::test
