// The shipped models: each reads as a model and names the script under art/ that made it, with
// the hash of that script and art/common.py, so a script changed without `./run models` fails
// here rather than ship an old model.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/media/model.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = GW_SOURCE_DIR;

std::vector<char> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// FNV-1a, 64 bits, over art/common.py and then the script, as art/common.py counts it.
std::string scriptHash(const fs::path& script) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (const fs::path& file : {kRoot / "art" / "common.py", script}) {
    for (char c : bytesOf(file)) {
      h ^= static_cast<uint8_t>(c);
      h *= 0x100000001B3ull;
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// The glTF JSON chunk of a binary file, null when the file has none.
nlohmann::json jsonChunk(const fs::path& glb) {
  std::vector<char> data = bytesOf(glb);
  uint32_t length = 0;
  if (data.size() < 20) return nullptr;
  std::memcpy(&length, data.data() + 12, 4);
  if (data.size() < 20 + static_cast<std::size_t>(length)) return nullptr;
  return nlohmann::json::parse(data.begin() + 20, data.begin() + 20 + length, nullptr, false);
}

std::vector<fs::path> filesIn(const fs::path& dir, const char* extension) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == extension) out.push_back(e.path());
  }
  return out;
}

TEST(ShippedModels, EachReadsAndIsNoOlderThanItsScript) {
  std::vector<fs::path> models = filesIn(kRoot / "assets" / "models", ".glb");
  ASSERT_FALSE(models.empty());
  // A lower detail is made from its model, and goes stale with it.
  for (const fs::path& lod : filesIn(kRoot / "assets" / "models" / "lod", ".glb")) {
    EXPECT_TRUE(fs::is_regular_file(kRoot / "assets" / "models" / lod.filename()))
        << lod << " is the lower detail of no model";
    models.push_back(lod);
  }
  std::set<fs::path> scripts;
  for (const fs::path& glb : models) {
    std::string error;
    EXPECT_TRUE(gw::readModel(glb, error)) << error;
    const nlohmann::json doc = jsonChunk(glb);
    const nlohmann::json extras =
        doc.is_object() ? doc["asset"].value("extras", nlohmann::json()) : nlohmann::json();
    ASSERT_TRUE(extras.is_object() && extras.contains("script")) << glb << " names no script";
    const fs::path script = kRoot / extras.value("script", "");
    ASSERT_TRUE(fs::is_regular_file(script)) << glb << ": no script " << script;
    EXPECT_EQ(extras.value("scriptHash", ""), scriptHash(script))
        << glb << " is older than " << script << " or art/common.py: run ./run models";
    scripts.insert(script);
  }
  for (const fs::path& script : filesIn(kRoot / "art", ".py")) {
    if (script.filename() == "common.py") continue;
    EXPECT_TRUE(scripts.count(script)) << script << " made no model: run ./run models";
  }
}

}  // namespace
