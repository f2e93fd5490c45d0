// Device: what the game asks of the machine it runs on: memory size, frame and real time, the
// frame-rate cap and vertical sync the client honours, quitting, opening a link in the desktop's
// browser, and the game's debug and error lines.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace gw {

class Device : public Service {
 public:
  static constexpr const char* kOpener = "xdg-open";

  static void describe(ClassBuilder<Device>& c);

  explicit Device(Runtime& runtime);
  ~Device() override;

  // options().deviceMemoryMb when above 0, else the machine's (MemTotal of /proc/meminfo).
  int memoryMb() const { return memoryMb_; }

  float frameTime() const { return runtime_.clock().deltaTime(); }
  double time() const { return runtime_.clock().time(); }
  double realtimeSinceStartup() { return runtime_.clock().realtimeSinceStartup(); }
  // Headless runs only advance the virtual real time.
  void sleep(double seconds) { runtime_.clock().sleepFor(seconds); }

  // Frames per second the client aims for; -1 (or any value below 1) leaves it to the client.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // 0 (off) to 4 vertical blanks per frame, clamped.
  int vSyncCount() const { return vSyncCount_; }
  void setVSyncCount(int count);

  void quit() { runtime_.requestQuit(); }

  // Hands an http or https link to the desktop's opener as one argument, never through a shell.
  // A headless runtime logs "open link: URL" and starts nothing. A refused link is logged as an
  // error and yields false, as does an opener that cannot be started.
  bool openUrl(std::string_view url);

  void debug(std::string_view text);
  void error(std::string_view text);

 private:
  Runtime& runtime_;
  int memoryMb_;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  std::vector<pid_t> openers_;  // started openers not yet collected
};

// MemTotal of a /proc/meminfo text, in MB; nullopt when absent or unreadable.
std::optional<int> memTotalMb(std::string_view meminfo);

}  // namespace gw
