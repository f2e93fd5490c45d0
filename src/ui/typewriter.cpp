#include "ui/typewriter.h"

#include "platform/ui/text.h"

namespace {

// Byte length of the UTF-8 sequence starting with b; 1 for a stray byte.
std::size_t sequenceLength(unsigned char b) {
  if (b >= 0xF0 && b <= 0xF7) return 4;
  if (b >= 0xE0) return 3;
  if (b >= 0xC0) return 2;
  return 1;
}

}  // namespace

gw::Task typeInto(gw::Ref<gw::Text>& label, const std::string& story) {
  const std::string text = story;  // taken once, at the first step
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    label->setText(label->text() + text.substr(i, n));
    co_await gw::wait(kTypewriterStep);
    if (n == 4) co_await gw::wait(kTypewriterStep);  // the second UTF-16 unit
    i += n;
  }
}
