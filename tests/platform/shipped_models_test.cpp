// The shipped models: each is made by the script of its name under art/, reads as a model, and
// carries the hash of the scripts that made it, so a script changed without `./run models`
// fails here rather than ship an old model.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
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
  const std::vector<fs::path> models = filesIn(kRoot / "assets" / "models", ".glb");
  ASSERT_FALSE(models.empty());
  for (const fs::path& glb : models) {
    std::string error;
    EXPECT_TRUE(gw::readModel(glb, error)) << error;
    const nlohmann::json doc = jsonChunk(glb);
    const nlohmann::json extras =
        doc.is_object() ? doc["asset"].value("extras", nlohmann::json()) : nlohmann::json();
    const fs::path script = kRoot / "art" / glb.filename().replace_extension(".py");
    ASSERT_TRUE(fs::exists(script)) << glb << " has no script " << script;
    ASSERT_TRUE(extras.is_object()) << glb << " carries no script hash";
    EXPECT_EQ(extras.value("script", ""), "art/" + script.filename().string()) << glb;
    EXPECT_EQ(extras.value("scriptHash", ""), scriptHash(script))
        << glb << " is older than " << script << " or art/common.py: run ./run models";
  }
}

TEST(ShippedModels, EachScriptHasItsModel) {
  for (const fs::path& script : filesIn(kRoot / "art", ".py")) {
    if (script.filename() == "common.py") continue;
    const fs::path glb = kRoot / "assets" / "models" / script.filename().replace_extension(".glb");
    EXPECT_TRUE(fs::exists(glb)) << script << " has no model: run ./run models";
  }
}

}  // namespace
