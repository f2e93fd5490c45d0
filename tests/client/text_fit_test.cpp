// Interface text stays inside its rect, however small the screen makes the rect.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

#include "app/client/ui_painter.h"

namespace gw::client {
namespace {

// Measures the vertices that drawTextIn emits, to check that text too large for its rect is shrunk
// to fit. The fixture opens an ImGui frame with no window or renderer, and each test fills its own
// draw list, which inkOf reduces to one bounding box to compare with the rect.
class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from reading or writing a settings file, so runs don't affect each other.
    io.IniFilename = nullptr;
    font_ = io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Called for its side effect: it builds the font atlas, which NewFrame needs when no renderer
    // backend does so. The pixels are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.DisplaySize = ImVec2(540, 960);
    ImGui::NewFrame();
  }
  void TearDown() override {
    ImGui::EndFrame();
    ImGui::DestroyContext(ctx_);
  }
  // The box around every vertex drawn.
  static ScreenRect inkOf(const ImDrawList& dl) {
    // Inverted bounds, so the first vertex replaces all four. With no vertices they stay inverted.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const ImDrawVert& v : dl.VtxBuffer) {
      x0 = std::min(x0, v.pos.x);
      y0 = std::min(y0, v.pos.y);
      x1 = std::max(x1, v.pos.x);
      y1 = std::max(y1, v.pos.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  ImGuiContext* ctx_ = nullptr;
  ImFont* font_ = nullptr;
};

TEST_F(TextFitTest, TextThatOutgrowsItsRectIsDrawnSmallerInsideIt) {
  struct Case {
    const char* what;
    ScreenRect rect;
    const char* text;
  };
  const Case cases[] = {
      {"a hint bar on a portrait phone",
       {150, 900, 245, 16},
       "Drive with the on-screen controls, or the W A S D keys"},
      {"a button label", {10, 10, 60, 27}, "Controls"},
      {"two lines in a short card", {10, 100, 200, 20}, "AD PLACEHOLDER\n(rectangle)"},
  };
  for (const Case& c : cases) {
    ImDrawList dl(ImGui::GetDrawListSharedData());
    dl._ResetForNewFrame();
    dl.PushClipRectFullScreen();
    dl.PushTextureID(ImGui::GetIO().Fonts->TexID);
    drawTextIn(dl, font_, UiPainter::kMinTextPixels, c.rect, IM_COL32_WHITE, c.text, 0.5f);
    // An empty list's inverted box would pass all four bounds below, so drawing nothing must fail
    // here.
    ASSERT_FALSE(dl.VtxBuffer.empty()) << c.what;
    ScreenRect ink = inkOf(dl);
    // Half a pixel of slack on each side: the button label's ink may span x 9.5 to 70.5 and y 9.5
    // to 37.5.
    EXPECT_GE(ink.x, c.rect.x - 0.5f) << c.what;
    EXPECT_GE(ink.y, c.rect.y - 0.5f) << c.what;
    EXPECT_LE(ink.right(), c.rect.right() + 0.5f) << c.what;
    EXPECT_LE(ink.bottom(), c.rect.bottom() + 0.5f) << c.what;
  }
}

TEST_F(TextFitTest, AWordTooWideForItsRectIsDrawnSmallerRatherThanBroken) {
  ImDrawList dl(ImGui::GetDrawListSharedData());
  dl._ResetForNewFrame();
  dl.PushClipRectFullScreen();
  dl.PushTextureID(ImGui::GetIO().Fonts->TexID);
  const float size = UiPainter::kMinTextPixels;
  const ScreenRect rect{10, 10, 70, 80};
  // Guards the premise: unless the word is wider than 70 pixels at this size, nothing would force
  // it to shrink.
  ASSERT_GT(font_->CalcTextSizeA(size, FLT_MAX, 0, "PLACEHOLDER").x, rect.width);
  drawTextIn(dl, font_, size, rect, IM_COL32_WHITE, "AD PLACEHOLDER", 0.5f);
  ScreenRect ink = inkOf(dl);
  EXPECT_LE(ink.right(), rect.right() + 0.5f);
  // Two lines, "AD" and "PLACEHOLDER": broken mid-word it would take three.
  EXPECT_LT(ink.height, 2 * size + 1);
}

}  // namespace
}  // namespace gw::client
