// Walkthroughs: scripts that play a level from its start to its end panel, kept under
// assets/walkthroughs/ and run as end-to-end tests and as the client's --autoplay. A walkthrough is
// an input script (input_script.h) with a header:
//   {"name": "road-level-0",
//    "start": {"mode": "road", "level": 0}      a level, as the menu would start it
//           | {"legacy": true, "level": 2}      a legacy level
//           | {"scene": "Splash"},              a scene by name or build index
//    "timeLimit": 240,                          seconds of game time the run may take
//    "expect": "complete" | "failed",           what the level ends in (informational: the
//                                               steps themselves wait for that panel)
//    "steps": [...]}
// A walkthrough passes when every step passes within the time limit and no scene error occurs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/input_script.h"
#include "app/startup.h"

namespace gw {

struct Walkthrough {
  std::string name;
  StartSpec start;
  double timeLimit = 0;
  std::string expect;  // "complete", "failed" or empty
  script::Script script;
};

struct WalkthroughRead {
  Walkthrough walkthrough;
  std::vector<LoadError> errors;
  bool ok() const { return errors.empty(); }
};

WalkthroughRead parseWalkthrough(const nlohmann::json& doc, const std::string& file);
WalkthroughRead readWalkthroughFile(const std::filesystem::path& file);
// For check-scenes: every fault of a walkthrough document.
std::vector<LoadError> validateWalkthrough(const std::filesystem::path& file,
                                           const nlohmann::json& doc);

}  // namespace gw
