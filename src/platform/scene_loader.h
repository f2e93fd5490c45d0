// Scene files: JSON read in two phases, first into a flat description and then instantiated, so
// that references between objects resolve whatever their order in the file. Every fault found is
// reported with the file and the JSON pointer of the bad value; a file with faults yields no
// scene.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace gw {

struct LoadError {
  std::string file;
  std::string pointer;  // JSON pointer of the bad value, "" for the whole file
  std::string message;
  std::string toString() const;  // "file:/objects/3/components/0/speed: wrong kind, ..."
};

struct LoadResult {
  std::unique_ptr<Scene> scene;  // null when errors is not empty
  std::vector<LoadError> errors;
};

class SceneLoader {
 public:
  // Prefabs are looked up by name under assetsDir/prefabs.
  explicit SceneLoader(std::filesystem::path assetsDir);

  LoadResult loadFile(const std::filesystem::path& file, std::string sceneName, int buildIndex);
  // `fileLabel` stands for the file in error messages.
  LoadResult loadText(std::string_view json, std::string fileLabel, std::string sceneName,
                      int buildIndex);

 private:
  std::filesystem::path assetsDir_;
};

}  // namespace gw
