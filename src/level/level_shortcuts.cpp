/*
 * Resolves scene objects and records through GameMaster and UiManager anew on each call and keeps
 * nothing between calls. Both singletons must therefore exist before a call, and player() gives
 * the level's vehicle only once GameMaster::start has set it.
 */
#include "level/level_shortcuts.h"

#include "level/game_master.h"
#include "platform/camera/chase_camera.h"
#include "platform/media/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/vehicle_controller.h"
#include "ui/ui_manager.h"

namespace level {

gw::GameObject& player() {
  return *GameMaster::instance->player;
}
gw::GameObject& rccCanvas() {
  return *UiManager::instance->rccCanvas;
}
gw::GameObject& rccCamera() {
  return *GameMaster::instance->rccCamera;
}
void setChaseCamera(ChaseSetting setting) {
  auto& chase = rccCamera().require<gw::ChaseCamera>();
  chase.setTpsDistance(setting.distance);
  chase.setTpsHeight(setting.height);
}
gw::AudioSource& instructionSound() {
  // Depends on the order of children in the panel: putting another object first at either level
  // makes this look for the sound in the wrong place.
  return UiManager::instance->instructionPanel->child(0).child(0).require<gw::AudioSource>();
}

void killEngine(gw::GameObject& vehicle) {
  vehicle.require<gw::VehicleController>().killEngine();
}
void startEngine(gw::GameObject& vehicle) {
  vehicle.require<gw::VehicleController>().startEngine();
}
void setDrag(gw::GameObject& vehicle, float drag) {
  vehicle.require<gw::Rigidbody>().setDrag(drag);
}
void setKinematic(gw::GameObject& vehicle, bool on) {
  vehicle.require<gw::Rigidbody>().setKinematic(on);
}
void enableVehicleController(gw::GameObject& vehicle, bool on) {
  vehicle.require<gw::VehicleController>().setEnabled(on);
}

const LevelInfo& tunnelRecord() {
  const GameMaster& gm = *GameMaster::instance;
  return gm.tunnelRecord(gm.selectedLevel);
}
// The list is fixed by the function, not by the running mode: in tunnel mode at level 5 this
// returns the road list's record 5.
const LevelInfos& roadRecord() {
  const GameMaster& gm = *GameMaster::instance;
  return gm.roadOrSnowRecord(Modes::roadConstructionMode, gm.selectedLevel);
}
const LevelInfos& snowRecord() {
  const GameMaster& gm = *GameMaster::instance;
  return gm.roadOrSnowRecord(Modes::snowMode, gm.selectedLevel);
}

}  // namespace level
