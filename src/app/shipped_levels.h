// The shipped levels: every level that a mode's scene holds a record for (its start is accepted
// as the menu would make it), and every level a walkthrough (<mode>-level-<N>.json) is shipped
// for. The soak, the end-to-end tests and the benchmarks all find them here, so each picks up a
// level as soon as it ships.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gw {

// The game's modes, as the command line names them.
inline const std::vector<std::string> kModes = {"road", "tunnel", "snow"};

struct ShippedLevel {
  std::string mode;
  int level = 0;
  std::filesystem::path walkthrough;  // empty: none is shipped
  std::string name() const { return mode + "-level-" + std::to_string(level); }
};

// The mode and level a walkthrough's file name (<mode>-level-<N>.json) gives, when it names a
// mode and a level index a start may name.
std::optional<std::pair<std::string, int>> levelOfWalkthroughFile(const std::string& fileName);

// In mode and level order. Each trial start runs on a store in `scratchDir`, emptied first.
std::vector<ShippedLevel> shippedLevels(const std::filesystem::path& assetsDir,
                                        const std::filesystem::path& scratchDir);

}  // namespace gw
