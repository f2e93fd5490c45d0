// A private Xvfb server for one test: started on a display number of its own (from the process id,
// so parallel test processes never share one), named in DISPLAY, and stopped afterwards.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace gw::test {

// Starts a program with the test's environment; returns its pid, or -1.
inline pid_t spawnProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

class XvfbDisplay {
 public:
  // Empty error on success.
  std::string start() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      number_ = 300 + (static_cast<int>(::getpid()) * 5 + attempt) % 20000;
      if (std::filesystem::exists("/tmp/.X" + std::to_string(number_) + "-lock")) continue;
      std::string name = ":" + std::to_string(number_);
      pid_ = spawnProgram({"Xvfb", name, "-screen", "0", "1280x720x24", "-nolisten", "tcp"});
      if (pid_ < 0) return "Xvfb cannot be started (is the xvfb package installed?)";
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number_);
      for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists(socket)) {
          ::setenv("DISPLAY", name.c_str(), 1);
          return {};
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // it exited: try another number
          pid_ = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      stop();
    }
    return "Xvfb did not come up on any display tried";
  }

  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }

  ~XvfbDisplay() { stop(); }

 private:
  int number_ = 0;
  pid_t pid_ = -1;
};

}  // namespace gw::test
