// GameMaster: the level bootstrap and the shared context of a level scene. On creation it
// registers itself and decides which mode and level run; at start it activates the level's
// content, hands the player its first vehicle with the engine off, sets the chase camera and runs
// the mode's intro. In the snow scene it also swaps the look of the shared materials, lets snow
// fall and turns the sky.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"
#include "state/level_info.h"
#include "state/modes.h"

namespace gw {
class AudioSource;
class Material;
class ParticleSystem;
class Texture;
}  // namespace gw

class GameMaster : public gw::Component {
 public:
  gw::Ref<gw::GameObject> rccCamera;
  gw::Ref<gw::AudioSource> cpSound;
  int32_t count = 0;

 private:
  bool isTesting = false;
  int32_t levelIndex = 0;
  Modes mode = Modes::tunnelConstructionMode;
  gw::Ref<gw::GameObject> tunnelConstructionMode;
  gw::Ref<gw::GameObject> roadConstructionMode;
  gw::Ref<gw::GameObject> snowMode;

 public:
  gw::Ref<gw::GameObject> player;
  std::vector<LevelInfo> constructionModeLevelInfo;
  std::vector<LevelInfos> roadconstructionModeLevelInfo;
  std::vector<LevelInfos> snowModeLevelInfo;
  Modes selectedMode = Modes::tunnelConstructionMode;
  int32_t selectedLevel = 0;
  gw::Ref<gw::GameObject> terrain;
  gw::Ref<gw::Material> skyBox;
  gw::Ref<gw::Material> terrainMaterial;
  gw::Ref<gw::Texture> texture_1, texture_2, texture_3, texture_4, texture_5, texture_6, texture_7;
  gw::Ref<gw::Texture> old_texture_1, old_texture_2, old_texture_3, old_texture_4, old_texture_5,
      old_texture_6, old_texture_7;
  gw::Ref<gw::Material> material_1, material_2, material_3, material_4, material_5, material_6,
      material_7;

 private:
  bool skybox = false;

 public:
  gw::Ref<gw::ParticleSystem> snow;

  static inline gw::Ref<GameMaster> instance{"GameMaster", "instance"};

  static void describe(gw::ClassBuilder<GameMaster>& c);

  // The record of the running level in the running mode's list; a scene error when the list has
  // no such record.
  const LevelInfo& tunnelRecord(int32_t level) const;
  const LevelInfos& roadOrSnowRecord(Modes m, int32_t level) const;

  void awake() override;
  void start() override;
  void update() override;

  gw::Task StartCamFirstMode();
  gw::Task StartCamSecondMode();
  gw::Task StartCamThirdMode();
  void OldTextures();
  void NewTextures();
  gw::Task Snow();

 private:
  void disableInstructionSound();
  void showFirstInstruction(const std::string& text);
};
