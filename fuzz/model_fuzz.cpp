// A glTF binary model: refused with a reason, or read into whole triangles whose every index
// names one of its vertices.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/media/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path file = gw::fuzz::scratch() / "model.glb";
  gw::fuzz::writeInput(file, data, size);
  std::string error;
  std::unique_ptr<gw::Model> model = gw::readModel(file, error);
  if (!model) {
    gw::fuzz::check(!error.empty(), "a refused model without a reason");
    return 0;
  }
  gw::fuzz::check(!model->indices.empty() && model->indices.size() % 3 == 0,
                  "a model of no whole triangles");
  for (uint32_t i : model->indices)
    gw::fuzz::check(i < model->vertices.size(), "an index past the vertices");
  return 0;
}
