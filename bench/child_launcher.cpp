/*
 * Keeps a small forked process that runs programs on the benchmark's behalf and reports how each
 * one ended. startChildLauncher makes two pipes and forks; the child stays in serve, while the
 * parent keeps one end of each pipe in globals. runChild then writes a request and blocks until
 * the reply arrives, so runs go one at a time. The launcher ends when the request pipe closes.
 */
#include "child_launcher.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace gw::bench {
namespace {

int gRequests = -1;  // the benchmark writes requests here
int gReplies = -1;   // and reads the launcher's replies here

bool readAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    // A read of 0 means the other end has closed; between requests, that is how serve learns to
    // stop.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

ChildRun spawn(std::vector<std::string> args, int cpu) {
  ChildRun r;
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return r;
  if (pid == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu < 0 ? 0 : cpu, &one);
    ::sched_setaffinity(0, sizeof one, &one);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return r;
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // A failed exec still counts as a normal exit, with status 127; a child killed by a signal gives
  // ok false and -1.
  r.ok = WIFEXITED(status);
  r.exitStatus = r.ok ? WEXITSTATUS(status) : -1;
  // Linux gives ru_maxrss in kilobytes: 204800 becomes 200.
  r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024;
  return r;
}

// A request: the cpu, the argument count, then each argument's length and bytes.
bool readRequest(int fd, std::vector<std::string>& args, int& cpu) {
  uint32_t count = 0;
  if (!readAll(fd, &cpu, sizeof cpu) || !readAll(fd, &count, sizeof count)) return false;
  args.assign(count, {});
  for (std::string& a : args) {
    uint32_t size = 0;
    if (!readAll(fd, &size, sizeof size)) return false;
    a.resize(size);
    if (!readAll(fd, a.data(), size)) return false;
  }
  return true;
}

[[noreturn]] void serve(int requests, int replies) {
  std::vector<std::string> args;
  int cpu = 0;
  while (readRequest(requests, args, cpu)) {
    const ChildRun r = spawn(args, cpu);
    // The struct crosses as raw bytes, so ChildRun must stay free of pointers and strings.
    if (!writeAll(replies, &r, sizeof r)) break;
  }
  ::_exit(0);  // the benchmark has ended: nothing of its state is ours to tear down
}

}  // namespace

void startChildLauncher() {
  int toLauncher[2];
  int fromLauncher[2];
  // Close-on-exec keeps these ends out of the programs run later; a stray copy of a write end
  // would hide the end of file from its reader.
  if (::pipe2(toLauncher, O_CLOEXEC) != 0) return;
  if (::pipe2(fromLauncher, O_CLOEXEC) != 0) {
    ::close(toLauncher[0]);
    ::close(toLauncher[1]);
    return;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(toLauncher[1]);
    ::close(fromLauncher[0]);
    serve(toLauncher[0], fromLauncher[1]);
  }
  ::close(toLauncher[0]);
  ::close(fromLauncher[1]);
  if (pid < 0) {
    ::close(toLauncher[1]);
    ::close(fromLauncher[0]);
    return;
  }
  gRequests = toLauncher[1];
  gReplies = fromLauncher[0];
}

ChildRun runChild(const std::vector<std::string>& argv, int cpu) {
  ChildRun r;
  if (gRequests < 0) return r;
  const auto count = static_cast<uint32_t>(argv.size());
  // Order and widths must match readRequest: cpu 3 with "game" and "x" takes 4+4+(4+4)+(4+1) = 21
  // bytes.
  bool sent = writeAll(gRequests, &cpu, sizeof cpu) && writeAll(gRequests, &count, sizeof count);
  for (const std::string& a : argv) {
    const auto size = static_cast<uint32_t>(a.size());
    sent = sent && writeAll(gRequests, &size, sizeof size) && writeAll(gRequests, a.data(), size);
  }
  if (!sent || !readAll(gReplies, &r, sizeof r)) return ChildRun{};
  return r;
}

}  // namespace gw::bench
