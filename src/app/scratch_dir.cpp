/*
 * Makes marked folders and empties them, deciding from what is on disk whether a folder may be
 * emptied. prepareScratchDir reuses a path its caller chose, while TempScratchDir has mkdtemp make
 * a fresh folder and deletes it in its destructor. Both write the mark through mark, and a
 * filesystem error comes back as text or as an empty path.
 */
#include "app/scratch_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

#include "platform/prefs_lock.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMark = ".groundworks-scratch";

bool keptChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

std::optional<std::string> mark(const fs::path& dir) {
  std::ofstream out(dir / kMark);
  out << "groundworks made this folder for runs of its own and empties it before each\n";
  // Closing flushes the text, so that a full disk shows in the stream's state before it is tested.
  out.close();
  if (!out) return "cannot mark " + dir.string() + " as a scratch folder";
  return std::nullopt;
}

}  // namespace

std::string scratchFolderName(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (!keptChar(c)) c = '_';
  }
  return out.empty() ? "_" : out;
}

std::optional<std::string> prepareScratchDir(const fs::path& dir) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(dir, ec);
  if (status.type() == fs::file_type::symlink) {
    fs::remove(dir, ec);
    if (ec) return "cannot remove the link " + dir.string() + ": " + ec.message();
  } else if (fs::exists(status)) {
    if (status.type() != fs::file_type::directory)
      return dir.string() + " is not a folder; it is left as it is";
    if (std::string held = StoreLock::heldElsewhere(dir); !held.empty()) return held;
    const bool marked = fs::is_regular_file(fs::symlink_status(dir / kMark, ec));
    // An unmarked folder passes only when empty; is_empty gives false on an error, so a folder
    // that cannot be read is refused too.
    if (!marked && !fs::is_empty(dir, ec)) {
      return dir.string() +
             " holds files that groundworks did not make for its runs; it is left as it is "
             "(empty it, or give another --data-dir)";
    }
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename() == kMark) continue;
      fs::remove_all(it->path(), ec);
      if (ec) return "cannot empty " + dir.string() + ": " + ec.message();
    }
    // The loop also ends when opening or advancing the iterator fails, and this test tells that
    // from reaching the end.
    if (ec) return "cannot empty " + dir.string() + ": " + ec.message();
    return marked ? std::nullopt : mark(dir);
  }
  fs::create_directories(dir, ec);
  if (ec) return "cannot make " + dir.string() + ": " + ec.message();
  return mark(dir);
}

TempScratchDir::TempScratchDir(const std::string& purpose) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / ("groundworks-" + scratchFolderName(purpose) + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the X's in pattern. On failure path_ stays empty, and the
  // destructor then deletes nothing.
  if (::mkdtemp(pattern.data()) == nullptr) return;
  if (mark(pattern)) {
    fs::remove_all(pattern, ec);
    return;
  }
  path_ = pattern;
}

TempScratchDir::~TempScratchDir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace gw
