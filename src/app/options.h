// The command line of the groundworks executable: the commands, the flags and their checks. A bad
// command line yields one clear error line; the caller prints it with a hint to --help and exits
// with status 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gw {

enum class Command {
  Play,         // desktop client, or the headless runner with --headless
  CheckScenes,  // validate every scene and walkthrough
  Walkthrough,  // run walkthrough files headless
  Soak,         // play every shipped level with random player input
  Describe,     // print the catalogue of components, or one component's page
  Help,         // print the usage text
};

// The longest headless frame --frame-dt accepts. The runtime keeps time for any frame length,
// but input scripts, their steering bots and their checks act and look once per frame, and the
// walkthroughs allow a tenth of a second where they wait for the game.
inline constexpr double kMaxFrameDt = 0.1;
// The shortest: a thousand frames per second of game time. Shorter frames make a run of a few
// minutes take hundreds of millions of frames, which looks like a hang.
inline constexpr double kMinFrameDt = 0.001;

// The highest level index a start may name, from the command line, a walkthrough's header or a
// walkthrough's file name alike.
inline constexpr int kMaxLevelIndex = 100000;

struct AppOptions {
  Command command = Command::Play;

  bool headless = false;
  std::string scene;                 // --scene NAME|INDEX; empty: build index 0
  std::string mode;                  // --mode road|tunnel|snow; empty: none
  bool legacy = false;               // --legacy
  std::optional<int> level;          // --level N (with --mode or --legacy)
  std::filesystem::path script;      // --script FILE
  bool autoplay = false;             // --autoplay
  std::filesystem::path dataDir;     // --data-dir DIR; empty: the default data folder
  int deviceMemoryMb = 0;            // --device-memory-mb N; 0: the machine's
  double frameDt = 1.0 / 60.0;       // --frame-dt S, game time per frame in seconds
  std::optional<double> maxSeconds;  // --max-seconds S of game time
  bool noAds = false;                // --no-ads

  // Desktop client only.
  int windowWidth = 1280;  // --window WxH
  int windowHeight = 720;
  bool fullscreen = false;              // --fullscreen
  std::filesystem::path screenshot;     // --screenshot FILE
  std::vector<double> screenshotTimes;  // --at SECONDS[,SECONDS...] of game time
  bool fast = false;                    // --fast
  bool helpLine = true;                 // off with --no-help-line
  std::filesystem::path record;         // --record FILE

  std::filesystem::path checkDir;                   // check-scenes [DIR]; empty: the assets folder
  std::vector<std::filesystem::path> walkthroughs;  // walkthrough FILE...
  std::string describeClass;                        // describe [COMPONENT]; empty: the catalogue

  double soakSeconds = 60;  // soak --seconds S of game time per level
  uint64_t seed = 1;        // soak --seed N
};

struct ParsedArgs {
  AppOptions options;
  std::string error;  // empty when the command line is good
  bool ok() const { return error.empty(); }
};

// argv[0] is the program name. `--flag value` and `--flag=value` are both accepted.
ParsedArgs parseArgs(int argc, const char* const* argv);

std::string usageText();

}  // namespace gw
