/*
 * A KeptFile is asked whether a file still holds a given text, and the tests watch both its answer
 * and the counter of files compared byte by byte. The time of the check is passed in, so a test
 * can place it long after the last change or right at it without waiting. Once a file has settled,
 * a matching comparison is remembered and later checks go by the stamp; before that, each check
 * reads the bytes again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/loader/kept_file.h"

namespace {

namespace fs = std::filesystem;
using gw::loader::KeptFile;
using gw::loader::keptFilesCompared;
using gw::loader::kSettledNs;
using gw::loader::stampOf;

// The variants that spell "Crane" have the same length as this text, so the size of the file
// cannot give the change away.
constexpr const char* kText = R"({"root": {"name": "Crate"}})";

class LoaderKeptFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("gw-kept-file-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "crate.json";
    write(file_, kText);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The file is opened in binary mode so that the bytes on disk are exactly those of the text.
  static void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  // The wall clock as a check long after the file's last change would read it.
  int64_t settledNow() const { return stampOf(file_)->changedNs + kSettledNs; }

  fs::path dir_;
  fs::path file_;
};

TEST_F(LoaderKeptFile, ASettledFileIsTrustedByItsStampUntilAnythingChangesIt) {
  struct Change {
    const char* name;
    std::function<void(const fs::path&)> apply;
  };
  const Change changes[] = {
      {"replaced by a file of the same length",
       [](const fs::path& f) {
         // The new text is written beside the file and renamed over it, which puts a different
         // file at the same path in a single step.
         const fs::path other = f.parent_path() / "other.json";
         write(other, R"({"root": {"name": "Crane"}})");
         fs::rename(other, f);
       }},
      {"grown", [](const fs::path& f) { std::ofstream(f, std::ios::app) << " "; }},
      {"removed", [](const fs::path& f) { fs::remove(f); }},
      {"replaced by a folder",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directories(f);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // The change before may have left a folder at this path, which could not be opened for
    // writing.
    fs::remove_all(file_);
    write(file_, kText);
    const int64_t now = settledNow();
    KeptFile kept;
    // The counter is shared by the whole process and is not reset, so the test looks at
    // differences.
    std::size_t before = keptFilesCompared();
    EXPECT_TRUE(kept.holds(file_, kText, now));
    EXPECT_EQ(keptFilesCompared() - before, 1u);
    before = keptFilesCompared();
    EXPECT_TRUE(kept.holds(file_, kText, now));
    EXPECT_EQ(keptFilesCompared() - before, 0u) << "a settled, unchanged file is not read again";
    c.apply(file_);
    // The time of this check lies further ahead still, so the change has to be noticed from the
    // file and not because the check comes early.
    EXPECT_FALSE(kept.holds(file_, kText, now + kSettledNs));
  }
}

// A change in the same tick as the one before keeps the file's times: only its bytes tell.
TEST_F(LoaderKeptFile, ARecentlyChangedFileIsComparedByteForByteAtEveryCheck) {
  // The check is placed at the very moment of the last change, so no settling time has passed and
  // the stamp alone may not be relied on.
  const int64_t now = stampOf(file_)->changedNs;
  KeptFile kept;
  for (int check = 0; check < 3; ++check) {
    const std::size_t before = keptFilesCompared();
    EXPECT_TRUE(kept.holds(file_, kText, now));
    EXPECT_EQ(keptFilesCompared() - before, 1u);
  }
  write(file_, R"({"root": {"name": "Crane"}})");
  EXPECT_FALSE(kept.holds(file_, kText, now));
}

TEST_F(LoaderKeptFile, TextThatWasNeverTheFilesIsNotTrusted) {
  KeptFile kept;
  // The file has settled, but it holds "Crate". The repeated call shows that a failed comparison
  // leaves nothing behind that would let the next one pass.
  EXPECT_FALSE(kept.holds(file_, R"({"root": {"name": "Crane"}})", settledNow()));
  EXPECT_FALSE(kept.holds(file_, R"({"root": {"name": "Crane"}})", settledNow()));
  // The path of a folder is answered with false, not with an exception.
  EXPECT_FALSE(kept.holds(dir_, kText, settledNow()));
}

}  // namespace
