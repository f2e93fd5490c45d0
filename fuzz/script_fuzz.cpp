// An input script or a walkthrough: read as both, each either steps to play or faults at their
// pointers; a script that reads has one step per entry, each described.
#include <cstddef>
#include <cstdint>

#include "app/input_script.h"
#include "app/json_file.h"
#include "app/walkthrough.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<gw::LoadError> errors;
  auto doc = gw::parseJsonText(gw::fuzz::text(data, size), "script.json", errors);
  gw::fuzz::checkFaults(errors);
  if (!doc) {
    gw::fuzz::check(errors.size() == 1, "one fault for a file that is not a document");
    return 0;
  }
  gw::script::ReadResult script = gw::script::parseScript(*doc, "script.json");
  gw::fuzz::checkFaults(script.errors);
  if (script.ok()) {
    gw::fuzz::check(script.script.steps.size() == doc->at("steps").size(), "a step lost");
    for (const auto& step : script.script.steps) {
      gw::fuzz::check(!step.describe.empty() && step.pointer.starts_with("/steps/"),
                      "a step without a description or pointer");
    }
  }
  gw::WalkthroughRead walk = gw::parseWalkthrough(*doc, "walkthrough.json");
  gw::fuzz::checkFaults(walk.errors);
  if (walk.ok()) gw::fuzz::check(walk.walkthrough.timeLimit > 0, "a walkthrough with no time");
  return 0;
}
