#include "platform/services/json_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace gw {
namespace {

std::string errnoText(int err) {
  return std::generic_category().message(err);
}

// Length of the well-formed UTF-8 sequence at the start of s, or 0.
std::size_t utf8Length(std::string_view s) {
  // Reads s[0] at once, so s must not be empty; the loop in appendJsonString ensures that.
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = byte(0);
  if (b < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII. The narrowed second-byte ranges below
  // likewise shut out overlong forms and values above U+10FFFF.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n || byte(1) < lo || byte(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return n;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  while (!s.empty()) {
    std::size_t n = utf8Length(s);
    char c = s[0];
    if (n == 0) {
      // One replacement per bad byte: a three-byte sequence cut off after E2 82 yields two.
      out += "\\ufffd";
      n = 1;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
      out += esc;
    } else {
      out.append(s.substr(0, n));
    }
    s.remove_prefix(n);
  }
  out += '"';
}

LineFile::~LineFile() {
  close();
}

void LineFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void LineFile::open() {
  // Non-blocking, so that a pipe in the file's place cannot hang the open; read as well, to find
  // a torn last line.
  constexpr int kFlags = O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  fd_ = ::open(file_.c_str(), kFlags, 0644);
  // The folder is made only when missing, not looked for at every line.
  if (fd_ < 0 && errno == ENOENT) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
      throw std::runtime_error(std::string(who_) + ": cannot create the folder " +
                               file_.parent_path().string() + ": " + ec.message());
    }
    fd_ = ::open(file_.c_str(), kFlags, 0644);
  }
  if (fd_ < 0 && errno == ELOOP && ::unlink(file_.c_str()) == 0) {
    // A link where the log belongs: removing it touches nothing it points to.
    fd_ = ::open(file_.c_str(), kFlags, 0644);
  }
  if (fd_ < 0) {
    throw std::runtime_error(std::string(who_) + ": cannot open " + file_.string() + ": " +
                             errnoText(errno));
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    close();
    throw std::runtime_error(std::string(who_) + ": " + file_.string() + " is not a file");
  }
  dropTornTail();
}

void LineFile::dropTornTail() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || st.st_size == 0) return;
  off_t end = st.st_size;
  char last = '\n';
  if (::pread(fd_, &last, 1, end - 1) != 1 || last == '\n') return;
  char piece[4096];
  while (end > 0) {
    const off_t from = end > off_t{sizeof piece} ? end - off_t{sizeof piece} : 0;
    const ssize_t n = ::pread(fd_, piece, static_cast<std::size_t>(end - from), from);
    if (n <= 0) return;
    for (ssize_t i = n; i-- > 0;) {
      if (piece[i] == '\n') {
        (void)::ftruncate(fd_, from + i + 1);
        return;
      }
    }
    end = from;
  }
  (void)::ftruncate(fd_, 0);
}

void LineFile::append(std::string_view line) {
  // A file unlinked since the last line has no name left: lines written to it would be lost.
  struct stat st {};
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || st.st_nlink == 0)) close();
  if (fd_ < 0) open();
  const off_t before = ::fstat(fd_, &st) == 0 ? st.st_size : -1;
  const char* at = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      // What the disk took of the line is taken back: the file holds whole records only.
      if (before >= 0 && at != line.data()) (void)::ftruncate(fd_, before);
      close();
      throw std::runtime_error(std::string(who_) + ": cannot write " + file_.string() + ": " +
                               errnoText(err));
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace gw
