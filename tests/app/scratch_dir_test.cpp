/*
 * Checks which folders gw::prepareScratchDir agrees to empty and which names gw::scratchFolderName
 * gives them. A folder is taken when it has nothing in it or carries the mark an earlier call
 * left; one with other contents, a plain file in its place, or a folder held by an open gw::Prefs
 * is refused and keeps what it has. The last test sends awkward file names through
 * gw::runWalkthrough and looks at the folders that result.
 */
#include "app/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/walkthrough_runner.h"
#include "app_test_assets.h"
#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;

// lstat looks at a link itself, not at what it points to, so a link and the folder behind it give
// different numbers. 0 stands for nothing there.
ino_t inodeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(ScratchFolderName, NoNameClimbsOutOfItsFolder) {
  // Characters are replaced one for one, so ".." becomes "__". The empty name becomes "_", since
  // an empty name joined to a folder would mean that same folder.
  const std::pair<const char*, const char*> cases[] = {
      {"road-level-0", "road-level-0"},
      {".", "_"},
      {"..", "__"},
      {"...", "___"},
      {"", "_"},
      {"a/b", "a_b"},
      {"a b", "a_b"},
      {"x\n\x1b", "x__"},
  };
  for (const auto& [text, name] : cases)
    EXPECT_EQ(gw::scratchFolderName(text), name) << text;
}

TEST(ScratchDir, EmptiesOnlyWhatTheGameMadeAndNeverReachesThroughALink) {
  const fs::path root =
      fs::temp_directory_path() / ("gw-scratch-dir-" + std::to_string(::getpid()));
  const fs::path dir = root / "data";
  const fs::path elsewhere = root / "elsewhere";
  struct Case {
    const char* name;
    std::function<void()> make;
    bool refused;
    bool sameFolder;  // the folder's own entry is kept
  };
  const Case cases[] = {
      {"absent", [] {}, false, false},
      {"an empty folder", [&] { fs::create_directories(dir); }, false, true},
      {"a scratch folder of an earlier run",
       [&] {
         // This call leaves the mark. Without it the files added below would make the folder look
         // like the player's in the next case, which is refused.
         ASSERT_FALSE(gw::prepareScratchDir(dir));
         fs::create_directories(dir / "sub");
         std::ofstream(dir / "prefs.json") << "{}";
         std::ofstream(dir / "sub" / "log") << "x";
       },
       false, true},
      {"a folder of the player's",
       [&] {
         fs::create_directories(dir);
         std::ofstream(dir / "prefs.json") << "{}";
       },
       true, true},
      {"a file in its place", [&] { std::ofstream(dir) << "x"; }, true, false},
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
    // A link does not count as a folder here, so what lies behind it is not listed. The number
    // matters only after a refusal, when it must not have changed.
    const std::size_t entries = fs::is_directory(fs::symlink_status(dir))
                                    ? std::distance(fs::directory_iterator(dir), {})
                                    : 0;
    std::optional<std::string> error = gw::prepareScratchDir(dir);
    EXPECT_EQ(error.has_value(), c.refused) << error.value_or("");
    if (c.refused) {
      if (fs::is_directory(fs::symlink_status(dir))) {
        EXPECT_EQ(std::size_t(std::distance(fs::directory_iterator(dir), {})), entries);
      } else {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir)));
      }
    } else {
      ASSERT_TRUE(fs::is_directory(fs::symlink_status(dir)));
      EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "only the mark is left";
      // Marked, so a later run empties it again.
      std::ofstream(dir / "prefs.json") << "{}";
      // A prefs.json like the one that got the player's folder refused is cleared here, because
      // the mark now stands beside it.
      EXPECT_FALSE(gw::prepareScratchDir(dir));
      EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    }
    if (c.sameFolder) {
      // An unchanged inode number tells that the folder was emptied in place, not deleted and made
      // again.
      EXPECT_EQ(inodeOf(dir), before);
    }
    // Only the link case makes this folder, and there its file must survive; in the other cases
    // both sides are false.
    EXPECT_EQ(fs::exists(elsewhere / "keep"), fs::exists(elsewhere));
  }
  fs::remove_all(root);
}

TEST(ScratchDir, AFolderAnotherGameHoldsIsNotEmptied) {
  const fs::path dir =
      fs::temp_directory_path() / ("gw-scratch-held-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ASSERT_FALSE(gw::prepareScratchDir(dir));
  {
    // Holds the folder until the block ends: the call refused inside it succeeds right after.
    gw::Prefs held(dir);
    ASSERT_TRUE(held.setInt("wins", 1));
    std::optional<std::string> error = gw::prepareScratchDir(dir);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("another game"), std::string::npos) << *error;
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
  }
  EXPECT_FALSE(gw::prepareScratchDir(dir));
  fs::remove_all(dir);
}

class WalkthroughStoreTest : public gw::test::TempAssets {};

TEST_F(WalkthroughStoreTest, AWalkthroughsFileNameNeverChoosesAFolderOutsideTheDataFolder) {
  const std::string text =
      R"({"name": "dots", "start": {"scene": "First"}, "timeLimit": 1, "steps": [{"wait": 0.1}]})";
  fs::create_directories(dataDir());
  std::ofstream(dataDir() / "prefs.json") << "{}";
  std::ofstream(root() / "beside") << "x";
  // Without the .json ending the first two names are ".." and ".", which joined to the data folder
  // would mean its parent and the folder itself. They have to become "__" and "_", the folders
  // looked for after the loop.
  for (const char* file : {"...json", "..json", ".json"}) {
    SCOPED_TRACE(file);
    gw::AppOptions o;
    o.dataDir = dataDir();
    gw::WalkthroughOutcome out =
        gw::runWalkthrough(write(std::string("walkthroughs/") + file, text), o);
    EXPECT_TRUE(out.passed) << out.line();
    EXPECT_TRUE(fs::exists(dataDir() / "prefs.json"));
    EXPECT_TRUE(fs::exists(root() / "beside"));
    EXPECT_TRUE(fs::exists(root() / "scenes" / "build.json"));
  }
  EXPECT_TRUE(fs::is_directory(dataDir() / "__"));
  EXPECT_TRUE(fs::is_directory(dataDir() / "_"));
}

}  // namespace
