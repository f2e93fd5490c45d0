/*
 * Sets up a level scene and plays its intro. awake picks the mode and level; start looks up their
 * record, switches the level's content on, publishes the record's vehicle as player and launches
 * the mode's intro, a sequence of timed waits. The snow looks are swapped by walking tables of
 * member pointers, and the same tables register those fields by name. Delayed calls go by name
 * too, so the strings passed to invoke have to match the names registered in describe.
 */
#include "level/game_master.h"

#include <iterator>
#include <string>

#include "level/level_exceptions.h"
#include "level/level_shortcuts.h"
#include "platform/media/audio_source.h"
#include "platform/media/material.h"
#include "platform/media/particle_system.h"
#include "platform/media/render_settings.h"
#include "platform/media/renderer.h"
#include "platform/media/texture.h"
#include "platform/runtime.h"
#include "platform/scene_error.h"
#include "platform/services/ads.h"
#include "platform/services/device.h"
#include "platform/ui/text.h"
#include "platform/vehicles/vehicle_controller.h"
#include "state/common_info.h"
#include "ui/ui_manager.h"

namespace {

constexpr int kSnowMemoryThresholdMb = 3072;

// The snow scene's shared materials and the two looks they switch between, slot by slot.
template <class Field>
struct NamedField {
  const char* name;
  Field field;
};
using TextureField = gw::Ref<gw::Texture> GameMaster::*;
using MaterialField = gw::Ref<gw::Material> GameMaster::*;
// Slot i here belongs to slot i of kMaterials, so a texture moved to another place in the table
// lands on another material. The strings are also the names that describe registers the fields
// under.
constexpr NamedField<TextureField> kNewTextures[] = {
    {"texture_1", &GameMaster::texture_1}, {"texture_2", &GameMaster::texture_2},
    {"texture_3", &GameMaster::texture_3}, {"texture_4", &GameMaster::texture_4},
    {"texture_5", &GameMaster::texture_5}, {"texture_6", &GameMaster::texture_6},
    {"texture_7", &GameMaster::texture_7}};
constexpr NamedField<TextureField> kOldTextures[] = {
    {"old_texture_1", &GameMaster::old_texture_1}, {"old_texture_2", &GameMaster::old_texture_2},
    {"old_texture_3", &GameMaster::old_texture_3}, {"old_texture_4", &GameMaster::old_texture_4},
    {"old_texture_5", &GameMaster::old_texture_5}, {"old_texture_6", &GameMaster::old_texture_6},
    {"old_texture_7", &GameMaster::old_texture_7}};
constexpr NamedField<MaterialField> kMaterials[] = {
    {"material_1", &GameMaster::material_1}, {"material_2", &GameMaster::material_2},
    {"material_3", &GameMaster::material_3}, {"material_4", &GameMaster::material_4},
    {"material_5", &GameMaster::material_5}, {"material_6", &GameMaster::material_6},
    {"material_7", &GameMaster::material_7}};
// OldTextures and NewTextures index the texture tables up to the size of kMaterials; equal
// lengths, checked at compile time, keep those reads inside the arrays.
static_assert(std::size(kNewTextures) == std::size(kMaterials) &&
              std::size(kOldTextures) == std::size(kMaterials));

// The comparison is strict: a device reporting exactly 3072 MB gets neither the snowfall nor the
// turning sky.
bool hasSnowDevice() {
  return gw::Runtime::current().service<gw::Device>().memoryMb() > kSnowMemoryThresholdMb;
}

// Accepts levels 0 to size - 1: with 10 records level 9 passes and level 10 throws, and an empty
// list throws for every level. The result refers into the caller's vector, so it is valid only
// while that vector keeps its elements in place.
template <class Record>
const Record& recordAt(const std::vector<Record>& list, int32_t level, const char* listName) {
  if (level < 0 || static_cast<std::size_t>(level) >= list.size()) {
    throw gw::SceneError(std::string("GameMaster.") + listName + " has no record for level " +
                         std::to_string(level) + " (it has " + std::to_string(list.size()) + ")");
  }
  return list[static_cast<std::size_t>(level)];
}

}  // namespace

void GameMaster::describe(gw::ClassBuilder<GameMaster>& c) {
  c.field("rccCamera", &GameMaster::rccCamera, gw::kRequired);
  c.field("cpSound", &GameMaster::cpSound);
  c.field("count", &GameMaster::count, gw::kCodeOwned);
  c.field("isTesting", &GameMaster::isTesting);
  c.field("levelIndex", &GameMaster::levelIndex);
  c.field("mode", &GameMaster::mode);
  c.field("tunnelConstructionMode", &GameMaster::tunnelConstructionMode);
  c.field("roadConstructionMode", &GameMaster::roadConstructionMode);
  c.field("snowMode", &GameMaster::snowMode);
  c.field("player", &GameMaster::player, gw::kCodeOwned);
  c.field("constructionModeLevelInfo", &GameMaster::constructionModeLevelInfo);
  c.field("roadconstructionModeLevelInfo", &GameMaster::roadconstructionModeLevelInfo);
  c.field("snowModeLevelInfo", &GameMaster::snowModeLevelInfo);
  c.field("selectedMode", &GameMaster::selectedMode, gw::kCodeOwned);
  c.field("selectedLevel", &GameMaster::selectedLevel, gw::kCodeOwned);
  c.field("terrain", &GameMaster::terrain);
  c.field("skyBox", &GameMaster::skyBox);
  c.field("terrainMaterial", &GameMaster::terrainMaterial);
  for (const auto& t : kNewTextures)
    c.field(t.name, t.field);
  for (const auto& t : kOldTextures)
    c.field(t.name, t.field);
  for (const auto& m : kMaterials)
    c.field(m.name, m.field);
  c.field("skybox", &GameMaster::skybox, gw::kCodeOwned);
  c.field("snow", &GameMaster::snow);
  c.op("NewTextures", &GameMaster::NewTextures);
  c.op("OldTextures", &GameMaster::OldTextures);
  c.sequence("StartCamFirstMode", &GameMaster::StartCamFirstMode);
  c.sequence("StartCamSecondMode", &GameMaster::StartCamSecondMode);
  c.sequence("StartCamThirdMode", &GameMaster::StartCamThirdMode);
  c.sequence("Snow", &GameMaster::Snow);
}
GW_REGISTER(GameMaster)

const LevelInfo& GameMaster::tunnelRecord(int32_t level) const {
  return recordAt(constructionModeLevelInfo, level, "constructionModeLevelInfo");
}

const LevelInfos& GameMaster::roadOrSnowRecord(Modes m, int32_t level) const {
  return m == Modes::snowMode
             ? recordAt(snowModeLevelInfo, level, "snowModeLevelInfo")
             : recordAt(roadconstructionModeLevelInfo, level, "roadconstructionModeLevelInfo");
}

// Has to run before start, which reads both selections. A living instance is kept, so a second
// GameMaster does not replace it. With isTesting set, the scene's own mode and levelIndex win over
// CommonInfo.
void GameMaster::awake() {
  if (!instance.alive()) instance = this;
  if (isTesting) {
    selectedMode = mode;
    selectedLevel = levelIndex;
  } else {
    selectedMode = CommonInfo::currentMode;
    selectedLevel = CommonInfo::currentLevel;
  }
}

void GameMaster::start() {
  switch (selectedMode) {
    case Modes::tunnelConstructionMode: {
      // The lookup comes first: a level without a record throws before CommonInfo or the scene is
      // touched.
      const LevelInfo& r = tunnelRecord(selectedLevel);
      CommonInfo::currentMode = Modes::tunnelConstructionMode;
      r.level->setActive(true);
      player = r.playerVehicle.get();
      showFirstInstruction(r.instructionFirst);
      // Level 0 gets a chase setting from the next line as well; the sequence switches the camera
      // object off after its first 0.1 s.
      if (selectedLevel == level::kTunnelOnFootLevel) startSequence(StartCamSecondMode());
      if (auto chase = level::tunnelStartChase(selectedLevel)) level::setChaseCamera(*chase);
      player->require<gw::VehicleController>().killEngine();
      break;
    }
    case Modes::roadConstructionMode: {
      const LevelInfos& r = roadOrSnowRecord(Modes::roadConstructionMode, selectedLevel);
      CommonInfo::currentMode = Modes::roadConstructionMode;
      r.level->setActive(true);
      player = r.playerVehicle.get();
      player->require<gw::VehicleController>().killEngine();
      startSequence(StartCamFirstMode());
      break;
    }
    case Modes::snowMode: {
      const LevelInfos& r = roadOrSnowRecord(Modes::snowMode, selectedLevel);
      CommonInfo::currentMode = Modes::snowMode;
      r.level->setActive(true);
      player = r.playerVehicle.get();
      player->require<gw::VehicleController>().killEngine();
      if (selectedLevel != level::kSnowStormLevel) {
        NewTextures();
      } else {
        // The storm level opens in the old look and turns to the new one 13.2 s later, while its
        // 48.7 s cut-scene is still running.
        OldTextures();
        invoke("NewTextures", 13.2);
      }
      startSequence(StartCamThirdMode());
      break;
    }
  }
  auto& ads = gw::Runtime::current().service<gw::Ads>();
  ads.hideTopBanner();
  ads.showTopRightBanner();
  ads.hideBottomLeftBanner();
}

void GameMaster::update() {
  // skybox is the flag that StartCamThirdMode raises at the storm level, not the skyBox material.
  if (!skybox || !hasSnowDevice()) return;
  auto& settings = gw::Runtime::current().service<gw::RenderSettings>();
  if (gw::Material* sky = settings.skybox()) {
    // The angle is computed from the clock, not added up per frame, so the frame rate does not
    // change the turning speed: 10 s on the clock gives 30.
    sky->setFloat("_Rotation", 3 * static_cast<float>(gw::Runtime::current().clock().time()));
  }
}

void GameMaster::disableInstructionSound() {
  level::instructionSound().setEnabled(false);
}

void GameMaster::showFirstInstruction(const std::string& text) {
  UiManager& ui = *UiManager::instance;
  ui.instructionText->setText(text);
  ui.instructionPanel->setActive(true);
}

gw::Task GameMaster::StartCamSecondMode() {
  co_await gw::wait(0.1);
  rccCamera->setActive(false);
  co_await gw::wait(2.0);
  disableInstructionSound();
}

gw::Task GameMaster::StartCamFirstMode() {
  // r is held across the waits below, so the road list must not be resized while the sequence
  // runs. At level 0 the instruction appears about 29.1 s after the start and its sound goes off
  // at about 32.1 s; at level 1, which has no cut-scene, the times are 0.1 s and 3.1 s.
  const LevelInfos& r = roadOrSnowRecord(Modes::roadConstructionMode, selectedLevel);
  level::setChaseCamera({r.tpsDistance, r.tpsHeight});
  if (auto intro = level::roadIntroSeconds(selectedLevel)) {
    r.startAnimation->setActive(true);
    co_await gw::wait(*intro);
    r.startAnimation->setActive(false);
    rccCamera->setActive(true);
  }
  co_await gw::wait(0.1);
  showFirstInstruction(r.instructionFirst);
  co_await gw::wait(3.0);
  disableInstructionSound();
}

gw::Task GameMaster::StartCamThirdMode() {
  const LevelInfos& r = roadOrSnowRecord(Modes::snowMode, selectedLevel);
  if (auto intro = level::snowIntroSeconds(selectedLevel)) {
    // Raised before the cut-scene so that the sky already turns during it; nothing here lowers it
    // again.
    if (selectedLevel == level::kSnowStormLevel) skybox = true;
    r.startAnimation->setActive(true);
    co_await gw::wait(*intro);
    r.startAnimation->setActive(false);
  }
  co_await gw::nextFrame();
  co_await gw::wait(0.1);
  showFirstInstruction(r.instructionFirst);
  co_await gw::wait(3.0);
  disableInstructionSound();
}

void GameMaster::OldTextures() {
  for (std::size_t i = 0; i < std::size(kMaterials); ++i)
    (this->*kMaterials[i].field)->setMainTexture((this->*kOldTextures[i].field).get());
  if (hasSnowDevice()) startSequence(Snow());
}

// Changes the materials themselves, so objects that share one change together. Unlike OldTextures,
// it also replaces the terrain's material and the scene's sky.
void GameMaster::NewTextures() {
  terrain->require<gw::Renderer>().setMaterial(terrainMaterial.get());
  for (std::size_t i = 0; i < std::size(kMaterials); ++i)
    (this->*kMaterials[i].field)->setMainTexture((this->*kNewTextures[i].field).get());
  gw::Runtime::current().service<gw::RenderSettings>().setSkybox(skyBox.get());
}

// Snow falls from 5 s to 33 s after the start, well past the change of look at 13.2 s; then the
// whole snow object is switched off.
gw::Task GameMaster::Snow() {
  co_await gw::wait(5.0);
  snow->play();
  co_await gw::wait(28.0);
  snow->gameObject().setActive(false);
}
