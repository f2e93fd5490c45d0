// A level scene built in code for tests of the level bootstrap, the level interface and the
// timer: GameMaster and UiManager with every panel, canvas and label they name, a player vehicle
// per level record, a chase camera, the instruction panel with its sound, and in the snow scene
// the shared materials, terrain, sky and snowfall. LevelTest loads it at the build index of its
// mode (2 road, 3 tunnel, 4 snow), after empty stand-ins for the splash (0) and the menu (1).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "level/game_master.h"
#include "platform/binding.h"
#include "platform/camera/camera.h"
#include "platform/camera/chase_camera.h"
#include "platform/media/audio_source.h"
#include "platform/media/material.h"
#include "platform/media/particle_system.h"
#include "platform/media/render_settings.h"
#include "platform/media/renderer.h"
#include "platform/media/texture.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/services/ads.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/vehicles/vehicle_controller.h"
#include "state/common_info.h"
#include "state/modes.h"
#include "support/runtime_fixture.h"
#include "ui/timer.h"
#include "ui/ui_manager.h"

namespace gw::test {

// A field by its scene name, for the fields code cannot reach (private scene settings, code-owned
// state shown in the debug dump).
template <class V>
V* sceneField(Component& c, const char* name) {
  const FieldDesc* f = c.classInfo().type.findField(name);
  // By name: an enumeration's type description is not shared between translation units.
  if (!f || f->type->name != typeOf<V>().name) {
    throw std::logic_error(c.className() + " has no field " + name + " of that kind");
  }
  return static_cast<V*>(f->access(erase(c)));
}
template <class V>
void setSceneField(Component& c, const char* name, V value) {
  *sceneField<V>(c, name) = std::move(value);
}

// Counts how often its object was shown, to tell one display from two.
class ActivationCounter : public Component {
 public:
  int shown = 0;
  void onEnable() override { ++shown; }
};

// The objects of one level record.
struct LevelContent {
  GameObject* root = nullptr;  // inactive until the level starts
  GameObject* vehicle = nullptr;
  VehicleController* controller = nullptr;
  // Tunnel records.
  GameObject* tpsMan = nullptr;
  GameObject* tpsCamera = nullptr;
  GameObject* dummyMan = nullptr;
  GameObject* dummyCamera = nullptr;
  // Road and snow records.
  GameObject* startAnimation = nullptr;
  GameObject* victoryEffect = nullptr;
  GameObject* endCamera = nullptr;
};

// The snow scene's two looks.
struct SnowLook {
  std::array<Material*, 7> materials{};
  std::array<Texture*, 7> newTextures{};
  std::array<Texture*, 7> oldTextures{};
  Texture* sceneTexture = nullptr;  // what the shared materials hold when the scene loads
  Material* sceneSky = nullptr;     // the sky when the scene loads
  Material* newSky = nullptr;
  Material* sceneTerrain = nullptr;
  Material* newTerrain = nullptr;
  Renderer* terrain = nullptr;
  ParticleSystem* snowfall = nullptr;
};

struct LevelScene {
  GameMaster* gameMaster = nullptr;
  UiManager* ui = nullptr;
  Timer* timer = nullptr;  // with LevelSetup::withTimer
  GameObject* rccCamera = nullptr;
  ChaseCamera* chase = nullptr;
  GameObject* loadingPanel = nullptr;
  GameObject* rccCanvas = nullptr;
  GameObject* tpsCanvas = nullptr;
  GameObject* excevatorCanvas = nullptr;
  GameObject* pausePanel = nullptr;
  GameObject* completePanel = nullptr;
  GameObject* victoryPanel = nullptr;
  GameObject* failedPanel = nullptr;
  GameObject* blackScreenPanel = nullptr;
  GameObject* instructionPanel = nullptr;
  AudioSource* instructionSound = nullptr;  // child 0 of child 0 of the instruction panel
  Text* instructionText = nullptr;
  Button* okButton = nullptr;  // on the instruction panel, bound to UiManager.Ok
  Text* levelText = nullptr;
  Text* timerText = nullptr;
  ActivationCounter* victoryShown = nullptr;
  ActivationCounter* completeShown = nullptr;
  std::vector<LevelContent> levels;  // the records of the scene's own mode
  SnowLook snow;                     // snow scene only

  VehicleController& playerVehicle(int level) {
    return *levels.at(static_cast<std::size_t>(level)).controller;
  }
};

// What the chase camera holds when the scene loads, to tell "unchanged" from "set".
inline constexpr float kSceneChaseDistance = 4.5f;
inline constexpr float kSceneChaseHeight = 1.25f;

struct LevelSetup {
  int records = 10;          // records in the list of the scene's mode
  int otherListRecords = 0;  // empty records in each of the other two lists
  float timeInSeconds = 80;  // of every record
  float tpsDistance = 7.5f;  // of every road and snow record
  float tpsHeight = 2.75f;
  bool withTimer = false;  // a Timer with its label, outside the driving controls
  std::optional<std::pair<Modes, int32_t>> testing;  // GameMaster's test mode and level
  bool interfaceFirst = false;  // UiManager's object before GameMaster's in scene order
  // Adds a test's own objects after the rest of the scene.
  std::function<void(Scene&, LevelScene&)> extra;
};

inline std::string instructionOf(int level) {
  return "Instruction " + std::to_string(level);
}

namespace detail {

inline GameObject& inactive(Scene& s, std::string name, GameObject* parent = nullptr) {
  GameObject& o = s.createObject(std::move(name), parent);
  o.setActive(false);
  return o;
}

inline LevelContent buildLevelContent(Scene& s, Modes mode, int i) {
  LevelContent c;
  c.root = &inactive(s, "Level" + std::to_string(i));
  c.vehicle = &s.createObject("Vehicle", c.root);
  c.vehicle->transform().setPosition({static_cast<float>(i) * 20, 0, 0});
  c.vehicle->addComponent<Rigidbody>().setUseGravity(false);
  c.controller = &c.vehicle->addComponent<VehicleController>();
  if (mode == Modes::tunnelConstructionMode) {
    c.tpsMan = &inactive(s, "TpsMan", c.root);
    c.tpsCamera = &inactive(s, "TpsCamera", c.root);
    c.dummyMan = &s.createObject("DummyMan", c.root);
    c.dummyCamera = &s.createObject("DummyCamera", c.root);
  } else {
    c.startAnimation = &inactive(s, "StartAnimation", c.root);
    c.victoryEffect = &inactive(s, "VictoryEffect", c.root);
    c.endCamera = &inactive(s, "EndCamera", c.root);
  }
  return c;
}

inline void buildSnowLook(Scene& s, GameMaster& gm, SnowLook& look) {
  look.sceneTexture = &s.addAsset<Texture>("SceneTexture");
  for (int i = 0; i < 7; ++i) {
    std::string n = std::to_string(i + 1);
    look.newTextures[i] = &s.addAsset<Texture>("New" + n);
    look.oldTextures[i] = &s.addAsset<Texture>("Old" + n);
    look.materials[i] = &s.addAsset<Material>("Shared" + n);
    look.materials[i]->setMainTexture(look.sceneTexture);
  }
  look.sceneSky = &s.addAsset<Material>("SceneSky");
  look.newSky = &s.addAsset<Material>("NewSky");
  look.sceneTerrain = &s.addAsset<Material>("SceneTerrain");
  look.newTerrain = &s.addAsset<Material>("NewTerrain");
  Runtime::current().service<RenderSettings>().setSkybox(look.sceneSky);

  GameObject& terrain = s.createObject("Terrain");
  look.terrain = &terrain.addComponent<MeshRenderer>();
  look.terrain->setMaterial(look.sceneTerrain);
  GameObject& snowfall = s.createObject("Snowfall");
  look.snowfall = &snowfall.addComponent<ParticleSystem>();
  setSceneField(*look.snowfall, "playOnAwake", false);

  Ref<Texture> GameMaster::*newFields[] = {&GameMaster::texture_1, &GameMaster::texture_2,
                                           &GameMaster::texture_3, &GameMaster::texture_4,
                                           &GameMaster::texture_5, &GameMaster::texture_6,
                                           &GameMaster::texture_7};
  Ref<Texture> GameMaster::*oldFields[] = {&GameMaster::old_texture_1, &GameMaster::old_texture_2,
                                           &GameMaster::old_texture_3, &GameMaster::old_texture_4,
                                           &GameMaster::old_texture_5, &GameMaster::old_texture_6,
                                           &GameMaster::old_texture_7};
  Ref<Material> GameMaster::*materialFields[] = {&GameMaster::material_1, &GameMaster::material_2,
                                                 &GameMaster::material_3, &GameMaster::material_4,
                                                 &GameMaster::material_5, &GameMaster::material_6,
                                                 &GameMaster::material_7};
  for (int i = 0; i < 7; ++i) {
    gm.*newFields[i] = look.newTextures[i];
    gm.*oldFields[i] = look.oldTextures[i];
    gm.*materialFields[i] = look.materials[i];
  }
  gm.terrain = &terrain;
  gm.skyBox = look.newSky;
  gm.terrainMaterial = look.newTerrain;
  gm.snow = look.snowfall;
}

inline void fillRecord(LevelInfo& r, const LevelContent& c, int i, const LevelSetup& setup) {
  r.level = c.root;
  r.playerVehicle = c.vehicle;
  r.tpsMan = c.tpsMan;
  r.tpsCamera = c.tpsCamera;
  r.dummyMan = c.dummyMan;
  r.dummyCamera = c.dummyCamera;
  r.instructionFirst = instructionOf(i);
  r.instructionSecond = "Second instruction " + std::to_string(i);
  r.timeInSeconds = setup.timeInSeconds;
}

inline void fillRecord(LevelInfos& r, const LevelContent& c, int i, const LevelSetup& setup) {
  r.level = c.root;
  r.playerVehicle = c.vehicle;
  r.startAnimation = c.startAnimation;
  r.victoryEffect = c.victoryEffect;
  r.endCamera = c.endCamera;
  r.instructionFirst = instructionOf(i);
  r.timeInSeconds = setup.timeInSeconds;
  r.tpsDistance = setup.tpsDistance;
  r.tpsHeight = setup.tpsHeight;
}

inline void buildInterface(Scene& s, UiManager& ui, LevelScene& out) {
  auto panel = [&](const char* name, Ref<GameObject>& field, GameObject*& handle) {
    handle = &inactive(s, name);
    field = handle;
  };
  panel("LoadingPanel", ui.loadingPanel, out.loadingPanel);
  panel("RccCanvas", ui.rccCanvas, out.rccCanvas);
  panel("TpsCanvas", ui.tpsCanvas, out.tpsCanvas);
  panel("ExcevatorCanvas", ui.excevatorCanvas, out.excevatorCanvas);
  panel("PausePanel", ui.pausePanel, out.pausePanel);
  panel("CompletePanel", ui.completePanel, out.completePanel);
  panel("VictoryPanel", ui.victoryPanel, out.victoryPanel);
  panel("FailedPanel", ui.failedPanel, out.failedPanel);
  panel("BlackScreen", ui.blackScreenPanel, out.blackScreenPanel);
  out.victoryShown = &out.victoryPanel->addComponent<ActivationCounter>();
  out.completeShown = &out.completePanel->addComponent<ActivationCounter>();
  ui.downButton = &inactive(s, "DownButton");
  ui.upButton = &inactive(s, "UpButton");
  ui.buttons = &s.createObject("MachineButtons");
  ui.scrollbar = &s.createObject("MixerLever").addComponent<Scrollbar>();
  ui.upAndDownBucket = &s.createObject("BucketLever").addComponent<Scrollbar>();

  panel("InstructionPanel", ui.instructionPanel, out.instructionPanel);
  GameObject& frame = s.createObject("Frame", out.instructionPanel);
  out.instructionSound = &s.createObject("Sound", &frame).addComponent<AudioSource>();
  out.instructionText =
      &s.createObject("InstructionText", out.instructionPanel).addComponent<Text>();
  ui.instructionText = out.instructionText;
  out.okButton = &s.createObject("OkButton", out.instructionPanel).addComponent<Button>();
  out.okButton->setOnClick(Binding{&ui.gameObject(), "UiManager", "Ok", false, {}});
  out.levelText = &s.createObject("LevelText").addComponent<Text>();
  ui.levelText = out.levelText;
}

}  // namespace detail

// Builds the level scene of `mode` into s and records its objects in out.
inline void buildLevelScene(Scene& s, Modes mode, const LevelSetup& setup, LevelScene& out) {
  out = LevelScene{};
  GameObject* uiObject = setup.interfaceFirst ? &s.createObject("Ui") : nullptr;
  GameObject& gmObject = s.createObject("GameMaster");
  GameMaster& gm = gmObject.addComponent<GameMaster>();
  out.gameMaster = &gm;
  if (setup.testing) {
    setSceneField(gm, "isTesting", true);
    setSceneField(gm, "mode", setup.testing->first);
    setSceneField(gm, "levelIndex", setup.testing->second);
  }

  GameObject& camera = s.createObject("RccCamera");
  camera.addComponent<Camera>();
  out.chase = &camera.addComponent<ChaseCamera>();
  out.chase->setTpsDistance(kSceneChaseDistance);
  out.chase->setTpsHeight(kSceneChaseHeight);
  out.rccCamera = &camera;
  gm.rccCamera = &camera;

  for (int i = 0; i < setup.records; ++i) {
    out.levels.push_back(detail::buildLevelContent(s, mode, i));
  }
  auto fill = [&](auto& list, Modes listMode) {
    if (listMode != mode) {
      list.resize(static_cast<std::size_t>(setup.otherListRecords));
      return;
    }
    list.resize(out.levels.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      detail::fillRecord(list[i], out.levels[i], static_cast<int>(i), setup);
    }
  };
  fill(gm.constructionModeLevelInfo, Modes::tunnelConstructionMode);
  fill(gm.roadconstructionModeLevelInfo, Modes::roadConstructionMode);
  fill(gm.snowModeLevelInfo, Modes::snowMode);
  if (mode == Modes::snowMode) detail::buildSnowLook(s, gm, out.snow);

  if (!uiObject) uiObject = &s.createObject("Ui");
  out.ui = &uiObject->addComponent<UiManager>();
  detail::buildInterface(s, *out.ui, out);

  if (setup.withTimer) {
    out.timerText = &s.createObject("TimerText").addComponent<Text>();
    out.timer = &s.createObject("Timer").addComponent<Timer>();
    out.timer->timerText = out.timerText;
  }
  if (setup.extra) setup.extra(s, out);
}

// A headless game: CommonInfo back at its process start values, and helpers for timed checks.
class GameTest : public RuntimeTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    RuntimeTest::SetUp();
    CommonInfo::currentMode = Modes::tunnelConstructionMode;
    CommonInfo::currentLevel = 0;
  }

  Ads& ads() { return rt().service<Ads>(); }
  double now() { return rt().clock().time(); }

  // Runs frames until pred holds, for at most `limit` seconds of game time; the game time at
  // which it held, or nullopt.
  std::optional<double> runUntil(const std::function<bool()>& pred, double limit = 120) {
    double end = now() + limit;
    while (!pred()) {
      if (now() > end) return std::nullopt;
      rt().frame();
    }
    return now();
  }

  // A timed change is seen on the first frame at or after its due time:
  // EXPECT_TRUE(seenAt(runUntil(...), t0 + 3)).
  static ::testing::AssertionResult seenAt(std::optional<double> seen, double due) {
    if (!seen) return ::testing::AssertionFailure() << "never seen; due at " << due;
    if (*seen >= due - 1e-6 && *seen < due + kFrame - 1e-6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "seen at " << *seen << ", due at " << due;
  }

  // Runs the game for `seconds` and returns, for each predicate, the times at which it changed
  // its value, each seen on the first frame at or after the change.
  std::vector<std::vector<double>> changesOver(const std::vector<std::function<bool()>>& preds,
                                               double seconds) {
    std::vector<std::vector<double>> times(preds.size());
    std::vector<bool> last;
    for (const auto& p : preds)
      last.push_back(p());
    const double end = now() + seconds;
    while (now() < end - 1e-9) {
      rt().frame();
      for (std::size_t i = 0; i < preds.size(); ++i) {
        if (preds[i]() == last[i]) continue;
        last[i] = !last[i];
        times[i].push_back(now());
      }
    }
    return times;
  }
  // The changes happened on the frames of the due times.
  static ::testing::AssertionResult changedAt(const std::vector<double>& seen,
                                              const std::vector<double>& due) {
    if (seen.size() != due.size()) {
      auto failure = ::testing::AssertionFailure() << seen.size() << " changes, at";
      for (double t : seen)
        failure << " " << t;
      return failure << "; due " << due.size();
    }
    for (std::size_t i = 0; i < due.size(); ++i) {
      auto r = seenAt(seen[i], due[i]);
      if (!r) return r << " (change " << i << ")";
    }
    return ::testing::AssertionSuccess();
  }
};

class LevelTest : public GameTest {
 protected:
  // A runtime whose build list holds the three level scenes, with the level of `mode` loaded.
  LevelScene& startLevel(Modes mode, int32_t level, LevelSetup setup = {},
                         RuntimeOptions options = {}) {
    setup_ = std::move(setup);
    auto levelScene = [this](Modes m) {
      return [this, m](Scene& s) { buildLevelScene(s, m, setup_, level_); };
    };
    start({[](Scene&) {}, [](Scene&) {}, levelScene(Modes::roadConstructionMode),
           levelScene(Modes::tunnelConstructionMode), levelScene(Modes::snowMode)},
          std::move(options));
    return load(mode, level);
  }

  // Chooses mode and level as the menu does and loads the mode's level scene anew; the level
  // starts with the next frame.
  LevelScene& load(Modes mode, int32_t level) {
    CommonInfo::currentMode = mode;
    CommonInfo::currentLevel = level;
    rt().scenes().loadNow(levelSceneOf(mode));
    return level_;
  }

  // What the next build of a level scene uses.
  LevelSetup& setup() { return setup_; }
  // The scene as last built: a reload builds it anew.
  LevelScene& level() { return level_; }

  // The instruction panel is up with the first instruction of that level.
  bool instructionShown(int levelIndex) {
    return level_.instructionPanel->activeSelf() &&
           level_.instructionText->text() == instructionOf(levelIndex);
  }
  bool instructionSoundOn() { return level_.instructionSound->enabled(); }

 private:
  LevelSetup setup_;
  LevelScene level_;
};

}  // namespace gw::test
