/*
 * Binds a texture's scene fields to its members and turns a coordinate list into a pair.
 */
#include "platform/media/texture.h"

namespace gw {

// Each entry falls back on its own: with fallback (1, 1), [] gives (1, 1) and [4] gives (4, 1).
Uv uvOf(const std::vector<float>& list, Uv fallback) {
  return {list.size() > 0 ? list[0] : fallback.x, list.size() > 1 ? list[1] : fallback.y};
}

void Texture::describe(ClassBuilder<Texture>& c) {
  c.doc("A texture asset drawn from a pattern and two colours.");
  c.field("pattern", &Texture::pattern_, "the pattern drawn");
  c.field("color", &Texture::color_, "the first colour");
  c.field("color2", &Texture::color2_, "the second colour");
  c.field("tiling", &Texture::tiling_, "repeats across and down, [u, v]");
}

GW_REGISTER(Texture)

}  // namespace gw
