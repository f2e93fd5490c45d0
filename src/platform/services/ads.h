// Ads: the ad service the game calls at fixed moments. There is no ad network: every call is
// recorded in order, even when the service is unavailable (then nothing is shown), and the
// banners and the interstitial card that would be showing are kept for the client to draw as
// placeholders. Calls may repeat in any order; showing what shows, or hiding what is hidden,
// changes nothing. Scripts read the record through the reflected fields; each call is also
// appended to ads.jsonl in the data folder as {"call", "available", "time"} (unscaled seconds),
// and a folder that cannot be written is warned about once and otherwise ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/services/json_lines.h"

namespace gw {

enum class AdCall : uint8_t {
  ShowInterstitial,
  ShowAdaptiveTopBanner,
  HideTopBanner,
  ShowTopRightBanner,
  HideTopRightBanner,
  ShowBottomLeftRectangle,
  HideBottomLeftBanner,
};

template <>
struct EnumTraits<AdCall> {
  static constexpr std::pair<const char*, AdCall> values[] = {
      {"showInterstitial", AdCall::ShowInterstitial},
      {"showAdaptiveTopBanner", AdCall::ShowAdaptiveTopBanner},
      {"hideTopBanner", AdCall::HideTopBanner},
      {"showTopRightBanner", AdCall::ShowTopRightBanner},
      {"hideTopRightBanner", AdCall::HideTopRightBanner},
      {"showBottomLeftRectangle", AdCall::ShowBottomLeftRectangle},
      {"hideBottomLeftBanner", AdCall::HideBottomLeftBanner},
  };
};

const char* toString(AdCall call);

class Ads : public Service {
 public:
  // How long the interstitial card stays up, in unscaled seconds.
  static constexpr double kInterstitialSeconds = 2.0;

  static void describe(ClassBuilder<Ads>& c);

  explicit Ads(Runtime& runtime) : runtime_(runtime) {}

  // Whether the service exists (options().adsAvailable; --no-ads turns it off).
  bool available() const { return runtime_.options().adsAvailable; }

  void showInterstitial();
  void showAdaptiveTopBanner();
  void hideTopBanner();
  void showTopRightBanner();
  void hideTopRightBanner();
  void showBottomLeftRectangle();
  void hideBottomLeftBanner();

  const std::vector<AdCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  bool topBanner() const { return topBanner_; }
  bool topRightBanner() const { return topRightBanner_; }
  bool bottomLeftRectangle() const { return bottomLeft_; }
  // For kInterstitialSeconds after it was shown; a show while one is up does not extend it.
  bool interstitialShowing() const;

 private:
  void record(AdCall call, bool* banner, bool show);
  void writeDown(AdCall call);

  Runtime& runtime_;
  std::vector<AdCall> calls_;
  bool topBanner_ = false;
  bool topRightBanner_ = false;
  bool bottomLeft_ = false;
  double interstitialEnds_ = -1;  // unscaled time
  std::optional<LineFile> log_;   // opened at the first call written down
  bool writeWarned_ = false;
};

}  // namespace gw
