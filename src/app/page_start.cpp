/*
 * Checks the page's pairs, then rebuilds them as a command line for parseArgs, so ranges and
 * combinations follow the same rules as there.
 */
#include "app/page_start.h"

#include <string_view>

namespace gw {
namespace {

constexpr std::string_view kPageFlags[] = {"--mode", "--level"};

bool pageFlag(std::string_view arg) {
  for (std::string_view f : kPageFlags) {
    if (arg == f) return true;
  }
  return false;
}

// Drops the dashes for messages: "--mode" becomes "mode".
std::string nameOf(const std::string& arg) {
  return arg.rfind("--", 0) == 0 ? arg.substr(2) : arg;
}

}  // namespace

ParsedArgs parsePageStart(const std::vector<std::string>& args) {
  ParsedArgs out;
  // An odd count means the last flag lacks its value, and also that back() exists.
  if (args.size() % 2 != 0) {
    out.error = "the page's address gives " + nameOf(args.back()) + " without a value";
    return out;
  }
  // parseArgs skips the first entry, so a name must fill it.
  std::vector<const char*> argv{"groundworks"};
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (!pageFlag(args[i])) {
      out.error =
          "the page's address may ask for a mode and a level only, not \"" + nameOf(args[i]) + "\"";
      return out;
    }
    // A value the parser would take for a flag of its own (--help, say) is no value.
    if (args[i + 1].rfind("-", 0) == 0) {
      out.error = "the page's address gives " + nameOf(args[i]) + " the value \"" + args[i + 1] +
                  "\", which is no " + nameOf(args[i]);
      return out;
    }
    // These pointers lead into args, which outlives the call below.
    argv.push_back(args[i].c_str());
    argv.push_back(args[i + 1].c_str());
  }
  out = parseArgs(static_cast<int>(argv.size()), argv.data());
  if (!out.ok()) out.error = "the page's address asks for a start it cannot make: " + out.error;
  return out;
}

}  // namespace gw
