#include "app/soak.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>

#include "app/headless_runner.h"
#include "app/scratch_dir.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_input.h"
#include "platform/vehicles/player_input.h"
#include "platform/vehicles/vehicles.h"

namespace gw {
namespace {

// How long the monkey keeps one action up (a stick held, a pedal down) before the next.
constexpr double kShortestAction = 0.2, kLongestAction = 1.5;
// A scene load this soon after a press is put down to that press's panel.
constexpr double kPressLeadsToLoad = 3;
constexpr double kMemoryGrowth = 0.05;
constexpr uint64_t kMemorySampleFrames = 60;
constexpr std::size_t kErrorLinesKept = 5;
constexpr const char* kNoPress = "(no press)";
// In the order of Monkey::Kind.
constexpr const char* kKindNames[] = {"press", "slider", "scrollbar", "joystick",
                                      "drive", "walk",   "idle"};

#ifdef __EMSCRIPTEN__
// The module's memory in use now, in KiB: up to the top of its heap, which a leak raises. A page
// has no /proc, and on node the /proc read through its file system was a tenth of a soak.
std::size_t residentKb() {
  return reinterpret_cast<std::uintptr_t>(::sbrk(0)) / 1024;
}
#else
// Resident memory of the process now, in KiB; 0 where it cannot be read.
std::size_t residentKb() {
  std::ifstream statm("/proc/self/statm");
  std::size_t total = 0, resident = 0;
  if (!(statm >> total >> resident)) return 0;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}
#endif

// Each level its own stream of choices, so adding a level changes no other level's play.
uint64_t levelSeed(uint64_t seed, const std::string& name) {
  uint64_t h = 1469598103934665603ull;
  for (char c : name) {
    // The cast keeps bytes above 127 from being sign-extended, which would make the result depend
    // on whether char is signed.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return seed ^ h;
}

// The canvas child that holds obj: the panel a pressed button belongs to.
std::string panelOf(const GameObject& obj) {
  const GameObject* o = &obj;
  // Climbs until the parent carries a Canvas: from Play in Canvas/Menu/Buttons/Play it stops at
  // Menu.
  while (o->parent() && !o->parent()->getComponent<Canvas>())
    o = o->parent();
  // With no Canvas above it, the object goes by its own name.
  return o->parent() ? o->name() : obj.name();
}

// What a player could touch now: the shown, clickable widgets of the active scene whose centre a
// press reaches on the client's default window, so nothing under a panel on top (a loading
// panel, say) is touched.
struct Reachable {
  std::vector<GameObject*> buttons, sliders, scrollbars, joysticks;
};

constexpr ScreenSize kScreen{1280, 720};

bool touchable(const std::vector<Canvas*>& canvases, GameObject& obj, Selectable& s) {
  if (!s.reachable()) return false;
  std::optional<ScreenRect> rect = screenRect(obj, kScreen);
  return rect && UiInput::hitTest(canvases, {rect->x + rect->width / 2, rect->y + rect->height / 2},
                                  kScreen) == &s;
}

// Speed: the canvases are gathered once for all the widgets' hit tests, not once for each (a
// third of a soak's time in WebAssembly, where a dynamic_cast costs the most).
Reachable reachableWidgets(Scene& scene) {
  Reachable r;
  std::vector<Canvas*> canvases;
  canvasesInDrawOrder(scene, canvases);
  scene.forEachObject([&](GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    for (const auto& c : obj.components()) {
      auto* s = dynamic_cast<Selectable*>(c.get());
      if (!s || !touchable(canvases, obj, *s)) continue;
      if (dynamic_cast<Button*>(s)) r.buttons.push_back(&obj);
      if (dynamic_cast<Slider*>(s)) r.sliders.push_back(&obj);
      if (dynamic_cast<Scrollbar*>(s)) r.scrollbars.push_back(&obj);
      if (dynamic_cast<Joystick*>(s)) r.joysticks.push_back(&obj);
    }
  });
  return r;
}

std::string tally(const std::map<std::string, int>& counts) {
  if (counts.empty()) return "none";
  std::string s;
  for (const auto& [name, n] : counts)
    s += (s.empty() ? "" : ", ") + name + " " + std::to_string(n);
  return s;
}

// Keeps the first few scene errors among the lines Log::recent() still has; the full number is
// counted separately in soakLevel().
void keepErrorLines(LevelSoak& out) {
  for (const LogLine& line : Log::recent()) {
    if (out.errorLines.size() >= kErrorLinesKept) break;
    if (line.level == LogLevel::SceneError) out.errorLines.push_back(line.text);
  }
}

}  // namespace

Monkey::Monkey(uint64_t seed) : rng_(seed) {}

void Monkey::act(Runtime& rt) {
  const double now = rt.clock().unscaledTime();
  if (now < until_) {
    keepHolding(rt);
    return;
  }
  // Comes before the new choice, so two holds never overlap and each action starts from neutral
  // input.
  letGo(rt);
  until_ = now + uniform(kShortestAction, kLongestAction);
  // Without an active scene the turn still passes and counts as an action, but under no kind of
  // input.
  if (Scene* scene = rt.activeScene()) ++inputs_[kKindNames[choose(rt, *scene, now)]];
  ++actions_;
}

// Drops the hold without sending a release, because joystick_ may point into a scene that is gone.
// Setting until_ below any clock time makes the next act() choose at once.
void Monkey::sceneChanged() {
  hold_ = Hold::None;
  joystick_ = nullptr;
  until_ = -1;
}

// A press at 10 s is named for a load at 12.5 s, but not for one at 13.5 s.
std::string Monkey::panelFor(double now) const {
  return !pressedPanel_.empty() && now - pressedAt_ <= kPressLeadsToLoad ? pressedPanel_ : kNoPress;
}

float Monkey::uniform(double from, double to) {
  return static_cast<float>(std::uniform_real_distribution<double>(from, to)(rng_));
}

bool Monkey::chance(double p) {
  return std::bernoulli_distribution(p)(rng_);
}

// v must not be empty, or size() - 1 would wrap round. choose() ensures it by giving an empty list
// a weight of zero.
GameObject* Monkey::pick(const std::vector<GameObject*>& v) {
  return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng_)];
}

Monkey::Kind Monkey::choose(Runtime& rt, Scene& scene, double now) {
  const Reachable r = reachableWidgets(scene);
  PlayerInput& input = rt.service<PlayerInput>();
  Vehicles& vehicles = rt.service<Vehicles>();
  // Moving about weighs most, as it does for a player; a button now and then.
  const double weights[kKinds] = {
      r.buttons.empty() ? 0.0 : 0.4,
      r.sliders.empty() ? 0.0 : 0.5,
      r.scrollbars.empty() ? 0.0 : 0.5,
      r.joysticks.empty() ? 0.0 : 3.0,
      vehicles.active() && input.shows(PlayerControls::Driving) ? 4.0 : 0.0,
      vehicles.activeCharacter() && input.shows(PlayerControls::Walking) ? 4.0 : 0.0,
      1.0,
  };
  // The weights stand in the order of Kind, since the index drawn is cast to it. A weight of zero
  // is never drawn, and idle's 1.0 keeps the sum above zero. With just buttons and driving on
  // offer the sum is 5.4, so a press comes up about 7% of the time.
  const auto kind = static_cast<Kind>(
      std::discrete_distribution<int>(std::begin(weights), std::end(weights))(rng_));
  switch (kind) {
    case Press: {
      GameObject* b = pick(r.buttons);
      // The panel's name is taken before the press, since the press may destroy the button or its
      // panel.
      pressedPanel_ = panelOf(*b);
      pressedAt_ = now;
      (void)UiInput::press(*b);  // a raising binding is logged as a scene error
      break;
    }
    case Slide: {
      GameObject* s = pick(r.sliders);
      const Slider& slider = *s->getComponent<Slider>();
      (void)UiInput::setSliderValue(*s, uniform(slider.minValue(), slider.maxValue()));
      break;
    }
    case Scroll:
      (void)UiInput::setScrollbarValue(*pick(r.scrollbars), uniform(0, 1));
      break;
    case Stick:
      joystick_ = pick(r.joysticks);
      // The hold is noted just when the drag was accepted, so letGo() does not release a stick
      // that was never moved.
      if (UiInput::dragJoystick(*joystick_, uniform(-1, 1), uniform(-1, 1))) {
        hold_ = Hold::Joystick;
      }
      break;
    case Drive: {
      // Four times in five the throttle is pressed and the brake left alone, otherwise the other
      // way round; the handbrake joins in one time in ten.
      const bool forward = chance(0.8);
      drive_ = DriveInput{forward ? uniform(0.3, 1) : 0.f, forward ? 0.f : uniform(0, 1),
                          uniform(-1, 1), chance(0.1)};
      hold_ = Hold::Drive;
      // Sent here as well because act() does not call keepHolding() until the next frame.
      keepHolding(rt);
      break;
    }
    case Walk:
      walk_ = FootInput{uniform(-0.3, 1), uniform(-0.5, 0.5), uniform(-1, 1)};
      hold_ = Hold::Walk;
      keepHolding(rt);
      break;
    default:
      break;
  }
  return kind;
}

// Sent again each frame, as a held key is, so a panel shown again finds it held.
void Monkey::keepHolding(Runtime& rt) {
  if (hold_ == Hold::Drive) rt.service<PlayerInput>().drive(drive_);
  if (hold_ == Hold::Walk) rt.service<PlayerInput>().walk(walk_);
}

void Monkey::letGo(Runtime& rt) {
  if (hold_ == Hold::Joystick) (void)UiInput::releaseJoystick(*joystick_);
  if (hold_ == Hold::Drive) rt.service<PlayerInput>().drive(DriveInput{});
  if (hold_ == Hold::Walk) rt.service<PlayerInput>().walk(FootInput{});
  hold_ = Hold::None;
  joystick_ = nullptr;
}

// False until a scene load has been measured, since there is nothing to compare with before that.
bool LevelSoak::memoryGrew() const {
  return afterFirstLoadKb &&
         static_cast<double>(peakKb) > static_cast<double>(*afterFirstLoadKb) * (1 + kMemoryGrowth);
}

std::string LevelSoak::playLine() const {
  char time[64];
  std::snprintf(time, sizeof time, "%.1f s game time, %llu frames, %llu actions (", gameSeconds,
                static_cast<unsigned long long>(frames), static_cast<unsigned long long>(actions));
  std::string s = name + ": " + time + tally(inputs) + "); loads: " + tally(sceneLoads) +
                  "; led by: " + tally(endings) + "; quits " + std::to_string(quits) + "; " +
                  std::to_string(sceneErrors) + " scene error" + (sceneErrors == 1 ? "" : "s");
  if (!fatalError.empty()) s += "; crashed: " + fatalError;
  return s;
}

std::string LevelSoak::memoryLine() const {
  std::string s = "peak " + std::to_string(peakKb) + " KiB";
  if (!afterFirstLoadKb) return s + ", no scene load to compare with";
  char growth[32];
  std::snprintf(growth, sizeof growth, "%+.1f%%",
                100.0 * (static_cast<double>(peakKb) / static_cast<double>(*afterFirstLoadKb) - 1));
  s += ", after the first load " + std::to_string(*afterFirstLoadKb) + " KiB (" + growth + ")";
  // The 5% is written into the text, so it must be changed together with kMemoryGrowth.
  if (memoryGrew()) s += ", GROWN over 5%";
  return s;
}

bool SoakReport::clean() const {
  return std::all_of(levels.begin(), levels.end(), [](const LevelSoak& l) { return l.clean(); });
}

RunReport soakFrames(Runtime& rt, Monkey& monkey, double seconds, LevelSoak& out) {
  // Whatever the monkey held belonged to another runtime or scene.
  monkey.sceneChanged();
  // The starting point for spotting loads: the scene load that started the level is not counted.
  std::size_t switches = rt.scenes().switches();
  const uint64_t actionsBefore = monkey.actions();
  auto step = [&](Runtime& r) {
    monkey.act(r);
    r.frame();
    // out.frames runs on across the runs of a level, so short runs that end in a quit are sampled
    // too.
    if ((out.frames + 1) % kMemorySampleFrames == 0)
      out.peakKb = std::max(out.peakKb, residentKb());
    ++out.frames;
    // While no scene is active the old count is kept, so a load is recorded on the first frame
    // that has a scene again, under that scene's name.
    if (r.scenes().switches() == switches || !r.activeScene()) return;
    switches = r.scenes().switches();
    ++out.sceneLoads[r.activeScene()->name()];
    ++out.endings[monkey.panelFor(r.clock().unscaledTime())];
    monkey.sceneChanged();
    out.peakKb = std::max(out.peakKb, residentKb());
    // The baseline is the peak up to and including this load, not the memory at this moment, so
    // growth means rising above everything seen so far.
    if (!out.afterFirstLoadKb) out.afterFirstLoadKb = out.peakKb;
  };
  RunReport r = runFrames(rt, nullptr, RunUntil{seconds, true}, step);
  // The monkey's count covers all its runs, so just this run's share is added. Its inputs are
  // cumulative as well, which is why the next line assigns them and does not add.
  out.actions += monkey.actions() - actionsBefore;
  out.inputs = monkey.inputs();
  return r;
}

namespace {

// Plays one run of the level, from its start to the time left or a quit; false when it ended
// the soak of the level (a fatal error, or a quit that left no time played).
bool playRun(const ShippedLevel& level, const RuntimeOptions& options, double seconds,
             Monkey& monkey, LevelSoak& out) {
  Runtime rt(options);
  if (auto err = startGame(rt, StartPoint{"", level.mode, level.level})) {
    out.fatalError = err->message;
    return false;
  }
  RunReport r = soakFrames(rt, monkey, seconds, out);
  out.gameSeconds += r.gameSeconds;
  if (!r.fatalError.empty()) {
    out.fatalError = r.fatalError;
    return false;
  }
  // Without a quit the time is used up and the loop in soakLevel() ends by itself; after a quit,
  // that loop starts the level again.
  if (!r.quit) return true;
  ++out.quits;
  // A quit with no time played would leave the remaining time unchanged, and soakLevel() would
  // start the level over for ever.
  if (r.gameSeconds > 0) return true;
  out.fatalError = "the game asked to quit before its first frame";
  return false;
}

}  // namespace

LevelSoak soakLevel(const ShippedLevel& level, const RuntimeOptions& options, double seconds,
                    uint64_t seed) {
  LevelSoak out;
  out.name = level.name();
  Log::clear();
  const std::size_t errorsBefore = Log::count(LogLevel::SceneError);
  out.peakKb = residentKb();
  Monkey monkey(levelSeed(seed, out.name));
  // Within the clock's tolerance the time is played: a run of less would play no frame.
  while (!isDue(seconds, out.gameSeconds) &&
         playRun(level, options, seconds - out.gameSeconds, monkey, out)) {
  }
  out.sceneErrors = Log::count(LogLevel::SceneError) - errorsBefore;
  keepErrorLines(out);
  out.peakKb = std::max(out.peakKb, residentKb());
  return out;
}

int runSoak(const AppOptions& options) {
  Log::setEcho(false);
  std::optional<TempScratchDir> temp;
  const std::filesystem::path dataDir =
      options.dataDir.empty() ? temp.emplace("soak").path() : options.dataDir;
  if (dataDir.empty()) {
    std::cout << "soak: cannot make a temporary data folder" << std::endl;
    return 1;
  }
  RuntimeOptions ro = runtimeOptionsFor(options);
  ro.scratchStore = true;
  if (auto error = prepareScratchDir(dataDir / "scratch")) {
    std::cout << "soak: " << *error << std::endl;
    return 1;
  }
  const std::vector<ShippedLevel> levels = shippedLevels(ro.assetsDir, dataDir / "scratch");
  SoakReport report;
  for (const ShippedLevel& level : levels) {
    ro.dataDir = dataDir / level.name();
    if (auto error = prepareScratchDir(ro.dataDir)) {
      std::cout << "soak: " << *error << std::endl;
      return 1;
    }
    LevelSoak l = soakLevel(level, ro, options.soakSeconds, options.seed);
    std::cout << "soak " << l.playLine() << "\n  memory: " << l.memoryLine() << "\n";
    for (const std::string& e : l.errorLines)
      std::cout << "  scene error: " << Log::printable(e) << "\n";
    std::cout << std::flush;
    report.levels.push_back(std::move(l));
  }
  std::size_t errors = 0, crashes = 0, peak = 0;
  double seconds = 0;
  for (const LevelSoak& l : report.levels) {
    errors += l.sceneErrors;
    crashes += !l.fatalError.empty();
    peak = std::max(peak, l.peakKb);
    seconds += l.gameSeconds;
  }
  char time[48];
  std::snprintf(time, sizeof time, "%.1f s game time", seconds);
  std::cout << "soak: " << report.levels.size() << " levels, " << time << ", " << errors
            << " scene errors, " << crashes << " crashes, peak memory " << peak << " KiB"
            << (report.clean() ? "" : ", FAILED") << std::endl;
  return levels.empty() ? 1 : report.exitStatus();
}

}  // namespace gw
