/*
 * Writes build lists into a temporary assets folder and has two readers judge each one: the scene
 * checker and the runtime's own loader. Both must give the same error texts in the same order, and
 * the runtime must accept a list exactly when there are no errors. Each case overwrites the same
 * list file, then reads it through checked() and loaded(). The log is shared by the whole process,
 * so it is cleared before the loader's messages are collected.
 */
#include "platform/build_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_check.h"

namespace {

namespace fs = std::filesystem;

// Owns a folder tree per test, with one valid scene inside the assets folder and one scene file
// outside it.
class BuildListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() /
            ("gw-build-list-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left; a missing folder is no
    // error here.
    fs::remove_all(root_);
    write("assets/scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
    // A scene file beside the assets folder, which no build list may reach.
    write("outside.json", R"({"objects": [{"name": "Outside"}]})");
    gw::Log::clear();
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& relative, const std::string& text) {
    fs::path p = root_ / relative;
    // Creates the parent folders if needed. The stream replaces earlier content and is closed at
    // the end of its statement, so the text is on disk before a reader opens it.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  fs::path assets() const { return root_ / "assets"; }
  fs::path listFile() const { return assets() / "scenes" / "build.json"; }

  // What check-scenes says of the list.
  std::vector<std::string> checked() {
    std::vector<std::string> out;
    for (const gw::LoadError& e : gw::checkScenes(assets())) {
      // Faults of other files are dropped. The comparison is on path text, so listFile() must
      // spell the path as the checker does.
      if (e.file == listFile().string()) out.push_back(e.toString());
    }
    return out;
  }
  // What the runtime logs when it reads the list; `accepted` tells whether it took it.
  std::vector<std::string> loaded(bool& accepted, std::vector<std::string>& names) {
    gw::RuntimeOptions o;
    o.assetsDir = assets();
    o.dataDir = root_ / "data";
    gw::Runtime rt(o);
    // Cleared after the runtime is built, so that messages from its start-up do not count as
    // faults of the list.
    gw::Log::clear();
    accepted = rt.scenes().loadBuildList(listFile());
    std::vector<std::string> out;
    for (const gw::LogLine& l : gw::Log::recent()) {
      if (l.level == gw::LogLevel::Error) out.push_back(l.text);
    }
    for (const gw::BuildEntry& e : rt.scenes().buildList())
      names.push_back(e.name);
    // An accepted list must also work: each entry is loaded by its index. The errors were copied
    // before this, so a failure here shows up as a failed expectation and not as an extra fault.
    if (accepted) {
      for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(rt.scenes().loadNow(static_cast<int>(i))) << names[i];
    }
    return out;
  }

  fs::path root_;
};

TEST_F(BuildListTest, TheGameAndCheckScenesRefuseTheSameListsForTheSameFaults) {
  // This file exists, so its refusal as an absolute path cannot be mistaken for a missing file.
  const std::string outside = (root_ / "outside.json").string();
  struct Case {
    std::string list;
    std::vector<std::string> faults;  // after the file name
  };
  // A fault names the place in the list by index, so /scenes/1/file is the second entry's file.
  // The list holding a number and a nameless entry expects two faults, which shows that reading
  // goes on after the first. An empty fault list marks a list to be accepted.
  const std::vector<Case> cases = {
      {R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"}]})", {}},
      {R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"},
                      {"name": "Out", "file": "../outside.json"}]})",
       {":/scenes/1/file: bad scene file \"../outside.json\": it may not have empty, \".\" or "
        "\"..\" steps"}},
      {R"({"scenes": [{"name": "Out", "file": ")" + outside + R"("}]})",
       {":/scenes/0/file: bad scene file \"" + outside + "\": it must be relative"}},
      {R"({"scenes": [{"name": "Out", "file": "scenes/../../outside.json"}]})",
       {":/scenes/0/file: bad scene file \"scenes/../../outside.json\": it may not have empty, "
        "\".\" or \"..\" steps"}},
      {R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"},
                      {"name": "Menu", "file": "scenes/menu.json"}]})",
       {":/scenes/1/name: duplicate scene name \"Menu\" (also at /scenes/0)"}},
      {R"({"scenes": [{"name": "Gone", "file": "scenes/gone.json"}]})",
       {":/scenes/0/file: no such scene file: " + (assets() / "scenes/gone.json").string()}},
      {R"({"scenes": [{"name": "Folder", "file": "scenes/folder.json"}]})",
       {":/scenes/0/file: no such scene file: " + (assets() / "scenes/folder.json").string()}},
      {R"({"scenes": [{"name": "List", "file": "scenes/build.json"},
                      {"name": "Prefab", "file": "prefabs/menu.json"},
                      {"name": "Walk", "file": "walkthroughs/menu.json"}]})",
       {":/scenes/0/file: bad scene file \"scenes/build.json\": a scene file is a .json file in "
        "the scenes folder, other than the build list (not a prefab or a walkthrough)",
        ":/scenes/1/file: bad scene file \"prefabs/menu.json\": a scene file is a .json file in "
        "the scenes folder, other than the build list (not a prefab or a walkthrough)",
        ":/scenes/2/file: bad scene file \"walkthroughs/menu.json\": a scene file is a .json "
        "file in the scenes folder, other than the build list (not a prefab or a walkthrough)"}},
      {R"({"scenes": [7, {"file": "scenes/menu.json"}]})",
       {":/scenes/0: wrong kind: expected an object, got the number 7",
        ":/scenes/1/name: missing or not a string: the scene's name"}},
      {R"([])", {": a build list is {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    write("assets/scenes/build.json", c.list);
    std::vector<std::string> want;
    for (const std::string& f : c.faults)
      want.push_back(listFile().string() + f);
    // Comparing whole vectors also catches extra faults, missing ones and a changed order.
    EXPECT_EQ(checked(), want);
    bool accepted = false;
    std::vector<std::string> names;
    EXPECT_EQ(loaded(accepted, names), want);
    EXPECT_EQ(accepted, want.empty());
    // Refusal covers the whole list: in the second case the valid Menu entry comes before the bad
    // one, yet no names may remain.
    EXPECT_EQ(names.empty(), !want.empty()) << "a refused list leaves no scenes to load";
  }
}

}  // namespace
