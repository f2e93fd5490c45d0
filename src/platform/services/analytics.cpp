#include "platform/services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/log.h"
#include "platform/prefs.h"

namespace gw {
namespace {

constexpr const char* kFileName = "analytics.jsonl";

bool settingIs(const Runtime& rt, const char* key, std::string_view value) {
  auto it = rt.options().settings.find(key);
  return it != rt.options().settings.end() && it->second == value;
}

// UTC with milliseconds: 2024-05-01T12:34:56.789Z.
std::string isoWallTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  ::gmtime_r(&secs, &utc);
  char text[40];
  std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms));
  return text;
}

std::string errnoText(int err) {
  return std::generic_category().message(err);
}

// Length of the well-formed UTF-8 sequence at the start of s, or 0.
std::size_t utf8Length(std::string_view s) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = byte(0);
  if (b < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n || byte(1) < lo || byte(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return n;
}

// A JSON string literal; bytes that are not UTF-8 become U+FFFD rather than failing the line.
void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  while (!s.empty()) {
    std::size_t n = utf8Length(s);
    char c = s[0];
    if (n == 0) {
      out += "\\ufffd";
      n = 1;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
      out += esc;
    } else {
      out.append(s.substr(0, n));
    }
    s.remove_prefix(n);
  }
  out += '"';
}

std::string eventLine(std::string_view name, double time, const std::string& wall) {
  std::string line = "{\"event\":";
  appendJsonString(line, name);
  char number[32];
  char* end = std::to_chars(number, number + sizeof number, time).ptr;
  line += ",\"time\":";
  line.append(number, end);
  line += ",\"wall\":";
  appendJsonString(line, wall);
  line += "}\n";
  return line;
}

}  // namespace

Analytics::Analytics(Runtime& runtime)
    : runtime_(runtime),
      mainThread_(std::this_thread::get_id()),
      dir_(runtime.options().dataDir.empty() ? Prefs::defaultDir() : runtime.options().dataDir),
      file_(dir_ / kFileName),
      failDependencies_(settingIs(runtime, "analytics.dependencies", "fail")),
      failEvents_(settingIs(runtime, "analytics.events", "fail")) {}

Analytics::~Analytics() {
  join();
}

void Analytics::join() {
  if (worker_.joinable()) worker_.join();
}

std::shared_future<int> Analytics::checkAndFixDependencies(std::function<void(int)> onDone) {
  join();
  lastMainTime_ = runtime_.clock().unscaledTime();
  std::promise<int> done;
  std::shared_future<int> result = done.get_future().share();
  worker_ = std::thread([this, done = std::move(done), onDone = std::move(onDone)]() mutable {
    int status = checkDependencies();
    if (onDone) {
      try {
        onDone(status);
      } catch (const std::exception& e) {
        Log::error(std::string("analytics: the dependency handler failed: ") + e.what());
      } catch (...) {
        Log::error("analytics: the dependency handler failed");
      }
    }
    done.set_value(status);
  });
  return result;
}

int Analytics::checkDependencies() {
  if (failDependencies_) return kUnavailable;
  try {
    std::lock_guard lock(writeMutex_);
    ensureFolder();
  } catch (const std::exception& e) {
    Log::warning(e.what());
    return kUnavailable;
  }
  return kAvailable;
}

void Analytics::ensureFolder() {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) {
    throw std::runtime_error("analytics: cannot create the folder " + dir_.string() + ": " +
                             ec.message());
  }
}

void Analytics::logEvent(std::string_view name) {
  if (failEvents_) {
    throw std::runtime_error("analytics: event \"" + std::string(name) +
                             "\" not logged: event logging is switched off by a setting");
  }
  double time = lastMainTime_;
  if (std::this_thread::get_id() == mainThread_) {
    time = runtime_.clock().unscaledTime();
    lastMainTime_ = time;
  }
  std::string line = eventLine(name, time, isoWallTime());

  std::lock_guard lock(writeMutex_);
  ensureFolder();
  int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    throw std::runtime_error("analytics: cannot open " + file_.string() + ": " + errnoText(errno));
  }
  const char* at = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      ::close(fd);
      throw std::runtime_error("analytics: cannot write " + file_.string() + ": " + errnoText(err));
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    throw std::runtime_error("analytics: cannot write " + file_.string() + ": " + errnoText(errno));
  }
}

}  // namespace gw
