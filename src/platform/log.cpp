/*
 * Each line passes through write, which under one mutex counts it, drops a scene error already
 * shown, appends it to a bounded queue and last echoes it to stderr. The counts, kept lines and
 * remembered faults share one static state that the other methods read or reset. Text is stored as
 * given and escaped only for the echo, so contains searches what was logged, not what was printed.
 */
#include "platform/log.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace gw {
namespace {

constexpr std::size_t kKeptLines = 4096;
// Distinct scene errors remembered for showing once; past that many, each is shown again.
constexpr std::size_t kRememberedFaults = 4096;

struct LogState {
  std::deque<LogLine> lines;
  // One slot per LogLevel, indexed by the enumerator's value, so a level added to the enum needs a
  // larger array.
  std::array<std::size_t, 5> counts{};
  std::unordered_set<std::string> faultsShown;
  bool echo = false;
  bool echoDebug = true;
  std::mutex mutex;  // the analytics completion may log from its own thread
};

// Built on first use, so a line logged during another file's static initialisation already finds
// it.
LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

const char* toString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::SceneError:
      return "scene error";
  }
  return "?";
}

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.counts[static_cast<std::size_t>(level)]++;
  if (level == LogLevel::SceneError) {
    // Returns before both the queue and the echo but after the count: the same fault met three
    // times gives a count of 3 and one kept line.
    if (s.faultsShown.count(std::string(text))) return;
    if (s.faultsShown.size() < kRememberedFaults) s.faultsShown.emplace(text);
  }
  if (s.lines.size() == kKeptLines) s.lines.pop_front();
  s.lines.push_back({level, std::string(text)});
  if (s.echo && (level != LogLevel::Debug || s.echoDebug)) {
    const std::string shown = printable(text);
    if (level == LogLevel::Info) {
      std::fprintf(stderr, "%s\n", shown.c_str());
    } else {
      std::fprintf(stderr, "%s: %s\n", toString(level), shown.c_str());
    }
  }
}

std::string Log::printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xc3 would be negative and fail the 0x20 test; as
    // unsigned it passes through unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      out += c;
      continue;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    // High half first: ESC is 0x1b, so 1 and then b follow the \x.
    out += kHex[u >> 4];
    out += kHex[u & 0xf];
  }
  return out;
}

void Log::setEcho(bool on) {
  state().echo = on;
}
void Log::setEchoDebug(bool on) {
  state().echoDebug = on;
}
const std::deque<LogLine>& Log::recent() {
  return state().lines;
}
std::size_t Log::count(LogLevel level) {
  std::lock_guard lock(state().mutex);
  return state().counts[static_cast<std::size_t>(level)];
}

bool Log::contains(LogLevel level, std::string_view text) {
  std::lock_guard lock(state().mutex);
  for (const LogLine& l : state().lines) {
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  }
  return false;
}

void Log::forgetShownFaults() {
  std::lock_guard lock(state().mutex);
  state().faultsShown.clear();
}

void Log::clear() {
  std::lock_guard lock(state().mutex);
  state().lines.clear();
  state().counts.fill(0);
  state().faultsShown.clear();
}

}  // namespace gw
