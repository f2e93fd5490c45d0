// Benchmarks of scene loading:
//  - BM_LoadPrefabScene: a 5,001-object scene of 500 instances of a 10-object prefab, each with
//    components, internal references, a binding and an override, plus one object whose list refers
//    into every instance. The figure is one loadText, text to instantiated scene (after the first,
//    from the description kept for the unchanged text); the goal is under 50 ms.
//  - BM_ShippedSceneReload/<scene>: a shipped scene loaded through the scene manager again and
//    again, each to its first frame's end, as a restarted level or a walkthrough run loads it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/binding.h"
#include "platform/log.h"
#include "platform/ref.h"
#include "platform/runtime.h"
#include "platform/scene_loader.h"

namespace {

// Times two ways of loading a scene and defines the small component classes the first one needs.
// Those classes are registered under the names and fields that the JSON in kUnitPrefab and
// sceneText uses, so a rename on one side must be made on the other. BM_LoadPrefabScene writes the
// prefab to a temporary folder and passes the generated scene text straight to a SceneLoader
// rooted there. BM_ShippedSceneReload instead drives a whole Runtime over the game's own assets.
// Both report failure through SkipWithError.
struct BenchCollider : gw::Component {
  gw::Vec3 size;
  bool isTrigger = false;
  static void describe(gw::ClassBuilder<BenchCollider>& c) {
    c.field("size", &BenchCollider::size);
    c.field("isTrigger", &BenchCollider::isTrigger);
  }
};
GW_REGISTER(BenchCollider)

struct BenchBody : gw::Component {
  float mass = 1;
  gw::Ref<gw::GameObject> target;
  // Filled in the prefab both from a plain object path, "/Base", and from one that names the
  // component after a colon, "/Arm:BenchCollider".
  gw::Ref<BenchCollider> collider;
  void Kick() {}
  static void describe(gw::ClassBuilder<BenchBody>& c) {
    c.field("mass", &BenchBody::mass);
    c.field("target", &BenchBody::target);
    c.field("collider", &BenchBody::collider);
    // Registered by name because the Cab button's binding calls it as "BenchBody.Kick" on "/", the
    // prefab's root.
    c.op("Kick", &BenchBody::Kick);
  }
};
GW_REGISTER(BenchBody)

struct BenchButton : gw::Component {
  std::string label;
  gw::Binding onPress;
  static void describe(gw::ClassBuilder<BenchButton>& c) {
    c.field("label", &BenchButton::label);
    c.field("onPress", &BenchButton::onPress);
  }
};
GW_REGISTER(BenchButton)

struct BenchRoster : gw::Component {
  std::vector<gw::Ref<gw::GameObject>> units;
  static void describe(gw::ClassBuilder<BenchRoster>& c) { c.field("units", &BenchRoster::units); }
};
GW_REGISTER(BenchRoster)

constexpr int kInstances = 500;

// Ten objects: Unit, Base, Cab, Arm, Joint, Tip and W1 to W4. Paths here start at the prefab's own
// root, so adding or renaming an object affects the references, the override and the roster paths
// in sceneText.
const char* kUnitPrefab = R"({"root": {"name": "Unit",
  "components": [{"type": "BenchBody", "mass": 900, "target": "/Arm/Joint/Tip", "collider": "/Base"}],
  "children": [
    {"name": "Base", "components": [{"type": "BenchCollider", "size": [2, 1, 4]}]},
    {"name": "Cab", "position": [0, 1, 1],
     "components": [{"type": "BenchButton", "label": "Go",
                     "onPress": {"target": "/", "call": "BenchBody.Kick"}}]},
    {"name": "Arm", "position": [0, 2, 0],
     "components": [{"type": "BenchBody", "target": "/Arm/Joint", "collider": "/Arm:BenchCollider"},
                    {"type": "BenchCollider", "size": [0.5, 0.5, 3]}],
     "children": [{"name": "Joint", "rotation": [0, 0, 30],
                   "children": [{"name": "Tip", "components": [{"type": "BenchCollider", "isTrigger": true}]}]}]},
    {"name": "W1", "components": [{"type": "BenchCollider"}]},
    {"name": "W2", "components": [{"type": "BenchCollider"}]},
    {"name": "W3", "components": [{"type": "BenchCollider"}]},
    {"name": "W4", "components": [{"type": "BenchCollider"}]}]}})";

// Builds the scene and the roster side by side in one pass, then joins them, which puts the roster
// last, after every unit it refers to.
std::string sceneText() {
  std::string s = R"({"objects": [)";
  std::string roster = R"({"name": "Roster", "components": [{"type": "BenchRoster", "units": [)";
  for (int i = 0; i < kInstances; ++i) {
    std::string n = std::to_string(i);
    // Instance 7 becomes "Unit7" at x = 7 with the mass of its Arm's BenchBody set to 7; the
    // root's BenchBody keeps 900. The trailing comma is right even for the last unit, since the
    // roster object follows.
    s += R"({"prefab": "unit", "name": "Unit)" + n + R"(", "position": [)" + n +
         R"(, 0, 0], "override": {"Arm": {"components": {"BenchBody": {"mass": )" + n + "}}}}},\n";
    // Scene paths start with the instance's name, as in "/Unit7/Arm/Joint/Tip".
    roster += (i ? ", " : "") + std::string("\"/Unit") + n + "/Arm/Joint/Tip\"";
  }
  return s + roster + "]}]}]}";
}

void BM_LoadPrefabScene(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("gw-loader-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "prefabs");
  // The stream is a temporary, so the file is flushed and closed before the loader can read it.
  std::ofstream(dir / "prefabs" / "unit.json") << kUnitPrefab;
  const std::string text = sceneText();
  gw::SceneLoader loader(dir);
  std::size_t objects = 0;
  for (auto _ : state) {
    gw::LoadResult r = loader.loadText(text, "bench.json", "bench", 0);
    if (!r.scene) {
      std::string why = r.errors.empty() ? "no scene" : r.errors[0].toString();
      state.SkipWithError(why.c_str());
      // SkipWithError does not leave the loop by itself; breaking still reaches the folder's
      // removal below.
      break;
    }
    objects = r.scene->objectCount();
    state.PauseTiming();  // unloading is not part of the figure
    // Reset by hand, as r would otherwise destroy the scene at the end of the iteration with the
    // clock running.
    r.scene.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadPrefabScene)->Unit(benchmark::kMillisecond);

void BM_ShippedSceneReload(benchmark::State& state, const char* scene) {
  namespace fs = std::filesystem;
  gw::Log::setEcho(false);
  gw::RuntimeOptions ro;
  ro.assetsDir = gw::defaultAssetsDir();
  ro.dataDir = fs::temp_directory_path() / ("gw-bench-reload-" + std::to_string(::getpid()));
  {
    // The inner block ends the runtime's life before its data folder is removed.
    gw::Runtime rt(ro);
    rt.scenes().loadBuildList(ro.assetsDir / "scenes" / "build.json");
    auto index = rt.scenes().indexOf(scene);
    if (!index) {
      state.SkipWithError("no such scene in the build list");
      return;
    }
    for (auto _ : state) {
      rt.scenes().loadNow(*index);
      rt.frame();
    }
    // Checked once after the loop, which keeps the check out of the timing.
    if (!rt.activeScene()) state.SkipWithError("the scene did not load");
  }
  fs::remove_all(ro.dataDir);
}
BENCHMARK_CAPTURE(BM_ShippedSceneReload, Road, "Road")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShippedSceneReload, Menu, "Menu")->Unit(benchmark::kMillisecond);

}  // namespace
