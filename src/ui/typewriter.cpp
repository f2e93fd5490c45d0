#include "ui/typewriter.h"

#include <string_view>

#include "platform/ui/text.h"

namespace {

// Bytes of the UTF-8 character at text[i]: its lead byte's length, cut short where the
// continuation bytes end. A stray byte counts as one character, so no byte is skipped or merged.
std::size_t characterLength(const std::string& text, std::size_t i) {
  auto b = static_cast<unsigned char>(text[i]);
  std::size_t n = b >= 0xF0 && b <= 0xF4   ? 4
                  : b >= 0xE0 && b <= 0xEF ? 3
                  : b >= 0xC2 && b <= 0xDF ? 2
                                           : 1;
  std::size_t len = 1;
  while (len < n && i + len < text.size() &&
         (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) {
    ++len;
  }
  return len;
}

}  // namespace

gw::Task typeInto(gw::Ref<gw::Text>& label, const std::string& story) {
  const std::string text = story;  // taken once, at the first step
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = characterLength(text, i);
    label->appendText(std::string_view(text).substr(i, n));
    co_await gw::wait(kTypewriterStep);
    if (n == 4) co_await gw::wait(kTypewriterStep);  // the second UTF-16 unit
    i += n;
  }
}
