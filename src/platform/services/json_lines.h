// JSON lines appended to files in the data folder (analytics events, ad calls): whole records
// only. A line the disk takes only in part (a full disk) is taken back, and a half line that an
// earlier run left (killed mid-line) is cut off before the next, so that no record is glued to a
// torn one. A link planted where the file belongs is removed, never written through.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace gw {

// A JSON string literal; bytes that are not UTF-8 become U+FFFD rather than failing the line.
void appendJsonString(std::string& out, std::string_view s);

// A log file appended to line by line, kept open between lines: an open and a close per line
// cost three times the write. A file removed since the last line (its folder emptied or taken
// away) is made again, with its folder, at the next. Single writer per file: the data folder's
// lock (prefs_lock.h) keeps a second game out.
class LineFile {
 public:
  LineFile(std::filesystem::path file, const char* who) : file_(std::move(file)), who_(who) {}
  ~LineFile();
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  const std::filesystem::path& path() const { return file_; }
  // Appends the line (with its newline), creating the file and its folder; raises
  // std::runtime_error naming `who` and the file (or the folder) when it cannot.
  void append(std::string_view line);

 private:
  void open();
  void close();
  // Cuts a last line without its newline off the file just opened.
  void dropTornTail();

  std::filesystem::path file_;
  const char* who_;
  int fd_ = -1;
};

}  // namespace gw
