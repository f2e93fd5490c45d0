/*
 * Guards a data folder with a non-blocking flock on a file inside it. The constructor opens or
 * creates that file, checks that it is a regular file, takes the exclusive lock and keeps the
 * descriptor open for the object's lifetime; every early return leaves a reason in its place. The
 * static probe asks the same question without creating anything.
 */
#include "platform/prefs_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace gw {
namespace {

namespace fs = std::filesystem;

int openLockFile(const fs::path& file, int flags) {
  int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0 && errno == ELOOP) {
    // A link where the lock file belongs: removing it touches nothing it points to.
    ::unlink(file.c_str());
    fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
  }
  return fd;
}

// The holder's process id as it wrote it, for the message.
std::string holderOf(int fd) {
  // The buffer stays zero-terminated and parsing stops at the newline, so "4711\n" gives "
  // (process 4711)"; an empty or unparsable file gives no suffix.
  char buf[24] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  long pid = 0;
  if (n <= 0 || std::from_chars(buf, buf + n, pid).ec != std::errc() || pid <= 0) return "";
  return " (process " + std::to_string(pid) + ")";
}

std::string inUse(const fs::path& dir, int fd) {
  return "another game" + holderOf(fd) + " is using the data folder '" + dir.string() +
         "'; close it first, or give this one its own --data-dir";
}

}  // namespace

StoreLock::StoreLock(const fs::path& dir, bool makeFolder) {
  std::error_code ec;
  // The error code is not examined: if the folder is still missing, the open below fails and
  // reports why.
  if (makeFolder) fs::create_directories(dir, ec);
  const fs::path file = dir / kFileName;
  int fd = openLockFile(file, O_RDWR | O_CREAT);
  if (fd < 0) {
    error_ = "cannot open '" + file.string() + "': " + std::strerror(errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error_ = "'" + file.string() + "' is not a file";
    return;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      taken_ = true;
      error_ = inUse(dir, fd);
    } else {
      error_ = "cannot lock '" + file.string() + "': " + std::strerror(errno);
    }
    ::close(fd);
    return;
  }
  // Written only once the lock is held, so a losing process never overwrites the holder's id.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    // Only for the message another game shows; the lock holds without it.
    [[maybe_unused]] ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  fd_ = fd;
}

StoreLock::~StoreLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string StoreLock::heldElsewhere(const fs::path& dir) {
  const fs::path file = dir / kFileName;
  // Without O_CREAT nothing is made, and O_NONBLOCK keeps the open from waiting on a FIFO.
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return "";
  std::string why;
  struct stat st {};
  // A shared request conflicts with the holder's exclusive lock but not with other probes; if
  // granted, the close below drops it.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) != 0 &&
      errno == EWOULDBLOCK) {
    why = inUse(dir, fd);
  }
  ::close(fd);
  return why;
}

}  // namespace gw
