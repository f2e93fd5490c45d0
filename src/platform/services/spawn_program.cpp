/*
 * Starts child processes and later collects those that have ended. The caller keeps each returned
 * id and passes its list to reapEndedChildren from time to time.
 */
#include "platform/services/spawn_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>

#include "platform/log.h"

extern char** environ;

namespace gw {

std::optional<pid_t> spawnProgram(const std::string& program, const std::string& argument) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    Log::error("cannot start " + program + ": out of memory");
    return std::nullopt;
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // argv needs writable characters, so both texts are copied; the copies must outlive the spawn
  // call.
  std::string arg0 = program;
  std::string arg1 = argument;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    Log::error("cannot start " + program + ": " + std::generic_category().message(rc));
    return std::nullopt;
  }
  return pid;
}

void reapEndedChildren(std::vector<pid_t>& children) {
  std::erase_if(children, [](pid_t pid) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    // 0 means still running, and the id stays. ECHILD means there is no such child left to wait
    // for, so keeping the id would be pointless.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

}  // namespace gw
