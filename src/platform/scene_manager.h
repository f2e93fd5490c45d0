// The scene manager: the build list, which scene is active, and switching between scenes. A load
// at once takes effect at the end of the frame; a load in the background a few frames later. A
// switch ends every component, sequence and delayed call of the old scene; statics survive.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace gw {

class Runtime;

struct BuildEntry {
  std::string name;                   // the scene's name
  std::filesystem::path file;         // scene file, relative to the assets folder
  std::function<void(Scene&)> build;  // or: builds the scene in code (tests)
};

class SceneManager {
 public:
  static constexpr int kBackgroundLoadFrames = 3;

  explicit SceneManager(Runtime& runtime);
  ~SceneManager();

  void setBuildList(std::vector<BuildEntry> entries);
  // Reads a build list (build_list.h) whose files are relative to the runtime's assets folder.
  // False, with each fault logged as an error and the list left as it was, when it has faults.
  bool loadBuildList(const std::filesystem::path& file);
  const std::vector<BuildEntry>& buildList() const { return entries_; }
  // Build index of a scene name, with the legacy alias "maimanu"; nullopt when unknown.
  std::optional<int> indexOf(std::string_view name) const;

  // Switch at the end of this frame. False (and an error line) for an unknown scene.
  bool loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  // Switch a few frames from now.
  bool loadSceneAsync(int buildIndex);
  bool loadSceneAsync(std::string_view name);
  // Switch now; for start-up and tests. Asked from inside a frame, it waits for the frame's end
  // (the running frame still uses the old scene).
  bool loadNow(int buildIndex);

  Scene* active() const { return active_.get(); }
  int activeBuildIndex() const { return active_ ? active_->buildIndex() : -1; }
  std::size_t switches() const { return switches_; }
  // Loads that failed because the scene's file has faults or cannot be read.
  std::size_t failedLoads() const { return failedLoads_; }

 private:
  friend class Runtime;

  // Called by the runtime around each frame; a switch due at the frame's end happens in the last.
  void frameBegins() { frameRunning_ = true; }
  void frameEnds();
  // Ends the active scene (at shutdown).
  void unloadActive();

  bool request(int buildIndex, int framesFromNow);
  std::unique_ptr<Scene> build(int buildIndex);

  Runtime& runtime_;
  std::vector<BuildEntry> entries_;
  std::unique_ptr<Scene> active_;
  int pendingIndex_ = -1;
  int pendingFrames_ = 0;
  std::size_t switches_ = 0;
  std::size_t failedLoads_ = 0;
  bool frameRunning_ = false;
};

}  // namespace gw
