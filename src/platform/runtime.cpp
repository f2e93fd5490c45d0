/*
 * Holds the process's one runtime and drives it frame by frame. The constructor claims the pointer
 * that current() hands out and the destructor gives it up last. frame() advances the clock and
 * takes the active scene through its phases between the scene manager's two calls; runFor and
 * runFrames repeat it until the time, the count or a quit request ends them.
 */
#include "platform/runtime.h"

#include "platform/boundary.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene_error.h"

namespace gw {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)), clock_(options_.frameDt, options_.realTime), scenes_(*this) {
  if (g_current) throw std::logic_error("only one runtime may live at a time");
  g_current = this;
  // Each run shows its own faults, even one an earlier run of the process met.
  Log::forgetShownFaults();
}

Runtime::~Runtime() {
  // The scene goes first, while its components' onDisable and onDestroy can still reach the
  // services and current().
  scenes_.unloadActive();
  services_.clear();
  g_current = nullptr;
}

Runtime& Runtime::current() {
  if (!g_current) throw std::logic_error("no runtime is running");
  return *g_current;
}

bool Runtime::exists() {
  return g_current != nullptr;
}

std::filesystem::path RuntimeOptions::dataFolder() const {
  return dataDir.empty() ? Prefs::defaultDir() : dataDir;
}

Prefs& Runtime::prefs() {
  if (!prefs_) {
    prefs_ = std::make_unique<Prefs>(options_.dataFolder(), options_.scratchStore
                                                                ? Prefs::Durability::kScratch
                                                                : Prefs::Durability::kDurable);
    for (const std::string& w : prefs_->warnings())
      Log::warning(w);
  }
  return *prefs_;
}

void Runtime::frame() {
  scenes_.frameBegins();
  int physicsSteps = clock_.beginFrame();
  Scene* scene = scenes_.active();
  if (scene) {
    scene->beginFrame(clock_.frameCount(), clock_.time());
    scene->runPendingStarts();
    for (int i = 0; i < physicsSteps; ++i)
      scene->runFixedUpdate(clock_.fixedDeltaTime());
    scene->runUpdate();
    scene->runResumes();
    scene->runLateUpdate();
  }
  if (onDraw) guarded(nullptr, "drawing", onDraw);
  if (scene) {
    scene->runEndOfFrame();
    scene->flushDestroyed();
  }
  scenes_.frameEnds();
}

void Runtime::runFor(double seconds) {
  double end = clock_.time() + seconds;
  while (!isDue(end, clock_.time()) && !quit_) {
    double scaledBefore = clock_.time();
    double unscaledBefore = clock_.unscaledTime();
    frame();
    // While scaled time stands still the target moves back instead. With runFor(1) at time 5 and
    // paused frames of 0.25, it falls from 6 to 5.75, 5.5, 5.25 and 5, so the loop ends after four
    // frames.
    if (clock_.time() == scaledBefore) end -= clock_.unscaledTime() - unscaledBefore;
  }
}

void Runtime::runFrames(int frames) {
  for (int i = 0; i < frames && !quit_; ++i)
    frame();
}

}  // namespace gw
