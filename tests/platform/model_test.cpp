// Models read from glTF binaries the tests write: the baked triangles and colours, the faults of
// broken files, one read per process, and the loader's check of a renderer's model name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/media/model.h"
#include "platform/scene_loader.h"
#include "support/runtime_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Shifting takes the lowest byte first, so the output is little-endian on any host, as glTF needs:
// 0x46546C67 goes out as 67 6C 54 46, which reads "glTF".
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A glTF binary: header, the JSON chunk and the BIN chunk, each padded to 4 bytes.
void writeGlb(const fs::path& file, const json& doc, std::vector<uint8_t> bin) {
  // Both chunks are padded before any length is written, because the header and the chunk lengths
  // below count the padding.
  std::string text = doc.dump();
  // Spaces are legal after a JSON value, so the padded chunk still parses.
  while (text.size() % 4)
    text += ' ';
  // `bin` is the function's own copy, so a caller can write the same bytes again. The triangle's
  // 90 bytes become 92 here, the length its "buffers" entry declares.
  while (bin.size() % 4)
    bin.push_back(0);
  std::vector<uint8_t> out;
  put32(out, 0x46546C67);  // "glTF"
  put32(out, 2);
  // The whole file's length: 12 bytes of file header, then each chunk with its own 8 bytes of
  // length and type.
  put32(out, static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
  put32(out, static_cast<uint32_t>(text.size()));
  put32(out, 0x4E4F534A);  // "JSON"
  out.insert(out.end(), text.begin(), text.end());
  put32(out, static_cast<uint32_t>(bin.size()));
  put32(out, 0x004E4942);  // "BIN"
  out.insert(out.end(), bin.begin(), bin.end());
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // test reads it. Binary mode keeps bytes equal to a newline as they are.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// Inside this function `fs` is the list of floats and hides the filesystem alias.
void putFloats(std::vector<uint8_t>& bin, std::initializer_list<float> fs) {
  for (float f : fs) {
    uint32_t u;
    // Copying the bytes gives the float's bit pattern without breaking aliasing rules; put32 then
    // fixes the byte order.
    std::memcpy(&u, &f, 4);
    put32(bin, u);
  }
}

// One triangle (positions, vertex colours, 16-bit indices) under a parent node moved by +2 in x
// and a child scaled by 2, with a half-red material.
struct Triangle {
  // Both parts are open to the tests, which change one or the other before writeGlb joins them.
  json doc;
  std::vector<uint8_t> bin;
  Triangle() {
    // The order of these three blocks is fixed by the "bufferViews" offsets below: positions at 0,
    // colours at 36, indices at 36 + 48 = 84.
    putFloats(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});                    // 36 bytes of positions
    putFloats(bin, {1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 1, 1, 0, 0, 1});  // 48 bytes of colours
    // Each index is two bytes, low byte first; the high byte is 0 because the indices stay below
    // 256.
    for (uint16_t i : {0, 1, 2})
      bin.push_back(static_cast<uint8_t>(i)), bin.push_back(0);  // 6 bytes of indices
    // The child's scale applies before the parent's move, so a point p ends at 2p + (2, 0, 0): (0,
    // 1, 0) becomes (2, 2, 0). Component type 5126 is a float and 5123 an unsigned 16-bit integer.
    doc = json::parse(R"({
      "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"translation": [2, 0, 0], "children": [1]}, {"scale": [2, 2, 2], "mesh": 0}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2,
                                  "material": 0}]}],
      "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.5, 1]}}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
         "min": [0, 0, 0], "max": [1, 1, 0]},
        {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC4"},
        {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                      {"buffer": 0, "byteOffset": 36, "byteLength": 48},
                      {"buffer": 0, "byteOffset": 84, "byteLength": 6}],
      "buffers": [{"byteLength": 92}]})");
  }
};

// A scratch assets folder with a models/ of its own, gone with the test.
class ModelTest : public gw::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    dir_ = dataDir();
    fs::create_directories(dir_ / "models");
  }
  fs::path dir_;
};

TEST_F(ModelTest, TriangleIsBakedThroughItsNodesWithMaterialTimesVertexColours) {
  Triangle t;
  writeGlb(dir_ / "models" / "tri.glb", t.doc, t.bin);
  std::string error;
  auto model = gw::readModel(dir_ / "models" / "tri.glb", error);
  // Stops the test here on a failed read, since the lines below dereference the model.
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->vertices.size(), 3u);
  EXPECT_EQ(model->indices, (std::vector<uint32_t>{0, 1, 2}));
  const gw::ModelVertex& b = model->vertices[1];
  EXPECT_FLOAT_EQ(b.position[0], 4);  // 2 + 2 x 1
  // The third vertex has y = 1, which the scale doubles and the parent's move in x leaves alone.
  EXPECT_FLOAT_EQ(model->vertices[2].position[1], 2);
  EXPECT_FLOAT_EQ(b.color[0], 0.5f);   // 1 x 0.5
  EXPECT_FLOAT_EQ(b.color[1], 0.25f);  // 0.5 x 0.5
  // No normals in the file: the face's, facing +z.
  EXPECT_FLOAT_EQ(b.normal[2], 1);
  // The bounds are those of the baked vertices, x from 2 to 4, not the 0 to 1 of the accessor's
  // "min" and "max".
  EXPECT_FLOAT_EQ(model->boundsMin.x, 2);
  EXPECT_FLOAT_EQ(model->boundsMax.x, 4);
}

TEST_F(ModelTest, BrokenFilesAreFaultsThatSayWhere) {
  // `breakIt` spoils one thing in a fresh triangle, and `expected` is a part of the message that
  // must come back.
  struct Case {
    const char* name;
    std::function<void(Triangle&)> breakIt;
    const char* expected;
  };
  // Each edit leaves the rest valid. For example, 30 positions of 12 bytes need 360 where the view
  // has 36; byte 84 is the low byte of the first index, so index 0 becomes 7; and child 0 under
  // node 1 closes the loop 0, 1, 0.
  const std::vector<Case> cases = {
      {"positions past the buffer", [](Triangle& t) { t.doc["accessors"][0]["count"] = 30; },
       "/meshes/0/primitives/0/attributes/POSITION: reaches past its buffer"},
      {"an index past the vertices", [](Triangle& t) { t.bin[84] = 7; },
       "/meshes/0/primitives/0/indices: index 7 past the 3 vertices"},
      {"signed indices", [](Triangle& t) { t.doc["accessors"][2]["componentType"] = 5122; },
       "/meshes/0/primitives/0/indices: indices must be unsigned integers"},
      {"no positions",
       [](Triangle& t) { t.doc["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); },
       "/meshes/0/primitives/0/attributes: no POSITION"},
      {"lines", [](Triangle& t) { t.doc["meshes"][0]["primitives"][0]["mode"] = 1; },
       "/meshes/0/primitives/0/mode: only triangles are drawn"},
      {"nodes in a cycle", [](Triangle& t) { t.doc["nodes"][1]["children"] = {0}; },
       "nodes in a cycle"},
      {"a missing material",
       [](Triangle& t) { t.doc["meshes"][0]["primitives"][0]["material"] = 4; }, "material"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so one case's damage does not reach the next.
    Triangle t;
    c.breakIt(t);
    writeGlb(dir_ / "models" / "bad.glb", t.doc, t.bin);
    std::string error;
    EXPECT_FALSE(gw::readModel(dir_ / "models" / "bad.glb", error)) << c.name;
    // Only a part of the message is compared, and the file's name must be in it too. These checks
    // don't stop the loop, so one run shows each failing case by name.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find("bad.glb"), std::string::npos) << c.name << ": " << error;
  }
  std::ofstream(dir_ / "models" / "text.glb") << "not a model";
  std::string error;
  EXPECT_FALSE(gw::readModel(dir_ / "models" / "text.glb", error));
  EXPECT_NE(error.find("not a glTF binary file"), std::string::npos) << error;
  EXPECT_FALSE(gw::readModel(dir_ / "models" / "none.glb", error));
  EXPECT_NE(error.find("no such model file"), std::string::npos) << error;
}

TEST_F(ModelTest, LibraryReadsEachNameOnceAndKeepsAFailureFailed) {
  Triangle t;
  writeGlb(dir_ / "models" / "tri.glb", t.doc, t.bin);
  gw::ModelLibrary& lib = gw::ModelLibrary::ofAssets(dir_);
  // Asking by assets folder or by its models folder must give the same library object, not an
  // equal one.
  EXPECT_EQ(&lib, &gw::ModelLibrary::of(dir_ / "models"));
  const gw::Model* first = lib.find("tri");
  ASSERT_TRUE(first);
  // With the file gone, the next find can succeed only from what the library kept.
  fs::remove(dir_ / "models" / "tri.glb");
  EXPECT_EQ(lib.find("tri"), first);
  EXPECT_EQ(first->name, "tri");

  std::string error;
  EXPECT_FALSE(lib.find("later", &error));
  // The file is now there and valid, yet the name must still fail, because the first failure was
  // kept.
  writeGlb(dir_ / "models" / "later.glb", t.doc, t.bin);
  EXPECT_FALSE(lib.find("later", &error));
  EXPECT_NE(error.find("no such model file"), std::string::npos) << error;
  // A name that would lead out of the folder is no model's.
  EXPECT_FALSE(lib.find("../models/tri", &error));
  // The message tells this refusal from a missing file: the name is turned down for its form.
  EXPECT_NE(error.find("named by its file"), std::string::npos) << error;
}

TEST_F(ModelTest, CheckedLoadReportsAMissingOrBrokenModelAtItsValue) {
  Triangle t;
  writeGlb(dir_ / "models" / "tri.glb", t.doc, t.bin);
  // Changed only after tri.glb is written, so that file stays good while broken.glb claims more
  // positions than it holds.
  t.doc["accessors"][0]["count"] = 30;
  writeGlb(dir_ / "models" / "broken.glb", t.doc, t.bin);
  // The order of the objects matters: the pointers expected below count "Gone" as 1 and "Bad" as
  // 2.
  const std::string scene = R"({"objects": [
      {"name": "Good", "components": [{"type": "MeshRenderer", "model": "tri"}]},
      {"name": "Gone", "components": [{"type": "MeshRenderer", "model": "gone"}]},
      {"name": "Bad", "components": [{"type": "MeshRenderer", "mesh": "cylinder",
                                       "model": "broken"}]}]})";

  // Played first, the scene loads: the client draws those two as their shapes.
  gw::LoadResult played = gw::SceneLoader(dir_).loadText(scene, "s.json", "s", -1);
  EXPECT_TRUE(played.errors.empty());
  EXPECT_TRUE(played.scene);

  // Checked, the same text (built again from the scene kept by the play) has both faults.
  gw::LoadChecks checks;
  // This flag is the only difference from the load above, so the two faults come from it.
  checks.files = true;
  gw::LoadResult checked = gw::SceneLoader(dir_, checks).loadText(scene, "s.json", "s", -1);
  // Exactly two, so "Good" adds no fault; stopping here also guards the indexing below.
  ASSERT_EQ(checked.errors.size(), 2u);
  EXPECT_EQ(checked.errors[0].file, "s.json");
  EXPECT_EQ(checked.errors[0].pointer, "/objects/1/components/0/model");
  EXPECT_NE(checked.errors[0].message.find("no such model file"), std::string::npos);
  EXPECT_EQ(checked.errors[1].pointer, "/objects/2/components/0/model");
  // The fault inside the model file is reported at the scene value that names the model, with the
  // reader's own message carried along.
  EXPECT_NE(checked.errors[1].message.find("reaches past its buffer"), std::string::npos);
}

}  // namespace
