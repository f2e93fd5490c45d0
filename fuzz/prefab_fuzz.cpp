// A prefab file beside the shipped ones, placed twice: its faults are told once, from its own
// file; a scene it loads into dumps back to the same tree.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "scene_tree.h"

namespace {

namespace fs = std::filesystem;

// assets/prefabs of the shipped folders, and the input as prefabs/fuzzed.json.
const fs::path& assets() {
  static const fs::path dir = [] {
    fs::path d = gw::fuzz::scratch() / "assets";
    fs::create_directories(d / "prefabs");
    fs::path shipped = fs::path(GW_SOURCE_DIR) / "assets" / "prefabs";
    for (const auto& e : fs::directory_iterator(shipped)) {
      fs::create_directory_symlink(e.path(), d / "prefabs" / e.path().filename());
    }
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fs::path file = assets() / "prefabs" / "fuzzed.json";
  gw::fuzz::writeInput(file, data, size);
  gw::LoadResult r = gw::SceneLoader(assets()).loadText(
      R"({"objects": [{"prefab": "fuzzed", "name": "A"}, {"prefab": "fuzzed", "name": "B"}]})",
      "scene.json", "fuzz", -1);
  gw::fuzz::checkFaults(r.errors);
  gw::fuzz::check(!r.scene == !r.errors.empty(), "a scene with faults, or none without");
  for (std::size_t i = 0; i < r.errors.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      gw::fuzz::check(r.errors[i].toString() != r.errors[k].toString(),
                      "a fault told twice: " + r.errors[i].toString());
    }
  }
  if (r.scene) gw::fuzz::checkReloadsToTheSameTree(*r.scene, assets());
  return 0;
}
