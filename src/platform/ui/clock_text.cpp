#include "platform/ui/clock_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace gw {
namespace {

// A whole number as "%02.0f" prints it. Labels are written every frame: the usual minutes and
// seconds are printed as integers, which float formatting costs several times over.
char* twoDigitsAtLeast(char* out, char* end, float whole) {
  constexpr float kExactInteger = 16777216;  // 2^24: every whole float below it fits a uint32_t
  char* p = whole >= 0 && whole < kExactInteger
                ? std::to_chars(out, end, static_cast<uint32_t>(whole)).ptr
                : std::to_chars(out, end, whole, std::chars_format::fixed, 0).ptr;
  if (p - out == 1) {
    out[1] = out[0];
    out[0] = '0';
    ++p;
  }
  return p;
}

}  // namespace

std::string clockText(float seconds) {
  const float minutes = std::floor(seconds / 60);
  const float wholeSeconds = std::floor(std::fmod(seconds, 60.f));
  char buffer[96];
  char* end = twoDigitsAtLeast(buffer, buffer + 47, minutes);
  *end++ = ':';
  end = twoDigitsAtLeast(end, end + 47, wholeSeconds);
  return std::string(buffer, end);
}

}  // namespace gw
