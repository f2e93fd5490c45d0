/*
 * Decides where each ad box goes and paints it as flat shapes and text into the caller's draw
 * list. drawAds asks the Ads service what is showing: an interstitial takes the whole window and
 * ends the call, while each smaller box starts at a wanted spot that placeAd may shift sideways
 * past the controls. Nothing is kept between calls, so a box returns to its wanted spot as soon as
 * that is free again.
 */
#include "app/client/ad_placeholders.h"

#include <algorithm>
#include <cmath>

#include "app/client/ui_painter.h"

namespace gw::client {
namespace {

// The comparisons are strict: two boxes that merely share an edge do not overlap, so an ad may sit
// flush against a button.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool clear(const ScreenRect& r, ScreenSize screen, const std::vector<ScreenRect>& keepClear) {
  if (r.x < 0 || r.y < 0 || r.right() > screen.width || r.bottom() > screen.height) return false;
  for (const ScreenRect& k : keepClear) {
    // A control with no width or height takes up no room and blocks nothing.
    if (k.width > 0 && k.height > 0 && overlaps(r, k)) return false;
  }
  return true;
}

void drawAd(const ScreenRect& r, const char* what, ImDrawList& dl, ImFont* font) {
  ImVec2 a(r.x, r.y), b(r.right(), r.bottom());
  // Opaque, as a real ad is: nothing under it may show through and mix with its text.
  dl.AddRectFilled(a, b, IM_COL32(250, 246, 220, 255));
  dl.AddRect(a, b, IM_COL32(160, 120, 0, 255), 0, 0, 2);
  float size = std::max(UiPainter::kMinTextPixels, std::min(r.height * 0.3f, 28.f));
  drawTextIn(dl, font, size, r, IM_COL32(110, 80, 0, 255), what, 0.5f);
}

}  // namespace

std::optional<ScreenRect> placeAd(ScreenRect wanted, ScreenSize screen,
                                  const std::vector<ScreenRect>& keepClear) {
  if (clear(wanted, screen, keepClear)) return wanted;
  // Try spots along the edge, nearest first, on both sides.
  const float step = std::max(8.f, screen.width / 32);
  // At 1280 wide the step is 40, so a banner wanted at x 406 tries 366, 446, 326, 486 and so on. y
  // stays as wanted, and spots off the screen fail in clear().
  for (int i = 1; i * step <= screen.width; ++i) {
    for (float dir : {-1.f, 1.f}) {
      ScreenRect r = wanted;
      r.x += dir * static_cast<float>(i) * step;
      if (clear(r, screen, keepClear)) return r;
    }
  }
  return std::nullopt;
}

bool interstitialCovers(const Ads& ads) {
  return ads.available() && ads.interstitialShowing();
}

void drawAds(const Ads& ads, ScreenSize screen, const std::vector<ScreenRect>& keepClear,
             ImDrawList& dl, ImFont* font) {
  if (!ads.available()) return;
  // The smaller ratio wins, so the boxes keep their shape: 1920 by 1080 gives 1.5 and a banner of
  // 702 by 90.
  const float u = std::min(screen.width / 1280.f, screen.height / 720.f);
  if (interstitialCovers(ads)) {
    ScreenRect card{screen.width * 0.1f, screen.height * 0.1f, screen.width * 0.8f,
                    screen.height * 0.8f};
    dl.AddRectFilled(ImVec2(0, 0), ImVec2(screen.width, screen.height), IM_COL32(18, 18, 22, 255));
    drawAd(card, "AD PLACEHOLDER\n(interstitial)", dl, font);
    return;
  }
  const float bw = 468 * u, bh = 60 * u;
  if (ads.topBanner()) {
    if (auto r = placeAd({(screen.width - bw) / 2, 0, bw, bh}, screen, keepClear))
      drawAd(*r, "AD PLACEHOLDER (banner)", dl, font);
  }
  if (ads.topRightBanner()) {
    const float w = 320 * u, h = 50 * u;
    if (auto r = placeAd({screen.width - w, 0, w, h}, screen, keepClear))
      drawAd(*r, "AD PLACEHOLDER", dl, font);
  }
  if (ads.bottomLeftRectangle()) {
    const float w = 300 * u, h = 250 * u;
    if (auto r = placeAd({0, screen.height - h, w, h}, screen, keepClear))
      drawAd(*r, "AD PLACEHOLDER\n(rectangle)", dl, font);
  }
}

}  // namespace gw::client
