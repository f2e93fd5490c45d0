#include "platform/prefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs_lock.h"

// File format: a small JSON subset a person can read and edit.
//   {
//     "version": 1,
//     "values": {
//       "volume": 0.75,
//       "wins": 12
//     }
//   }
// Ints are bare integers; floats always carry '.' or an exponent (shortest
// form that round-trips), or are the strings "inf", "-inf", "nan". Keys are
// JSON-escaped; bytes >= 0x80 are written as they are, so any byte string
// survives, and the file is plain JSON whenever the keys are valid UTF-8.

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFileName = "prefs.json";
constexpr int kVersion = 1;

[[noreturn]] void throwErrno(std::string_view what, const fs::path& path, int err) {
  throw std::runtime_error("prefs: cannot " + std::string(what) + " '" + path.string() +
                           "': " + std::strerror(err));
}

// ---- writing the format ----

void appendEscaped(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (u < 0x20 || u == 0x7f) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void appendFloat(std::string& out, float f) {
  if (std::isnan(f)) {
    out += "\"nan\"";
  } else if (std::isinf(f)) {
    out += f > 0 ? "\"inf\"" : "\"-inf\"";
  } else {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    out += s;
    // Keeps the kind visible: "3" would read back as an int.
    if (s.find_first_of(".e") == std::string_view::npos) out += ".0";
  }
}

std::string serialize(const Prefs::Map& values) {
  std::string out = "{\n  \"version\": " + std::to_string(kVersion) + ",\n  \"values\": {";
  bool first = true;
  for (const auto& [key, value] : values) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    appendEscaped(out, key);
    out += ": ";
    if (const auto* i = std::get_if<int32_t>(&value)) {
      out += std::to_string(*i);
    } else {
      appendFloat(out, std::get<float>(value));
    }
  }
  out += first ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

// ---- reading the format (strict: anything we would not write is an error) ----

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  Prefs::Map parseFile() {
    bool haveVersion = false, haveValues = false;
    Prefs::Map values;
    expect('{');
    do {
      std::string name = parseString();
      expect(':');
      if (name == "version" && !haveVersion) {
        haveVersion = true;
        auto v = parseScalar();
        if (!std::holds_alternative<int32_t>(v) || std::get<int32_t>(v) != kVersion) {
          fail("unsupported version");
        }
      } else if (name == "values" && !haveValues) {
        haveValues = true;
        values = parseValues();
      } else {
        fail("unexpected member \"" + name + "\"");
      }
    } while (accept(','));
    expect('}');
    skipWs();
    if (pos_ != s_.size()) fail("trailing data");
    if (!haveVersion || !haveValues) fail("missing version or values");
    return values;
  }

 private:
  Prefs::Map parseValues() {
    Prefs::Map values;
    expect('{');
    if (accept('}')) return values;
    do {
      std::string key = parseString();
      expect(':');
      // A repeated key is not something we write; keeping the last matches other JSON readers.
      values.insert_or_assign(std::move(key), parseScalar());
    } while (accept(','));
    expect('}');
    return values;
  }

  Prefs::Value parseScalar() {
    skipWs();
    if (peek() == '"') {
      std::string s = parseString();
      if (s == "inf") return std::numeric_limits<float>::infinity();
      if (s == "-inf") return -std::numeric_limits<float>::infinity();
      if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
      fail("string where a number belongs");
    }
    size_t start = pos_;
    while (pos_ < s_.size() &&
           std::string_view("+-0123456789.eE").find(s_[pos_]) != std::string_view::npos) {
      ++pos_;
    }
    std::string_view tok = s_.substr(start, pos_ - start);
    if (!isJsonNumber(tok)) fail("bad number");
    const char* end = tok.data() + tok.size();
    if (tok.find_first_of(".eE") == std::string_view::npos) {
      int32_t i = 0;
      auto res = std::from_chars(tok.data(), end, i);
      if (res.ec != std::errc() || res.ptr != end) fail("integer out of range");
      return i;
    }
    float f = 0;
    auto res = std::from_chars(tok.data(), end, f);
    if (res.ec != std::errc() || res.ptr != end) fail("float out of range");
    return f;
  }

  static bool isJsonNumber(std::string_view t) {
    size_t i = 0;
    auto digits = [&] {
      size_t from = i;
      while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
      return i > from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0') {
      ++i;
    } else if (!digits()) {
      return false;
    }
    if (i < t.size() && t[i] == '.') {
      ++i;
      if (!digits()) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
      ++i;
      if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
      if (!digits()) return false;
    }
    return i == t.size();
  }

  std::string parseString() {
    expect('"');
    std::string out;
    while (true) {
      if (pos_ >= s_.size()) fail("unterminated string");
      char c = s_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) fail("raw control character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) fail("unterminated escape");
      switch (char e = s_[pos_++]) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u':
          appendUtf8(out, parseCodePoint());
          break;
        default:
          fail("bad escape");
      }
    }
  }

  uint32_t parseHex4() {
    if (s_.size() - pos_ < 4) fail("short \\u escape");
    uint32_t v = 0;
    auto res = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 4, v, 16);
    if (res.ec != std::errc() || res.ptr != s_.data() + pos_ + 4) fail("bad \\u escape");
    pos_ += 4;
    return v;
  }

  uint32_t parseCodePoint() {
    uint32_t cp = parseHex4();
    if (cp >= 0xdc00 && cp <= 0xdfff) fail("lone low surrogate");
    if (cp >= 0xd800 && cp <= 0xdbff) {
      if (s_.substr(pos_, 2) != "\\u") fail("lone high surrogate");
      pos_ += 2;
      uint32_t lo = parseHex4();
      if (lo < 0xdc00 || lo > 0xdfff) fail("bad surrogate pair");
      cp = 0x10000 + ((cp - 0xd800) << 10) + (lo - 0xdc00);
    }
    return cp;
  }

  static void appendUtf8(std::string& out, uint32_t cp) {
    auto put = [&](uint32_t b) { out += static_cast<char>(b); };
    if (cp < 0x80) {
      put(cp);
    } else if (cp < 0x800) {
      put(0xc0 | (cp >> 6));
      put(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      put(0xe0 | (cp >> 12));
      put(0x80 | ((cp >> 6) & 0x3f));
      put(0x80 | (cp & 0x3f));
    } else {
      put(0xf0 | (cp >> 18));
      put(0x80 | ((cp >> 12) & 0x3f));
      put(0x80 | ((cp >> 6) & 0x3f));
      put(0x80 | (cp & 0x3f));
    }
  }

  void skipWs() {
    while (pos_ < s_.size() &&
           std::string_view(" \t\r\n").find(s_[pos_]) != std::string_view::npos) {
      ++pos_;
    }
  }
  // Callers only compare against printable characters, so '\0' marks the end.
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  bool accept(char c) {
    skipWs();
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  void expect(char c) {
    if (!accept(c)) fail(std::string("expected '") + c + "'");
  }
  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error(why + " at byte " + std::to_string(pos_));
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// ---- file system helpers ----

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // close() can report a deferred write error, so writers check it.
  int release() { return std::exchange(fd, -1); }
};

enum class ReadStatus { kOk, kMissing, kError };

ReadStatus readFile(const fs::path& path, std::string& out, int& err) {
  out.clear();
  Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (f.fd < 0) {
    err = errno;
    return err == ENOENT ? ReadStatus::kMissing : ReadStatus::kError;
  }
  char buf[8192];
  while (true) {
    ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n == 0) return ReadStatus::kOk;
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return ReadStatus::kError;
    }
    out.append(buf, static_cast<size_t>(n));
  }
}

void syncDir(const fs::path& dir) {
  Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd < 0) throwErrno("open folder", dir, errno);
  // EINVAL: this file system cannot sync folders, so there is nothing more to do.
  if (::fsync(d.fd) != 0 && errno != EINVAL) throwErrno("sync folder", dir, errno);
}

// mkdir -p that also syncs each new entry into its parent folder when `sync`.
void makeDirs(const fs::path& dir, bool sync) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) throwErrno("create folder", dir, ENOTDIR);
    return;
  }
  if (errno != ENOENT) throwErrno("create folder", dir, errno);
  fs::path parent = dir.parent_path();
  if (parent.empty()) parent = ".";
  if (parent != dir) makeDirs(parent, sync);
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) throwErrno("create folder", dir, errno);
  if (sync) syncDir(parent);
}

std::atomic<unsigned> gTempCounter{0};

std::string tempPrefix() {
  return std::string(kFileName) + ".tmp-";
}

// A fresh name "prefs.json.tmp-<pid>-<n>"; the pid lets a later open tell stale ones.
fs::path tempName(const fs::path& dir) {
  return dir / (tempPrefix() + std::to_string(::getpid()) + "-" +
                std::to_string(gTempCounter.fetch_add(1)));
}

// Bitwise, so 0 vs -0 and NaN count as changes or no-ops correctly.
bool sameValue(const Prefs::Value& a, const Prefs::Value& b) {
  if (a.index() != b.index()) return false;
  return std::holds_alternative<int32_t>(a) ? std::get<int32_t>(a) == std::get<int32_t>(b)
                                            : sameBits(std::get<float>(a), std::get<float>(b));
}

// Removes the file on scope exit unless released.
struct TempFile {
  fs::path path;
  ~TempFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

void writeAll(int fd, std::string_view data, const fs::path& path) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno("write", path, errno);
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
}

// Writes text into a new uniquely named file in dir, synced to disk when `sync`.
void writeTemp(const fs::path& dir, std::string_view text, TempFile& tmp, bool sync) {
  int fd = -1;
  fs::path path;
  do {
    path = tempName(dir);
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EEXIST);
  if (fd < 0) throwErrno("create", path, errno);
  tmp.path = path;
  Fd f(fd);
  writeAll(f.fd, text, path);
  if (sync && ::fsync(f.fd) != 0) throwErrno("sync", path, errno);
  if (::close(f.release()) != 0) throwErrno("close", path, errno);
}

void renameOver(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throwErrno("replace", to, errno);
}

// Puts `from` in the place of `to`, as atomically as a rename. A scratch store swaps the two
// names and then drops the old file: ext4 writes out at once a file renamed over another
// (auto_da_alloc), and the file replaced then frees disk blocks, which waits for the disk's
// discard. A swap does neither, so a store that need not survive a power cut stays in memory.
void replace(const fs::path& from, const fs::path& to, bool sync) {
  if (!sync && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    if (::unlink(from.c_str()) == 0) return;
    // What stood there is no file (a folder in the way, say): put it back, and the rename below
    // fails as it always did.
    ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
  }
  // Nothing to swap with (ENOENT), or a file system that cannot swap: a rename then.
  renameOver(from, to);
}

// Makes backup an atomic copy of main (a hard link to its inode), so that main
// and backup never both lack a complete file. Falls back to writing `current`
// (what main holds) where hard links are unsupported.
void refreshBackup(const fs::path& dir, const fs::path& main, const fs::path& backup,
                   const Prefs::Map& current, bool sync) {
  TempFile link;
  while (true) {
    fs::path name = tempName(dir);
    if (::link(main.c_str(), name.c_str()) == 0) {
      link.path = name;
      break;
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return;  // main vanished: nothing to back up
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EMLINK ||
        errno == ENOSYS) {
      writeTemp(dir, serialize(current), link, sync);
      break;
    }
    throwErrno("link backup of", main, errno);
  }
  replace(link.path, backup, sync);
  link.path.clear();
}

// Deletes temp files left by writers that were killed mid-write.
void removeStaleTemps(const fs::path& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  const std::string prefix = tempPrefix();
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    std::string_view rest = name.substr(prefix.size());
    pid_t pid = 0;
    auto res = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (res.ec != std::errc() || pid <= 0 || *res.ptr != '-') continue;
    if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) {
      ::unlink((dir / name).c_str());
    }
  }
  ::closedir(d);
}

// Renames a bad file to "<name>.corrupt-<UTC time>[-n]" so nothing is lost.
std::string moveAside(const fs::path& dir, const fs::path& path, std::string& err) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  std::string base = path.string() + ".corrupt-" + stamp;
  for (int n = 0; n < 1000; ++n) {
    std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) {
      try {
        syncDir(dir);
      } catch (const std::exception&) {
        // The rename took effect; only its durability is uncertain.
      }
      return target;
    }
    err = std::strerror(errno);
    return {};
  }
  err = "no free name";
  return {};
}

}  // namespace

Prefs::Prefs(fs::path dir, Durability durability)
    : dir_(dir.empty() ? fs::path(".") : std::move(dir)),
      durability_(durability),
      file_(dir_ / kFileName),
      backup_(dir_ / (std::string(kFileName) + ".bak")),
      // A missing folder is made, and locked, by the first write.
      lock_(std::make_unique<StoreLock>(dir_, false)) {
  if (lock_->taken()) {
    refused_ = "prefs: " + lock_->error();
    saved_ = false;
    writeError_ = refused_;
    warnings_.push_back(refused_ + "; this session's progress is not saved");
  }
  load();
}

Prefs::~Prefs() = default;

void Prefs::lock() {
  if (!refused_.empty()) throw std::runtime_error(refused_);
  if (lock_->held()) return;
  lock_ = std::make_unique<StoreLock>(dir_, true);
  if (!lock_->held()) {
    // Held by another game: its progress may be on the disk by now, so this store never writes.
    if (lock_->taken()) refused_ = "prefs: " + lock_->error();
    throw std::runtime_error("prefs: " + lock_->error());
  }
  // Locked only now, so another game may have stored progress since this store was read.
  if (changedOnDisk()) {
    lock_.reset();
    refused_ = "prefs: another game stored progress in '" + file_.string() +
               "' while this one ran; this session's progress is not saved over it";
    throw std::runtime_error(refused_);
  }
}

bool Prefs::changedOnDisk() const {
  std::string text;
  int err = 0;
  if (readFile(file_, text, err) != ReadStatus::kOk) return false;
  try {
    const Map onDisk = Parser(text).parseFile();
    return !std::equal(onDisk.begin(), onDisk.end(), stored_.begin(), stored_.end(),
                       [](const auto& a, const auto& b) {
                         return a.first == b.first && sameValue(a.second, b.second);
                       });
  } catch (const std::runtime_error&) {
    return false;
  }
}

void Prefs::load() {
  removeStaleTemps(dir_);

  // Returns kOk with values filled, or why the file is unusable in `why`.
  auto tryLoad = [](const fs::path& path, Map& values, std::string& why) {
    std::string text;
    int err = 0;
    ReadStatus st = readFile(path, text, err);
    if (st == ReadStatus::kMissing) return st;
    if (st == ReadStatus::kError) {
      why = std::strerror(err);
      return st;
    }
    try {
      values = Parser(text).parseFile();
      return ReadStatus::kOk;
    } catch (const std::runtime_error& e) {
      why = e.what();
      return ReadStatus::kError;
    }
  };
  auto setAside = [this](const fs::path& path, const std::string& why) {
    std::string err;
    std::string aside = moveAside(dir_, path, err);
    if (!aside.empty()) {
      warnings_.push_back("prefs: '" + path.string() + "' is unreadable (" + why +
                          "); moved it to '" + aside + "'");
      return true;
    }
    warnings_.push_back("prefs: '" + path.string() + "' is unreadable (" + why +
                        ") and could not be moved aside: " + err);
    return false;
  };

  std::string why;
  ReadStatus main = tryLoad(file_, values_, why);
  if (main == ReadStatus::kOk) {
    stored_ = values_;
    mainGood_ = true;
    return;
  }
  if (main == ReadStatus::kError) setAside(file_, why);

  Map fromBackup;
  ReadStatus bak = tryLoad(backup_, fromBackup, why);
  if (bak == ReadStatus::kOk) {
    values_ = std::move(fromBackup);
    warnings_.push_back(std::string("prefs: ") +
                        (main == ReadStatus::kMissing ? "main file missing" : "main file bad") +
                        "; loaded backup '" + backup_.string() + "'");
  } else if (bak == ReadStatus::kError) {
    setAside(backup_, why);
    warnings_.push_back(main == ReadStatus::kMissing
                            ? "prefs: main file missing and backup unusable; using defaults"
                            : "prefs: backup unusable as well; using defaults");
  } else if (main == ReadStatus::kError) {
    warnings_.push_back("prefs: no backup; using defaults");
  }
}

const Prefs::Value* Prefs::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int32_t Prefs::getInt(std::string_view key, int32_t def) const {
  const Value* v = find(key);
  if (v == nullptr) return def;
  if (const auto* i = std::get_if<int32_t>(v)) return *i;
  float f = std::get<float>(*v);
  if (std::isnan(f)) return def;
  // 2^31 is exact in float; anything at or past it saturates.
  if (f >= 2147483648.f) return std::numeric_limits<int32_t>::max();
  if (f <= -2147483648.f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

float Prefs::getFloat(std::string_view key, float def) const {
  const Value* v = find(key);
  if (v == nullptr) return def;
  if (const auto* f = std::get_if<float>(v)) return *f;
  return static_cast<float>(std::get<int32_t>(*v));
}

bool Prefs::hasKey(std::string_view key) const {
  return find(key) != nullptr;
}

bool Prefs::setInt(std::string_view key, int32_t v) {
  return set(key, v);
}
bool Prefs::setFloat(std::string_view key, float v) {
  return set(key, v);
}

bool Prefs::holds(std::string_view key, const Value& v) const {
  const Value* cur = find(key);
  return cur != nullptr && saved_ && sameValue(*cur, v);
}

bool Prefs::set(std::string_view key, Value v) {
  if (holds(key, v)) return true;
  values_.insert_or_assign(std::string(key), v);
  return save();
}

bool Prefs::setValues(const Map& values) {
  bool change = false;
  for (const auto& [key, v] : values)
    change = change || !holds(key, v);
  if (!change) return true;
  for (const auto& [key, v] : values)
    values_.insert_or_assign(key, v);
  return save();
}

bool Prefs::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end() && saved_) return true;
  if (it != values_.end()) values_.erase(it);
  return save();
}

bool Prefs::save() {
  try {
    commit();
  } catch (const std::runtime_error& e) {
    if (writeError_ != e.what()) {
      writeError_ = e.what();
      Log::error(writeError_ + "; changes are kept for this session only");
    }
    return false;
  }
  if (!writeError_.empty()) {
    writeError_.clear();
    Log::info("prefs: saved again to '" + file_.string() + "'");
  }
  return true;
}

void Prefs::commit() {
  saved_ = false;
  const std::string text = serialize(values_);
  const bool sync = durability_ == Durability::kDurable;
  makeDirs(dir_, sync);
  lock();
  TempFile tmp;
  writeTemp(dir_, text, tmp, sync);
  // Only a known-good main may replace the backup; a bad one left in place is just overwritten.
  if (mainGood_) refreshBackup(dir_, file_, backup_, stored_, sync);
  replace(tmp.path, file_, sync);
  tmp.path.clear();
  stored_ = values_;
  mainGood_ = true;
  // Until the folder is synced the new file may not survive a power cut.
  if (sync) syncDir(dir_);
  saved_ = true;
}

std::string Prefs::checkDir(const fs::path& dir) {
  // The nearest part of the path that exists decides: it must be a folder we may write in.
  fs::path at = dir.empty() ? fs::path(".") : dir;
  struct stat st {};
  while (::stat(at.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR)
      return "cannot reach '" + at.string() + "': " + std::strerror(errno);
    fs::path parent = at.parent_path();
    if (parent.empty()) parent = ".";
    if (parent == at) return "cannot reach '" + at.string() + "'";
    at = parent;
  }
  if (!S_ISDIR(st.st_mode)) {
    return at == dir ? "'" + at.string() + "' is a file, not a folder"
                     : "cannot create '" + dir.string() + "': '" + at.string() +
                           "' is a file, not a folder";
  }
  if (::access(at.c_str(), W_OK | X_OK) != 0) {
    std::string why = errno == EROFS ? "is on a read-only file system" : "is read-only";
    return at == dir ? "'" + at.string() + "' " + why
                     : "cannot create '" + dir.string() + "': '" + at.string() + "' " + why;
  }
  return {};
}

fs::path Prefs::defaultDir() {
  // Relative values are invalid per the XDG rules and are ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "groundworks";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return fs::path(home) / ".local" / "share" / "groundworks";
  }
  passwd pw{};
  passwd* found = nullptr;
  char buf[4096];
  if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    return fs::path(found->pw_dir) / ".local" / "share" / "groundworks";
  }
  throw std::runtime_error("prefs: no XDG_DATA_HOME or HOME to place the store in");
}

}  // namespace gw
