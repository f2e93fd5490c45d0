// Where widgets are drawn on phone screens, and which widget a press at a drawn position reaches.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widget.h"
#include "support/runtime_fixture.h"

namespace {

// Both scales follow from a reference size of 1280 by 720: 2400 / 1280 = 1.875 and 1080 / 720 =
// 1.5, and the smaller one wins so that the whole reference area fits. Measured in reference
// pixels, the screen is then 1600 by 720 in landscape and 1280 by about 2844 in portrait.
constexpr gw::ScreenSize kLandscape{2400, 1080};  // scale min(1.875, 1.5) = 1.5
constexpr gw::ScreenSize kPortrait{1080, 2400};   // scale min(0.84375, 3.33) = 0.84375

// Offset and size are in reference pixels. Anchors and pivot keep their defaults, which centre the
// widget on its parent, unless the caller changes them afterwards through the returned reference.
template <class W = gw::Widget>
W& place(gw::Scene& s, gw::GameObject& parent, const char* name, gw::Vec2 offset, gw::Vec2 size) {
  W& w = s.createObject(name, &parent).addComponent<W>();
  w.setOffset(offset);
  w.setSize(size);
  return w;
}

class UiLayout : public gw::test::RuntimeTest {};

TEST_F(UiLayout, RectsFollowAnchorsAndStretchOnLandscapeAndPortraitPhones) {
  start([](gw::Scene& s) {
    gw::GameObject& hud = s.createObject("Hud");
    hud.addComponent<gw::Canvas>();

    // Anchors and pivot at 0,0 mean the top left corner, with y growing downwards. In landscape
    // the offset 20,10 becomes 30,15 and the size 300 by 150.
    auto& corner = place(s, hud, "Corner", {20, 10}, {200, 100});
    corner.setAnchorMin({0, 0});
    corner.setAnchorMax({0, 0});
    corner.setPivot({0, 0});

    // Keeps the default anchors and pivot: 2400 / 2 - 150 / 2 = 1125 from the left in landscape.
    place(s, hud, "Centre", {0, 0}, {100, 50});

    // Measured from the bottom right corner, so negative offsets point inwards: 2400 - 15 - 150 =
    // 2235.
    auto& bottomRight = place(s, hud, "BottomRight", {-10, -10}, {100, 40});
    bottomRight.setAnchorMin({1, 1});
    bottomRight.setAnchorMax({1, 1});
    bottomRight.setPivot({1, 1});

    // The anchors span the full width, so with a size of 0 the x offset acts as a margin on both
    // sides: 1600 - 2 * 10 = 1580 reference pixels, or 2370 on the landscape screen. The height
    // does not stretch and stays 80, drawn as 120.
    auto& topBar = place(s, hud, "TopBar", {10, 0}, {0, 80});
    topBar.setAnchorMin({0, 0});
    topBar.setAnchorMax({1, 0});
    topBar.setPivot({0.5f, 0});

    auto& window = place<gw::Panel>(s, hud, "Window", {0, 0}, {400, 200});
    // A plain object without a widget. It takes over the rectangle of its parent, so Inset below
    // is still measured against Window: 600 - 2 * 30 = 540 wide in landscape.
    gw::GameObject& group = s.createObject("Group", &window.gameObject());
    auto& inset = place(s, group, "Inset", {20, 20}, {0, 0});
    inset.setAnchorMin({0, 0});
    inset.setAnchorMax({1, 1});

    // Code that places a widget by its transform (at a marker, say) moves it on screen.
    auto& moved = place(s, hud, "Moved", {20, 10}, {200, 100});
    moved.setAnchorMin({0, 0});
    moved.setAnchorMax({0, 0});
    moved.setPivot({0, 0});
    // The position is added to the offset: (100 + 20) * 1.5 = 180 and (40 + 10) * 1.5 = 75.
    moved.transform().setLocalPosition({100, 40, 0});

    // Has no canvas above it, so there is no screen to measure against and screenRect must give no
    // value.
    s.createObject("Loose").addComponent<gw::Widget>();
  });

  struct Case {
    const char* path;
    gw::ScreenRect landscape, portrait;
  };
  const std::vector<Case> cases = {
      {"Hud", {0, 0, 2400, 1080}, {0, 0, 1080, 2400}},
      {"Hud/Corner", {30, 15, 300, 150}, {16.875f, 8.4375f, 168.75f, 84.375f}},
      {"Hud/Centre", {1125, 502.5f, 150, 75}, {497.8125f, 1178.90625f, 84.375f, 42.1875f}},
      {"Hud/BottomRight", {2235, 1005, 150, 60}, {987.1875f, 2357.8125f, 84.375f, 33.75f}},
      {"Hud/TopBar", {15, 0, 2370, 120}, {8.4375f, 0, 1063.125f, 67.5f}},
      {"Hud/Window", {900, 390, 600, 300}, {371.25f, 1115.625f, 337.5f, 168.75f}},
      {"Hud/Window/Group", {900, 390, 600, 300}, {371.25f, 1115.625f, 337.5f, 168.75f}},
      {"Hud/Window/Group/Inset", {930, 420, 540, 240}, {388.125f, 1132.5f, 303.75f, 135}},
      {"Hud/Moved", {180, 75, 300, 150}, {101.25f, 42.1875f, 168.75f, 84.375f}},
  };
  auto expectRect = [](const gw::ScreenRect& want, std::optional<gw::ScreenRect> got) {
    // Inside a lambda, a failing ASSERT returns from the lambda only. It keeps the lines below
    // from reading an empty optional, and the caller's loop goes on with the next check.
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->x, want.x, 1e-3);
    EXPECT_NEAR(got->y, want.y, 1e-3);
    EXPECT_NEAR(got->width, want.width, 1e-3);
    EXPECT_NEAR(got->height, want.height, 1e-3);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    gw::GameObject* obj = scene().find(c.path);
    ASSERT_NE(obj, nullptr);
    {
      SCOPED_TRACE("landscape");
      expectRect(c.landscape, gw::screenRect(*obj, kLandscape));
    }
    {
      SCOPED_TRACE("portrait");
      expectRect(c.portrait, gw::screenRect(*obj, kPortrait));
    }
  }
  EXPECT_FALSE(gw::screenRect(*scene().find("Loose"), kLandscape).has_value());
}

// One scene serves all hit tests: two canvases with widgets that overlap in chosen places.
// Positions are given from the screen's centre in reference pixels, so the same tables hold on
// either screen.
class UiHitTest : public gw::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    start([&](gw::Scene& s) {
      // Created first, drawn last: sort order, not scene order, puts it on top.
      front = &s.createObject("Front");
      // The other canvas keeps sort order 0, the value that the sort order case below restores.
      front->addComponent<gw::Canvas>().setSortOrder(5);
      place<gw::Button>(s, *front, "Over", {0, 0}, {100, 100});
      // Lies exactly over the button named Behind. It is half transparent, which is still enough
      // to block a press.
      modal = &place<gw::Panel>(s, *front, "Modal", {0, 250}, {200, 100});
      modal->setColor({0, 0, 0, 0.5f});

      back = &s.createObject("Back");
      back->addComponent<gw::Canvas>();
      place<gw::Button>(s, *back, "Big", {0, 0}, {300, 300});
      // A covers x from -500 to -300 and B from -350 to -150, so a press at -325 is on both and
      // one at -450 is on A alone.
      place<gw::Button>(s, *back, "A", {-400, 0}, {200, 200});
      place<gw::Button>(s, *back, "B", {-250, 0}, {200, 200});
      place<gw::Button>(s, *back, "Behind", {0, 250}, {200, 100});
      // Has the same rectangle as Locked, which is created after it and therefore lies on top.
      place<gw::Button>(s, *back, "UnderLocked", {400, 0}, {200, 200});
      place<gw::Button>(s, *back, "Locked", {400, 0}, {200, 200}).setInteractable(false);
      auto& withIcon = place<gw::Button>(s, *back, "WithIcon", {0, -250}, {200, 100});
      place<gw::Image>(s, withIcon.gameObject(), "Icon", {0, 0}, {50, 50});
      place<gw::Button>(s, *back, "Captioned", {400, -250}, {200, 100});
      // Larger than the button under it and created later, so a press at the button's centre has
      // to get through the label.
      place<gw::Text>(s, *back, "Caption", {400, -250}, {300, 150});
    });
  }

  // The widget hit at a point given in reference pixels from the screen's centre.
  std::string hitAt(gw::Vec2 reference, gw::ScreenSize screen) {
    // Neither canvas changes its scaling, so the scale of the front one holds for both.
    float scale = front->getComponent<gw::Canvas>()->scale(screen);
    // For example, x = -325 on the portrait screen is 540 - 325 * 0.84375 = 265.78.
    gw::Vec2 p{screen.width / 2 + reference.x * scale, screen.height / 2 + reference.y * scale};
    // Null stands both for nothing at that point and for a press that was blocked, so the expected
    // texts cannot tell the two apart. The tests with hidden blockers do: they find the button
    // underneath once the blocker is gone.
    gw::Selectable* s = gw::UiInput::hitTest(scene(), p, screen);
    return s ? s->gameObject().path() : "";
  }
  // find() takes the path without the leading slash that path() puts in front.
  void set(const char* path, bool active) { scene().find(path)->setActive(active); }

  gw::GameObject* front = nullptr;
  gw::GameObject* back = nullptr;
  gw::Panel* modal = nullptr;
};

TEST_F(UiHitTest, PicksTheTopmostWidgetAtTheDrawnPosition) {
  struct Case {
    const char* name;
    gw::Vec2 at;
    std::string hit;
  };
  const std::vector<Case> cases = {
      {"higher sort order wins", {0, 0}, "/Front/Over"},
      {"later sibling on top", {-325, 0}, "/Back/B"},
      {"uncovered part of the earlier sibling", {-450, 0}, "/Back/A"},
      {"an unclickable button blocks the one below", {400, 0}, ""},
      {"a panel with a background blocks", {0, 250}, ""},
      {"an image passes the press to its button", {0, -250}, "/Back/WithIcon"},
      {"a label does not block", {400, -250}, "/Back/Captioned"},
      {"nothing there", {-600, 300}, ""},
  };
  for (gw::ScreenSize screen : {kLandscape, kPortrait}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) +
                   (screen.width > screen.height ? " landscape" : " portrait"));
      EXPECT_EQ(hitAt(c.at, screen), c.hit);
    }
  }
}

TEST_F(UiHitTest, HiddenWidgetsAreSkipped) {
  struct Case {
    const char* name;
    std::function<void()> change, undo;
    gw::Vec2 at;
    std::string hit;
  };
  // Each case changes one thing at a point where the widgets below are known. With the front
  // button hidden, the centre belongs to Big; at 0,-250 there is nothing behind WithIcon, so
  // hiding it leaves no hit. A disabled button gets no press through its icon either. Sort order
  // 10 puts the back canvas above the front one, which has 5.
  const std::vector<Case> cases = {
      {"hidden button",
       [&] { set("Front/Over", false); },
       [&] { set("Front/Over", true); },
       {0, 0},
       "/Back/Big"},
      {"hidden canvas",
       [&] { front->setActive(false); },
       [&] { front->setActive(true); },
       {0, 250},
       "/Back/Behind"},
      {"transparent panel",
       [&] {
         // With an alpha of 0 the panel has no visible background and stops blocking, though it is
         // still active.
         modal->setColor({0, 0, 0, 0});
       },
       [&] {
         modal->setColor({0, 0, 0, 0.5f});
       },
       {0, 250},
       "/Back/Behind"},
      {"hidden button with its icon",
       [&] { set("Back/WithIcon", false); },
       [&] { set("Back/WithIcon", true); },
       {0, -250},
       ""},
      {"disabled button under its icon",
       [&] { scene().find("Back/WithIcon")->require<gw::Button>().setEnabled(false); },
       [&] { scene().find("Back/WithIcon")->require<gw::Button>().setEnabled(true); },
       {0, -250},
       ""},
      {"hidden blocker",
       [&] { set("Back/Locked", false); },
       [&] { set("Back/Locked", true); },
       {400, 0},
       "/Back/UnderLocked"},
      {"sort order changed",
       [&] { back->getComponent<gw::Canvas>()->setSortOrder(10); },
       [&] { back->getComponent<gw::Canvas>()->setSortOrder(0); },
       {0, 0},
       "/Back/Big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(hitAt(c.at, kLandscape), c.hit);
    // The cases share one scene, so each must put back what it changed. The check above is an
    // EXPECT so that this line runs even when the check fails.
    c.undo();
  }
}

}  // namespace
