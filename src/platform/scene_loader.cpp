#include "platform/scene_loader.h"

#include <unordered_set>
#include <utility>

#include "platform/loader/description.h"
#include "platform/loader/document_cache.h"
#include "platform/loader/instantiator.h"
#include "platform/loader/json_text.h"
#include "platform/loader/named_location.h"
#include "platform/loader/prefab_library.h"
#include "platform/loader/scene_cache.h"
#include "platform/loader/template_reader.h"

namespace gw {
namespace {

// The names at a pointer of the file with that label; "" for a file the run did not read.
std::string namesIn(const loader::LoadRun& run, const std::string& label,
                    const std::string& pointer) {
  auto rootName = [&](const std::string& prefab) -> std::string {
    for (const loader::FileInfo& f : run.files) {
      if (f.prefab != prefab || !f.doc) continue;
      const auto root = f.doc->find("root");
      if (root == f.doc->end() || !root->is_object()) return "";
      const auto name = root->find("name");
      return name != root->end() && name->is_string() ? name->get<std::string>() : "";
    }
    return "";
  };
  for (const loader::FileInfo& f : run.files) {
    if (f.label == label && f.doc) return loader::namedLocation(*f.doc, pointer, rootName);
  }
  return "";
}

// "file:/pointer" of an instance a fault was met through, with the instance's names.
std::string namedInstance(const loader::LoadRun& run, const std::string& where) {
  for (const loader::FileInfo& f : run.files) {
    const std::string& label = f.label;
    if (where.size() <= label.size() || where.compare(0, label.size(), label) != 0 ||
        where[label.size()] != ':')
      continue;
    const std::string names = namesIn(run, label, where.substr(label.size() + 1));
    return names.empty() ? where : where + " (" + names + ")";
  }
  return where;
}

// One error per fault: a prefab's faults met again through its other instances are dropped.
void collect(const loader::LoadRun& run, std::vector<loader::Issue>& issues,
             std::unordered_set<std::string>& seen, std::vector<LoadError>& out) {
  for (loader::Issue& issue : issues) {
    LoadError& e = issue.error;
    if (!seen.insert(e.file + '\n' + e.pointer + '\n' + e.message).second) continue;
    for (const std::string& w : issue.where) {
      e.where += e.where.empty() ? "" : " > ";
      e.where += namedInstance(run, w);
    }
    e.object = namesIn(run, e.file, e.pointer);
    out.push_back(std::move(e));
  }
}

}  // namespace

std::string LoadError::toString() const {
  std::string s = file + (pointer.empty() ? "" : ":" + pointer) +
                  (object.empty() ? "" : " (at " + object + ")") + ": " + message;
  if (!where.empty()) s += " (in the prefab instance at " + where + ")";
  return s;
}

SceneLoader::SceneLoader(std::filesystem::path assetsDir, LoadChecks checks)
    : assetsDir_(std::move(assetsDir)), checks_(checks) {}

namespace {

// Prefab names resolve under the assets folder, so a description holds for its folder only.
std::string keptKey(const std::filesystem::path& assetsDir, const std::string& fileLabel) {
  return assetsDir.string() + '\n' + fileLabel;
}

LoadResult rebuild(const loader::CompiledScene& kept, LoadChecks checks, std::string sceneName,
                   int buildIndex) {
  loader::Instantiator instantiator(kept.run, kept.description, checks);
  LoadResult result;
  result.scene = instantiator.rebuild(std::move(sceneName), buildIndex, kept.values);
  std::unordered_set<std::string> seen;
  collect(kept.run, instantiator.issues(), seen, result.errors);
  if (!result.errors.empty()) result.scene.reset();
  return result;
}

}  // namespace

LoadResult SceneLoader::loadFile(const std::filesystem::path& file, std::string sceneName,
                                 int buildIndex) {
  // A kept scene whose file is settled and unchanged is built without reading the file again.
  if (auto kept = loader::keptSceneOfFile(keptKey(assetsDir_, file.string()), file))
    return rebuild(*kept, checks_, std::move(sceneName), buildIndex);
  std::string text;
  if (!loader::readTextFile(file, text)) {
    return {nullptr, {LoadError{file.string(), "", "cannot read the file", ""}}};
  }
  return loadText(text, file.string(), std::move(sceneName), buildIndex);
}

namespace {

// The scene file and every prefab it uses read into a description, with the faults found; null,
// with the one fault, when the text is not a document.
std::shared_ptr<loader::CompiledScene> readScene(std::string_view json, std::string label,
                                                 const std::filesystem::path& assetsDir,
                                                 std::vector<loader::Issue>& issues,
                                                 LoadError& unreadable) {
  auto fresh = std::make_shared<loader::CompiledScene>();
  fresh->text = json;
  loader::LoadRun& run = fresh->run;
  run.assetsDir = assetsDir;
  loader::FileInfo& file = run.files.emplace_back();
  file.label = std::move(label);
  loader::JsonFault fault;
  file.doc = loader::parseJsonOnce(file.label, json, fault);
  if (!file.doc) {
    unreadable = LoadError{file.label, fault.pointer, fault.message, ""};
    return nullptr;
  }
  loader::Template& description = fresh->description;
  description.file = 0;
  description.scopes.push_back(loader::Scope{});
  loader::PrefabLibrary prefabs(run, assetsDir);
  loader::TemplateReader(run, prefabs, description).readScene(*file.doc);
  loader::scopePrefabAssets(run, description);
  issues = std::move(description.issues);
  description.issues.clear();
  return fresh;
}

}  // namespace

LoadResult SceneLoader::loadText(std::string_view json, std::string fileLabel,
                                 std::string sceneName, int buildIndex) {
  const std::string key = keptKey(assetsDir_, fileLabel);
  if (auto kept = loader::keptScene(key, json))
    return rebuild(*kept, checks_, std::move(sceneName), buildIndex);
  std::vector<loader::Issue> readIssues;
  LoadError unreadable;
  std::shared_ptr<loader::CompiledScene> fresh =
      readScene(json, std::move(fileLabel), assetsDir_, readIssues, unreadable);
  if (!fresh) return {nullptr, {std::move(unreadable)}};

  loader::Instantiator instantiator(fresh->run, fresh->description, checks_);
  LoadResult result;
  result.scene = instantiator.build(std::move(sceneName), buildIndex, fresh->values);
  std::unordered_set<std::string> seen;
  collect(fresh->run, readIssues, seen, result.errors);
  collect(fresh->run, instantiator.issues(), seen, result.errors);
  if (!result.errors.empty()) {
    result.scene.reset();
  } else {
    // Only a scene without faults is kept: a faulty one is read again, and its faults told again.
    loader::keepScene(key, std::move(fresh));
  }
  return result;
}

}  // namespace gw
