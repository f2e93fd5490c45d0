/*
 * Damages temporary copies of the shipped assets and checks what gw::checkScenes reports, then
 * gives it and gw::startGame folders that cannot be reached. The two table tests make a fresh copy
 * per case, break one file in it and expect exactly one error, a count that also relies on the
 * undamaged assets producing none. Folder names built from the process id keep test processes
 * running side by side from sharing a copy.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/walkthrough.h"
#include "platform/scene_check.h"

namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<gw::LoadError>& errors) {
  std::string s;
  for (const gw::LoadError& e : errors)
    s += e.toString() + "\n";
  return s;
}

// All openings come first, then all closings: nested("[", "]", 3) gives [[[]]], and depth 0 gives
// an empty string.
std::string nested(const std::string& open, const std::string& close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i)
    s += open;
  for (int i = 0; i < depth; ++i)
    s += close;
  return s;
}

// The shipped assets with one file broken or added: check-scenes names that file and survives.
TEST(CheckScenesOnTheShippedAssets, AFileThatWouldCrashThePlayIsOneFaultAtItsValue) {
  const fs::path shipped = fs::path(GW_SOURCE_DIR) / "assets";
  const fs::path dir =
      fs::temp_directory_path() / ("gw-check-shipped-" + std::to_string(::getpid()));
  std::string excavator;
  {
    std::ifstream in(shipped / "prefabs/machines/excavator.json");
    excavator.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A file that failed to open leaves the string empty. The test stops here then, since half of
  // nothing would be no truncated prefab.
  ASSERT_GT(excavator.size(), 300u);
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    // Null skips the pointer comparison, as in the deep nesting case; otherwise the pointer must
    // match exactly, while the message need only occur in the error's text.
    const char* pointer;
    const char* message;
  };
  // 1e999 is beyond a double, whose largest value is about 1.8e308, while 1e39 fits a double but
  // not a float, which ends near 3.4e38. The brackets go 100000 deep against the 1000 levels in
  // the message, enough to threaten the stack of code that recurses without a limit.
  const Case cases[] = {
      {"a truncated prefab no scene places", "prefabs/machines/spare_excavator.json",
       excavator.substr(0, excavator.size() / 2), "", "invalid JSON: parse error"},
      {"a walkthrough nested deeper than its printer walks", "walkthroughs/deep.json",
       R"({"timeLimit": 5, "steps": [{"slider": "/A", "value": )" + nested("[", "]", 100000) +
           "}]}",
       nullptr, "nested more than 1000 levels deep"},
      {"a walkthrough with a number beyond a double", "walkthroughs/more/huge.json",
       R"({"timeLimit": 1e999, "steps": []})", "/timeLimit", "number out of range"},
      {"a scene with a number beyond a double", "scenes/more/huge.json",
       R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})", "/objects/0/position/1",
       "number out of range"},
      {"a prefab with a colour beyond float range", "prefabs/zones/glare.json",
       R"({"assets": [{"type": "Material", "name": "M", "color": [1, 1, 1e39, 1]}],
           "root": {"name": "Glare"}})",
       "/assets/0/color/2", "out of range: 1e+39 does not fit a float"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy starts from nothing each time: fs::copy without an overwrite option fails on files
    // that exist, and the previous case's damage would add a second error.
    fs::remove_all(dir);
    fs::copy(shipped, dir, fs::copy_options::recursive);
    fs::create_directories((dir / c.file).parent_path());
    std::ofstream(dir / c.file) << c.text;
    std::vector<gw::LoadError> errors = gw::checkScenes(dir, gw::validateWalkthrough);
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_EQ(errors[0].file, (dir / c.file).string());
    if (c.pointer) {
      EXPECT_EQ(errors[0].pointer, c.pointer);
    }
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].toString();
  }
  fs::remove_all(dir);
}

// Edits every value of a JSON document, depth first: `edit` sees each object and array.
void editAll(nlohmann::json& j, const std::function<void(nlohmann::json&)>& edit) {
  // The value is edited before its children are visited, so the walk goes on through whatever the
  // edit left. Plain numbers and strings are passed in too, so an edit must test is_object()
  // before it looks up a key.
  edit(j);
  if (j.is_structured()) {
    for (auto& v : j)
      editAll(v, edit);
  }
}

// The shipped assets with one mistake that loads but cannot play: check-scenes names it once.
TEST(CheckScenesOnTheShippedAssets, AMistakeThatStopsALevelInPlayIsOneFault) {
  const fs::path shipped = fs::path(GW_SOURCE_DIR) / "assets";
  const fs::path dir = fs::temp_directory_path() / ("gw-check-lints-" + std::to_string(::getpid()));
  // The script's entry (a component of that type, or an override of it) without the field.
  auto dropField = [](const char* type, const char* field) {
    return [=](nlohmann::json& j) {
      if (!j.is_object()) return;
      // Covers both spellings: {"type": "RoadPark", "instruction": ...} loses its own key, and
      // {"RoadPark": {"instruction": ...}} loses it from the inner object.
      if (j.value("type", "") == type) j.erase(field);
      if (j.contains(type) && j[type].is_object()) j[type].erase(field);
    };
  };
  struct Case {
    const char* name;
    const char* file;
    std::function<void(nlohmann::json&)> edit;
    const char* message;
  };
  const Case cases[] = {
      {"a parking zone without its notice", "prefabs/levels/road/level-8.json",
       dropField("RoadPark", "instruction"), "required reference not set: RoadPark.instruction"},
      {"a crane zone without its sliders", "prefabs/levels/road/level-4.json",
       dropField("TruckPark", "slider"), "required reference not set: TruckPark.slider"},
      {"a level's root left active", "scenes/road.json",
       [](nlohmann::json& j) {
         if (j.is_object() && j.value("prefab", "") == "levels/road/level-1") j["active"] = true;
       },
       "roadconstructionModeLevelInfo[1].level points at /Levels/Level1, which is active"},
      {"a wrong player vehicle", "scenes/road.json",
       [](nlohmann::json& j) {
         if (j.is_object() && j.contains("playerVehicle") &&
             j["playerVehicle"] == "/Levels/Level1/Truck")
           j["playerVehicle"] = "/Levels/Level1/Truk";
       },
       "dangling reference: no object at \"/Levels/Level1/Truk\""},
      {"a work camera on what nobody drives", "prefabs/levels/road/level-8.json",
       [](nlohmann::json& j) {
         // The edit writes a path as seen inside the prefab, while the expected message gives it
         // as placed in the scene: /Site becomes /Levels/Level8/Site.
         if (j.is_object() && j.contains("WorkCamera") && j["WorkCamera"].is_object())
           j["WorkCamera"]["machine"] = "/Site";
       },
       "WorkCamera.machine points at /Levels/Level8/Site, which has no VehicleController"},
      {"a work camera that falls behind for ever", "prefabs/levels/road/level-8.json",
       [](nlohmann::json& j) {
         if (j.is_object() && j.contains("WorkCamera") && j["WorkCamera"].is_object())
           j["WorkCamera"]["followSpeed"] = -1;
       },
       "WorkCamera.followSpeed is -1: it must be at least 0"},
      {"a work camera with no camera to show", "prefabs/levels/tunnel/level-7.json",
       [](nlohmann::json& j) {
         // The whole component list is replaced, so no Camera is left beside the WorkCamera; its
         // machine is set so that the missing camera stays the only fault.
         if (j.is_object() && j.value("name", "") == "UnloadCamera")
           j["components"] = R"([{"type": "WorkCamera", "machine": "/TimberTruck"}])"_json;
       },
       "(at /Levels/Level7/UnloadCamera, WorkCamera): WorkCamera needs a Camera on its object"},
      {"a wood ending whose cut-scene has no sound to stop", "prefabs/levels/tunnel/level-7.json",
       [](nlohmann::json& j) {
         // The components go from the object pointed at, yet the fault is expected at the
         // trigger's field that points there.
         if (j.is_object() && j.value("name", "") == "Unloading") j.erase("components");
       },
       "WoodAnimationTrigger.woodAnimation points at /Levels/Level7/Unloading, which has no "
       "AudioSource"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::copy(shipped, dir, fs::copy_options::recursive);
    nlohmann::json doc;
    std::ifstream(dir / c.file) >> doc;
    const std::string before = doc.dump();
    editAll(doc, c.edit);
    // Guards against a stale case: if the shipped file no longer holds what the edit looks for,
    // the test stops here instead of blaming the checker.
    ASSERT_TRUE(doc.dump() != before) << "the edit found nothing to change in " << c.file;
    std::ofstream(dir / c.file) << doc.dump(2);
    std::vector<gw::LoadError> errors = gw::checkScenes(dir, gw::validateWalkthrough);
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(errors[0].toString().find(c.message), std::string::npos) << errors[0].toString();
    EXPECT_FALSE(errors[0].object.empty()) << errors[0].toString();
  }
  fs::remove_all(dir);
}

// What the walkthrough runner or the loader would fail on, named where it lies.
TEST(CheckScenesOnTheShippedAssets, AnEntryNamedJsonThatIsNoReadableFileIsAFault) {
  const fs::path shipped = fs::path(GW_SOURCE_DIR) / "assets";
  const fs::path dir =
      fs::temp_directory_path() / ("gw-check-entries-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(shipped, dir, fs::copy_options::recursive);
  const fs::path w = dir / "walkthroughs";
  fs::create_directory(w / "folder.json");
  fs::create_symlink("nowhere.json", w / "dangling.json");
  fs::create_symlink("loop-b.json", w / "loop-a.json");
  fs::create_symlink("loop-a.json", w / "loop-b.json");
  // Opening a pipe to read blocks until a writer appears, and none does here, so a checker that
  // opened it before looking at its type would hang the test.
  ASSERT_EQ(::mkfifo((w / "pipe.json").c_str(), 0644), 0);
  fs::create_directory(dir / "prefabs" / "zones" / "shed.json");
  std::vector<gw::LoadError> errors = gw::checkScenes(dir, gw::validateWalkthrough);
  std::vector<std::string> files;
  for (const gw::LoadError& e : errors)
    files.push_back(fs::path(e.file).filename().string());
  // Sorted because the order of the report is not under test; the comparison still fails on a
  // missing, extra or doubled entry.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"dangling.json", "folder.json", "loop-a.json",
                                             "loop-b.json", "pipe.json", "shed.json"}))
      << joined(errors);
  fs::remove_all(dir);
}

TEST(CheckScenesCommand, AFolderNameThatCannotBeReachedIsAnErrorNotAnAbort) {
  // 5000 characters exceed the usual Linux limits of 255 for a name and 4096 for a path, so even
  // asking whether the folder exists fails. That must come back as one error, not as an exception.
  const std::string tooLong = "/tmp/" + std::string(5000, 'x');
  std::vector<gw::LoadError> errors = gw::checkScenes(tooLong, gw::validateWalkthrough);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("no scenes folder"), std::string::npos);
}

TEST(StartGame, AnAssetsFolderThatCannotBeReachedIsAStartErrorNotAnAbort) {
  const fs::path loop =
      fs::temp_directory_path() / ("gw-assets-loop-" + std::to_string(::getpid()));
  fs::remove_all(loop);
  fs::create_directories(loop);
  // Each link names the other, so following loop/a never ends at a folder. A link may be created
  // before its target exists, so the order of the two does not matter.
  fs::create_symlink(loop / "b", loop / "a");
  fs::create_symlink(loop / "a", loop / "b");
  for (const fs::path& assets : {fs::path("/tmp/" + std::string(5000, 'x')), loop / "a"}) {
    gw::RuntimeOptions ro;
    ro.assetsDir = assets;
    ro.dataDir = loop / "data";
    gw::Runtime rt(ro);
    std::optional<gw::StartError> err = gw::startGame(rt, gw::StartPoint{"", "road", 0});
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("no game assets in"), std::string::npos) << err->message;
  }
  fs::remove_all(loop);
}

}  // namespace
