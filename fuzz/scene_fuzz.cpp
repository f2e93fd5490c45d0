// A scene file, loaded with the shipped prefabs: accepted and dumped back to the same tree, or
// refused with faults that name their file and pointer.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "scene_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path assets = std::filesystem::path(GW_SOURCE_DIR) / "assets";
  gw::LoadResult r =
      gw::SceneLoader(assets).loadText(gw::fuzz::text(data, size), "scene.json", "fuzz", -1);
  gw::fuzz::checkFaults(r.errors);
  gw::fuzz::check(!r.scene == !r.errors.empty(), "a scene with faults, or none without");
  if (r.scene) gw::fuzz::checkReloadsToTheSameTree(*r.scene, assets);
  return 0;
}
