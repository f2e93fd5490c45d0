/*
 * Turns argv into an AppOptions or one error text. parseArgs looks for a help flag first, takes
 * the command from the first argument, then walks the rest, finding each flag in one table that
 * says which commands accept it, whether it takes a value and how to check and store it. The
 * table's functions write straight into the options being built, so after an error these may be
 * half filled and only the error counts. Rules that span several flags wait until the walk is
 * over, because flags may come in any order.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string_view>

namespace gw {
namespace {

// One bit per command, so that a table entry can join several with |. check-scenes and describe
// have no bit: their mask in parseArgs is 0, and every flag in the table is refused for them.
constexpr unsigned kPlay = 1, kWalkthrough = 2, kSoak = 4;

struct Flag {
  // Written with its dashes, since findFlag compares it whole with what was typed.
  const char* name;
  bool takesValue;
  unsigned commands;  // bit set of the commands that accept it
  // Not looked at while parsing; checkPlay uses it to refuse the flag beside --headless.
  bool clientOnly;
  // Stores the value; returns an error text, empty when good.
  std::function<std::string(AppOptions&, const std::string&)> apply;
};

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// from_chars skips no leading space and takes no plus sign, and p must reach the end, so "12x"
// fails although 12 was read. A number too large for an int fails through ec with the same
// message. The range is the caller's to check.
std::string parseInt(const char* flag, const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || p != end || text.empty()) {
    return std::string(flag) + ": expected a whole number, got " + quoted(text);
  }
  return {};
}

// Works as parseInt does, with one more test: from_chars reads "inf" and "nan" as doubles, and
// isfinite turns them away, so the callers' range checks compare real numbers only.
std::string parseSeconds(const char* flag, const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || p != end || text.empty() || !std::isfinite(out)) {
    return std::string(flag) + ": expected a number of seconds, got " + quoted(text);
  }
  return {};
}

// For "1280x720" the x is at 4, giving "1280" and "720". A second x stays in the height's text,
// where parseInt refuses it, and an empty side is refused too. Both sizes are stored together,
// only once both are good.
std::string parseWindow(const std::string& text, AppOptions& o) {
  auto x = text.find('x');
  std::string bad = "--window: expected WIDTHxHEIGHT such as 1280x720, got " + quoted(text);
  if (x == std::string::npos) return bad;
  int w = 0, h = 0;
  // parseInt's own text is dropped in favour of the message that shows the whole expected form.
  if (!parseInt("--window", text.substr(0, x), w).empty() ||
      !parseInt("--window", text.substr(x + 1), h).empty()) {
    return bad;
  }
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    return "--window: width and height must be between 1 and 16384, got " + quoted(text);
  }
  o.windowWidth = w;
  o.windowHeight = h;
  return {};
}

// Built on the first call and kept for the whole run, so the pointers findFlag returns into it
// stay valid. The order of entries matters only where checkPlay reports the first client flag it
// meets.
const std::vector<Flag>& flags() {
  static const std::vector<Flag> table = {
      {"--headless", false, kPlay, false,
       [](AppOptions& o, const std::string&) {
         o.headless = true;
         return std::string();
       }},
      {"--scene", true, kPlay, false,
       [](AppOptions& o, const std::string& v) {
         o.scene = v;
         return std::string();
       }},
      {"--mode", true, kPlay, false,
       [](AppOptions& o, const std::string& v) {
         // Checked here, so checkPlay can take any mode that is not empty as a good one.
         if (v != "road" && v != "tunnel" && v != "snow") {
           return "--mode: expected road, tunnel or snow, got " + quoted(v);
         }
         o.mode = v;
         return std::string();
       }},
      {"--level", true, kPlay, false,
       [](AppOptions& o, const std::string& v) {
         int n = 0;
         if (auto e = parseInt("--level", v, n); !e.empty()) return e;
         if (n < 0 || n > kMaxLevelIndex)
           return "--level must be from 0 to " + std::to_string(kMaxLevelIndex) + ", got " + v;
         // The field is an optional because 0 is a real level: checkPlay asks whether a level was
         // given, not whether it is above zero.
         o.level = n;
         return std::string();
       }},
      {"--legacy", false, kPlay, false,
       [](AppOptions& o, const std::string&) {
         o.legacy = true;
         return std::string();
       }},
      {"--script", true, kPlay, false,
       [](AppOptions& o, const std::string& v) {
         o.script = v;
         return std::string();
       }},
      {"--autoplay", false, kPlay, false,
       [](AppOptions& o, const std::string&) {
         o.autoplay = true;
         return std::string();
       }},
      {"--data-dir", true, kPlay | kWalkthrough | kSoak, false,
       [](AppOptions& o, const std::string& v) {
         o.dataDir = v;
         return std::string();
       }},
      {"--device-memory-mb", true, kPlay | kWalkthrough | kSoak, false,
       [](AppOptions& o, const std::string& v) {
         int n = 0;
         if (auto e = parseInt("--device-memory-mb", v, n); !e.empty()) return e;
         // 0 is refused because in AppOptions it stands for the machine's own memory.
         if (n <= 0) return "--device-memory-mb must be more than 0, got " + v;
         o.deviceMemoryMb = n;
         return std::string();
       }},
      {"--frame-dt", true, kPlay | kWalkthrough | kSoak, false,
       [](AppOptions& o, const std::string& v) {
         double s = 0;
         if (auto e = parseSeconds("--frame-dt", v, s); !e.empty()) return e;
         // Both ends are allowed: 0.1 passes and 0.2 does not. The message spells the limits out
         // as text, so it must change along with kMinFrameDt and kMaxFrameDt.
         if (!(s >= kMinFrameDt && s <= kMaxFrameDt))
           return "--frame-dt must be from 0.001 to 0.1 second, got " + v;
         o.frameDt = s;
         return std::string();
       }},
      {"--max-seconds", true, kPlay, false,
       [](AppOptions& o, const std::string& v) {
         double s = 0;
         if (auto e = parseSeconds("--max-seconds", v, s); !e.empty()) return e;
         if (s <= 0) return "--max-seconds must be more than 0, got " + v;
         o.maxSeconds = s;
         return std::string();
       }},
      {"--no-ads", false, kPlay | kWalkthrough | kSoak, false,
       [](AppOptions& o, const std::string&) {
         o.noAds = true;
         return std::string();
       }},
      {"--seconds", true, kSoak, false,
       [](AppOptions& o, const std::string& v) {
         double s = 0;
         if (auto e = parseSeconds("--seconds", v, s); !e.empty()) return e;
         // Only the sign is checked here. Whether the time holds at least one frame depends on
         // --frame-dt, which may come later, so parseArgs checks that at the end.
         if (s <= 0) return "--seconds must be more than 0, got " + v;
         o.soakSeconds = s;
         return std::string();
       }},
      {"--seed", true, kSoak, false,
       [](AppOptions& o, const std::string& v) {
         const char* end = v.data() + v.size();
         // Read directly rather than through parseInt, since the seed is an unsigned 64-bit
         // number. from_chars takes no minus sign for such a type, so "-1" is refused rather than
         // wrapped round.
         auto [p, ec] = std::from_chars(v.data(), end, o.seed);
         if (ec != std::errc() || p != end)
           return "--seed: expected a whole number, got " + quoted(v);
         return std::string();
       }},
      {"--window", true, kPlay, true,
       [](AppOptions& o, const std::string& v) { return parseWindow(v, o); }},
      {"--record", true, kPlay, true,
       [](AppOptions& o, const std::string& v) {
         o.record = v;
         return std::string();
       }},
      {"--fullscreen", false, kPlay, true,
       [](AppOptions& o, const std::string&) {
         o.fullscreen = true;
         return std::string();
       }},
      {"--screenshot", true, kPlay, true,
       [](AppOptions& o, const std::string& v) {
         o.screenshot = v;
         return std::string();
       }},
      {"--at", true, kPlay, true,
       [](AppOptions& o, const std::string& v) {
         // For "40,90" the first comma is at 2, so "40" is read and from becomes 3; no comma
         // follows, so min gives 5, "90" is read and from becomes 6, past the end. The <= matters:
         // "40," comes round once more with an empty piece, which parseSeconds refuses.
         for (std::size_t from = 0; from <= v.size();) {
           std::size_t comma = std::min(v.find(',', from), v.size());
           double s = 0;
           const std::string one = v.substr(from, comma - from);
           if (auto e = parseSeconds("--at", one, s); !e.empty()) return e;
           if (s < 0) return "--at must be 0 or more, got " + one;
           // Times are compared as numbers, so "5,5.0" counts as a repeat. They are kept in the
           // order typed, not sorted.
           if (std::find(o.screenshotTimes.begin(), o.screenshotTimes.end(), s) !=
               o.screenshotTimes.end())
             return "--at names " + one + " twice";
           o.screenshotTimes.push_back(s);
           from = comma + 1;
         }
         return std::string();
       }},
      {"--fast", false, kPlay, true,
       [](AppOptions& o, const std::string&) {
         o.fast = true;
         return std::string();
       }},
      {"--no-help-line", false, kPlay, true,
       [](AppOptions& o, const std::string&) {
         o.helpLine = false;
         return std::string();
       }},
  };
  return table;
}

// Only a full match counts: a shortened flag is unknown and gives nullptr.
const Flag* findFlag(std::string_view name) {
  for (const Flag& f : flags()) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

// Used for error texts. Play has no command word of its own, so it goes by the program's name.
const char* commandName(Command c) {
  switch (c) {
    case Command::CheckScenes:
      return "check-scenes";
    case Command::Walkthrough:
      return "walkthrough";
    case Command::Soak:
      return "soak";
    case Command::Describe:
      return "describe";
    default:
      return "groundworks";
  }
}

// Combinations that make no sense, once every flag is read.
std::string checkPlay(const AppOptions& o, const std::set<std::string>& seen) {
  // Asks whether the flag was typed, which the options cannot always tell: --window 1280x720
  // leaves them at their defaults.
  auto has = [&](const char* f) { return seen.count(f) > 0; };
  // The first rule broken gives the message, so the order decides what the player reads, and later
  // rules may lean on earlier ones.
  if (!o.mode.empty() && o.legacy) return "--mode and --legacy cannot be used together";
  if (!o.scene.empty() && (!o.mode.empty() || o.legacy)) {
    return "--scene cannot be combined with --mode or --legacy";
  }
  if (o.level && o.mode.empty() && !o.legacy) return "--level needs --mode or --legacy";
  // --legacy has no such rule: without a level it opens the legacy menu.
  if (!o.mode.empty() && !o.level) return "--mode needs --level N";
  // A level has already been tied to --mode or --legacy above, so asking for the level alone is
  // enough.
  if (o.autoplay && !o.level) {
    return "--autoplay needs a level: --mode M --level N or --legacy --level N";
  }
  if (o.autoplay && !o.script.empty()) return "--autoplay and --script cannot be used together";
  // The two differ exactly when one was given without the other.
  if (has("--screenshot") != has("--at")) return "--screenshot and --at go together";
  for (double at : o.screenshotTimes) {
    // A time equal to the limit passes. With --at 5,40 --max-seconds 30 the 5 passes and the 40 is
    // reported; with no limit given there is nothing to compare.
    if (o.maxSeconds && at > *o.maxSeconds) {
      char text[96];
      // %g prints 40 as "40", where std::to_string would give "40.000000".
      std::snprintf(text, sizeof text,
                    "--at %g is past --max-seconds %g: no picture would be taken", at,
                    *o.maxSeconds);
      return text;
    }
  }
  if (o.headless) {
    // Goes through the table rather than the typed flags, so with several client flags the one
    // listed first is named.
    for (const Flag& f : flags()) {
      if (f.clientOnly && has(f.name)) {
        return std::string(f.name) + " is for the desktop client and has no effect with --headless";
      }
    }
  }
  return {};
}

}  // namespace

// Stops at the first error and returns it in out.error.
ParsedArgs parseArgs(int argc, const char* const* argv) {
  ParsedArgs out;
  AppOptions& o = out.options;
  // Skips the program's name. With an argc of 0 there is no name to skip, and both ends meet in an
  // empty list.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Help wins from any position and before any check, so a line that is otherwise wrong still
  // shows the usage. Even "--scene -h" does, since values are not told apart from flags yet.
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      o.command = Command::Help;
      return out;
    }
  }

  // The first argument still to be read. A command word counts only in first place: in "--headless
  // soak" the command stays Play, and "soak" is later refused as unexpected.
  std::size_t i = 0;
  if (!args.empty() && args[0] == "check-scenes") {
    o.command = Command::CheckScenes;
    i = 1;
  } else if (!args.empty() && args[0] == "walkthrough") {
    o.command = Command::Walkthrough;
    i = 1;
  } else if (!args.empty() && args[0] == "soak") {
    o.command = Command::Soak;
    i = 1;
  } else if (!args.empty() && args[0] == "describe") {
    o.command = Command::Describe;
    i = 1;
  }
  unsigned commandBit = o.command == Command::Walkthrough ? kWalkthrough
                        : o.command == Command::Play      ? kPlay
                        : o.command == Command::Soak      ? kSoak
                                                          : 0;

  // Holds bare names without any "=value", so "--level=1 --level 2" is caught as a repeat.
  // checkPlay reads it afterwards.
  std::set<std::string> seen;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is treated as a plain argument, and so is an empty one, which has no dash to
    // start with.
    if (a.rfind("-", 0) != 0 || a == "-") {
      if (a.empty() && (o.command == Command::CheckScenes || o.command == Command::Walkthrough)) {
        // An empty folder would silently mean the default one.
        out.error = std::string(commandName(o.command)) + ": an empty name where a " +
                    (o.command == Command::CheckScenes ? "folder" : "file") + " belongs";
        return out;
      }
      if (o.command == Command::Walkthrough) {
        o.walkthroughs.emplace_back(a);
      } else if (o.command == Command::CheckScenes && o.checkDir.empty()) {
        o.checkDir = a;
      } else if (o.command == Command::Describe && o.describeClass.empty() && !a.empty()) {
        o.describeClass = a;
      } else {
        // Play and soak take no plain arguments, so any ends here, as does a second folder for
        // check-scenes or a second name for describe.
        out.error = "unexpected argument " + quoted(a);
        return out;
      }
      continue;
    }
    std::string name = a, value;
    bool inlineValue = false;
    // Only the first = splits, so a value may hold more of them: "--script=a=b" gives the value
    // "a=b".
    if (auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    const Flag* flag = findFlag(name);
    if (!flag) {
      out.error = "unknown option " + name;
      return out;
    }
    // Kept apart from the unknown flag above, so that a real flag used with the wrong command is
    // told so.
    if (!(flag->commands & commandBit)) {
      out.error = name + " is not an option of " + commandName(o.command);
      return out;
    }
    if (!seen.insert(name).second) {
      out.error = name + " is given twice";
      return out;
    }
    if (flag->takesValue && !inlineValue) {
      // A following argument that starts with two dashes is read as the next flag, not as the
      // value; such a value can still be given with =. One dash is let through, so "--at -3"
      // reaches the flag's own check and its clearer message.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        out.error = name + " needs a value";
        return out;
      }
      // Moves i onto the value, so the loop does not read it again as an argument.
      value = args[++i];
    } else if (!flag->takesValue && inlineValue) {
      out.error = name + " takes no value";
      return out;
    }
    // Catches "--scene=" and an empty next argument alike. Several options use empty to mean not
    // given, so an empty value would otherwise be lost without a word.
    if (flag->takesValue && value.empty()) {
      out.error = name + " needs a value";
      return out;
    }
    if (auto e = flag->apply(o, value); !e.empty()) {
      out.error = e;
      return out;
    }
  }

  if (o.command == Command::Play) {
    // Flags for other commands were refused during the walk, so these rules matter to Play alone.
    out.error = checkPlay(o, seen);
  } else if (o.command == Command::Soak && o.soakSeconds < o.frameDt) {
    // A level is played by whole frames: a shorter soak would play none, again and again.
    out.error = "--seconds must be at least one frame (" + std::to_string(o.frameDt) + " s)";
  } else if (o.command == Command::Walkthrough && o.walkthroughs.empty()) {
    out.error = "walkthrough needs at least one FILE";
  }
  return out;
}

// The limits and defaults in this text are typed by hand, not taken from the constants and
// AppOptions, so a change to a frame limit, the window size, the soak time or the seed must be
// made here too.
std::string usageText() {
  return R"(usage:
  groundworks [options]                 play from the splash scene (desktop client)
  groundworks --headless [options]      the same game without a window
  groundworks check-scenes [DIR]        validate every scene and walkthrough under DIR
                                        (default: the assets folder)
  groundworks describe [COMPONENT]      list the components a scene can place, or show one:
                                        its fields (kind, required or when read), where it
                                        acts, what it does to the player's vehicle, how it ends
  groundworks walkthrough FILE...       run walkthroughs headless, one line per walkthrough,
                                        each on a fresh store of its own (kept in DIR/<file
                                        stem> with --data-dir DIR); accepts --data-dir,
                                        --device-memory-mb, --frame-dt, --no-ads
  groundworks soak [--seconds S] [--seed N]
                                        play every shipped level headless for S seconds of
                                        game time (default 60) with random player input from
                                        seed N (default 1); one report line per level; accepts
                                        --data-dir, --device-memory-mb, --frame-dt, --no-ads

options:
  --headless                 run without a window, frame by frame
  --scene NAME|INDEX         start in this scene of the build list (default: 0, the splash)
  --mode road|tunnel|snow    start straight in a level, as the menu would (with --level)
  --legacy                   start in the legacy menu, or a legacy level with --level
  --level N                  the level index, 0 or more
  --script FILE              drive the game with an input script
  --autoplay                 play the chosen level with its walkthrough
  --data-dir DIR             where the preference store and analytics live; one running game
                             at a time (a second one plays without saving, and says so)
  --device-memory-mb N       pretend the device has N MB of memory
  --frame-dt S               game time per frame in seconds, in a window too; from 0.001
                             to 0.1 (default 0.016667)
  --max-seconds S            stop after S seconds of game time (headless default: when the
                             script ends, or 60 s without a script)
  --no-ads                   run as if no ad service existed
  --window WxH               desktop window size (default 1280x720)
  --fullscreen               desktop client in full screen
  --screenshot FILE --at S[,S...]
                             desktop client: save a PNG of the window at S seconds of game
                             time; with several times one picture each, FILE's name with the
                             time added (shot-40s.png), then the run ends
  --fast                     desktop client: run as fast as the machine allows rather than in
                             real time, drawing only some frames and every one a picture needs
  --no-help-line             desktop client: leave out the line that points to F1, so that a
                             picture shows the scene alone
  --record FILE              desktop client: write what the player does to FILE as an input
                             script; --headless --script FILE from the same start replays it
  --help                     this text

environment:
  GROUNDWORKS_ASSETS=DIR     the game's assets folder, holding scenes/build.json (default: the
                             assets folder of the source tree)

exit status: 0 clean run, 1 scene error, failed script or crash, 2 bad command line
)";
}

}  // namespace gw
