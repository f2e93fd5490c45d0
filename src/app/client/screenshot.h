// Screenshots: the back buffer read before the swap, rows flipped to top-down, written as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace gw::client {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
};

// Reads the current back buffer into `out`, reusing its storage.
void readBackBuffer(int width, int height, Picture& out);
// False when the file cannot be written.
bool writePng(const std::filesystem::path& file, const Picture& picture);

}  // namespace gw::client
