/*
 * Finds levels mostly by trying them: for each mode it starts level 0, 1, 2 and so on, each on a
 * runtime of its own, until a start is refused, then adds the levels that walkthrough file names
 * give. A set merges both sources, so a level found twice is listed once. A last pass attaches the
 * walkthrough paths.
 */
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
  // A folder that cannot be prepared counts as a refused start, so it also ends the count for that
  // mode.
  if (prepareScratchDir(scratchDir)) return false;
  RuntimeOptions ro;
  ro.assetsDir = assetsDir;
  ro.dataDir = scratchDir;
  Runtime rt(ro);
  return !startGame(rt, StartPoint{"", mode, level});
}

}  // namespace

std::optional<std::pair<std::string, int>> levelOfWalkthroughFile(const std::string& fileName) {
  static const std::regex levelFile("([a-z]+)-level-([0-9]+)\\.json");
  std::smatch m;
  if (!std::regex_match(fileName, m, levelFile)) return std::nullopt;
  // The pattern takes any lowercase word, so "legacy-level-3.json" gets this far and is dropped
  // here.
  if (std::find(kModes.begin(), kModes.end(), m[1].str()) == kModes.end()) return std::nullopt;
  // A number no start can name is no level (check-scenes reports the walkthrough's own start).
  int level = 0;
  const std::string digits = m[2].str();
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  if (ec != std::errc() || end != digits.data() + digits.size() || level > kMaxLevelIndex)
    return std::nullopt;
  return std::pair{m[1].str(), level};
}

std::vector<ShippedLevel> shippedLevels(const std::filesystem::path& assetsDir,
                                        const std::filesystem::path& scratchDir) {
  std::set<std::pair<std::string, int>> found;
  for (const std::string& mode : kModes) {
    // Stops at the first refusal: a level beyond a gap is found only through its walkthrough.
    for (int level = 0; startsAsTheMenuWould(assetsDir, scratchDir, mode, level); ++level)
      found.insert({mode, level});
  }
  std::error_code ec;
  // Stepped with the error code: a range-for's step would throw on a folder that fails midway.
  for (std::filesystem::directory_iterator it(assetsDir / "walkthroughs", ec), end;
       !ec && it != end; it.increment(ec)) {
    if (auto level = levelOfWalkthroughFile(it->path().filename().string())) found.insert(*level);
  }
  std::vector<ShippedLevel> levels;
  // The set sorts modes by letter, snow before tunnel; going through kModes restores its order.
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
