/*
 * Reads prefab files on demand and keeps one result for each name, shared by its instances. get
 * answers from the cache or hands a new name to read, which gives this library to the template
 * reader, so a nested prefab can come back through get while the outer one is still being read.
 * Failures return null, with issues added to the requester's description.
 */
#include "platform/loader/prefab_library.h"

#include <algorithm>
#include <utility>

#include "platform/loader/document_cache.h"
#include "platform/loader/json_text.h"
#include "platform/loader/template_reader.h"

namespace gw::loader {

PrefabLibrary::PrefabLibrary(LoadRun& run, std::filesystem::path assetsDir)
    : run_(run), assetsDir_(std::move(assetsDir)) {}

Template* PrefabLibrary::get(const std::string& name, Template& requester, const JsonPath& at) {
  // The entry exists before reading starts, so a nested request for the same name finds it marked
  // as reading instead of starting again.
  auto [it, fresh] = cache_.try_emplace(name);
  Entry& e = it->second;
  if (fresh) return read(name, e, requester, at);
  const std::string& label = run_.files[requester.file].label;
  if (e.reading) {
    std::string chain;
    // The chain starts where the name was first entered: with a, b, c being read, c asking for b
    // gives "b -> c -> b".
    for (auto s = std::find(reading_.begin(), reading_.end(), name); s != reading_.end(); ++s) {
      chain += *s + " -> ";
    }
    requester.issues.push_back(Issue{{label, at.str(), "prefab cycle: " + chain + name, {}}, {}});
    return nullptr;
  }
  if (!e.unusable.empty()) {
    requester.issues.push_back(Issue{{label, at.str(), e.unusable, {}}, {}});
    return nullptr;
  }
  // Null without a new issue when the file did not parse: read leaves unusable empty in that case.
  return e.description.get();
}

Template* PrefabLibrary::read(const std::string& name, Entry& e, Template& requester,
                              const JsonPath& at) {
  const std::string& label = run_.files[requester.file].label;
  if (reading_.size() >= kMaxPrefabDepth) {
    std::string chain;
    for (const std::string& s : reading_)
      chain += s + " -> ";
    e.unusable =
        "prefabs instanced more than " + std::to_string(kMaxPrefabDepth) + " deep: " + chain + name;
    requester.issues.push_back(Issue{{label, at.str(), e.unusable, {}}, {}});
    return nullptr;
  }
  std::string why;
  std::filesystem::path file = assetsDir_ / "prefabs" / (name + ".json");
  std::string text;
  // Checked before the disk is touched, so a name with ".." steps opens no file.
  if (!isSafeRelativePath(name, why)) {
    e.unusable = "unknown prefab \"" + name + "\": not a prefab name, " + why;
  } else {
    const bool present = readTextFile(file, text);
    // A missing file is recorded too, as not present and with empty text.
    run_.sources.push_back(SourceText{file, present, present ? text : std::string()});
    if (!present) e.unusable = "unknown prefab \"" + name + "\": there is no file " + file.string();
  }
  if (!e.unusable.empty()) {
    requester.issues.push_back(Issue{{label, at.str(), e.unusable, {}}, {}});
    return nullptr;
  }

  // Taken before the append, so it is the new file's own position in run_.files.
  auto index = static_cast<uint32_t>(run_.files.size());
  FileInfo& f = run_.files.emplace_back();
  f.label = file.string();
  f.prefab = name;
  JsonFault fault;
  f.doc = parseJsonOnce(f.label, text, fault);
  if (!f.doc) {
    // Reported once, from the prefab file; its other instances stay silent.
    requester.issues.push_back(
        Issue{{f.label, fault.pointer, fault.message, {}}, {label + ":" + at.str()}});
    return nullptr;
  }

  auto t = std::make_unique<Template>();
  t->file = index;
  t->scopes.push_back(Scope{index, 0, -1, nullptr});
  // The flag and the reading_ stack change together around the read; the cycle check relies on
  // both.
  e.reading = true;
  reading_.push_back(name);
  TemplateReader(run_, *this, *t).readPrefab(*f.doc);
  reading_.pop_back();
  e.reading = false;
  e.description = std::move(t);
  return e.description.get();
}

}  // namespace gw::loader
