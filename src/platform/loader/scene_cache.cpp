#include "platform/loader/scene_cache.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/loader/json_text.h"

namespace gw::loader {
namespace {

struct Cache {
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<const CompiledScene>> byKey;
  std::size_t kept = 0;
};

Cache& cache() {
  static Cache c;
  return c;
}

bool unchanged(const SourceText& source) {
  if (source.present) return fileHolds(source.file, source.text);
  std::string text;
  return !readTextFile(source.file, text);
}

}  // namespace

std::shared_ptr<const CompiledScene> keptScene(const std::string& key, std::string_view text) {
  Cache& c = cache();
  std::shared_ptr<const CompiledScene> kept;
  {
    std::lock_guard<std::mutex> hold(c.lock);
    auto it = c.byKey.find(key);
    if (it == c.byKey.end()) return nullptr;
    kept = it->second;
  }
  if (kept->text != text) return nullptr;
  for (const SourceText& source : kept->run.sources) {
    if (!unchanged(source)) return nullptr;
  }
  return kept;
}

void keepScene(const std::string& key, std::shared_ptr<const CompiledScene> scene) {
  Cache& c = cache();
  std::lock_guard<std::mutex> hold(c.lock);
  c.byKey.insert_or_assign(key, std::move(scene));
  ++c.kept;
}

std::size_t scenesKept() {
  Cache& c = cache();
  std::lock_guard<std::mutex> hold(c.lock);
  return c.kept;
}

}  // namespace gw::loader
