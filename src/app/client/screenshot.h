// Screenshots: the back buffer read before the swap, rows flipped to top-down, written as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gw::client {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
};

// Reads the current back buffer into `out`, reusing its storage.
void readBackBuffer(int width, int height, Picture& out);
// Writes the picture as the whole file (output_file.h); false, with the reason in `error` when
// given, when it cannot be written.
bool writePng(const std::filesystem::path& file, const Picture& picture,
              std::string* error = nullptr);

// A picture asked for at a game time.
struct Screenshot {
  double at = 0;  // seconds of game time
  std::filesystem::path file;
};
// The pictures of --screenshot FILE --at T[,T...], in time order: FILE itself for one time, and
// for several FILE's name with each time added ("shot-2.5s.png").
std::vector<Screenshot> screenshotsAt(const std::filesystem::path& file, std::vector<double> times);

}  // namespace gw::client
