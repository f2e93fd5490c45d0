/*
 * Checks how gw::emptyDataDir treats what it may find at the data path: nothing, a filled folder,
 * a plain file or a link. Each case builds that state under a fresh root, makes the call and
 * compares what is left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/startup.h"

namespace {

namespace fs = std::filesystem;

// lstat describes a link itself and not its target. A missing path gives 0.
ino_t inodeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(EmptyDataDir, LeavesAnEmptyFolderAndNeverReachesThroughALink) {
  const fs::path root =
      fs::temp_directory_path() / ("gw-empty-data-dir-" + std::to_string(::getpid()));
  const fs::path dir = root / "data";
  const fs::path elsewhere = root / "elsewhere";
  struct Case {
    const char* name;
    std::function<void()> make;
    bool folderAfter;
    bool sameFolder;  // the folder's own entry is kept
  };
  const Case cases[] = {
      {"absent", [] {}, false, false},
      {"a folder with files and folders",
       [&] {
         fs::create_directories(dir / "sub");
         std::ofstream(dir / "prefs.json") << "{}";
         std::ofstream(dir / "sub" / "log") << "x";
       },
       true, true},
      {"a file in its place", [&] { std::ofstream(dir) << "x"; }, false, false},
      {"a link to another folder",
       [&] {
         fs::create_directories(elsewhere);
         std::ofstream(elsewhere / "keep") << "x";
         fs::create_directory_symlink(elsewhere, dir);
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    fs::create_directories(root);
    c.make();
    const ino_t before = inodeOf(dir);
    EXPECT_FALSE(gw::emptyDataDir(dir));
    // symlink_status does not follow links, so a remaining link to a folder would not pass as a
    // folder.
    EXPECT_EQ(fs::is_directory(fs::symlink_status(dir)), c.folderAfter);
    // Where no folder is expected, nothing else may remain at the path either, neither the file
    // nor the link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir)) && !c.folderAfter);
    if (c.folderAfter) {
      EXPECT_TRUE(fs::is_empty(dir));
    }
    if (c.sameFolder) {
      // The same inode shows that the folder was emptied in place.
      EXPECT_EQ(inodeOf(dir), before);
    }
    // Only the link case creates elsewhere, and there its file must survive. In the other cases
    // both sides are false.
    EXPECT_EQ(fs::exists(elsewhere / "keep"), fs::exists(elsewhere));
  }
  fs::remove_all(root);
}

}  // namespace
