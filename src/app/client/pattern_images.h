// The procedural texture patterns as square grey masks: 1 shows a texture's first colour, 0 its
// second. The GPU keeps them as the layers of one texture array, so every textured surface of a
// mesh kind is drawn in one call.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/texture.h"

namespace gw::client {

inline constexpr int kPatternSize = 128;
inline constexpr int kPatternCount = 8;  // TexturePattern values

// kPatternSize * kPatternSize bytes, row by row from v = 0.
std::vector<uint8_t> buildPattern(TexturePattern pattern);

}  // namespace gw::client
