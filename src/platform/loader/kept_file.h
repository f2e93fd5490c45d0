// Telling that a file still holds a text read from it before, without reading it again where that
// is safe. A stat alone cannot tell on file systems whose timestamps are coarse: a file rewritten
// in the same tick as its last change keeps its times and, at the same length, its stat. A file
// whose last change (ctime, which no program can set back) lies well before the moment its bytes
// were compared is past that: any later change stamps it with a later time. Only such a file is
// trusted by its stat; a recently changed one is compared byte for byte at every check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace gw::loader {

// What changes whenever the file's content or identity changes.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The regular file's stamp; none when it cannot be read as one.
std::optional<FileStamp> stampOf(const std::filesystem::path& file);

// How long before a comparison a file's last change must lie for its stat to be trusted: longer
// than the coarsest timestamps and the lag of the kernel's coarse clock.
inline constexpr int64_t kSettledNs = 3'000'000'000;

// The wall clock the kernel stamps files with, in ns.
int64_t wallClockNs();

class KeptFile {
 public:
  // Whether the file holds exactly `text`; `nowNs` is the wall clock at the call.
  bool holds(const std::filesystem::path& file, std::string_view text, int64_t nowNs);

 private:
  std::optional<FileStamp> settled_;  // the stamp of the bytes last found equal, when settled
};

// How many checks compared a file's bytes, since the process started.
std::size_t keptFilesCompared();

}  // namespace gw::loader
