#include "platform/scene_loader.h"

namespace gw {

std::string LoadError::toString() const {
  return file + (pointer.empty() ? "" : ":" + pointer) + ": " + message;
}

SceneLoader::SceneLoader(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

LoadResult SceneLoader::loadFile(const std::filesystem::path& file, std::string, int) {
  return {nullptr, {LoadError{file.string(), "", "scene files cannot be read yet"}}};
}

LoadResult SceneLoader::loadText(std::string_view, std::string fileLabel, std::string, int) {
  return {nullptr, {LoadError{fileLabel, "", "scene files cannot be read yet"}}};
}

}  // namespace gw
