/*
 * Holds compiled scenes in one process-wide map and hands one out only after comparing it with its
 * sources. Both lookups find the entry by key, check the scene's own text, then run
 * sourcesUnchanged over the sources the compile recorded. A failed check returns null and leaves
 * the entry in place until keepScene replaces it under the same key.
 */
#include "platform/loader/scene_cache.h"

#include <unordered_map>
#include <utility>

#include "platform/loader/json_text.h"
#include "platform/loader/kept_file.h"

namespace gw::loader {
namespace {

struct Kept {
  std::shared_ptr<const CompiledScene> scene;
  // Parallel to scene->run.sources: sourcesUnchanged pairs the two by index, so their sizes must
  // match.
  std::vector<KeptFile> files;  // one per source
  KeptFile sceneFile;           // for loads by file
};

struct Cache {
  std::unordered_map<std::string, Kept> byKey;
  std::size_t kept = 0;
};

Cache& cache() {
  static Cache c;
  return c;
}

// A source that was absent at compile time counts as unchanged only while reading it still fails.
bool unchanged(const SourceText& source, KeptFile& file, int64_t nowNs) {
  if (source.present) return file.holds(source.file, source.text, nowNs);
  std::string text;
  return !readTextFile(source.file, text);
}

bool sourcesUnchanged(Kept& kept, int64_t nowNs) {
  const std::vector<SourceText>& sources = kept.scene->run.sources;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!unchanged(sources[i], kept.files[i], nowNs)) return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<const CompiledScene> keptScene(const std::string& key, std::string_view text) {
  Cache& c = cache();
  auto it = c.byKey.find(key);
  if (it == c.byKey.end()) return nullptr;
  Kept& kept = it->second;
  if (kept.scene->text != text) return nullptr;
  return sourcesUnchanged(kept, wallClockNs()) ? kept.scene : nullptr;
}

std::shared_ptr<const CompiledScene> keptSceneOfFile(const std::string& key,
                                                     const std::filesystem::path& file) {
  Cache& c = cache();
  auto it = c.byKey.find(key);
  if (it == c.byKey.end()) return nullptr;
  Kept& kept = it->second;
  const int64_t now = wallClockNs();
  if (!kept.sceneFile.holds(file, kept.scene->text, now)) return nullptr;
  return sourcesUnchanged(kept, now) ? kept.scene : nullptr;
}

void keepScene(const std::string& key, std::shared_ptr<const CompiledScene> scene) {
  Cache& c = cache();
  // Sized before scene is moved from on the next line, which leaves the pointer null.
  std::vector<KeptFile> files(scene->run.sources.size());
  c.byKey.insert_or_assign(key, Kept{std::move(scene), std::move(files), {}});
  ++c.kept;
}

std::size_t scenesKept() {
  return cache().kept;
}

}  // namespace gw::loader
