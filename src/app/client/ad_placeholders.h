// Placeholder ads: clearly marked boxes where the ad service says a banner, a rectangle or an
// interstitial card is showing. A banner never covers a control the player can reach now: it
// slides along its edge to a free spot, or is not drawn at all.
#pragma once

#include <imgui.h>

#include <optional>
#include <vector>

#include "platform/services/ads.h"
#include "platform/ui/geometry.h"

namespace gw::client {

// `wanted`, or the nearest spot along the same edge that overlaps nothing in `keepClear`;
// nullopt when there is none on screen.
std::optional<ScreenRect> placeAd(ScreenRect wanted, ScreenSize screen,
                                  const std::vector<ScreenRect>& keepClear);

// Whether the interstitial card is up: its opaque backdrop then fills the window.
bool interstitialCovers(const Ads& ads);

void drawAds(const Ads& ads, ScreenSize screen, const std::vector<ScreenRect>& keepClear,
             ImDrawList& dl, ImFont* font);

}  // namespace gw::client
