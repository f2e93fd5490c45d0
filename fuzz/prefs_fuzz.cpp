// A preference file: loaded (or set aside with a warning), saved, and loaded again equal.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "fuzz_support.h"
#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return std::move(s).str();
}

// Writes the store as it is: a key it does not hold, set and deleted again.
void save(gw::Prefs& prefs) {
  const std::string key = "\x7f fuzz probe";
  gw::fuzz::check(!prefs.hasKey(key), "the probe key is taken");
  prefs.setInt(key, 1);
  prefs.deleteKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fs::path dir = gw::fuzz::scratch() / "prefs";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "prefs.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string saved;
  {
    gw::Prefs first(dir);
    if (first.hasKey("\x7f fuzz probe")) return 0;
    save(first);
    saved = contents(first.file());
  }
  gw::Prefs second(dir);
  gw::fuzz::check(second.warnings().empty(), "a store the game saved does not load: " + saved);
  save(second);
  gw::fuzz::check(contents(second.file()) == saved, "the store changed on its way through:\n" +
                                                        saved + "\n" + contents(second.file()));
  return 0;
}
