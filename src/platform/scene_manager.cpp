#include "platform/scene_manager.h"

#include "platform/build_list.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_loader.h"

namespace gw {

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {}
SceneManager::~SceneManager() {
  unloadActive();
}

void SceneManager::setBuildList(std::vector<BuildEntry> entries) {
  entries_ = std::move(entries);
}

bool SceneManager::loadBuildList(const std::filesystem::path& file) {
  BuildListRead list = readBuildList(runtime_.options().assetsDir, file);
  for (const LoadError& e : list.errors)
    Log::error(e.toString());
  if (!list.errors.empty()) return false;
  entries_ = std::move(list.entries);
  return true;
}

std::optional<int> SceneManager::indexOf(std::string_view name) const {
  // The legacy level scene's way back names the legacy menu with this spelling.
  if (name == "maimanu") name = "Mainmanu";
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

bool SceneManager::request(int buildIndex, int framesFromNow) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) {
    Log::error("no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  // A later request replaces an earlier one that has not yet taken effect.
  pendingIndex_ = buildIndex;
  pendingFrames_ = framesFromNow;
  return true;
}

bool SceneManager::loadScene(int buildIndex) {
  return request(buildIndex, 0);
}
bool SceneManager::loadSceneAsync(int buildIndex) {
  return request(buildIndex, kBackgroundLoadFrames);
}

bool SceneManager::loadScene(std::string_view name) {
  auto i = indexOf(name);
  if (!i) {
    Log::error("no scene named \"" + std::string(name) + "\" in the build list");
    return false;
  }
  return loadScene(*i);
}

bool SceneManager::loadSceneAsync(std::string_view name) {
  auto i = indexOf(name);
  if (!i) {
    Log::error("no scene named \"" + std::string(name) + "\" in the build list");
    return false;
  }
  return loadSceneAsync(*i);
}

std::unique_ptr<Scene> SceneManager::build(int buildIndex) {
  const BuildEntry& e = entries_[static_cast<std::size_t>(buildIndex)];
  if (e.build) {
    auto scene = std::make_unique<Scene>(e.name, buildIndex);
    // Delayed calls and waits asked for while building count from now.
    Clock& clock = runtime_.clock();
    scene->beginFrame(clock.frameCount(), clock.time());
    e.build(*scene);
    return scene;
  }
  SceneLoader loader(runtime_.options().assetsDir);
  LoadResult r = loader.loadFile(runtime_.options().assetsDir / e.file, e.name, buildIndex);
  for (const LoadError& err : r.errors)
    Log::error(err.toString());
  if (!r.scene) Log::error("scene \"" + e.name + "\" was not loaded: its file has errors");
  return std::move(r.scene);
}

bool SceneManager::loadNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) {
    Log::error("no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  if (frameRunning_) {
    // Destroying the scene under the running frame would pull it from under its callers.
    Log::warning("a scene switch asked for inside a frame takes effect at the frame's end");
    return request(buildIndex, 0);
  }
  pendingIndex_ = -1;
  // The old scene ends before the new one is built, so its singletons read as absent when the
  // new scene's components register.
  unloadActive();
  active_ = build(buildIndex);
  if (!active_) {
    ++failedLoads_;
    return false;
  }
  ++switches_;
  Clock& clock = runtime_.clock();
  active_->beginFrame(clock.frameCount(), clock.time());
  Log::info("scene loaded: " + active_->name() + " (build index " + std::to_string(buildIndex) +
            ", " + std::to_string(active_->objectCount()) + " objects)");
  active_->awakeAll();
  return true;
}

void SceneManager::frameEnds() {
  frameRunning_ = false;
  if (pendingIndex_ < 0) return;
  if (pendingFrames_ > 0) {
    --pendingFrames_;
    return;
  }
  loadNow(pendingIndex_);
}

void SceneManager::unloadActive() {
  active_.reset();
}

}  // namespace gw
