// The one log of the process: progress lines a person can follow, the game's debug and error
// lines, and scene errors (faults in scene data found while the game runs). Lines are echoed to
// stderr when echo is on and the most recent ones are kept for tests and the client. Writing is
// safe from any thread; reading recent() is for the main thread when no other thread logs.
// A scene error met again at the same place with the same message (a fault met every frame) is
// counted each time but shown and kept once in a run. Control characters from scene data and
// scripts are shown escaped, so that they can neither cut a line nor steer the terminal.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace gw {

enum class LogLevel { Info, Debug, Warning, Error, SceneError };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void debug(std::string_view text) { write(LogLevel::Debug, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void sceneError(std::string_view text) { write(LogLevel::SceneError, text); }
  static void write(LogLevel level, std::string_view text);

  static void setEcho(bool on);
  static void setEchoDebug(bool on);
  // Lines since the last clear, the oldest dropped beyond a few thousand.
  static const std::deque<LogLine>& recent();
  static std::size_t count(LogLevel level);
  // True when a recent line of that level contains the text.
  static bool contains(LogLevel level, std::string_view text);
  static void clear();
  // A scene error met from now on is shown again, once.
  static void forgetShownFaults();

  // The text with control characters (NUL, ESC, line breaks, DEL) written as \xNN.
  static std::string printable(std::string_view text);
};

const char* toString(LogLevel level);

}  // namespace gw
