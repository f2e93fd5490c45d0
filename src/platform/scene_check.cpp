#include "platform/scene_check.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/loader/json_text.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<fs::path> jsonFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<fs::path> prefabFiles(const fs::path& dir) {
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
  std::string error;
  if (!loader::readTextFile(file, text)) {
    errors.push_back(LoadError{file.string(), "", "cannot read the file", ""});
    return false;
  }
  if (!loader::parseJson(text, out, error)) {
    errors.push_back(LoadError{file.string(), "", error, ""});
    return false;
  }
  return true;
}

void checkBuildList(const fs::path& assetsDir, const fs::path& file,
                    std::vector<LoadError>& errors) {
  json list;
  if (!readJson(file, list, errors)) return;
  auto fault = [&](std::string pointer, std::string message) {
    errors.push_back(LoadError{file.string(), std::move(pointer), std::move(message), ""});
  };
  if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
    fault("", "a build list is {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    return;
  }
  const json& scenes = list["scenes"];
  std::unordered_map<std::string, std::size_t> names;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const json& e = scenes[i];
    std::string at = "/scenes/" + std::to_string(i);
    if (!e.is_object()) {
      fault(at, "wrong kind: expected an object, got " + loader::describeJson(e));
      continue;
    }
    auto name = e.find("name");
    if (name == e.end() || !name->is_string()) {
      fault(at + "/name", "missing or not a string: the scene's name");
    } else if (auto [it, fresh] = names.emplace(name->get<std::string>(), i); !fresh) {
      fault(at + "/name", "duplicate scene name " + loader::quote(it->first) +
                              " (also at /scenes/" + std::to_string(it->second) + ")");
    }
    auto path = e.find("file");
    if (path == e.end() || !path->is_string()) {
      fault(at + "/file", "missing or not a string: the scene file, relative to the assets folder");
      continue;
    }
    std::string why;
    const auto& rel = path->get_ref<const std::string&>();
    if (!loader::isSafeRelativePath(rel, why)) {
      fault(at + "/file", "bad scene file " + loader::quote(rel) + ": " + why);
    } else if (!fs::is_regular_file(assetsDir / rel)) {
      fault(at + "/file", "no such scene file: " + (assetsDir / rel).string());
    }
  }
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
    checkBuildList(assetsDir, buildList, errors);
  } else {
    errors.push_back(LoadError{buildList.string(), "", "no build list", ""});
  }
  // A prefab's fault is met again in every scene that places it and on its own: report it once.
  std::set<std::string> seen;
  auto add = [&](const std::vector<LoadError>& found) {
    for (const LoadError& e : found) {
      if (seen.insert(e.file + '\n' + e.pointer + '\n' + e.message).second) errors.push_back(e);
    }
  };
  SceneLoader placed(assetsDir, LoadChecks{LoadChecks::Required::Placed});
  for (const fs::path& file : jsonFiles(scenes)) {
    if (file.filename() == "build.json") continue;
    add(placed.loadFile(file, file.stem().string(), -1).errors);
  }
  // Each prefab placed alone, so that one no scene uses yet is checked too.
  SceneLoader alone(assetsDir, LoadChecks{LoadChecks::Required::PrefabOnItsOwn});
  for (const fs::path& file : prefabFiles(assetsDir / "prefabs")) {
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
