// Scene descriptions kept for the life of the process: a level restarted, the menu shown again and
// every walkthrough of a run load the same scenes, and reading a scene and its prefabs into a
// description is most of a load. A kept description is used only while the scene's text and every
// prefab file it looked for are byte for byte as they were (a file it found missing still
// missing), so an edited file is read again and nothing stale is built. Main thread only, as
// every scene load is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loader/description.h"
#include "platform/loader/value_reader.h"

namespace gw::loader {

// A scene file read without faults, ready to be instantiated any number of times.
struct CompiledScene {
  std::string text;  // the scene file's
  LoadRun run;
  Template description;
  std::vector<ResolvedValue> values;  // every field's, as the first build resolved them
};

// The description kept under `key` when it still holds for the scene `text`; null otherwise.
std::shared_ptr<const CompiledScene> keptScene(const std::string& key, std::string_view text);
// The same for the scene's file as it is now, read only where its stamp cannot tell that it
// still holds the kept text (kept_file.h).
std::shared_ptr<const CompiledScene> keptSceneOfFile(const std::string& key,
                                                     const std::filesystem::path& file);
void keepScene(const std::string& key, std::shared_ptr<const CompiledScene> scene);

// How many descriptions were kept since the process started: a load that reuses one adds none.
std::size_t scenesKept();

}  // namespace gw::loader
