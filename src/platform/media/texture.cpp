/*
 * Describes the procedural texture's fields and turns number lists of varying length into
 * coordinate pairs.
 */
#include "platform/media/texture.h"

namespace gw {

Uv uvOf(const std::vector<float>& list, Uv fallback) {
  // Each entry falls back alone: [4] with fallback (1, 1) gives (4, 1).
  return {list.size() > 0 ? list[0] : fallback.x, list.size() > 1 ? list[1] : fallback.y};
}

void Texture::describe(ClassBuilder<Texture>& c) {
  c.field("pattern", &Texture::pattern_);
  c.field("color", &Texture::color_);
  c.field("color2", &Texture::color2_);
  c.field("tiling", &Texture::tiling_);
}

GW_REGISTER(Texture)

}  // namespace gw
