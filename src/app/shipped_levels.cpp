#include "app/shipped_levels.h"

#include <algorithm>
#include <charconv>
#include <regex>
#include <set>
#include <system_error>
#include <utility>

#include "app/scratch_dir.h"
#include "app/startup.h"
#include "platform/runtime.h"

namespace gw {
namespace {

bool startsAsTheMenuWould(const std::filesystem::path& assetsDir,
                          const std::filesystem::path& scratchDir, const std::string& mode,
                          int level) {
  if (prepareScratchDir(scratchDir)) return false;
  RuntimeOptions ro;
  ro.assetsDir = assetsDir;
  ro.dataDir = scratchDir;
  Runtime rt(ro);
  return !startGame(rt, StartPoint{"", mode, level});
}

}  // namespace

std::vector<ShippedLevel> shippedLevels(const std::filesystem::path& assetsDir,
                                        const std::filesystem::path& scratchDir) {
  std::set<std::pair<std::string, int>> found;
  for (const std::string& mode : kModes) {
    for (int level = 0; startsAsTheMenuWould(assetsDir, scratchDir, mode, level); ++level)
      found.insert({mode, level});
  }
  const std::regex levelFile("([a-z]+)-level-([0-9]+)\\.json");
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "walkthroughs", ec)) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, m, levelFile)) continue;
    if (std::find(kModes.begin(), kModes.end(), m[1].str()) == kModes.end()) continue;
    // A number no start can name is no level (check-scenes reports the walkthrough's own start).
    int level = 0;
    const std::string digits = m[2].str();
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (ec != std::errc() || end != digits.data() + digits.size() || level > kMaxLevelIndex)
      continue;
    found.insert({m[1].str(), level});
  }
  std::vector<ShippedLevel> levels;
  for (const std::string& mode : kModes) {
    for (const auto& [m, level] : found) {
      if (m != mode) continue;
      std::filesystem::path file = walkthroughFileFor(assetsDir, mode, level);
      levels.push_back({mode, level, std::filesystem::exists(file, ec) ? file : ""});
    }
  }
  return levels;
}

}  // namespace gw
