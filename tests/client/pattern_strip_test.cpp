// The strip that mixed batches read their patterns from: each pattern whole in the middle of its
// slot, and its wrapped rows around it, so filtering across a repeat reads the pattern itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/client/pattern_images.h"

namespace gw::client {
namespace {

TEST(PatternStrip, EachSlotHoldsItsPatternBetweenItsWrappedRows) {
  std::vector<uint8_t> strip(kStripBytes, 0);
  std::vector<std::vector<uint8_t>> images;
  for (int p = 0; p < kPatternCount; ++p) {
    images.push_back(buildPattern(static_cast<TexturePattern>(p)));
    placeInStrip(p, images.back(), strip);
  }
  struct Case {
    int slotRow, patternRow;
  };
  const Case cases[] = {
      {0, 64},                                     // the copy of the last half above the pattern
      {63, 127},                                   // the row before the pattern's first is its last
      {64, 0},   {127, 63}, {191, 127}, {192, 0},  // the row after the pattern's last is its first
      {255, 63},
  };
  for (int p = 0; p < kPatternCount; ++p) {
    for (const Case& c : cases) {
      const auto at = strip.begin() + (p * kStripSlot + c.slotRow) * kPatternSize;
      const auto want = images[static_cast<std::size_t>(p)].begin() + c.patternRow * kPatternSize;
      EXPECT_TRUE(std::equal(at, at + kPatternSize, want))
          << "pattern " << p << ", slot row " << c.slotRow;
    }
  }
}

}  // namespace
}  // namespace gw::client
