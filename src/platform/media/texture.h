// Texture: a procedural image the desktop client draws from a pattern and two colours. Scenes
// declare textures as assets; materials refer to them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/asset.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace gw {

// A pair of texture coordinates: an offset or a tiling factor. Scene data writes it as [x, y].
struct Uv {
  float x = 0, y = 0;
  constexpr bool operator==(const Uv&) const = default;
};

enum class TexturePattern : int32_t {
  Plain,
  Checker,
  Stripes,
  Arrow,
  Snow,
  Asphalt,
  Rock,
  Concrete,
};

template <>
struct EnumTraits<TexturePattern> {
  static constexpr std::pair<const char*, TexturePattern> values[] = {
      {"plain", TexturePattern::Plain},     {"checker", TexturePattern::Checker},
      {"stripes", TexturePattern::Stripes}, {"arrow", TexturePattern::Arrow},
      {"snow", TexturePattern::Snow},       {"asphalt", TexturePattern::Asphalt},
      {"rock", TexturePattern::Rock},       {"concrete", TexturePattern::Concrete},
  };
};

// Reads a [x, y] list of scene data; missing entries take the fallback's.
Uv uvOf(const std::vector<float>& list, Uv fallback);

class Texture : public Asset {
 public:
  static void describe(ClassBuilder<Texture>& c);

  TexturePattern pattern() const { return pattern_; }
  void setPattern(TexturePattern p) { pattern_ = p; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  Color color2() const { return color2_; }
  void setColor2(Color c) { color2_ = c; }
  // Repeats of the pattern across the surface; (1, 1) when the scene gives none.
  Uv tiling() const { return uvOf(tiling_, Uv{1, 1}); }
  void setTiling(Uv t) { tiling_ = {t.x, t.y}; }

 private:
  TexturePattern pattern_ = TexturePattern::Plain;
  Color color_ = Color::white();
  Color color2_ = {0.5f, 0.5f, 0.5f, 1};
  std::vector<float> tiling_;
};

}  // namespace gw
