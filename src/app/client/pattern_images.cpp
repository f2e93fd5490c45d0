/*
 * Builds the grey masks from arithmetic alone, so a pattern comes out the same on each call.
 * buildPattern samples value() at pixel centres across the unit square and stores the result as
 * bytes; value() picks the formula, and the irregular patterns draw on fractal, noise and hash.
 * placeInStrip then copies a finished image into its slot of the strip.
 */
#include "app/client/pattern_images.h"

#include <algorithm>
#include <cmath>

namespace gw::client {
namespace {

float hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow, where signed would be undefined.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

// Value noise that wraps every `period` cells, so the pattern tiles without seams.
float noise(float x, float y, int period, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // Eases the blend to zero slope at cell borders, which would otherwise show as creases.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int i, int j) {
    // % keeps the sign, so the period is added back: with period 8, -1 becomes 7 and 8 becomes 0.
    return hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
  };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of noise over the unit square, from `cells` cells across.
float fractal(float u, float v, int cells, int octaves, int seed) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    // Frequency and wrap period double together, so each octave tiles too: 4 cells give 4, 8, 16.
    int n = cells << o;
    sum += noise(u * n, v * n, n, seed + o) * amp;
    weight += amp;
    amp *= 0.5f;
  }
  // Dividing by the summed weights keeps the result in 0..1; octaves must be at least 1.
  return sum / weight;
}

// An arrow pointing towards +v: a shaft and a head.
float arrow(float u, float v) {
  float du = std::abs(u - 0.5f);
  if (v > 0.15f && v < 0.6f && du < 0.1f) return 1;
  if (v >= 0.6f && v < 0.9f && du < (0.9f - v) * 1.0f) return 1;
  return 0;
}

float value(TexturePattern p, float u, float v) {
  switch (p) {
    case TexturePattern::Plain:
      return 1;
    case TexturePattern::Checker:
      return ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) ? 1.f : 0.f;
    case TexturePattern::Stripes:
      return std::fmod(u * 4, 1.f) < 0.5f ? 1.f : 0.f;
    case TexturePattern::Arrow:
      return arrow(u, v);
    case TexturePattern::Snow:
      return 0.75f + 0.25f * fractal(u, v, 8, 3, 11);
    case TexturePattern::Asphalt: {
      float grain = hash(static_cast<int>(u * kPatternSize), static_cast<int>(v * kPatternSize), 5);
      return 0.35f + 0.35f * fractal(u, v, 4, 2, 3) + 0.3f * grain;
    }
    case TexturePattern::Rock:
      // Stretches the contrast: noise below 0.1875 turns 0, above 0.8125 turns 1.
      return std::clamp(fractal(u, v, 4, 5, 7) * 1.6f - 0.3f, 0.f, 1.f);
    case TexturePattern::Concrete: {
      // Slabs with darker joints.
      float su = std::fmod(u * 2, 1.f), sv = std::fmod(v * 2, 1.f);
      // At 128 pixels this is one pixel per joint, at 0 and 64: pixel 1 already gives 0.023.
      bool joint = su < 0.02f || sv < 0.02f;
      return joint ? 0.2f : 0.6f + 0.4f * fractal(u, v, 16, 2, 9);
    }
  }
  return 1;
}

}  // namespace

std::vector<uint8_t> buildPattern(TexturePattern pattern) {
  std::vector<uint8_t> out(static_cast<std::size_t>(kPatternSize) * kPatternSize);
  for (int y = 0; y < kPatternSize; ++y) {
    for (int x = 0; x < kPatternSize; ++x) {
      float u = (x + 0.5f) / kPatternSize, v = (y + 0.5f) / kPatternSize;
      float m = std::clamp(value(pattern, u, v), 0.f, 1.f);
      out[static_cast<std::size_t>(y) * kPatternSize + x] = static_cast<uint8_t>(m * 255 + 0.5f);
    }
  }
  return out;
}

// The strip must already hold kStripBytes, since copying does not grow it.
void placeInStrip(int pattern, const std::vector<uint8_t>& image, std::vector<uint8_t>& strip) {
  for (int r = 0; r < kStripSlot; ++r) {
    // Slot rows 0, 64 and 192 take image rows 64, 0 and 0.
    const int row = (r + kPatternSize / 2) % kPatternSize;
    std::copy_n(image.begin() + row * kPatternSize, kPatternSize,
                strip.begin() + (pattern * kStripSlot + r) * kPatternSize);
  }
}

}  // namespace gw::client
