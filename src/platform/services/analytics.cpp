/*
 * Checks that the log folder exists or can be made, on a worker thread where the build has them,
 * and appends named events to a file. The check's status goes first to the handler, then to the
 * shared future. writeMutex_ guards the folder check, the file and events_, while the main
 * thread's last clock reading reaches other threads through the atomic lastMainTime_.
 */
#include "platform/services/analytics.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/inspect.h"
#include "platform/log.h"
#include "platform/services/json_lines.h"

namespace gw {
namespace {

constexpr const char* kFileName = "analytics.jsonl";
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThreads = false;
#else
constexpr bool kWorkerThreads = true;
#endif

// A missing key matches no value, and the comparison is exact: "Fail" does not count as "fail".
bool settingIs(const Runtime& rt, const char* key, std::string_view value) {
  auto it = rt.options().settings.find(key);
  return it != rt.options().settings.end() && it->second == value;
}

// UTC with milliseconds: 2024-05-01T12:34:56.789Z.
std::string isoWallTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // The remainder keeps the part below a second: 1714566896789 ms since the epoch gives 789.
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  ::gmtime_r(&secs, &utc);
  char text[40];
  std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms));
  return text;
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

void Analytics::describe(ClassBuilder<Analytics>& c) {
  c.doc("The analytics service: events logged, read by a walkthrough's expect.");
  c.property("events", &Analytics::events);
}

// Must run on the main thread, since the constructing thread's id is what logEvent later compares
// with. dir_ has to stay declared before log_, whose path is built from it.
Analytics::Analytics(Runtime& runtime)
    : runtime_(runtime),
      mainThread_(std::this_thread::get_id()),
      dir_(runtime.options().dataFolder()),
      failDependencies_(settingIs(runtime, "analytics.dependencies", "fail")),
      failEvents_(settingIs(runtime, "analytics.events", "fail")),
      log_(dir_ / kFileName, "analytics") {}

Analytics::~Analytics() {
  // The worker uses this object's members, so it has to end before they are destroyed.
  join();
}

void Analytics::join() {
  // Does nothing when no check was started or it was already joined. The handler must not call
  // this on the worker, which would then be joining itself.
  if (worker_.joinable()) worker_.join();
}

std::shared_future<int> Analytics::checkAndFixDependencies(std::function<void(int)> onDone) {
  // Assigning to a std::thread that is still joinable ends the process, so the earlier worker is
  // joined first.
  join();
  lastMainTime_ = runtime_.clock().unscaledTime();
  std::promise<int> done;
  std::shared_future<int> result = done.get_future().share();
  // The promise makes this closure move-only: std::thread accepts it, a std::function would not.
  auto check = [this, done = std::move(done), onDone = std::move(onDone)]() mutable {
    int status = checkDependencies();
    // An exception that left the thread function would end the process. Caught here, it also lets
    // set_value run, so those waiting on the future still get the status.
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
  };
  // A browser page without worker threads runs the check at once; the handler still runs before
  // the future is ready.
  if constexpr (kWorkerThreads) {
    worker_ = std::thread(std::move(check));
  } else {
    check();
  }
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
  // The line is built before the lock is taken, so with several threads the file's order follows
  // the lock and its times may step backwards.
  std::string line = eventLine(name, time, isoWallTime());

  std::lock_guard lock(writeMutex_);
  // Kept in memory first: a disk that refuses the line still leaves the event to the scripts.
  events_.emplace_back(name);
  log_.append(line);
}

std::vector<std::string> Analytics::events() const {
  // The copy is made under the lock, so the caller can walk it while other threads log.
  std::lock_guard lock(writeMutex_);
  return events_;
}

GW_REGISTER_SERVICE(Analytics)

}  // namespace gw
