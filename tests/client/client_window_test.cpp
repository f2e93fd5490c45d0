// The client in a real window under Xvfb: what it draws, and input reaching widgets the way a
// person's would, scripted and through real X events.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "app/script_player.h"
#include "client_harness.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/services/ads.h"
#include "platform/ui/button.h"

namespace {

// Opens its target: the menu's Play button calls it.
class PanelOpener : public gw::Component {
 public:
  // These strings are what the scene JSON refers to: the "target" key and the call
  // "PanelOpener.Open". Renaming one here means changing kMenuScene too.
  static void describe(gw::ClassBuilder<PanelOpener>& c) {
    c.field("target", &PanelOpener::target_);
    c.op("Open", &PanelOpener::Open);
  }
  // Needs a scene that sets target, as kMenuScene does with /Canvas/ModePanel. Opening an open
  // panel leaves it open.
  void Open() { target_.get()->setActive(true); }

 private:
  gw::Ref<gw::GameObject> target_;
};

}  // namespace

// Makes the type known by name, so that {"type": "PanelOpener"} in the scene JSON can be created.
GW_REGISTER(PanelOpener)

namespace gw::test {
namespace {

// Distinct colours (4 bits a channel) and the spread of brightness: a blank or one-colour
// picture has few colours and no spread.
struct PictureStats {
  std::size_t colours = 0;
  // Standard deviation of the brightness, on the scale of 0 to 255.
  double brightnessSpread = 0;
};

PictureStats statsOf(const client::Picture& p) {
  std::set<uint32_t> colours;
  double sum = 0, sum2 = 0;
  const std::size_t n = static_cast<std::size_t>(p.width) * p.height;
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t* px = &p.rgba[i * 4];
    // Packs the top four bits of each channel into one 12-bit key: (255, 128, 16) becomes 0xF81.
    // Shades that differ only in their low bits count as one, so slight noise does not pass for
    // colour.
    colours.insert((px[0] >> 4) << 8 | (px[1] >> 4) << 4 | (px[2] >> 4));
    // The weights add up to 1, so the brightness stays between 0 and 255 like the channels.
    double l = 0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2];
    sum += l;
    sum2 += l * l;
  }
  double mean = sum / n;
  // The variance is the mean of the squares less the square of the mean. In a one-colour picture
  // rounding can push it just below zero, where the square root would give NaN, hence the clamp.
  return {colours.size(), std::sqrt(std::max(0.0, sum2 / n - mean * mean))};
}

// Mean absolute difference per channel inside a rect of two pictures of one size.
double differenceIn(const client::Picture& a, const client::Picture& b, ScreenRect r) {
  double total = 0;
  std::size_t count = 0;
  // The rect is cut to the picture, so callers may pass one that sticks out. Size and index come
  // from the first picture, which is why both must be equally large.
  for (int y = std::max(0, static_cast<int>(r.y));
       y < std::min(a.height, static_cast<int>(r.bottom())); ++y) {
    for (int x = std::max(0, static_cast<int>(r.x));
         x < std::min(a.width, static_cast<int>(r.right())); ++x) {
      std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      // Red, green and blue only; alpha is left out. The bytes widen to int before the
      // subtraction, so a negative difference is handled.
      for (int c = 0; c < 3; ++c)
        total += std::abs(a.rgba[i + c] - b.rgba[i + c]);
      count += 3;
    }
  }
  // A rect with no pixel inside the picture gives 0 instead of dividing by zero.
  return count ? total / count : 0;
}

script::Script scriptOf(const std::string& json) {
  // Malformed JSON throws from parse, while a step the script reader rejects comes back in errors
  // and is reported below.
  script::ReadResult r = script::parseScript(nlohmann::json::parse(json), "test script");
  EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0].toString());
  return r.script;
}

TEST_F(ClientTest, DrawsTheSceneAndItsInterfaceInTheWindow) {
  client::DesktopClient& c = open();
  const client::Picture& p = frames(3);
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);
  EXPECT_TRUE(client::writePng(shots() / "menu.png", p));
  PictureStats s = statsOf(p);
  EXPECT_GT(s.colours, 40u) << "the picture looks blank";
  EXPECT_GT(s.brightnessSpread, 15);
  // The scene is batched by mesh: sky, sun, ground, boxes, cylinders, planes.
  EXPECT_LE(c.renderer().lastDrawCalls(), 7);

  // The Play button's face shows its green where the layout puts it.
  ScreenRect play = rectOf("/Canvas/Menu/Play");
  // A point 12 pixels in and 8 down from the button's corner, on the face and clear of the centred
  // label. Four bytes make a pixel, so i is red and i + 1 green; the face's 0.65 against 0.2
  // differs by far more than the 40 asked for.
  std::size_t i =
      (static_cast<std::size_t>(play.y + 8) * p.width + static_cast<std::size_t>(play.x + 12)) * 4;
  EXPECT_GT(p.rgba[i + 1], p.rgba[i] + 40) << "no green button face at the Play button's corner";
}

TEST_F(ClientTest, TheInterstitialPlaceholderHidesWhatIsUnderIt) {
  client::DesktopClient& c = open();
  rt().service<Ads>().showInterstitial();
  // Copied, not held by reference, because the client draws a new picture before the two are
  // compared.
  const client::Picture over = frames(2);
  // No draw calls at all: the scene is skipped under the ad, not drawn and then covered.
  EXPECT_EQ(c.renderer().lastDrawCalls(), 0) << "the scene was drawn under the backdrop";
  rt().activeScene()->find("/Canvas/ModePanel")->setActive(true);
  // If the ad had closed by now, the comparison below would say nothing about what it hides.
  ASSERT_TRUE(rt().service<Ads>().interstitialShowing());
  const client::Picture overChanged = frames(1);
  EXPECT_LT(differenceIn(over, overChanged, {0, 0, 1280, 720}), 0.01)
      << "the panel opened under the ad shows through it";
}

TEST_F(ClientTest, WithoutTheHelpLineThePictureIsTheSceneAlone) {
  open();
  const client::Picture with = frames(3);
  // Takes effect only for windows opened afterwards, hence the second open(). Both runs use the
  // fixed clock and the same number of frames, so the scene itself is equal in both pictures.
  setHelpLine(false);
  open();
  const client::Picture without = frames(3);
  ScreenRect line{440, 660, 400, 60};  // the bottom's middle, where the line is drawn
  EXPECT_GT(differenceIn(with, without, line), 5) << "the help line is still drawn";
  // Stops at row 640, above the line's region, which starts at 660.
  EXPECT_LT(differenceIn(with, without, {0, 0, 1280, 640}), 0.01) << "more than the line went";
}

TEST_F(ClientTest, AScriptedPressOpensThePanelWhereItIsDrawn) {
  client::DesktopClient& c = open();
  client::Picture before = frames(2);
  script::Script steps = scriptOf(R"({"steps": [{"press": "/Canvas/Menu/Play"},
                                                {"expect": "/Canvas/ModePanel", "active": true}]})");
  ScriptPlayer player(steps);
  // The client is given pointers, so the player and the steps must live as long as frames run with
  // them.
  c.setScript(&player, &steps);
  client::Picture after = frames(4);
  // A failed step may be reported by the player or by the client, so both texts are printed.
  EXPECT_TRUE(player.finished()) << player.error() << c.scriptError();
  EXPECT_TRUE(client::writePng(shots() / "menu_mode_panel.png", after));

  ScreenRect panel = rectOf("/Canvas/ModePanel");
  EXPECT_GT(differenceIn(before, after, panel), 20) << "the mode panel's region did not change";
  ScreenRect corner{0, 620, 200, 100};  // away from the panel: the same scene
  EXPECT_LT(differenceIn(before, after, corner), 2);
}

TEST_F(ClientTest, TheShippedScenesDrawSomethingToSee) {
  struct Case {
    const char* shot;
    StartPoint start;
  };
  // A start names either a scene or a mode with a level. Levels count from zero, so 1 is the
  // second level, as the picture's name says.
  const Case cases[] = {
      {"game_splash.png", {"Splash", "", std::nullopt}},
      {"game_menu.png", {"Menu", "", std::nullopt}},
      {"game_road_level_2.png", {"", "road", 1}},
      {"game_tunnel_level_1.png", {"", "tunnel", 0}},
      {"game_snow_level_2.png", {"", "snow", 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    // Replaces the previous case's client and runtime, so every case starts from a fresh game.
    openGame(c.start);
    const client::Picture& p = frames(30);
    EXPECT_TRUE(client::writePng(shots() / c.shot, p));
    PictureStats s = statsOf(p);
    EXPECT_GT(s.colours, 40u) << "the picture looks blank";
    EXPECT_GT(s.brightnessSpread, 15);
    // A scene with a broken object can still look colourful enough for the checks above, so the
    // log is asked as well.
    EXPECT_EQ(Log::count(LogLevel::SceneError), 0u);
  }
}

TEST_F(ClientTest, TheMenusPlayButtonOpensTheModePanelAfterTheAdBreak) {
  client::DesktopClient& c = openGame({"Menu", "", std::nullopt});
  client::Picture before = frames(2);
  // The panel follows the ad break rather than the press, so the script waits for it instead of
  // expecting it at once.
  script::Script steps = scriptOf(R"({"steps": [
    {"press": "/MenuCanvas/FirstScreen/PlayButton"},
    {"waitActive": "/MenuCanvas/ModePanel", "timeout": 3.5}]})");
  ScriptPlayer player(steps);
  c.setScript(&player, &steps);
  client::Picture after = frames(200);
  // ASSERT, because comparing pictures makes no sense if the script stopped early or is still
  // waiting.
  ASSERT_TRUE(player.finished()) << player.error() << c.scriptError();
  EXPECT_TRUE(client::writePng(shots() / "game_menu_mode_panel.png", after));
  EXPECT_GT(differenceIn(before, after, rectOf("/MenuCanvas/ModePanel")), 10)
      << "the mode panel's region did not change";
}

TEST_F(ClientTest, ScriptedPressesFailOnHiddenAndCoveredButtons) {
  struct Case {
    const char* path;
    const char* reason;  // in the error
  } cases[] = {
      {"/Canvas/Menu/Hidden", "is hidden"},
      {"/Canvas/Menu/Covered", "reaches /Canvas/Menu/Cover"},
  };
  client::DesktopClient& c = open();
  frames(2);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    script::Script steps = scriptOf(std::string(R"({"steps": [{"press": ")") + k.path + R"("}]})");
    // Lives for one turn of the loop only. Each turn calls setScript before it runs a frame, so no
    // step uses the previous turn's player.
    ScriptPlayer player(steps);
    c.setScript(&player, &steps);
    frames(3);
    EXPECT_FALSE(player.finished());
    std::string error = player.error() + c.scriptError();
    EXPECT_NE(error.find(k.reason), std::string::npos) << error;
    // Both buttons would open this panel if clicked, so its staying closed shows that neither
    // press arrived.
    EXPECT_FALSE(rt().activeScene()->find("/Canvas/ModePanel")->activeSelf())
        << "the press went through";
  }
}

TEST_F(ClientTest, APressOnALockedButtonIsSeenToArrive) {
  client::DesktopClient& c = open();
  GameObject* play = rt().activeScene()->find("/Canvas/Menu/Play");
  play->getComponent<Button>()->setInteractable(false);  // as a locked level's button
  const client::Picture before = frames(2);
  ScreenRect r = rectOf("/Canvas/Menu/Play");
  // Goes straight to the pointer input, without a script or X events. Down and up land on the same
  // point with no frame between them, which makes a full click.
  c.pointer().down(*rt().activeScene(), c.screen(), client::PointerInput::kMouse, r.center());
  c.pointer().up(*rt().activeScene(), c.screen(), client::PointerInput::kMouse, r.center());
  const client::Picture after = frames(1);
  EXPECT_TRUE(c.pointer().refusedRecently(*play));
  EXPECT_FALSE(rt().activeScene()->find("/Canvas/ModePanel")->activeSelf());
  // The button's edge shows the refusal in red.
  std::size_t i =
      (static_cast<std::size_t>(r.center().y) * after.width + static_cast<std::size_t>(r.x - 1)) *
      4;
  EXPECT_GT(after.rgba[i], after.rgba[i + 1] + 80) << "no red edge at the locked button";
  // The rect is grown by 4 pixels on each side to take in the edge, so width and height grow by 8.
  EXPECT_GT(differenceIn(before, after, {r.x - 4, r.y - 4, r.width + 8, r.height + 8}), 1);
}

TEST_F(ClientTest, ARealMouseClickOnPlayOpensTheModePanel) {
  client::DesktopClient& c = open();
  frames(3);
  ScreenRect play = rectOf("/Canvas/Menu/Play");
  Vec2 at = play.center();
  // With --sync, xdotool waits until a window with this title exists; %1 stands for the window it
  // found. The position is relative to that window, so the layout's coordinates can be used
  // directly.
  pid_t xdotool =
      spawnProgram({"xdotool", "search", "--sync", "--name", client::DesktopClient::kTitle,
                    "mousemove", "--window", "%1", std::to_string(static_cast<int>(at.x)),
                    std::to_string(static_cast<int>(at.y)), "click", "1"});
  if (xdotool < 0) GTEST_SKIP() << "xdotool cannot be started (is the xdotool package installed?)";
  GameObject* panel = rt().activeScene()->find("/Canvas/ModePanel");
  // Real X input takes real time to arrive; frames run until it does, within a bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The client takes in X events only as it steps, so the loop has to keep stepping rather than
  // sleep. A click that never arrives ends it at the deadline.
  while (!panel->activeSelf() && std::chrono::steady_clock::now() < deadline)
    c.step();
  // Collects the child so that it does not stay behind as a zombie. Its exit status is checked
  // apart from the panel, which tells a failure of xdotool from a click the client missed.
  int status = 0;
  ::waitpid(xdotool, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
  EXPECT_TRUE(panel->activeSelf())
      << "the click at the Play button's drawn position did not open the panel";
  EXPECT_TRUE(client::writePng(shots() / "menu_after_real_click.png", frames(2)));
}

// A crate before the camera and a panel over it, with a caption on the panel.
std::string sceneUnderPanel(const std::string& panel) {
  // The panel text is pasted into the JSON as it stands, so it must be one complete component
  // object.
  return R"({
  "assets": [{"type": "Material", "name": "Crate", "color": [0.85, 0.45, 0.1, 1]}],
  "objects": [
    {"name": "Camera", "position": [0, 2, -6], "components": [{"type": "Camera"}]},
    {"name": "Crate", "position": [0, 2, 0], "scale": [3, 3, 3],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Crate"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [)" +
         panel + R"(], "children": [
        {"name": "Caption", "components": [{"type": "Text", "size": [600, 60],
          "text": "Choose a mode", "fontSize": 40, "alignment": "center"}]}]}
    ]}
  ]
})";
}

// The scene is drawn only when some of it can be seen; under an opaque panel over the whole
// window the picture is the panel's colour with what is drawn on the panel.
TEST_F(ClientTest, TheSceneIsDrawnOnlyWhereNoOpaquePanelHidesIt) {
  struct Case {
    const char* what;
    const char* panel;
    bool sceneSeen;
  };
  // The cases vary one thing at a time: how much the panel covers, its alpha, and whether it has a
  // colour at all. Only full cover with an alpha of 1 may hide the scene.
  const Case cases[] = {
      {"opaque over the whole window",
       R"({"type": "Panel", "anchorMin": [0, 0], "anchorMax": [1, 1], "color": [0.1, 0.2, 0.5, 1]})",
       false},
      {"opaque, larger than the window",
       R"({"type": "Panel", "size": [1500, 900], "color": [0.1, 0.2, 0.5, 1]})", false},
      {"see-through over the whole window",
       R"({"type": "Panel", "anchorMin": [0, 0], "anchorMax": [1, 1], "color": [0.1, 0.2, 0.5, 0.9]})",
       true},
      {"opaque over part of the window",
       R"({"type": "Panel", "size": [720, 340], "color": [0.1, 0.2, 0.5, 1]})", true},
      {"without a background", R"({"type": "Panel", "anchorMin": [0, 0], "anchorMax": [1, 1]})",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client::DesktopClient& client = open(sceneUnderPanel(c.panel));
    const client::Picture& p = frames(3);
    // Compares in both directions: a hidden scene must cost no draw call and a visible one must
    // not be skipped.
    EXPECT_EQ(client.renderer().lastDrawCalls() > 0, c.sceneSeen);
    if (c.sceneSeen) continue;
    // Byte offsets of the first pixel, the one at (640, 360) and the last, so a panel that falls
    // short of a corner is noticed.
    const std::size_t at[] = {0, (static_cast<std::size_t>(360) * p.width + 640) * 4,
                              (static_cast<std::size_t>(p.height) * p.width - 1) * 4};
    for (std::size_t i : at) {
      // The panel's colour in bytes: 0.1 x 255 = 25.5, 0.2 x 255 = 51 and 0.5 x 255 = 127.5. The
      // tolerance of 1 allows for rounding either way.
      EXPECT_NEAR(p.rgba[i], 26, 1);
      EXPECT_NEAR(p.rgba[i + 1], 51, 1);
      EXPECT_NEAR(p.rgba[i + 2], 128, 1);
    }
    ScreenRect caption = rectOf("/Canvas/Panel/Caption");
    // The brightest red value within the caption's rect. The bare panel has about 26 there, so
    // only the text can lift it above 200.
    double ink = 0;
    for (int y = static_cast<int>(caption.y); y < static_cast<int>(caption.bottom()); ++y) {
      for (int x = static_cast<int>(caption.x); x < static_cast<int>(caption.right()); ++x)
        ink = std::max<double>(ink, p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4]);
    }
    EXPECT_GT(ink, 200) << "the caption drawn on the panel is gone";
  }
}

}  // namespace
}  // namespace gw::test

#include "platform/media/render_settings.h"
#include "support/allocation_counter.h"

namespace gw::test {
namespace {

TEST_F(ClientTest, ASteadyFrameDrawsWithoutAllocating) {
  client::DesktopClient& c = open();
  frames(10);  // buffers grow to the scene's size
  // Keeps the runtime's own draw callback, both to call it from the wrapper and to put it back
  // afterwards.
  std::function<void()> draw = rt().onDraw;
  std::size_t drawn = 0;
  std::size_t allocations = 0;
  rt().onDraw = [&] {
    // Counts only what happens inside the draw callback; the rest of the step may allocate.
    allocations += allocationsDuring(draw);
    ++drawn;
  };
  for (int i = 0; i < 30; ++i)
    c.step();
  // The wrapper refers to locals of this test, so it must be gone before they are.
  rt().onDraw = draw;
  // Shows that the wrapper ran on every step; otherwise zero allocations could mean that nothing
  // was drawn.
  EXPECT_EQ(drawn, 30u);
  EXPECT_EQ(allocations, 0u) << "the draw path allocated";
}

TEST_F(ClientTest, GraphicsQualityTwoAddsShadowBlobs) {
  client::DesktopClient& c = open();
  RenderSettings& rs = rt().service<RenderSettings>();
  rs.setQualityLevel(1);
  client::Picture low = frames(2);
  // Read before the quality changes, because the renderer reports only its latest frame.
  int lowCalls = c.renderer().lastDrawCalls();
  rs.setQualityLevel(2);
  client::Picture high = frames(2);
  // Exactly one more call, however many blobs there are: they are drawn together as one batch.
  EXPECT_EQ(c.renderer().lastDrawCalls(), lowCalls + 1);
  EXPECT_TRUE(client::writePng(shots() / "quality1.png", low));
  EXPECT_TRUE(client::writePng(shots() / "quality2.png", high));
  // Around the crate's foot (where the fixed camera shows it) the ground darkens.
  EXPECT_GT(differenceIn(low, high, {380, 420, 300, 90}), 3);
}

}  // namespace
}  // namespace gw::test
