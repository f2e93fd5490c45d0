// A build list beside two scene files: refused with faults at their pointers, or read into
// entries the game can load, each a named scene file of the scenes folder.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>

#include "fuzz_support.h"
#include "platform/build_list.h"

namespace {

namespace fs = std::filesystem;

const fs::path& assets() {
  static const fs::path dir = [] {
    fs::path d = gw::fuzz::scratch() / "assets";
    fs::create_directories(d / "scenes");
    fs::create_directories(d / "prefabs");
    std::ofstream(d / "scenes" / "menu.json") << R"({"objects": []})";
    std::ofstream(d / "scenes" / "road.json") << R"({"objects": []})";
    std::ofstream(d / "prefabs" / "cone.json") << R"({"root": {"name": "Cone"}})";
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fs::path list = assets() / "scenes" / "build.json";
  gw::fuzz::writeInput(list, data, size);
  gw::BuildListRead r = gw::readBuildList(assets(), list);
  gw::fuzz::checkFaults(r.errors);
  gw::fuzz::check(r.errors.empty() || r.entries.empty(), "entries of a refused list");
  std::set<std::string> names;
  for (const gw::BuildEntry& e : r.entries) {
    gw::fuzz::check(names.insert(e.name).second, "a scene name twice: " + e.name);
    gw::fuzz::check(e.file == "scenes/menu.json" || e.file == "scenes/road.json",
                    "an entry that is no scene file: " + e.file.string());
  }
  return 0;
}
