/*
 * Checks that a named output file can be written, and writes it by way of a part file in the same
 * folder. writeFileWhole runs the check again itself, since the folder may have changed since an
 * earlier call.
 */
#include "app/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace gw {
namespace {

namespace fs = std::filesystem;

// With the process id it keeps part names apart, between threads as well as between running games.
std::atomic<unsigned> gPartCounter{0};

fs::path folderOf(const fs::path& file) {
  // A bare "shot.png" has an empty parent path, which stat would refuse.
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

std::optional<std::string> checkOutputFile(const fs::path& file, const char* what) {
  const std::string name = std::string(what) + " " + file.string();
  struct stat st {};
  if (file.empty() || !file.has_filename()) return name + ": expected a file name";
  if (::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return name + ": is a folder, not a file";
  // A device or a pipe would be replaced by the file, not written to.
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return name + ": is not a regular file";
  const fs::path folder = folderOf(file);
  if (::stat(folder.c_str(), &st) != 0)
    return name + ": cannot reach its folder " + folder.string() + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return name + ": " + folder.string() + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return name + ": its folder " + folder.string() + " is read-only";
  return std::nullopt;
}

bool writeFileWhole(const fs::path& file, std::string_view bytes, std::string& error) {
  if (auto problem = checkOutputFile(file, "the file")) {
    error = *problem;
    return false;
  }
  const fs::path part =
      folderOf(file) / ("." + file.filename().string() + ".part-" + std::to_string(::getpid()) +
                        "-" + std::to_string(gPartCounter.fetch_add(1)));
  // O_EXCL fails on a name already taken instead of writing over it.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  int failure = 0;
  // write may take only some of the bytes, so the rest goes round again; an interrupted call is
  // simply repeated.
  for (std::string_view rest = bytes; !rest.empty() && !failure;) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno != EINTR) failure = errno;
    if (n > 0) rest.remove_prefix(static_cast<std::size_t>(n));
  }
  // close can report a write error that came late, so it is checked before the rename.
  if (::close(fd) != 0 && !failure) failure = errno;
  if (!failure && ::rename(part.c_str(), file.c_str()) != 0) failure = errno;
  if (failure) {
    ::unlink(part.c_str());
    error = "cannot write " + file.string() + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

}  // namespace gw
