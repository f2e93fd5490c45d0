// The keys help (F1) stays inside the window: in a narrow, portrait window its descriptions wrap
// instead of running off the right edge.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "client_harness.h"

namespace gw::test {
namespace {

TEST_F(ClientTest, TheKeysHelpStaysInsideTheWindowAndWrapsOnlyWhereItMust) {
  struct Case {
    int width, height;
    bool wraps;
  };
  const Case cases[] = {{1280, 720, false}, {480, 700, true}};
  float oneLineHeight = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    client::DesktopClient& client = open(kMenuScene, c.width, c.height);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&e);
    frames(3);
    ASSERT_TRUE(client.helpShown());
    const ImGuiWindow* help = ImGui::FindWindowByName("Keys (F1 or Esc closes)");
    ASSERT_NE(help, nullptr);
    EXPECT_GE(help->Pos.x, 0);
    EXPECT_LE(help->Pos.x + help->Size.x, static_cast<float>(c.width));
    EXPECT_GE(help->Pos.y, 0);
    EXPECT_LE(help->Pos.y + help->Size.y, static_cast<float>(c.height));
    if (!c.wraps) {
      oneLineHeight = help->Size.y;
    } else {
      EXPECT_GT(help->Size.y, oneLineHeight) << "nothing wrapped, so something was cut";
    }
  }
}

}  // namespace
}  // namespace gw::test
