/*
 * Copies the rendered frame out of OpenGL into memory and saves such a picture to disk.
 */
#include "app/client/screenshot.h"

#include <stb_image_write.h>

#include <algorithm>

#include "app/client/gl_api.h"

namespace gw::client {

// Needs a current OpenGL context and sizes that are not negative.
void readBackBuffer(int width, int height, Picture& out) {
  out.width = width;
  out.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  out.rgba.resize(row * static_cast<std::size_t>(height));
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadBuffer(GL_BACK);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // OpenGL's rows start at the bottom.
  for (int y = 0; y < height / 2; ++y) {
    // Rows trade places in pairs from the outside in: with a height of 5, row 0 swaps with 4 and 1
    // with 3, and the middle row stays.
    auto top = out.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
    auto bottom = out.rgba.begin() +
                  static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y));
    std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
  }
}

bool writePng(const std::filesystem::path& file, const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  // Written aside and renamed, so a reader never sees half a picture.
  std::filesystem::path part = file;
  // The suffix keeps the temporary file in the target's own directory, so the rename need not
  // cross file systems.
  part += ".part";
  if (!stbi_write_png(part.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                      picture.width * 4)) {
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  if (ec) std::filesystem::remove(part, ec);
  return !ec;
}

}  // namespace gw::client
