/*
 * Show and hide calls funnel through record, which adds the call to calls_, has writeDown append
 * it to the file, and then sets the banner flag it was given. The interstitial has no flag: it is
 * an end time compared with the unscaled clock, so no later step has to take it down. A
 * std::exception raised while writing stops in writeDown, and the banner flags still change.
 */
#include "platform/services/ads.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/inspect.h"
#include "platform/log.h"
#include "platform/services/json_lines.h"

namespace gw {
namespace {

constexpr const char* kFileName = "ads.jsonl";

}  // namespace

// A value missing from EnumTraits comes out as "?", so a new AdCall needs an entry there for its
// lines to be readable.
const char* toString(AdCall call) {
  for (const auto& [name, value] : EnumTraits<AdCall>::values) {
    if (value == call) return name;
  }
  return "?";
}

void Ads::describe(ClassBuilder<Ads>& c) {
  c.doc("The ad service: the calls made and the banners on show.");
  c.property("available", &Ads::available);
  c.field("calls", &Ads::calls_, kCodeOwned, "every call made, in order");
  c.field("topBanner", &Ads::topBanner_, kCodeOwned, "the adaptive top banner shows");
  c.field("topRightBanner", &Ads::topRightBanner_, kCodeOwned, "the top-right banner shows");
  c.field("bottomLeftRectangle", &Ads::bottomLeft_, kCodeOwned, "the bottom-left rectangle shows");
  c.property("interstitialShowing", &Ads::interstitialShowing);
}

void Ads::record(AdCall call, bool* banner, bool show) {
  calls_.push_back(call);
  writeDown(call);
  // Hiding works whether or not the service exists, so nothing can stay stuck on screen.
  if (banner && (available() || !show)) *banner = show;
}

void Ads::writeDown(AdCall call) {
  std::string line = "{\"call\":";
  appendJsonString(line, toString(call));
  line += available() ? ",\"available\":true" : ",\"available\":false";
  char number[32];
  // std::to_chars writes no terminating zero, so the end pointer marks where the number stops.
  char* end = std::to_chars(number, number + sizeof number, runtime_.clock().unscaledTime()).ptr;
  line += ",\"time\":";
  line.append(number, end);
  line += "}\n";
  try {
    // Constructing LineFile only stores the path; append opens the file. After a failure log_
    // stays set, and the next call tries the disk again.
    if (!log_) log_.emplace(runtime_.options().dataFolder() / kFileName, "ads");
    log_->append(line);
  } catch (const std::exception& e) {
    if (!writeWarned_) Log::warning(std::string(e.what()) + "; ad calls are kept in memory only");
    writeWarned_ = true;
  }
}

void Ads::showInterstitial() {
  record(AdCall::ShowInterstitial, nullptr, true);
  // Shown at 10.0, the card ends at 12.0; a second call at 11.0 is recorded but leaves that end
  // alone.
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

GW_REGISTER_SERVICE(Ads)

}  // namespace gw
