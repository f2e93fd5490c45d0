// The soak: every shipped level played headless for a while by a monkey, a random player that
// only does what a person could: press a shown, clickable button, move a shown slider or
// scrollbar, hold a shown joystick, drive or walk while the panel carrying those controls is
// shown. Restarting, pausing, winning, failing and going home are buttons like any other.
//
// It knows no game class. What a level reached is read from the scene loads: each load is
// counted under the name of the scene loaded and under the panel whose button led to it (the
// canvas child holding the pressed button: "Complete", "Failed", "Pause"...), or "(no press)" when
// the game switched on its own. A quit request starts the level again.
//
// The same seed and options give the same report, memory figures aside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/shipped_levels.h"
#include "platform/runtime.h"
#include "platform/vehicles/vehicles.h"

namespace gw {

struct LevelSoak {
  std::string name;
  double gameSeconds = 0;
  uint64_t frames = 0;
  uint64_t actions = 0;
  std::map<std::string, int> inputs;      // actions by kind: press, drive, joystick...
  std::map<std::string, int> sceneLoads;  // by the scene loaded
  std::map<std::string, int> endings;     // by the panel whose button led to a load
  int quits = 0;
  std::size_t sceneErrors = 0;
  std::vector<std::string> errorLines;  // the first few
  std::string fatalError;
  // Resident memory in KiB: the peak over the level, and the peak up to its first scene load
  // after the start (its first restart, say); none when there was no load.
  std::size_t peakKb = 0;
  std::optional<std::size_t> afterFirstLoadKb;

  bool clean() const { return sceneErrors == 0 && fatalError.empty(); }
  // Grown by more than 5% since the first load.
  bool memoryGrew() const;
  // Everything but memory: what the seed decides.
  std::string playLine() const;
  std::string memoryLine() const;
};

// The random player. act() before each frame; sceneChanged() after a frame that switched scenes,
// whose widgets are gone.
class Monkey {
 public:
  explicit Monkey(uint64_t seed);

  void act(Runtime& rt);
  void sceneChanged();
  // The panel that a load happening now is put down to.
  std::string panelFor(double now) const;
  uint64_t actions() const { return actions_; }
  // Actions by kind since the monkey began: press, slider, scrollbar, joystick, drive, walk, idle.
  const std::map<std::string, int>& inputs() const { return inputs_; }

 private:
  enum class Hold { None, Joystick, Drive, Walk };
  enum Kind { Press, Slide, Scroll, Stick, Drive, Walk, Idle, kKinds };

  float uniform(double from, double to);
  bool chance(double p);
  GameObject* pick(const std::vector<GameObject*>& v);
  Kind choose(Runtime& rt, Scene& scene, double now);
  void keepHolding(Runtime& rt);
  void letGo(Runtime& rt);

  std::mt19937_64 rng_;
  uint64_t actions_ = 0;
  std::map<std::string, int> inputs_;
  double until_ = -1;
  Hold hold_ = Hold::None;
  GameObject* joystick_ = nullptr;
  DriveInput drive_;
  FootInput walk_;
  std::string pressedPanel_;
  double pressedAt_ = 0;
};

struct SoakReport {
  std::vector<LevelSoak> levels;
  bool clean() const;
  int exitStatus() const { return clean() ? 0 : 1; }
};

// Runs frames of a started runtime with the monkey playing, for `seconds` of game time or until a
// quit or a fatal error, adding the frames, actions, loads and memory to `out`.
RunReport soakFrames(Runtime& rt, Monkey& monkey, double seconds, LevelSoak& out);

// Plays one level for `seconds` of game time from the start the menu would make.
LevelSoak soakLevel(const ShippedLevel& level, const RuntimeOptions& options, double seconds,
                    uint64_t seed);

// The soak of the command line: every shipped level, a report on stdout, the exit status.
int runSoak(const AppOptions& options);

}  // namespace gw
