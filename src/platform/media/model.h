// Model: a mesh read from a glTF binary file (assets/models/<name>.glb), drawn by a MeshRenderer
// that names it in place of a primitive shape. Every triangle primitive of the file's default
// scene is baked into one triangle list in the file's own units, with the node transforms applied
// and each vertex coloured by its material's base colour times its vertex colour. Models are
// read once per process and shared by every scene that names them, each with its lower level of
// detail where one is shipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace gw {

struct ModelVertex {
  float position[3];
  float normal[3];
  float color[4];
};

struct Model {
  std::string name;
  uint32_t index = 0;  // dense within its library, in the order models were first read
  std::vector<ModelVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  Vec3 boundsMin, boundsMax;
  // The same model with fewer triangles (models/lod/<name>.glb), for instances drawn small; null
  // where none is shipped. Its index is its own.
  std::unique_ptr<Model> lowerDetail;
};

// Reads one file; null with the reason (a JSON pointer into the file where one applies) when it
// is missing or not a mesh this runtime draws.
std::unique_ptr<Model> readModel(const std::filesystem::path& file, std::string& error);

// The models of one folder by name (the file's name without ".glb"). A name is read once: a file
// that failed stays failed for the process, so a broken model costs nothing after its first
// report.
class ModelLibrary {
 public:
  // The library of a folder, made on first use; lives as long as the process.
  static ModelLibrary& of(const std::filesystem::path& folder);
  // The library of an assets folder's models/.
  static ModelLibrary& ofAssets(const std::filesystem::path& assetsDir);

  // Null once the model could not be read; `error` (when given) then says why.
  const Model* find(const std::string& name, std::string* error = nullptr);
  std::size_t size() const { return nextIndex_; }

 private:
  struct Entry {
    std::unique_ptr<Model> model;
    std::string error;
  };
  explicit ModelLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // A broken one is reported and left out: the model is then drawn in full.
  void readLowerDetail(Model& model);

  std::filesystem::path folder_;
  std::unordered_map<std::string, Entry> entries_;
  uint32_t nextIndex_ = 0;
};

// The fault of a model name as scene data writes it ("" when the model reads), for the loader.
std::string checkModelName(const std::filesystem::path& assetsDir, const std::string& name);

}  // namespace gw
