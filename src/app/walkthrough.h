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
//    "prefs": {"tunnelConstructionModePlayedLevels": 2, "Music": 0.5},
//                                               optional: the stored preferences it starts
//                                               from (a whole number is stored as an integer,
//                                               any other number as a float)
//    "deviceMemoryMb": 3072,                    optional: the device's memory it plays on, for
//                                               what the game chooses by it (as
//                                               --device-memory-mb, which it overrides)
//    "steps": [...]}
// A walkthrough passes when every step passes within the time limit and no scene error occurs.
// Each run starts from a fresh preference store holding only the declared preferences, so a
// walkthrough never depends on what another one stored; one that needs progress declares it
// instead of playing the earlier levels. A walkthrough played with --script uses the player's own
// store and writes none of its declared preferences into it; --autoplay plays it from its own
// start on a store of its own (startup.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/input_script.h"
#include "app/startup.h"
#include "platform/prefs.h"

namespace gw {

struct Walkthrough {
  std::string name;
  StartPoint start;
  double timeLimit = 0;
  std::string expect;      // "complete", "failed" or empty
  Prefs::Map prefs;        // the stored preferences it starts from
  int deviceMemoryMb = 0;  // the device it plays on; 0: as the options say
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
