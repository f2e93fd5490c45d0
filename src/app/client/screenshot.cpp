/*
 * Turns the back buffer's pixels into PNG files. readBackBuffer fills a Picture and puts its rows
 * top first, writePng encodes that Picture in memory and passes the finished bytes to
 * writeFileWhole, and screenshotsAt pairs each requested time with a file name. The read needs a
 * current GL context and has to come before the buffer swap, after which the back buffer's
 * contents are undefined.
 */
#include "app/client/screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>

#include "app/output_file.h"

#include "app/client/gl_api.h"

namespace gw::client {

void readBackBuffer(int width, int height, Picture& out) {
  out.width = width;
  out.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  out.rgba.resize(row * static_cast<std::size_t>(height));
  // Rows must be packed to exactly `row` bytes: an alignment of 8 left set elsewhere would pad odd
  // widths and write past the buffer.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadBuffer(GL_BACK);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // OpenGL's rows start at the bottom.
  for (int y = 0; y < height / 2; ++y) {
    // Row y trades places with its mirror; at height 5, rows 0 and 4 then 1 and 3 swap, and row 2
    // stays.
    auto top = out.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
    auto bottom = out.rgba.begin() +
                  static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y));
    std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
  }
}

bool writePng(const std::filesystem::path& file, const Picture& picture, std::string* error) {
  std::string why = "no picture was drawn";
  std::string png;
  auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                          static_cast<std::size_t>(size));
  };
  // The order matters: the file is not touched unless the size is valid and the encoding
  // succeeded.
  const bool ok = picture.width > 0 && picture.height > 0 &&
                  stbi_write_png_to_func(append, &png, picture.width, picture.height, 4,
                                         picture.rgba.data(), picture.width * 4) &&
                  writeFileWhole(file, png, why);
  if (!ok && error) *error = why;
  return ok;
}

std::vector<Screenshot> screenshotsAt(const std::filesystem::path& file,
                                      std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::vector<Screenshot> out;
  for (double at : times) {
    std::filesystem::path named = file;
    if (times.size() > 1) {
      char suffix[40];
      std::snprintf(suffix, sizeof suffix, "-%gs", at);
      named.replace_filename(file.stem().string() + suffix + file.extension().string());
    }
    out.push_back({at, named});
  }
  return out;
}

}  // namespace gw::client
