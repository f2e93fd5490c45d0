#include "platform/services/ads.h"

namespace gw {

const char* toString(AdCall call) {
  switch (call) {
    case AdCall::ShowInterstitial:
      return "showInterstitial";
    case AdCall::ShowAdaptiveTopBanner:
      return "showAdaptiveTopBanner";
    case AdCall::HideTopBanner:
      return "hideTopBanner";
    case AdCall::ShowTopRightBanner:
      return "showTopRightBanner";
    case AdCall::HideTopRightBanner:
      return "hideTopRightBanner";
    case AdCall::ShowBottomLeftRectangle:
      return "showBottomLeftRectangle";
    case AdCall::HideBottomLeftBanner:
      return "hideBottomLeftBanner";
  }
  return "?";
}

void Ads::record(AdCall call, bool* banner, bool show) {
  calls_.push_back(call);
  // Hiding works whether or not the service exists, so nothing can stay stuck on screen.
  if (banner && (available() || !show)) *banner = show;
}

void Ads::showInterstitial() {
  record(AdCall::ShowInterstitial, nullptr, true);
  if (!available() || interstitialShowing()) return;
  interstitialEnds_ = runtime_.clock().unscaledTime() + kInterstitialSeconds;
}

bool Ads::interstitialShowing() const {
  return runtime_.clock().unscaledTime() < interstitialEnds_;
}

void Ads::showAdaptiveTopBanner() {
  record(AdCall::ShowAdaptiveTopBanner, &topBanner_, true);
}
void Ads::hideTopBanner() {
  record(AdCall::HideTopBanner, &topBanner_, false);
}
void Ads::showTopRightBanner() {
  record(AdCall::ShowTopRightBanner, &topRightBanner_, true);
}
void Ads::hideTopRightBanner() {
  record(AdCall::HideTopRightBanner, &topRightBanner_, false);
}
void Ads::showBottomLeftRectangle() {
  record(AdCall::ShowBottomLeftRectangle, &bottomLeft_, true);
}
void Ads::hideBottomLeftBanner() {
  record(AdCall::HideBottomLeftBanner, &bottomLeft_, false);
}

}  // namespace gw
