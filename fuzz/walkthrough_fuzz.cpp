// A walkthrough file: what check-scenes finds in it is exactly what the runner refuses it for.
#include <cstddef>
#include <cstdint>

#include "app/json_file.h"
#include "app/walkthrough.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The input goes through a real file because readWalkthroughFile takes a path. The parser and
  // the validator below get the same path, so fault texts that name the file can match.
  const std::filesystem::path file = gw::fuzz::scratch() / "walkthrough.json";
  gw::fuzz::writeInput(file, data, size);
  gw::WalkthroughRead run = gw::readWalkthroughFile(file);
  gw::fuzz::checkFaults(run.errors);
  std::vector<gw::LoadError> parseErrors;
  auto doc = gw::parseJsonText(gw::fuzz::text(data, size), file.string(), parseErrors);
  // Text that does not parse leaves doc empty, and its parse errors then stand as the whole list
  // to compare.
  std::vector<gw::LoadError> checked =
      doc ? gw::validateWalkthrough(file, *doc) : std::move(parseErrors);
  // Equal sizes let the loop below index run.errors with positions taken from checked. The faults
  // must also agree in order, not just as a set.
  gw::fuzz::check(checked.size() == run.errors.size(),
                  "check-scenes and the runner disagree on a walkthrough");
  for (std::size_t i = 0; i < checked.size(); ++i) {
    gw::fuzz::check(checked[i].toString() == run.errors[i].toString(),
                    "check-scenes and the runner disagree: " + checked[i].toString());
  }
  if (run.ok()) {
    gw::fuzz::check(run.walkthrough.timeLimit > 0, "a walkthrough with no time");
    gw::fuzz::check(
        !run.walkthrough.start.level || (*run.walkthrough.start.level >= 0 &&
                                         *run.walkthrough.start.level <= gw::kMaxLevelIndex),
        "a level no start can name");
  }
  return 0;
}
