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

// Every .json file below the folder, subfolders included. An entry named .json that is no file
// the game could read (a folder, a pipe, a dangling link or a loop of links) and a folder that
// cannot be listed are faults: a walkthrough runner or a loader would fail on them.
std::vector<fs::path> jsonFiles(const fs::path& dir, std::vector<LoadError>& errors) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return files;
  fs::recursive_directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    std::error_code typeError;
    if (it->is_regular_file(typeError)) {
      files.push_back(it->path());
    } else if (it->is_directory(typeError)) {
      errors.push_back(LoadError{it->path().string(), "", "is a folder, not a file", ""});
    } else {
      errors.push_back(LoadError{it->path().string(), "",
                                 "is not a file the game can read (a pipe, a dangling link or a "
                                 "loop of links)",
                                 ""});
    }
  }
  if (ec) errors.push_back(LoadError{dir.string(), "", "cannot be listed: " + ec.message(), ""});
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
  std::error_code ec;
  if (!fs::is_directory(scenes, ec)) {
    errors.push_back(LoadError{scenes.string(), "",
                               "no scenes folder" + (ec ? " (" + ec.message() + ")" : ""), ""});
    return errors;
  }
  fs::path buildList = scenes / "build.json";
  if (fs::is_regular_file(buildList, ec)) {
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
  SceneLoader placed(assetsDir, LoadChecks{LoadChecks::Required::Placed, true});
  for (const fs::path& file : jsonFiles(scenes, errors)) {
    if (file == buildList) continue;
    add(checkPlacedScene(placed, file));
  }
  // Each prefab placed alone, so that one no scene uses yet is checked too.
  SceneLoader alone(assetsDir, LoadChecks{LoadChecks::Required::PrefabOnItsOwn, true});
  for (const fs::path& file : jsonFiles(assetsDir / "prefabs", errors)) {
    std::string name =
        file.lexically_relative(assetsDir / "prefabs").replace_extension().generic_string();
    json scene = {{"objects", json::array({{{"prefab", name}, {"name", "Prefab"}}})}};
    add(alone.loadText(scene.dump(), "check of prefab " + name, name, -1).errors);
  }
  for (const fs::path& file : jsonFiles(assetsDir / "walkthroughs", errors)) {
    json doc;
    if (!readJson(file, doc, errors) || !checkWalkthrough) continue;
    std::vector<LoadError> found = checkWalkthrough(file, doc);
    errors.insert(errors.end(), found.begin(), found.end());
  }
  return errors;
}

}  // namespace gw
