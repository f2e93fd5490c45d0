/*
 * Keeps the last good parse for each key and returns it while the caller's text equals the text
 * stored beside it; otherwise it parses again.
 */
#include "platform/loader/document_cache.h"

#include <unordered_map>
#include <utility>

namespace gw::loader {
namespace {

struct Entry {
  std::string text;
  std::shared_ptr<const nlohmann::json> doc;
};

struct Cache {
  std::unordered_map<std::string, Entry> byKey;
  std::size_t parsed = 0;
};

Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

std::shared_ptr<const nlohmann::json> parseJsonOnce(const std::string& key, std::string_view text,
                                                    JsonFault& fault) {
  Cache& c = cache();
  auto it = c.byKey.find(key);
  if (it != c.byKey.end() && it->second.text == text) return it->second.doc;
  auto doc = std::make_shared<nlohmann::json>();
  const bool ok = parseJson(text, *doc, fault);
  ++c.parsed;
  if (!ok) return nullptr;
  // Only the cache's share of a replaced document is dropped, so a load still holding the old one
  // keeps it alive.
  c.byKey.insert_or_assign(key, Entry{std::string(text), doc});
  return doc;
}

std::size_t documentsParsed() {
  return cache().parsed;
}

}  // namespace gw::loader
