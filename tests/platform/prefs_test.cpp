/*
 * Checks a store of int and float values kept as JSON in a folder, mostly by writing through one
 * Prefs and reading through a new one, so that the compared values have passed through the disk.
 * The helpers work behind the store's back: they damage, copy and list its main, backup, temp,
 * lock and set-aside files. Later tests make writes fail, kill writing processes at random moments
 * and open one folder twice. An open store can hold its folder against other writers, so a test
 * closes it, often by an inner scope, before another one has to write.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using gw::Prefs;

namespace {

// A new folder for one test, removed with all its content at the end of the scope. Declare it
// before the stores that use it, so that they are destroyed first.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "gw-prefs-XXXXXX").string();
    // mkdtemp writes the real name over the six X's in place, so the path is taken from tmpl only
    // after the call.
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    // With an error code, a failed removal is dropped instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string readText(const fs::path& p) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty
  // text.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<std::string> namesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    // Searching backwards from position 0 can match only at the start. An empty prefix matches
    // every name, which lists the whole folder.
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines)
    out += l + "\n";
  return out;
}

// Comparing bits tells -0 from 0, which == takes for equal.
uint32_t bitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// ---- basic store behaviour ----

TEST(PrefsStore, MissingStoreReadsDefaultsAndFolderAppearsOnFirstWrite) {
  TempDir tmp;
  fs::path dir = tmp.path() / "not" / "yet";
  Prefs p(dir);
  EXPECT_EQ(p.file(), dir / "prefs.json");
  EXPECT_TRUE(p.warnings().empty());
  EXPECT_FALSE(p.hasKey("k"));
  EXPECT_EQ(p.getInt("k", 42), 42);
  EXPECT_EQ(p.getFloat("k", 1.5f), 1.5f);
  p.deleteKey("k");  // nothing to delete: must not create anything
  // Looks at the upper of the two missing folders, so creating either of them would fail the test.
  EXPECT_FALSE(fs::exists(tmp.path() / "not"));

  p.setInt("k", 7);
  EXPECT_TRUE(fs::is_regular_file(p.file()));
  // Opened while p is still alive: a second store on the same folder can read what the first has
  // written.
  EXPECT_EQ(Prefs(dir).getInt("k"), 7);
}

TEST(PrefsStore, ValuesSurviveReopen) {
  TempDir tmp;
  {
    Prefs p(tmp.path());
    p.setInt("wins", 3);
    p.setInt("wins", 4);
    p.setFloat("volume", 0.8f);
    p.setInt("gone", 1);
    p.deleteKey("gone");
    p.setInt("min", std::numeric_limits<int32_t>::min());
    p.setInt("max", std::numeric_limits<int32_t>::max());
  }
  // The first store is gone by now, so these values can come only from the file.
  Prefs q(tmp.path());
  EXPECT_TRUE(q.warnings().empty()) << joined(q.warnings());
  EXPECT_EQ(q.getInt("wins"), 4);
  EXPECT_EQ(q.getFloat("volume"), 0.8f);
  EXPECT_FALSE(q.hasKey("gone"));
  EXPECT_EQ(q.getInt("gone", -5), -5);
  EXPECT_EQ(q.getInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(q.getInt("max"), std::numeric_limits<int32_t>::max());
}

ino_t inodeOf(const fs::path& p) {
  // 0 stands for a file that cannot be looked up.
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(PrefsStore, SetValuesWritesTheWholeMapAsOneChange) {
  TempDir tmp;
  {
    Prefs p(tmp.path());
    ASSERT_TRUE(p.setInt("k", 1));
    ASSERT_TRUE(p.setValues({{"a", int32_t{2}}, {"b", 0.5f}, {"k", int32_t{3}}}));
    EXPECT_EQ(p.getInt("a"), 2);
  }
  Prefs q(tmp.path());
  EXPECT_EQ(q.getInt("a"), 2);
  EXPECT_EQ(q.getFloat("b"), 0.5f);
  EXPECT_EQ(q.getInt("k"), 3);
  // One write: the backup is the state before the call, not one of the keys written alone.
  fs::copy_file(tmp.path() / "prefs.json.bak", tmp.path() / "prefs.json",
                fs::copy_options::overwrite_existing);
  Prefs before(tmp.path());
  EXPECT_EQ(before.getInt("k"), 1);
  EXPECT_FALSE(before.hasKey("a"));
  EXPECT_FALSE(before.hasKey("b"));
}

TEST(PrefsStore, WritesThatChangeNothingLeaveTheDiskAlone) {
  struct Case {
    const char* name;
    std::function<bool(Prefs&)> write;
    bool changes;
  };
  const Case cases[] = {
      {"the same int", [](Prefs& p) { return p.setInt("k", 1); }, false},
      {"the same float", [](Prefs& p) { return p.setFloat("f", -0.f); }, false},
      {"the same map",
       [](Prefs& p) {
         return p.setValues({{"k", int32_t{1}}, {"f", -0.f}});
       },
       false},
      {"an empty map", [](Prefs& p) { return p.setValues({}); }, false},
      {"a float of another sign", [](Prefs& p) { return p.setFloat("f", 0.f); }, true},
      {"an int where a float was", [](Prefs& p) { return p.setInt("f", 0); }, true},
      {"a map with one new value",
       [](Prefs& p) {
         return p.setValues({{"k", int32_t{1}}, {"n", int32_t{0}}});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    Prefs p(tmp.path());
    ASSERT_TRUE(p.setInt("k", 1));
    // Negative zero is stored so that two cases can tell equal bits from equal values: writing -0
    // again must leave the file alone, while 0 compares equal to it and still has to be written.
    ASSERT_TRUE(p.setFloat("f", -0.f));
    const ino_t before = inodeOf(p.file());
    // A write that changes nothing still returns true, since the value asked for is already
    // stored.
    EXPECT_TRUE(c.write(p));
    // Every write replaces the file by a new one, so an unchanged inode means no write.
    EXPECT_EQ(inodeOf(p.file()) != before, c.changes);
  }
}

TEST(PrefsErrors, ASetValuesTheDiskRefusesIsKeptForTheSession) {
  TempDir tmp;
  // A plain file where a parent folder is needed makes the store's folder impossible to create,
  // even for the superuser.
  writeText(tmp.path() / "file", "");
  Prefs p(tmp.path() / "file" / "store");
  EXPECT_FALSE(p.setValues({{"a", int32_t{1}}, {"b", int32_t{2}}}));
  EXPECT_FALSE(p.saved());
  // The store's own path begins with this one, so a message that names either of the two passes.
  EXPECT_NE(p.writeError().find((tmp.path() / "file").string()), std::string::npos)
      << p.writeError();
  EXPECT_EQ(p.getInt("a"), 1);
  EXPECT_EQ(p.getInt("b"), 2);
}

TEST(PrefsStore, LastWriteDecidesKindAndReadsConvert) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    // The type held by each entry picks setInt or setFloat.
    std::vector<std::variant<int32_t, float>> writes;  // in order, same key
    int32_t asInt;                                     // read with def -1
    float asFloat;
  };
  // 16777217 is 2^24 + 1, one more than a float's 24 bits of precision can hold, so it reads back
  // as 16777216 as a float but stays exact as an int. In the last two rows the second write wins:
  // 0.5 then 3 reads as 3 both ways, 3 then 0.5 reads as 0 and 0.5.
  const Case cases[] = {
      {"int", {int32_t{7}}, 7, 7.f},
      {"int too wide for float rounds", {int32_t{16777217}}, 16777217, 16777216.f},
      {"float truncates toward zero", {2.75f}, 2, 2.75f},
      {"negative float truncates toward zero", {-2.75f}, -2, -2.75f},
      {"huge float saturates", {1e10f}, std::numeric_limits<int32_t>::max(), 1e10f},
      {"huge negative float saturates", {-1e10f}, std::numeric_limits<int32_t>::min(), -1e10f},
      {"2^31 saturates", {2147483648.f}, std::numeric_limits<int32_t>::max(), 2147483648.f},
      {"-2^31 is exact", {-2147483648.f}, std::numeric_limits<int32_t>::min(), -2147483648.f},
      {"infinity saturates", {inf}, std::numeric_limits<int32_t>::max(), inf},
      {"NaN reads as the default int", {nan}, -1, nan},
      {"float then int is int", {0.5f, int32_t{3}}, 3, 3.f},
      {"int then float is float", {int32_t{3}, 0.5f}, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    {
      Prefs p(tmp.path());
      for (const auto& w : c.writes) {
        if (const auto* i = std::get_if<int32_t>(&w)) {
          p.setInt("k", *i);
        } else {
          p.setFloat("k", std::get<float>(w));
        }
      }
    }
    Prefs p(tmp.path());  // the kind must survive the file, not just memory
    EXPECT_EQ(p.getInt("k", -1), c.asInt);
    // NaN is not equal even to itself, so EXPECT_EQ could not pass here.
    if (std::isnan(c.asFloat)) {
      EXPECT_TRUE(std::isnan(p.getFloat("k", -1.f)));
    } else {
      EXPECT_EQ(p.getFloat("k", -1.f), c.asFloat);
    }
  }
}

TEST(PrefsStore, OddKeysRoundTripAndStayDistinct) {
  // Each key stores its own index, so two keys that merge show up as a wrong number. If "nul\0in"
  // were cut at its zero byte, the next key "nul" would replace its 7 by 8. The explicit length of
  // 6 keeps that byte in the string.
  const std::vector<std::string> keys = {
      "",
      "\"",
      "\\",
      "a\"b\\c",
      "line\nbreak",
      "\r\t\b\f",
      "\x01\x1f\x7f",
      std::string("nul\0in", 6),
      "nul",
      "\\u0041",  // literal text, must not turn into "A"
      "A",
      "/",
      " spaced ",
      "{\"version\": 2}",
      "\xc3\xbc \xe4\xb8\xad \xf0\x9f\x9a\x9c",  // ü 中 🚜
      "\xff\xfe not utf-8",
  };
  TempDir tmp;
  {
    Prefs p(tmp.path());
    for (size_t i = 0; i < keys.size(); ++i)
      p.setInt(keys[i], static_cast<int32_t>(i));
  }
  Prefs q(tmp.path());
  EXPECT_TRUE(q.warnings().empty()) << joined(q.warnings());
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(testing::PrintToString(keys[i]));
    EXPECT_EQ(q.getInt(keys[i], -1), static_cast<int32_t>(i));
  }
}

TEST(PrefsStore, FloatsRoundTripBitExactly) {
  std::vector<float> values = {
      0.1f,
      1.f / 3.f,
      -0.f,
      0.f,
      std::numeric_limits<float>::denorm_min(),
      -std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::epsilon(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      16777216.f,
      1e30f,
      123456.789f,
  };
  // A fixed seed gives the same values on each run.
  std::mt19937 rng(12345);
  // Fills the 15 listed values up to 80 with random bit patterns, which spread over the whole
  // range of exponents where random numbers from an interval would not. NaNs are left out because
  // they are checked by isnan below, not bit by bit.
  while (values.size() < 80) {
    uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isnan(f)) values.push_back(f);
  }
  TempDir tmp;
  {
    Prefs p(tmp.path());
    for (size_t i = 0; i < values.size(); ++i)
      p.setFloat("f" + std::to_string(i), values[i]);
    p.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  }
  Prefs q(tmp.path());
  EXPECT_TRUE(q.warnings().empty()) << joined(q.warnings());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(bitsOf(q.getFloat("f" + std::to_string(i))), bitsOf(values[i]))
        << "value " << values[i];
  }
  EXPECT_TRUE(std::isnan(q.getFloat("nan")));
}

// ---- file format ----

TEST(PrefsFormat, FileIsPlainReadableJson) {
  TempDir tmp;
  Prefs p(tmp.path());
  p.setInt("wins", 12);
  p.setFloat("volume", 0.75f);
  p.setFloat("gain", 3.f);
  p.setFloat("far", std::numeric_limits<float>::infinity());
  p.setInt("say \"hi\"\n", -1);
  // Keys come out sorted, not in the order of the calls. The gain is written as 3.0 rather than 3
  // so that it is read back as a float, and infinity as a string because JSON has no number for
  // it.
  EXPECT_EQ(readText(p.file()),
            "{\n"
            "  \"version\": 1,\n"
            "  \"values\": {\n"
            "    \"far\": \"inf\",\n"
            "    \"gain\": 3.0,\n"
            "    \"say \\\"hi\\\"\\n\": -1,\n"
            "    \"volume\": 0.75,\n"
            "    \"wins\": 12\n"
            "  }\n"
            "}\n");
}

TEST(PrefsFormat, HandEditedFileIsAccepted) {
  TempDir tmp;
  writeText(tmp.path() / "prefs.json",
            "{\"values\":{\"\\u00fc\\ud83d\\ude9c\":1,\"e\":1E2,\"neg\":-0,\"x\\/y\":2.5e-1},"
            "\r\n\t\"version\" : 1 }");
  Prefs p(tmp.path());
  EXPECT_TRUE(p.warnings().empty()) << joined(p.warnings());
  EXPECT_EQ(p.getInt("\xc3\xbc\xf0\x9f\x9a\x9c"), 1);
  EXPECT_EQ(p.getFloat("e"), 100.f);
  // The default of 5 tells a stored zero from a key that was not found.
  EXPECT_EQ(p.getInt("neg", 5), 0);
  EXPECT_EQ(p.getFloat("x/y"), 0.25f);
}

// ---- recovery from bad files ----

// A store whose main file holds k=2 and whose backup holds k=1.
void makeTwoGenerations(const fs::path& dir) {
  Prefs p(dir);
  // The first call creates the main file with 1; the second turns that state into the backup and
  // writes 2.
  p.setInt("k", 1);
  p.setInt("k", 2);
}

std::string goodFileWith(const std::string& valuesBody) {
  // The body goes in without escaping, so a case can put broken text between the braces.
  return "{\"version\": 1, \"values\": {" + valuesBody + "}}";
}

TEST(PrefsRecovery, BadMainIsMovedAsideAndBackupLoaded) {
  const std::string good = goodFileWith("\"k\": 2");
  struct Case {
    const char* name;
    std::string content;
  };
  // 2147483648 is one above the largest int32_t, and the length of 10 keeps the leading zero byte
  // that would otherwise end the string. A file of another version or with an unknown member is
  // turned away just like a damaged one.
  const Case cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"binary garbage", std::string("\x00\xff\x13garbage", 10)},
      {"not an object", "[]"},
      {"int out of range", goodFileWith("\"k\": 2147483648")},
      {"trailing data", good + "x"},
      {"newer version", "{\"version\": 2, \"values\": {}}"},
      {"missing version", "{\"values\": {}}"},
      {"string value", goodFileWith("\"k\": \"two\"")},
      {"raw newline in key", goodFileWith("\"a\nb\": 1")},
      {"lone surrogate", goodFileWith("\"\\ud800\": 1")},
      {"leading zero", goodFileWith("\"k\": 02")},
      {"unknown member", "{\"version\": 1, \"values\": {}, \"extra\": 1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    makeTwoGenerations(tmp.path());
    const fs::path main = tmp.path() / "prefs.json";
    writeText(main, c.content);

    {
      Prefs p(tmp.path());
      // 1 is the backup's value; the main file held 2 before it was overwritten.
      EXPECT_EQ(p.getInt("k"), 1);
      auto aside = namesStartingWith(tmp.path(), "prefs.json.corrupt-");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(readText(tmp.path() / aside[0]), c.content) << "the bad file must be kept as is";
      // Loading the backup does not write a new main file; only the setInt below does.
      EXPECT_FALSE(fs::exists(main));
      std::string w = joined(p.warnings());
      // The warning has to name the set-aside file, so that a user can find it.
      EXPECT_NE(w.find(aside[0]), std::string::npos) << w;
      EXPECT_NE(w.find("backup"), std::string::npos) << w;
      p.setInt("k", 3);
    }
    // The write of 3 left a good main file, so the set-aside one next to it causes no further
    // warning.
    Prefs again(tmp.path());
    EXPECT_TRUE(again.warnings().empty()) << joined(again.warnings());
    EXPECT_EQ(again.getInt("k"), 3);
  }
}

TEST(PrefsRecovery, MainInTheWayAsFolderIsMovedAside) {
  TempDir tmp;
  makeTwoGenerations(tmp.path());
  fs::remove(tmp.path() / "prefs.json");
  // A folder can neither be read as the store nor be replaced by renaming a file over it, so the
  // later write works only if it is moved away first.
  fs::create_directory(tmp.path() / "prefs.json");
  Prefs p(tmp.path());
  EXPECT_EQ(p.getInt("k"), 1);
  EXPECT_EQ(namesStartingWith(tmp.path(), "prefs.json.corrupt-").size(), 1u);
  p.setInt("k", 3);
  EXPECT_EQ(Prefs(tmp.path()).getInt("k"), 3);
}

TEST(PrefsRecovery, BothBadGivesDefaultsAndKeepsBothAside) {
  TempDir tmp;
  makeTwoGenerations(tmp.path());
  // Different junk in the two files shows below which set-aside file came from which.
  writeText(tmp.path() / "prefs.json", "main junk");
  writeText(tmp.path() / "prefs.json.bak", "backup junk");

  Prefs p(tmp.path());
  EXPECT_FALSE(p.hasKey("k"));
  EXPECT_GE(p.warnings().size(), 2u);
  EXPECT_NE(joined(p.warnings()).find("defaults"), std::string::npos) << joined(p.warnings());
  // The backup's set-aside name does not start with this prefix, so the two lists cannot mix.
  auto mainAside = namesStartingWith(tmp.path(), "prefs.json.corrupt-");
  auto bakAside = namesStartingWith(tmp.path(), "prefs.json.bak.corrupt-");
  ASSERT_EQ(mainAside.size(), 1u);
  ASSERT_EQ(bakAside.size(), 1u);
  EXPECT_EQ(readText(tmp.path() / mainAside[0]), "main junk");
  EXPECT_EQ(readText(tmp.path() / bakAside[0]), "backup junk");

  // A store that fell back to defaults still takes writes and saves them.
  p.setInt("k", 9);
  EXPECT_EQ(Prefs(tmp.path()).getInt("k"), 9);
}

TEST(PrefsRecovery, RepeatedCorruptionKeepsEveryBadFile) {
  TempDir tmp;
  for (int round = 0; round < 3; ++round) {
    // The round before left no main file, since it was moved aside and nothing was written after,
    // so a new one is made here to be broken again.
    makeTwoGenerations(tmp.path());
    writeText(tmp.path() / "prefs.json", "junk " + std::to_string(round));
    Prefs p(tmp.path());
    EXPECT_EQ(p.getInt("k"), 1);
  }
  // Same-second timestamps must not overwrite an earlier aside file.
  EXPECT_EQ(namesStartingWith(tmp.path(), "prefs.json.corrupt-").size(), 3u);
}

TEST(PrefsRecovery, MissingMainFallsBackToBackupOfPreviousWrite) {
  TempDir tmp;
  {
    Prefs p(tmp.path());
    p.setInt("k", 1);
    p.setInt("k", 2);
    p.setFloat("f", 0.5f);  // backup now holds k=2 without f
  }
  fs::remove(tmp.path() / "prefs.json");
  Prefs p(tmp.path());
  EXPECT_EQ(p.getInt("k"), 2);
  EXPECT_FALSE(p.hasKey("f"));
  EXPECT_NE(joined(p.warnings()).find("backup"), std::string::npos);
}

// Each write leaves the new state as the main file and the one before as the backup, and nothing
// else in the folder: for a scratch store as well, whose writes swap files rather than rename
// over them.
TEST(PrefsRecovery, EachWriteKeepsThePreviousStateAsTheBackup) {
  for (Prefs::Durability d : {Prefs::Durability::kDurable, Prefs::Durability::kScratch}) {
    SCOPED_TRACE(d == Prefs::Durability::kDurable ? "durable" : "scratch");
    TempDir tmp;
    Prefs p(tmp.path(), d);
    for (int32_t k = 1; k <= 4; ++k) {
      SCOPED_TRACE("write " + std::to_string(k));
      ASSERT_TRUE(p.setInt("k", k));
      EXPECT_EQ(Prefs(tmp.path()).getInt("k"), k);
      std::vector<std::string> names = namesStartingWith(tmp.path(), "");
      // A directory iterator gives names in no particular order.
      std::sort(names.begin(), names.end());
      // The first write has no earlier state, so there is no backup yet.
      if (k == 1) {
        EXPECT_EQ(names, std::vector<std::string>({"prefs.json", "prefs.lock"}));
        continue;
      }
      EXPECT_EQ(names, std::vector<std::string>({"prefs.json", "prefs.json.bak", "prefs.lock"}));
      // The backup is read as the main file of another folder, because opening this one would load
      // its own main file instead.
      TempDir copy;
      fs::copy_file(tmp.path() / "prefs.json.bak", copy.path() / "prefs.json");
      EXPECT_EQ(Prefs(copy.path()).getInt("k"), k - 1);
    }
  }
}

// ---- OS errors are reported, not swallowed ----

struct FileSizeLimit {
  rlimit saved{};
  void (*savedHandler)(int);
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    savedHandler = signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of being killed
    rlimit lim = saved;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without special rights.
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    // The limit goes back first, so that no write can exceed it once the signal has its old effect
    // again.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedHandler);
  }
};

TEST(PrefsErrors, AFailedWriteLeavesTheDiskAsItWasAndKeepsTheChangeForTheSession) {
  struct Broken {
    fs::path named;               // the error message must name it
    // A shared_ptr<void> can hold any kind of undo step: a FileSizeLimit in the first case, a null
    // pointer with its own deleter in the second. The deleter runs even for null, as soon as the
    // last owner lets go.
    std::shared_ptr<void> guard;  // undoes the breakage after the write attempt
  };
  struct Case {
    const char* name;
    std::function<Broken(const fs::path& dir)> breakIt;
  };
  const Case cases[] = {
      {"file too large mid-write",
       [](const fs::path& dir) {
         // The temp file's name has a varying end, so only its fixed start can be expected in the
         // message.
         return Broken{dir / "prefs.json.tmp-", std::make_shared<FileSizeLimit>(200)};
       }},
      {"main replaced by a folder",
       [](const fs::path& dir) {
         fs::remove(dir / "prefs.json");
         // The inner folder makes it a folder with content, which a file cannot replace by a
         // rename.
         fs::create_directories(dir / "prefs.json" / "inside");
         return Broken{dir / "prefs.json", std::shared_ptr<void>(nullptr, [dir](void*) {
                         fs::remove_all(dir / "prefs.json");
                       })};
       }},
  };
  // The key alone is five times the 200 bytes that the first case allows, while the earlier write
  // of k is done before the limit is set.
  const std::string bigKey(1000, 'x');
  for (const Case& c : cases) {
    for (Prefs::Durability d : {Prefs::Durability::kDurable, Prefs::Durability::kScratch}) {
      SCOPED_TRACE(std::string(c.name) +
                   (d == Prefs::Durability::kDurable ? ", durable" : ", scratch"));
      TempDir tmp;
      Prefs p(tmp.path(), d);
      EXPECT_TRUE(p.setInt("k", 1));
      Broken broken = c.breakIt(tmp.path());
      EXPECT_FALSE(p.setInt(bigKey, 2)) << "write reported success";
      EXPECT_FALSE(p.saved());
      EXPECT_NE(p.writeError().find(broken.named.string()), std::string::npos) << p.writeError();
      // A failed write has to remove its own temp file, not leave it for the next start.
      EXPECT_TRUE(namesStartingWith(tmp.path(), "prefs.json.tmp-").empty());
      // The session goes on with the change; the disk does not claim it.
      EXPECT_EQ(p.getInt(bigKey), 2);
      {
        Prefs reopened(tmp.path());
        EXPECT_FALSE(reopened.hasKey(bigKey));
      }
      // Runs the undo step now; the write below can succeed only after it.
      broken.guard.reset();
      // The next write that succeeds saves the kept change too.
      EXPECT_TRUE(p.setInt("k", 3));
      EXPECT_TRUE(p.saved());
      EXPECT_TRUE(p.writeError().empty());
      Prefs reopened(tmp.path());
      EXPECT_EQ(reopened.getInt("k"), 3);
      EXPECT_EQ(reopened.getInt(bigKey), 2);
    }
  }
}

TEST(PrefsErrors, AnUncreatableFolderFailsEveryWriteWithItsPath) {
  TempDir tmp;
  writeText(tmp.path() / "file", "x");
  Prefs p(tmp.path() / "file" / "sub");
  EXPECT_FALSE(p.setInt("k", 1));
  EXPECT_FALSE(p.setInt("k", 1)) << "an unsaved value is not a no-op";
  // The key was never on disk, but removing it counts as a change that cannot be saved. The
  // session still drops it, as the last check shows.
  EXPECT_FALSE(p.deleteKey("k"));
  EXPECT_NE(p.writeError().find((tmp.path() / "file").string()), std::string::npos)
      << p.writeError();
  // Besides the path, the message must carry the system's own text for the error.
  EXPECT_NE(p.writeError().find(std::strerror(ENOTDIR)), std::string::npos) << p.writeError();
  EXPECT_FALSE(p.hasKey("k"));
}

// Runs f as an unprivileged user, in a child process, and returns what it returned: permission
// bits do not hold the superuser back.
std::string asUnprivileged(const std::function<std::string()>& f) {
  // Without superuser rights f can run right here, with no child process.
  if (::geteuid() != 0) return f();
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    // The group is changed first, because once the user id is given up the process may no longer
    // change its group.
    std::string out = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? f() : "setuid failed";
    ssize_t written = ::write(pipeFds[1], out.data(), out.size());
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process.
    _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  // read returns 0 only when every write end is closed, which is why the parent closed its own
  // before the loop. Reading to the end before waiting also keeps a child with long output from
  // blocking on a full pipe.
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return out;
}

TEST(PrefsErrors, CheckDirSaysWhyAFolderCannotHoldTheStore) {
  TempDir tmp;
  fs::permissions(tmp.path(), fs::perms::all);  // reachable for the unprivileged check
  writeText(tmp.path() / "file", "x");
  fs::create_directories(tmp.path() / "locked");
  fs::create_directories(tmp.path() / "fine");
  fs::permissions(tmp.path() / "fine", fs::perms::all);
  // Nobody may write, but reading and entering stay allowed, so the write permission is all that
  // is missing.
  fs::permissions(tmp.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
  const std::string t = tmp.path().string();
  struct Case {
    fs::path dir;
    std::string problem;
  };
  // An empty problem means the folder will do. A folder that does not exist is judged by its
  // nearest existing parent: not/yet passes because the temp folder is writable, while locked/sub
  // fails and names locked as the cause.
  const std::vector<Case> cases = {
      {tmp.path() / "fine", ""},
      {tmp.path() / "not" / "yet", ""},
      {tmp.path() / "file", "'" + t + "/file' is a file, not a folder"},
      {tmp.path() / "file" / "sub",
       "cannot create '" + t + "/file/sub': '" + t + "/file' is a file, not a folder"},
      {tmp.path() / "locked", "'" + t + "/locked' is read-only"},
      {tmp.path() / "locked" / "sub",
       "cannot create '" + t + "/locked/sub': '" + t + "/locked' is read-only"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asUnprivileged([&] { return Prefs::checkDir(c.dir); }), c.problem) << c.dir;
  }
}

// ---- default location ----

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    // The value is copied because a later setenv may invalidate the pointer. A variable that was
    // unset leaves old_ without a value, so the destructor unsets it again.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() { set(old_); }
  void set(const std::optional<std::string>& v) const {
    if (v) {
      ::setenv(name_, v->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefsDefaultDir, FollowsXdgThenHome) {
  // The environment belongs to the whole process, so both guards put the old values back for the
  // tests that follow.
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  struct Case {
    std::optional<std::string> xdg, home;
    fs::path expected;
  };
  // XDG_DATA_HOME counts only as an absolute path; a relative or unset one gives way to HOME with
  // .local/share added.
  const Case cases[] = {
      {"/x/data", "/h", "/x/data/groundworks"},
      {std::nullopt, "/h", "/h/.local/share/groundworks"},
      {"", "/h", "/h/.local/share/groundworks"},
      {"relative/dir", "/h", "/h/.local/share/groundworks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("<unset>"));
    xdg.set(c.xdg);
    home.set(c.home);
    EXPECT_EQ(Prefs::defaultDir(), c.expected);
  }
  xdg.set(std::nullopt);
  home.set(std::nullopt);
  // The account's home folder differs between machines, so only the end of the path is checked.
  EXPECT_TRUE(Prefs::defaultDir().string().ends_with("/.local/share/groundworks"))
      << "falls back to the account's home folder";
}

// ---- durability under SIGKILL ----

// Step s writes one key: "k<s%3>", an int s for two keys and the float s+0.5 for the third,
// so every state of the file identifies the last completed step.
void writeStep(Prefs& p, int64_t s) {
  std::string key = "k" + std::to_string(s % 3);
  // Step 5 writes k2 as the float 5.5, step 6 writes k0 as the int 6.
  if (s % 3 == 2) {
    p.setFloat(key, static_cast<float>(s) + 0.5f);
  } else {
    p.setInt(key, static_cast<int32_t>(s));
  }
}

bool holdsStateAfter(const Prefs& p, int64_t s) {
  for (int k = 0; k < 3; ++k) {
    std::string key = "k" + std::to_string(k);
    // For s = 7 and k = 2, 7 - 2 leaves 2, so the last step is 5. For s = 1 and k = 2 the
    // remainder of -1 is -1 in C++; adding 3 makes it 2 and the last step -1, before the first
    // one.
    int64_t last = s - ((s - k) % 3 + 3) % 3;  // last step <= s that wrote this key
    if (last < 1) {
      // Steps start at 1, so a key whose turn has not come must be absent: k0 first appears at
      // step 3.
      if (p.hasKey(key)) return false;
      continue;
    }
    // getFloat reads both kinds, so one comparison serves all three keys. It is exact as long as
    // steps stay below 2^23, where a float can still hold the half.
    float want = static_cast<float>(last) + (k == 2 ? 0.5f : 0.f);
    if (!p.hasKey(key) || p.getFloat(key) != want) return false;
  }
  return true;
}

// A scratch store skips only the syncs, so a killed process still leaves a whole state.
void killWritersAtRandom(Prefs::Durability durability) {
  TempDir tmp;
  // Memory shared across fork: the parent sees the child's count even after killing it, while
  // ordinary memory would be a private copy in each process.
  auto* done = static_cast<std::atomic<int64_t>*>(mmap(nullptr, sizeof(std::atomic<int64_t>),
                                                       PROT_READ | PROT_WRITE,
                                                       MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(done, MAP_FAILED);
  new (done) std::atomic<int64_t>(0);

  // A new seed on each run tries other kill moments; the trace prints it on failure.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 8000);

  int64_t state = 0;  // last step known to be on disk
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The last round may have found one step more on disk than the child had counted. Without this
    // reset the counter would differ from state at once, and the wait below would end before the
    // new child wrote anything.
    done->store(state);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        Prefs p(tmp.path(), durability);
        // Runs until the kill, continuing from the step that was found on disk.
        for (int64_t s = state + 1;; ++s) {
          writeStep(p, s);
          // Counted only after the write has returned, so the number is never ahead of the disk
          // and at most one step behind it.
          done->store(s);
        }
      } catch (...) {
      }
      // A writer that throws ends here by a normal exit, which the parent's check for SIGKILL
      // reports, instead of running on through the test in the child.
      _exit(2);
    }
    // Let it finish one write, so each round makes progress, then kill at a random moment.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (done->load() == state && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer failed by itself";
    const int64_t completed = done->load();
    ASSERT_GT(completed, state);

    // Lives to the end of the round, so it has let go of the folder before the next child opens
    // it.
    Prefs p(tmp.path());
    EXPECT_TRUE(p.warnings().empty()) << joined(p.warnings());
    // The write in flight at the kill may or may not have landed; nothing else is allowed.
    if (holdsStateAfter(p, completed + 1)) {
      state = completed + 1;
    } else {
      ASSERT_TRUE(holdsStateAfter(p, completed))
          << "not the state after step " << completed << " or " << completed + 1;
      state = completed;
    }
    EXPECT_TRUE(namesStartingWith(tmp.path(), "prefs.json.tmp-").empty())
        << "temp files of the killed writer are cleaned up on open";

    // The backup is complete too: the previous step, or the current one mid-replace.
    if (state >= 2) {
      // A single write leaves no backup, so the check starts with step 2.
      TempDir copy;
      fs::copy_file(tmp.path() / "prefs.json.bak", copy.path() / "prefs.json");
      Prefs b(copy.path());
      EXPECT_TRUE(b.warnings().empty()) << joined(b.warnings());
      EXPECT_TRUE(holdsStateAfter(b, state - 1) || holdsStateAfter(b, state));
    }
  }
  munmap(done, sizeof(std::atomic<int64_t>));
}

TEST(PrefsDurability, KilledWriterAlwaysLeavesACompleteWrittenState) {
  for (Prefs::Durability d : {Prefs::Durability::kDurable, Prefs::Durability::kScratch}) {
    SCOPED_TRACE(d == Prefs::Durability::kDurable ? "durable" : "scratch");
    // A fatal failure in the helper returns only from the helper, so the other durability is still
    // tried.
    killWritersAtRandom(d);
  }
}

}  // namespace

namespace {

// ---- one game per data folder ----

TEST(PrefsLock, ASecondStoreOnAHeldFolderNeverWritesOverTheFirst) {
  TempDir tmp;
  Prefs first(tmp.path());
  ASSERT_TRUE(first.setInt("wins", 1));
  {
    Prefs second(tmp.path());
    EXPECT_EQ(second.getInt("wins"), 1) << "a held store is still read";
    EXPECT_FALSE(second.saved());
    EXPECT_NE(second.writeError().find("another game"), std::string::npos) << second.writeError();
    EXPECT_NE(joined(second.warnings()).find("not saved"), std::string::npos);
    // The holder can still write while the second store is open.
    ASSERT_TRUE(first.setInt("wins", 2));
    EXPECT_FALSE(second.setInt("button", 1));
    EXPECT_EQ(second.getInt("button"), 1) << "kept for the session";
  }
  // Closing the second store must not have released the first one's hold on the folder.
  ASSERT_TRUE(first.setInt("wins", 3));
  EXPECT_EQ(first.getInt("button", -1), -1);
}

TEST(PrefsLock, AStoreReadBeforeTheFolderExistedDoesNotWriteOverProgressStoredSince) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "data";
  // Finds no folder and creates none, so it holds nothing that could stop the next store from
  // writing.
  Prefs early(dir);
  {
    Prefs later(dir);
    ASSERT_TRUE(later.setInt("wins", 5));
  }
  // The later store has closed, so the refusal comes from what changed on disk. Writing this
  // store's values would leave only button and lose wins = 5.
  EXPECT_FALSE(early.setInt("button", 1));
  EXPECT_NE(early.writeError().find("while this one ran"), std::string::npos) << early.writeError();
  EXPECT_FALSE(early.setInt("button", 2)) << "refused for the rest of the session";
  EXPECT_EQ(Prefs(dir).getInt("wins"), 5);
}

TEST(PrefsLock, TheLockDiesWithItsProcessAndIsNeverFollowedThroughALink) {
  TempDir tmp;
  const fs::path elsewhere = tmp.path() / "elsewhere";
  writeText(elsewhere, "keep");
  fs::create_directory(tmp.path() / "data");
  // The lock's name leads to a file outside the folder, whose text shows at the end whether
  // anything was written through the link.
  fs::create_symlink(elsewhere, tmp.path() / "data" / "prefs.lock");
  // The pipe tells the parent when the child has the store open and written; without it the parent
  // could get to the folder first.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Stays open until the kill, as the process pauses below. SIGKILL runs no destructor, so only
    // the system can release the lock.
    Prefs held(tmp.path() / "data");
    const bool ok = held.setInt("wins", 1);
    [[maybe_unused]] ssize_t n = ::write(ready[1], ok ? "y" : "n", 1);
    ::pause();
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has reported its write.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_FALSE(Prefs(tmp.path() / "data").setInt("wins", 0));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // The child has been waited for by now, so its files are closed and its lock is gone.
  Prefs after(tmp.path() / "data");
  EXPECT_EQ(after.getInt("wins"), 1);
  EXPECT_TRUE(after.setInt("wins", 2)) << after.writeError();
  EXPECT_EQ(readText(elsewhere), "keep");
}

}  // namespace
