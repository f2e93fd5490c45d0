// Runtime: the clock, the scene manager, the preference store and the services, and the one
// function that owns the order of a frame. One runtime lives at a time; the game reaches it
// through Runtime::current().
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/scene_manager.h"
#include "platform/type_slot.h"

namespace gw {

class Prefs;

struct RuntimeOptions {
  double frameDt = 1.0 / 60.0;  // frame time, seconds
  bool realTime = false;        // real time and sleeping are the wall clock's (desktop client)
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;  // empty: the default data folder
  // The store is the run's own and emptied by the next (walkthroughs, tests, benchmarks).
  bool scratchStore = false;
  int deviceMemoryMb = 0;  // 0: the machine's
  bool adsAvailable = true;
  std::map<std::string, std::string> settings;  // switches for services, mainly for tests

  // dataDir, or the default data folder when it is empty (Prefs::defaultDir, which may raise).
  std::filesystem::path dataFolder() const;
};

// A process-wide service that lives as long as the runtime (device, ads, analytics...).
class Service {
 public:
  virtual ~Service() = default;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static bool exists();

  const RuntimeOptions& options() const { return options_; }
  Clock& clock() { return clock_; }
  SceneManager& scenes() { return scenes_; }
  Scene* activeScene() const { return scenes_.active(); }
  Prefs& prefs();  // opened on first use

  // Services by type, created on first use.
  template <class T>
  T& service() {
    const std::size_t slot = typeSlot<T>();
    if (T* found = atSlot<T>(serviceSlots_, slot)) return *found;
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    services_.emplace(std::type_index(typeid(T)), std::move(s));
    if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1);
    serviceSlots_[slot] = &ref;
    return ref;
  }

  // Runs one frame. The order, in full:
  //   1. the clock advances (scaled time is read once, here, for the whole frame);
  //   2. pending starts: components enabled since the last frame get start();
  //   3. physics steps, as many as the scaled time asks (a real-time frame at most 8): each runs
  //      the components' fixedUpdate(), then the scene systems (integration, contacts, trigger
  //      and collision events);
  //   4. frame updates: update(), then the systems' afterUpdate();
  //   5. sequences whose waits are due, in due order (a long frame may take one sequence through
  //      several waits), then due delayed calls;
  //   6. late updates: lateUpdate() (camera follow);
  //   7. drawing (the client's hook);
  //   8. sequences waiting for the end of the frame;
  //   9. deferred destruction, then a due scene switch.
  // Within steps 2, 3, 4 and 6 the components run class by class, in the order their classes
  // were registered (GW_REGISTER's static initialisers, so the link order of their sources), and
  // within a class in the order they were listed (enabled, or their object activated; scene
  // order for the components a scene loads with).
  void frame();
  // Runs frames until the scaled time has advanced by `seconds` (or quit is asked). Frames run
  // while the time scale is 0 count their unscaled time, so a paused game does not hang it.
  void runFor(double seconds);
  void runFrames(int frames);

  std::function<void()> onDraw;  // step 7

  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  RuntimeOptions options_;
  Clock clock_;
  SceneManager scenes_;
  std::unique_ptr<Prefs> prefs_;
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<Service*> serviceSlots_;  // services_ by typeSlot, for the look-ups of each frame
  bool quit_ = false;
};

}  // namespace gw
