// Analytics: the dependency check and the event log. The check completes on a worker thread (at
// once on the calling thread in a browser build without threads) and calls its handler there;
// events are appended as JSON lines, {"event", "time", "wall"}, to analytics.jsonl in the data
// folder, safely from any thread.
//
// The handler runs off the main thread: it may log lines and call logEvent on the Analytics it
// was given, and must touch nothing else, not even Runtime::current().service<...>() (the runtime
// is main-thread only). Capture the Analytics& before starting the check.
//
// Test switches in options().settings: "analytics.dependencies" = "fail" makes the check complete
// with status 1; "analytics.events" = "fail" makes logEvent raise.
//
// Scripts read the events logged so far as the service's "events" list.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/runtime.h"
#include "platform/services/json_lines.h"

namespace gw {

class Analytics : public Service {
 public:
  static constexpr int kAvailable = 0;
  static constexpr int kUnavailable = 1;

  static void describe(ClassBuilder<Analytics>& c);

  explicit Analytics(Runtime& runtime);
  ~Analytics() override;  // waits for a running check

  // Checks (and creates) what event logging needs. The status is 0 when available. onDone runs
  // on the worker thread, before the returned future becomes ready. A check started while one
  // runs waits for the earlier one first.
  std::shared_future<int> checkAndFixDependencies(std::function<void(int status)> onDone);
  // Waits for a running check.
  void join();

  // Appends one line; raises std::runtime_error when it cannot be written, the event still
  // counted among events(). "time" is the
  // unscaled time of the current frame; an event logged off the main thread carries the time
  // of the main thread's last call into this service (the start of the check, for its handler).
  void logEvent(std::string_view name);

  const std::filesystem::path& file() const { return log_.path(); }
  // The names of the events logged so far (written or not), in order, from any thread.
  std::vector<std::string> events() const;

 private:
  int checkDependencies();
  void ensureFolder();

  Runtime& runtime_;
  std::thread::id mainThread_;
  std::filesystem::path dir_;
  bool failDependencies_;
  bool failEvents_;
  std::atomic<double> lastMainTime_{0};
  mutable std::mutex writeMutex_;
  LineFile log_;  // written under writeMutex_
  std::vector<std::string> events_;
  std::thread worker_;
};

}  // namespace gw
