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

// Box a (lowest corner, highest corner) lies inside box b.
void expectInside(const gw::Vec3 (&a)[2], const gw::Vec3 (&b)[2]) {
  for (float gw::Vec3::*axis : {&gw::Vec3::x, &gw::Vec3::y, &gw::Vec3::z}) {
    EXPECT_GE(a[0].*axis, b[0].*axis);
    EXPECT_LE(a[1].*axis, b[1].*axis);
  }
}

// Models whose parts are turned after they are placed: each part turns where it stands, so the
// model keeps to the box its object gives it (in the object's units) and reaches across it where
// it must, rather than flinging its turned parts round the model's middle.
TEST(ShippedModels, TurnedPartsStayWhereTheyArePlaced) {
  struct Case {
    const char* model;
    gw::Vec3 within[2];   // the bounds lie inside this box
    gw::Vec3 reaches[2];  // and cover this one
  };
  const Case cases[] = {
      // The bucket's back runs from the floor's heel to the top of the sides.
      {"loader_bucket_back",
       {{-0.51f, -0.6f, -4.f}, {0.51f, 0.6f, 4.f}},
       {{-0.5f, -0.5f, 0.f}, {0.5f, 0.4f, 0.f}}},
      // Mudguards bend round the tyres rather than hang to the ground.
      {"loader_chassis", {{-0.7f, -0.6f, -0.6f}, {0.7f, 0.7f, 0.6f}}, {}},
      {"plough_blade", {{-0.55f, -0.55f, -0.6f}, {0.55f, 0.55f, 0.6f}}, {}},
      // Picks stand on the drum.
      {"rock_cutter_head", {{-0.55f, -1.1f, -0.55f}, {0.55f, 1.1f, 0.55f}}, {}},
      // The spinner's vanes stay under the hopper.
      {"grit_hopper", {{-0.6f, -0.6f, -0.7f}, {0.6f, 0.55f, 0.55f}}, {}},
      {"auger", {{-2.f, -1.3f, -2.f}, {2.f, 1.05f, 2.f}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    std::string error;
    const auto model =
        gw::readModel(kRoot / "assets" / "models" / (std::string(c.model) + ".glb"), error);
    ASSERT_TRUE(model) << error;
    const gw::Vec3 bounds[2] = {model->boundsMin, model->boundsMax};
    expectInside(bounds, c.within);
    expectInside(c.reaches, bounds);
  }
}

}  // namespace
