// The procedural texture patterns as square grey masks: 1 shows a texture's first colour, 0 its
// second. The GPU keeps them in one strip, so every textured surface of a mesh kind is drawn in one
// call, and each on its own for the batches that show one pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/texture.h"

namespace gw::client {

inline constexpr int kPatternSize = 128;
inline constexpr int kPatternCount = 8;  // TexturePattern values

// kPatternSize * kPatternSize bytes, row by row from v = 0.
std::vector<uint8_t> buildPattern(TexturePattern pattern);

// The strip holds every pattern, kPatternSize wide, one above another in slots of kStripSlot rows:
// a pattern's rows fill the middle of its slot, between copies of its last and first halves, so
// filtering at its edges reads its own wrapped rows, on every mip level whose slot is 4 rows or
// more. Slot row r holds the pattern's row (r + kPatternSize / 2) % kPatternSize.
inline constexpr int kStripSlot = 2 * kPatternSize;
inline constexpr std::size_t kStripBytes =
    static_cast<std::size_t>(kPatternSize) * kStripSlot * kPatternCount;
void placeInStrip(int pattern, const std::vector<uint8_t>& image, std::vector<uint8_t>& strip);

}  // namespace gw::client
