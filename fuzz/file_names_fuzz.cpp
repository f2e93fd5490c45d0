// The file names the game derives paths from: a walkthrough's file name becomes a level (or none)
// and the name of its store folder, which the game empties. No name may reach outside the data
// folder, nor empty a folder that the game did not make.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include <algorithm>

#include "app/options.h"
#include "app/scratch_dir.h"
#include "app/shipped_levels.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string name = gw::fuzz::text(data, size);
  if (auto level = gw::levelOfWalkthroughFile(name)) {
    gw::fuzz::check(level->second >= 0 && level->second <= gw::kMaxLevelIndex,
                    "a level no start can name: " + name);
    gw::fuzz::check(
        std::find(gw::kModes.begin(), gw::kModes.end(), level->first) != gw::kModes.end(),
        "a mode the game has not: " + name);
  }
  const std::string folder = gw::scratchFolderName(fs::path(name).stem().string());
  gw::fuzz::check(!folder.empty() && folder != "." && folder != ".." &&
                      folder.find('/') == std::string::npos &&
                      folder.find('\0') == std::string::npos,
                  "a store folder name that climbs: " + folder);
  const fs::path root = gw::fuzz::scratch() / "names";
  const fs::path store = root / "data";
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(store);
  std::ofstream(store / "prefs.json") << "{}";
  std::ofstream(root / "beside") << "x";
  (void)gw::prepareScratchDir(store / folder);
  gw::fuzz::check(fs::exists(store / "prefs.json") && fs::exists(root / "beside"),
                  "a store folder named from \"" + name + "\" emptied what the game did not make");
  return 0;
}
