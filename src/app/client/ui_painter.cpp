/*
 * Paints a scene's canvases into an ImGui draw list. Each draw sorts the canvases, looks for the
 * last opaque panel that fills the screen, then walks the widgets in order and paints from that
 * panel's object onwards, noting the rects of reachable controls and painted texts as it goes. The
 * pattern textures come from init, which has to run with a current GL context before an Image that
 * names a pattern is drawn; the destructor deletes them and needs that context too.
 */
#include "app/client/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/client/pattern_images.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/widget.h"

namespace gw::client {
namespace {

// How text too big for its rect shrinks, and how far.
constexpr float kShrinkStep = 0.92f;
constexpr float kSmallestText = 7;

ImVec2 v2(float x, float y) {
  return ImVec2(x, y);
}

Color shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// Weights the channels by how bright they look, so a light button stays lighter than a dark one
// when both are greyed, and cuts the alpha to 55 percent.
Color grey(Color c) {
  float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {l, l, l, c.a * 0.55f};
}

// Where along a slide direction a fraction lies, as a point of the rect.
ImVec2 along(const ScreenRect& r, SlideDirection d, float t) {
  switch (d) {
    case SlideDirection::LeftToRight:
      return v2(r.x + r.width * t, r.y + r.height / 2);
    case SlideDirection::RightToLeft:
      return v2(r.right() - r.width * t, r.y + r.height / 2);
    case SlideDirection::BottomToTop:
      return v2(r.x + r.width / 2, r.bottom() - r.height * t);
    case SlideDirection::TopToBottom:
      return v2(r.x + r.width / 2, r.y + r.height * t);
  }
  // Reached only when the direction holds a value outside the enumerators.
  return v2(r.x, r.y);
}

// The pattern an Image names; false for an unknown name (then a plain fill).
bool patternNamed(const std::string& name, TexturePattern& out) {
  for (const auto& [n, v] : EnumTraits<TexturePattern>::values) {
    if (name == n) {
      out = v;
      return true;
    }
  }
  return false;
}

bool horizontal(SlideDirection d) {
  return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft;
}

// The runtime's draw order (canvasesInDrawOrder) kept by an insertion sort, which is stable
// without the scratch buffer std::stable_sort allocates on every call.
void canvasesInOrder(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  scene.forEachObject([&](const GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    Canvas* c = obj.getComponent<Canvas>();
    if (!c) return;
    auto at = out.end();
    // The strict comparison keeps canvases of equal order as the scene lists them: a new 1 put
    // into 0, 1, 2 steps back past the 2 and lands after the existing 1.
    while (at != out.begin() && (*(at - 1))->sortOrder() > c->sortOrder())
      --at;
    out.insert(at, c);
  });
}

// The width of the text's widest word at `size`: the narrowest a wrap between words can make it.
float widestWord(ImFont* font, float size, const char* text, const char* end) {
  float widest = 0;
  for (const char* word = text; word < end;) {
    const char* wordEnd = word;
    while (wordEnd < end && *wordEnd != ' ' && *wordEnd != '\n')
      ++wordEnd;
    // Two separators in a row leave an empty word, which is skipped.
    if (wordEnd > word)
      widest = std::max(widest, font->CalcTextSizeA(size, FLT_MAX, 0, word, wordEnd).x);
    word = wordEnd + 1;
  }
  return widest;
}

}  // namespace

ImU32 toImColor(Color c, float alphaScale) {
  // Clamping first keeps an out-of-range channel from spilling into its neighbours' bits; adding
  // 0.5 rounds to nearest, so 0.5 becomes 128.
  auto byte = [](float f) { return static_cast<int>(std::clamp(f, 0.f, 1.f) * 255 + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaScale));
}

// Fits the text to the rect, centres the block vertically, then draws it line by line, because
// ImGui has no alignment of its own here. An align of 0 is left, 0.5 centre and 1 right.
void drawTextIn(ImDrawList& dl, ImFont* font, float size, const ScreenRect& r, ImU32 color,
                const char* text, float align) {
  if (!text || !*text) return;
  const char* end = text + std::strlen(text);
  ImVec2 block = font->CalcTextSizeA(size, FLT_MAX, r.width, text, end);
  // On a small screen (a portrait phone) the minimum size can outgrow the rect: the text then
  // shrinks until it fits rather than spill over its panel or break a word in two. Widths grow
  // with the size, so the widest word is measured once.
  if (r.width > 0 && r.height > 0) {
    const float wordPerPixel = widestWord(font, size, text, end) / size;
    // The next size is tested before it is taken, so the loop never goes below kSmallestText: from
    // 14 it can take eight steps, to about 7.2, and then stops even if the text still does not
    // fit.
    while ((block.y > r.height || block.x > r.width || wordPerPixel * size > r.width) &&
           size * kShrinkStep >= kSmallestText) {
      size *= kShrinkStep;
      block = font->CalcTextSizeA(size, FLT_MAX, r.width, text, end);
    }
  }
  // Text still taller than the rect starts at the top edge and runs over the bottom, so its first
  // line stays in place.
  float y = r.y + std::max(0.f, (r.height - block.y) / 2);
  const char* line = text;
  while (line < end) {
    const char* nl =
        static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    const char* lineEnd = nl ? nl : end;
    ImVec2 s = font->CalcTextSizeA(size, FLT_MAX, 0, line, lineEnd);
    // A line that fits is aligned by its own width: 120 wide in a rect of 200 with align 0.5
    // starts 40 in. An empty line draws nothing but still moves y down.
    if (s.x <= r.width) {
      dl.AddText(font, size, v2(r.x + (r.width - s.x) * align, y), color, line, lineEnd);
      y += size;
    } else {
      // A line that has to wrap starts at the left edge whatever the align, and y moves by the
      // height of all its wrapped rows.
      ImVec2 wrapped = font->CalcTextSizeA(size, FLT_MAX, r.width, line, lineEnd);
      dl.AddText(font, size, v2(r.x, y), color, line, lineEnd, r.width);
      y += wrapped.y;
    }
    line = nl ? nl + 1 : end;
  }
}

void UiPainter::init() {
  for (int p = 0; p < kPatternCount; ++p) {
    std::vector<uint8_t> mask = buildPattern(static_cast<TexturePattern>(p));
    std::vector<uint8_t> rgba(mask.size() * 4);
    for (std::size_t i = 0; i < mask.size(); ++i) {
      // The mask goes into the colour channels with full alpha, so the tint given at draw time
      // multiplies it: white areas take the image's colour and black ones stay black.
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = mask[i];
      rgba[i * 4 + 3] = 255;
    }
    gl::GenTextures(1, &patternTextures_[p]);
    gl::BindTexture(GL_TEXTURE_2D, patternTextures_[p]);
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps; without this the
    // texture would be incomplete and would not sample.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPatternSize, kPatternSize, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, rgba.data());
  }
}

UiPainter::~UiPainter() {
  // The first name stands for the whole array, since init fills every slot.
  if (patternTextures_[0]) gl::DeleteTextures(kPatternCount, patternTextures_);
}

void UiPainter::draw(Scene& scene, ScreenSize screen, ImDrawList& dl, ImFont* font,
                     const PointerInput& pointer, const GameObject* focused) {
  reachable_.clear();
  texts_.clear();
  canvasesInOrder(scene, canvases_);
  // Needs canvases_ already sorted, and must come before the walk below, which compares each
  // object with cover_.
  findCover(screen);
  bool covered = cover_ != nullptr;
  for (const Canvas* canvas : canvases_) {
    float scale = canvas->scale(screen);
    forEachWidget(*canvas, screen, [&](GameObject& obj, const ScreenRect& rect) {
      // Noted before the covered check, so controls beneath a cover are listed as well, although
      // they are not painted.
      noteReachable(obj, rect);
      // Painting resumes at the cover's own object, so its other components are still drawn.
      if (&obj == cover_) covered = false;
      if (covered) return;
      drawObject(obj, rect, scale, dl, font, pointer, focused);
      const Text* text = obj.getComponent<Text>();
      if (text && text->enabled() && !text->text().empty()) texts_.push_back(rect);
    });
  }
}

// Each match replaces the one before, so the last in draw order wins, which is the one on top. A
// panel with alpha below 1 does not count, as what lies beneath shows through. With no match,
// cover_ is null and coverColor_ empty.
void UiPainter::findCover(ScreenSize screen) {
  cover_ = nullptr;
  coverColor_.reset();
  for (const Canvas* canvas : canvases_) {
    forEachWidget(*canvas, screen, [&](GameObject& obj, const ScreenRect& r) {
      const Panel* panel = obj.getComponent<Panel>();
      if (!panel || !panel->enabled() || panel->color().a < 1) return;
      if (r.x <= 0 && r.y <= 0 && r.right() >= screen.width && r.bottom() >= screen.height) {
        cover_ = &obj;
        coverColor_ = panel->color();
      }
    });
  }
}

void UiPainter::noteReachable(GameObject& obj, const ScreenRect& r) {
  for (const auto& comp : obj.components()) {
    if (!comp->enabled()) continue;
    const auto* w = dynamic_cast<const Selectable*>(comp.get());
    if (w && w->reachable()) reachable_.push_back(r);
  }
}

// Components are painted in the order they sit on the object, so a later one lies over an earlier
// one. The cover's panel fill is left out here; its colour is kept in coverColor_ instead.
void UiPainter::drawObject(GameObject& obj, const ScreenRect& r, float scale, ImDrawList& dl,
                           ImFont* font, const PointerInput& pointer, const GameObject* focused) {
  const ImVec2 a = v2(r.x, r.y), b = v2(r.right(), r.bottom());
  const float round = std::min(r.width, r.height) * 0.12f;
  for (const auto& comp : obj.components()) {
    if (!comp->enabled()) continue;
    Component* c = comp.get();
    if (auto* panel = dynamic_cast<Panel*>(c)) {
      if (panel->hasBackground() && &obj != cover_)
        dl.AddRectFilled(a, b, toImColor(panel->color()));
    } else if (auto* img = dynamic_cast<Image*>(c)) {
      // The rect and the texture coordinates are cut by the same fraction, so a partly filled
      // image is revealed from the left and not squeezed: at 0.25, a 200 pixel image shows its
      // left quarter in 50 pixels.
      ImVec2 fillEnd = v2(r.x + r.width * img->fillAmount(), r.bottom());
      TexturePattern pattern{};
      if (!img->texture().empty() && patternNamed(img->texture(), pattern)) {
        auto id = reinterpret_cast<ImTextureID>(
            static_cast<intptr_t>(patternTextures_[static_cast<int>(pattern)]));
        dl.AddImage(id, a, fillEnd, v2(0, 0), v2(img->fillAmount(), 1), toImColor(img->color()));
      } else {
        dl.AddRectFilled(a, fillEnd, toImColor(img->color()));
      }
    } else if (auto* button = dynamic_cast<Button*>(c)) {
      bool reachable = button->reachable();
      Color base = button->color();
      if (!reachable) base = grey(base);
      // Shaded after any greying, so the border and the ink below follow the colour really drawn.
      if (pointer.holds(obj)) base = shade(base, 0.7f);
      dl.AddRectFilled(a, b, toImColor(base), round);
      dl.AddRect(a, b, toImColor(shade(base, 0.55f), reachable ? 1.f : 0.5f), round, 0, 2);
      if (&obj == focused) {
        dl.AddRect(v2(r.x - 4, r.y - 4), v2(r.right() + 4, r.bottom() + 4),
                   IM_COL32(255, 210, 40, 255), round, 0, 3);
      }
      // Drawn after the focus ring and thicker, so a refusal shows over it when a button has both.
      if (pointer.refusedRecently(obj)) {
        dl.AddRect(v2(r.x - 3, r.y - 3), v2(r.right() + 3, r.bottom() + 3),
                   IM_COL32(235, 60, 45, 255), round, 0, 5);
      }
      if (!button->label().empty()) {
        // Half the button's height, up to 30 scaled pixels: at scale 1 a height of 40 gives 20 and
        // a height of 100 gives 30, before the kMinTextPixels floor.
        float size = std::max(kMinTextPixels, std::min(r.height * 0.5f, 30 * scale));
        // Dark ink on light buttons, light ink on dark ones: (1, 0.9, 0.2) weighs about 0.85 and
        // gets dark ink. A press can flip it, as 0.7 drops to 0.49.
        float bright = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
        ImU32 ink = bright > 0.55f ? IM_COL32(20, 20, 20, 255) : IM_COL32(250, 250, 250, 255);
        drawTextIn(dl, font, size, r, ink, button->label().c_str(), 0.5f);
      }
    } else if (auto* slider = dynamic_cast<Slider*>(c)) {
      bool h = horizontal(slider->direction());
      float thick = (h ? r.height : r.width) * 0.3f;
      ImVec2 s0 = along(r, slider->direction(), 0), s1 = along(r, slider->direction(), 1);
      ImVec2 sv = along(r, slider->direction(), slider->normalizedValue());
      float alpha = slider->reachable() ? 1.f : 0.5f;
      // Track, filled part and knob go down in this order, each over the last.
      dl.AddLine(s0, s1, IM_COL32(60, 60, 60, static_cast<int>(220 * alpha)), thick);
      dl.AddLine(s0, sv, IM_COL32(255, 180, 30, static_cast<int>(255 * alpha)), thick);
      dl.AddCircleFilled(sv, (h ? r.height : r.width) * 0.45f,
                         IM_COL32(245, 245, 245, static_cast<int>(255 * alpha)));
    } else if (auto* bar = dynamic_cast<Scrollbar*>(c)) {
      dl.AddRectFilled(a, b, IM_COL32(50, 50, 50, 200), round);
      float hs = std::clamp(bar->handleSize(), 0.05f, 1.f);
      // The handle slides only over the length it does not fill, so it stays inside the bar: size
      // 0.2 at value 0.5 spans 0.4 to 0.6.
      float from = bar->value() * (1 - hs), to = from + hs;
      ImVec2 p0 = along(r, bar->direction(), from), p1 = along(r, bar->direction(), to);
      bool h = horizontal(bar->direction());
      // In the reversed directions p1 lies left of or above p0, so min and max restore the corner
      // order; across the bar the handle takes the full thickness.
      ImVec2 h0 = h ? v2(std::min(p0.x, p1.x), r.y) : v2(r.x, std::min(p0.y, p1.y));
      ImVec2 h1 = h ? v2(std::max(p0.x, p1.x), r.bottom()) : v2(r.right(), std::max(p0.y, p1.y));
      dl.AddRectFilled(
          h0, h1, bar->reachable() ? IM_COL32(230, 230, 230, 255) : IM_COL32(140, 140, 140, 160),
          round);
    } else if (auto* stick = dynamic_cast<Joystick*>(c)) {
      ImVec2 centre = v2(r.x + r.width / 2, r.y + r.height / 2);
      float radius = std::min(r.width, r.height) / 2;
      float travel = radius * stick->handleRange();
      dl.AddCircleFilled(centre, radius, IM_COL32(30, 30, 30, 110), 48);
      dl.AddCircle(centre, radius, IM_COL32(240, 240, 240, 160), 48, 3);
      // Screen y grows downwards, so pushing the stick up subtracts from it.
      ImVec2 handle =
          v2(centre.x + stick->horizontal() * travel, centre.y - stick->vertical() * travel);
      dl.AddCircleFilled(
          handle, radius * 0.4f,
          pointer.holds(obj) ? IM_COL32(255, 200, 60, 230) : IM_COL32(235, 235, 235, 210), 32);
    } else if (auto* text = dynamic_cast<Text*>(c)) {
      // This floor holds only for the starting size; drawTextIn may still shrink the text to fit
      // its rect.
      float size = std::max(kMinTextPixels, static_cast<float>(text->fontSize()) * scale);
      float align = text->alignment() == TextAlignment::Left     ? 0.f
                    : text->alignment() == TextAlignment::Center ? 0.5f
                                                                 : 1.f;
      drawTextIn(dl, font, size, r, toImColor(text->color()), text->text().c_str(), align);
    }
  }
}

}  // namespace gw::client
