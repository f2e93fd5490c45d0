/*
 * Tells whether a file still holds a known text, by its stat stamp where a settled one matches and
 * by comparing the bytes otherwise. A stamp is taken before the comparison and again after it, and
 * is remembered only if both agree and the change is old enough.
 */
#include "platform/loader/kept_file.h"

#include <sys/stat.h>

#include <atomic>
#include <ctime>

#include "platform/loader/json_text.h"

namespace gw::loader {
namespace {

std::atomic<std::size_t> compared{0};

int64_t ns(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                   static_cast<uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

int64_t wallClockNs() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return ns(t);
}

bool KeptFile::holds(const std::filesystem::path& file, std::string_view text, int64_t nowNs) {
  const std::optional<FileStamp> before = stampOf(file);
  if (!before) return false;
  // The stamp does not say which text was compared, so one KeptFile must be asked about the same
  // text each time.
  if (settled_ && *before == *settled_) return true;
  // Dropped first, so a failed comparison leaves no old stamp to match later.
  settled_.reset();
  compared.fetch_add(1, std::memory_order_relaxed);
  if (!fileHolds(file, text)) return false;
  // Changed while compared, or too recently for its stamp to tell the next change: compare again
  // next time.
  if (before->changedNs <= nowNs - kSettledNs && stampOf(file) == before) settled_ = before;
  return true;
}

std::size_t keptFilesCompared() {
  return compared.load(std::memory_order_relaxed);
}

}  // namespace gw::loader
