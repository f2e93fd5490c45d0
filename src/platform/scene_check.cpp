#include "platform/scene_check.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/build_list.h"
#include "platform/loader/json_text.h"
#include "platform/scene_check_lints.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every .json file below the folder, subfolders included.
std::vector<fs::path> jsonFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The file's JSON, or false with the fault added.
bool readJson(const fs::path& file, json& out, std::vector<LoadError>& errors) {
  std::string text;
  loader::JsonFault fault;
  if (!loader::readTextFile(file, text)) {
    errors.push_back(LoadError{file.string(), "", "cannot read the file", ""});
    return false;
  }
  if (!loader::parseJson(text, out, fault)) {
    errors.push_back(LoadError{file.string(), fault.pointer, fault.message, ""});
    return false;
  }
  return true;
}

// A scene's load faults; for a scene that loads, what the lints find in it.
std::vector<LoadError> checkPlacedScene(SceneLoader& loader, const fs::path& file) {
  LoadResult r = loader.loadFile(file, file.stem().string(), -1);
  if (!r.scene) return r.errors;
  return lintScene(*r.scene, file.string());
}

}  // namespace

std::vector<LoadError> checkScenes(const fs::path& assetsDir,
                                   const WalkthroughCheck& checkWalkthrough) {
  std::vector<LoadError> errors;
  fs::path scenes = assetsDir / "scenes";
  if (!fs::is_directory(scenes)) {
    errors.push_back(LoadError{scenes.string(), "", "no scenes folder", ""});
    return errors;
  }
  fs::path buildList = scenes / "build.json";
  if (fs::is_regular_file(buildList)) {
    std::vector<LoadError> found = readBuildList(assetsDir, buildList).errors;
    errors.insert(errors.end(), found.begin(), found.end());
  } else {
    errors.push_back(LoadError{buildList.string(), "", "no build list", ""});
  }
  // A prefab's fault is met again in every scene that places it and on its own: report it once.
  std::set<std::string> seen;
  auto add = [&](const std::vector<LoadError>& found) {
    for (const LoadError& e : found) {
      if (seen.insert(e.file + '\n' + e.pointer + '\n' + e.object + '\n' + e.message).second)
        errors.push_back(e);
    }
  };
  SceneLoader placed(assetsDir, LoadChecks{LoadChecks::Required::Placed});
  for (const fs::path& file : jsonFiles(scenes)) {
    if (file == buildList) continue;
    add(checkPlacedScene(placed, file));
  }
  // Each prefab placed alone, so that one no scene uses yet is checked too.
  SceneLoader alone(assetsDir, LoadChecks{LoadChecks::Required::PrefabOnItsOwn});
  for (const fs::path& file : jsonFiles(assetsDir / "prefabs")) {
    std::string name =
        fs::relative(file, assetsDir / "prefabs").replace_extension().generic_string();
    json scene = {{"objects", json::array({{{"prefab", name}, {"name", "Prefab"}}})}};
    add(alone.loadText(scene.dump(), "check of prefab " + name, name, -1).errors);
  }
  for (const fs::path& file : jsonFiles(assetsDir / "walkthroughs")) {
    json doc;
    if (!readJson(file, doc, errors) || !checkWalkthrough) continue;
    std::vector<LoadError> found = checkWalkthrough(file, doc);
    errors.insert(errors.end(), found.begin(), found.end());
  }
  return errors;
}

}  // namespace gw
