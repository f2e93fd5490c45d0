// StoreLock: one running game per data folder. Two games on one folder would each rewrite the
// whole store from their own copy, and the one that wrote last would drop what the other had
// stored. The lock is an flock on "prefs.lock" in the folder: the kernel lets it go when its
// process ends however it ends, so a crashed game never leaves the folder locked.
#pragma once

#include <filesystem>
#include <string>

namespace gw {

class StoreLock {
 public:
  static constexpr const char* kFileName = "prefs.lock";

  // Takes the lock of dir, making its lock file when missing, and the folder too when asked. A
  // link planted in the lock file's place is removed, never followed.
  StoreLock(const std::filesystem::path& dir, bool makeFolder);
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Another running game holds the folder (as against a folder that cannot be made).
  bool taken() const { return taken_; }
  // Why the lock is not held; empty when it is.
  const std::string& error() const { return error_; }

  // Why dir is in use by another running game, found without taking or making anything; empty
  // when it is not.
  static std::string heldElsewhere(const std::filesystem::path& dir);

 private:
  int fd_ = -1;
  bool taken_ = false;
  std::string error_;
};

}  // namespace gw
