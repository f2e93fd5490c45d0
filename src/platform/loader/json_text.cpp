#include "platform/loader/json_text.h"

#include "platform/loader/json_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace gw::loader {
namespace {

using nlohmann::json;

// Builds the document as nlohmann's own reader would, but keeps where it is, so that a fault
// can name its JSON pointer, and refuses nesting deeper than the readers and printers can walk.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(json& root) : root_(root) {}

  bool null() { return put(nullptr); }
  bool boolean(bool b) { return put(b); }
  bool number_integer(json::number_integer_t n) { return put(n); }
  bool number_unsigned(json::number_unsigned_t n) { return put(n); }
  bool number_float(json::number_float_t n, const std::string&) { return put(n); }
  bool string(std::string& s) { return put(std::move(s)); }
  bool binary(json::binary_t&) { return false; }  // text never holds binary values
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool key(std::string& k) {
    key_ = std::move(k);
    // A second value under one key would silently replace the first.
    if (open_.back()->contains(key_)) {
      duplicate_ = true;
      return false;
    }
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
    position_ = position;
    token_ = token;
    // nlohmann's out_of_range.406: a number beyond a double's range.
    outOfRange_ = e.id == 406;
    message_ = e.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  bool duplicate() const { return duplicate_; }
  const std::string& key() const { return key_; }
  bool outOfRange() const { return outOfRange_; }
  std::size_t position() const { return position_; }
  const std::string& token() const { return token_; }
  const std::string& message() const { return message_; }

  // The pointer of the value being read when reading stopped: each open container as its
  // parent holds it, then the slot the next value was going to.
  std::string pointer() const {
    std::string out;
    for (std::size_t i = 0; i < open_.size(); ++i) {
      const json& c = *open_[i];
      bool innermost = i + 1 == open_.size();
      out += '/';
      if (c.is_array()) {
        out += std::to_string(innermost ? c.size() : c.size() - 1);
      } else {
        appendEscaped(out, innermost ? key_ : keys_[i + 1]);
      }
    }
    return out;
  }

 private:
  // The slot the next value goes to.
  json* slot() {
    if (open_.empty()) return &root_;
    json& c = *open_.back();
    if (c.is_array()) return &c.emplace_back();
    return &c[key_];
  }
  bool put(json v) {
    *slot() = std::move(v);
    return true;
  }
  bool open(json v) {
    if (open_.size() == kMaxJsonDepth) {
      tooDeep_ = true;
      return false;
    }
    json* s = slot();
    *s = std::move(v);
    keys_.push_back(key_);
    open_.push_back(s);
    return true;
  }
  bool close() {
    open_.pop_back();
    keys_.pop_back();
    return true;
  }

  json& root_;
  std::vector<json*> open_;
  std::vector<std::string> keys_;  // the key each open container was stored under
  std::string key_;
  bool tooDeep_ = false;
  bool duplicate_ = false;
  bool outOfRange_ = false;
  std::size_t position_ = 0;
  std::string token_;
  std::string message_;
};

// "line L, column C" of the byte at `position` (counted from 1, as nlohmann counts).
std::string lineAndColumn(std::string_view text, std::size_t position) {
  std::size_t line = 1;
  std::size_t column = 0;
  for (std::size_t i = 0; i + 1 < position && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column + 1);
}

}  // namespace

bool parseJson(std::string_view text, nlohmann::json& out, JsonFault& fault) {
  json doc;
  DocumentBuilder builder(doc);
  if (json::sax_parse(text.begin(), text.end(), &builder)) {
    out = std::move(doc);
    return true;
  }
  if (builder.tooDeep()) {
    fault.pointer = builder.pointer();
    fault.message = "nested more than " + std::to_string(kMaxJsonDepth) +
                    " levels deep: the readers take shallower documents";
    return false;
  }
  if (builder.duplicate()) {
    fault.pointer = builder.pointer();
    fault.message =
        "invalid JSON: the key " + quote(builder.key()) + " is given twice in one object";
    return false;
  }
  if (builder.outOfRange()) {
    fault.pointer = builder.pointer();
    // The reader stops at the number's last character; the message places its first.
    std::size_t first =
        builder.position() + 1 - std::min(builder.position(), builder.token().size());
    fault.message = "invalid JSON: number out of range at " + lineAndColumn(text, first) + ": " +
                    builder.token() + " is beyond the largest number a value can hold";
    return false;
  }
  std::string_view what = builder.message();
  // A syntax fault has no value to point at: its line and column say where it is.
  fault.pointer.clear();
  // Drop the "[json.exception.parse_error.101] " prefix; keep "parse error at line L, column C".
  std::size_t cut = what.find("] ");
  fault.message =
      "invalid JSON: " + std::string(cut == std::string_view::npos ? what : what.substr(cut + 2));
  return false;
}

namespace {

// A descriptor of the file and its size when it is a regular file; -1 otherwise. One open and
// one stat of the opened file, since every load looks at each of its files again. Non-blocking,
// so that a pipe in a file's place cannot hang the open.
int openRegular(const std::filesystem::path& file, std::size_t& size) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = static_cast<std::size_t>(st.st_size);
  return fd;
}

// Bytes read into `to`, 0 at the end, -1 on an error.
ssize_t readSome(int fd, char* to, std::size_t n) {
  while (true) {
    const ssize_t got = ::read(fd, to, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

bool readTextFile(const std::filesystem::path& file, std::string& out) {
  std::size_t size = 0;
  const int fd = openRegular(file, size);
  if (fd < 0) return false;
  out.resize(size);
  std::size_t got = 0;
  ssize_t n = 0;
  while (true) {
    if (got == out.size()) out.resize(got + 4096);  // grown since the stat, or at its end
    n = readSome(fd, out.data() + got, out.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  ::close(fd);
  return n == 0;
}

bool fileHolds(const std::filesystem::path& file, std::string_view text) {
  std::size_t size = 0;
  const int fd = openRegular(file, size);
  if (fd < 0) return false;
  bool same = size == text.size();
  std::size_t at = 0;
  char piece[16384];
  while (same) {
    const ssize_t n = readSome(fd, piece, sizeof piece);
    if (n <= 0) {
      same = n == 0 && at == text.size();
      break;
    }
    const auto got = static_cast<std::size_t>(n);
    same = got <= text.size() - at && text.compare(at, got, std::string_view(piece, got)) == 0;
    at += got;
  }
  ::close(fd);
  return same;
}

bool toFloat(const nlohmann::json& v, float& out, std::string& why) {
  if (!v.is_number()) {
    why = "wrong kind: expected a number, got " + describeJson(v);
    return false;
  }
  double d = v.get<double>();
  if (std::abs(d) > std::numeric_limits<float>::max()) {
    why = "out of range: " + v.dump() + " does not fit a float (at most " +
          std::to_string(std::numeric_limits<float>::max()) + " either way)";
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

std::string quote(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

std::string describeJson(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "the number " + v.dump();
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array of " + std::to_string(v.size());
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

bool isSafeRelativePath(std::string_view path, std::string& why) {
  if (path.empty()) {
    why = "the name is empty";
    return false;
  }
  if (path.front() == '/') {
    why = "it must be relative";
    return false;
  }
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    why = "it may only use \"/\" between folder names";
    return false;
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view step =
        path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (step.empty() || step == "." || step == "..") {
      why = "it may not have empty, \".\" or \"..\" steps";
      return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace gw::loader
