// A command line, arguments split at NUL bytes: one error line or options within their ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz_support.h"

// Builds an argument vector from the input behind a fixed program name and aborts through check
// when parseArgs breaks a rule. A refused line is judged by its error text alone, an accepted one
// by its option values, singly and against each other.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<std::string> args = {"groundworks"};
  std::string arg;
  for (char c : gw::fuzz::text(data, size)) {
    if (c == '\0') {
      args.push_back(std::move(arg));
      // A moved-from string has unspecified contents, so it is emptied before the next argument
      // grows in it.
      arg.clear();
    } else {
      arg += c;
    }
  }
  // Input a NUL b gives two arguments with or without a closing NUL; a NUL after another gives an
  // empty one.
  if (!arg.empty()) args.push_back(arg);
  std::vector<const char*> argv;
  // These pointers reach into args, which must stay unchanged while argv is used.
  for (const std::string& a : args)
    argv.push_back(a.c_str());
  // As in main, a null ends the array and is not counted.
  argv.push_back(nullptr);
  gw::ParsedArgs p = gw::parseArgs(static_cast<int>(args.size()), argv.data());
  if (!p.ok()) {
    // One line, unless it quotes an argument that holds a line break.
    bool quotesABreak = false;
    for (const std::string& a : args)
      quotesABreak |= a.find('\n') != std::string::npos;
    gw::fuzz::check(quotesABreak || p.error.find('\n') == std::string::npos,
                    "an error of more than one line: " + p.error);
    return 0;
  }
  const gw::AppOptions& o = p.options;
  gw::fuzz::check(o.frameDt > 0 && o.frameDt <= gw::kMaxFrameDt, "--frame-dt out of range");
  gw::fuzz::check(o.deviceMemoryMb >= 0, "negative memory");
  gw::fuzz::check(o.windowWidth >= 1 && o.windowWidth <= 16384 && o.windowHeight >= 1 &&
                      o.windowHeight <= 16384,
                  "a window size out of range");
  gw::fuzz::check(!o.maxSeconds || *o.maxSeconds > 0, "--max-seconds out of range");
  for (double at : o.screenshotTimes) {
    gw::fuzz::check(at >= 0, "--at out of range");
    gw::fuzz::check(!o.maxSeconds || at <= *o.maxSeconds, "a picture past the run's end");
  }
  gw::fuzz::check(o.command != gw::Command::Soak || o.soakSeconds >= o.frameDt,
                  "a soak shorter than a frame");
  gw::fuzz::check(!o.level || (*o.level >= 0 && *o.level <= gw::kMaxLevelIndex),
                  "--level out of range");
  return 0;
}
