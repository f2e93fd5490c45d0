/*
 * Turns the build list file into scene entries, or into a list of what is wrong with it. A file
 * that cannot be read, parsed or recognised as a list ends the read with one fault. After that the
 * entries are checked one by one without stopping at a bad one, so a single pass reports faults
 * from the whole list. Entries are handed over only when no fault was recorded.
 */
#include "platform/build_list.h"

#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/loader/json_text.h"

namespace gw {
namespace {

// Where check-scenes looks for scenes: what it checks as one is all the game may load as one.
bool isSceneFileName(const std::string& rel) {
  // Tests the text of the path without touching the disk: "scenes/a/b.json" passes,
  // "prefabs/b.json" and "scenes/build.json" do not.
  const std::filesystem::path p(rel);
  return rel.rfind("scenes/", 0) == 0 && p.extension() == ".json" && rel != "scenes/build.json";
}

}  // namespace

BuildListRead readBuildList(const std::filesystem::path& assetsDir,
                            const std::filesystem::path& file) {
  using nlohmann::json;
  BuildListRead out;
  auto fault = [&](std::string pointer, std::string message) {
    out.errors.push_back(LoadError{file.string(), std::move(pointer), std::move(message), ""});
  };
  std::string text;
  json list;
  if (!loader::readTextFile(file, text)) {
    fault("", "cannot read the file");
    return out;
  }
  if (loader::JsonFault bad; !loader::parseJson(text, list, bad)) {
    fault(bad.pointer, bad.message);
    return out;
  }
  if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
    fault("", "a build list is {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    return out;
  }
  const json& scenes = list["scenes"];
  std::unordered_map<std::string, std::size_t> names;
  std::vector<BuildEntry> entries;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const json& e = scenes[i];
    std::string at = "/scenes/" + std::to_string(i);
    if (!e.is_object()) {
      fault(at, "wrong kind: expected an object, got " + loader::describeJson(e));
      continue;
    }
    BuildEntry entry;
    auto name = e.find("name");
    if (name == e.end() || !name->is_string()) {
      fault(at + "/name", "missing or not a string: the scene's name");
    } else if (auto [it, fresh] = names.emplace(name->get<std::string>(), i); !fresh) {
      // emplace() keeps the first index: if entries 0 and 2 share a name, the fault is placed at
      // /scenes/2/name and points back to /scenes/0.
      fault(at + "/name", "duplicate scene name " + loader::quote(it->first) +
                              " (also at /scenes/" + std::to_string(it->second) + ")");
    } else {
      entry.name = it->first;
    }
    auto path = e.find("file");
    if (path == e.end() || !path->is_string()) {
      fault(at + "/file", "missing or not a string: the scene file, relative to the assets folder");
      continue;
    }
    std::string why;
    const auto& rel = path->get_ref<const std::string&>();
    std::error_code ec;
    // The path rules come before the disk check, so a path that breaks them is not looked up under
    // assetsDir.
    if (!loader::isSafeRelativePath(rel, why)) {
      fault(at + "/file", "bad scene file " + loader::quote(rel) + ": " + why);
    } else if (!isSceneFileName(rel)) {
      fault(at + "/file", "bad scene file " + loader::quote(rel) +
                              ": a scene file is a .json file in the scenes folder, other than "
                              "the build list (not a prefab or a walkthrough)");
    } else if (!std::filesystem::is_regular_file(assetsDir / rel, ec)) {
      fault(at + "/file", "no such scene file: " + (assetsDir / rel).string());
    } else {
      entry.file = rel;
    }
    // An entry with a faulty name or file is pushed too, partly filled; the recorded fault keeps
    // it from the caller.
    entries.push_back(std::move(entry));
  }
  // Every skipped entry has left a fault, so without faults entries[i] matches scenes[i] and the
  // build order holds.
  if (out.errors.empty()) out.entries = std::move(entries);
  return out;
}

}  // namespace gw
