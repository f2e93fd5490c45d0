#include "missions/mission_zone.h"

#include "level/game_master.h"
#include "platform/camera/chase_camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/vehicles/vehicle_controller.h"
#include "ui/ui_manager.h"

namespace mission {

gw::GameObject& player() {
  return *GameMaster::instance->player;
}
gw::GameObject& rccCanvas() {
  return *UiManager::instance->rccCanvas;
}
gw::GameObject& rccCamera() {
  return *GameMaster::instance->rccCamera;
}

bool tagFilter(const Entrant& who, std::string_view tag) {
  return who.tag == tag;
}

void disableOwnCollider(gw::Component& zone) {
  zone.gameObject().require<gw::BoxCollider>().setEnabled(false);
}

void oneShotArming(gw::Component& zone) {
  disableOwnCollider(zone);
  zone.gameObject().child(0).setActive(false);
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

void parkingStop(gw::GameObject& vehicle, float drag) {
  killEngine(vehicle);
  setDrag(vehicle, drag);
  rccCanvas().setActive(false);
}

gw::WaitSeconds blackScreenCut(double wait) {
  UiManager::instance->BlackScreen();
  return gw::wait(wait);
}

void place(gw::GameObject& vehicle, const gw::Transform& marker) {
  gw::Transform& t = vehicle.transform();
  t.setPosition(marker.position());
  t.setRotation(marker.rotation());
}

void vehicleSwap(gw::GameObject& from, gw::GameObject& to) {
  killEngine(from);
  enableVehicleController(from, false);
  enableVehicleController(to, true);
  startEngine(to);
}

void showMachineControls() {
  rccCanvas().setActive(false);
  UiManager::instance->excevatorCanvas->setActive(true);
}

void hideMachineControls() {
  UiManager::instance->excevatorCanvas->setActive(false);
}

void returnToDriving(gw::GameObject& vehicle, float drag) {
  startEngine(vehicle);
  setDrag(vehicle, drag);
  rccCanvas().setActive(true);
}

void resetChaseCamera() {
  rccCamera().require<gw::ChaseCamera>().reset();
}

void chaseCameraSetting(float distance, float height) {
  auto& chase = rccCamera().require<gw::ChaseCamera>();
  chase.reset();
  chase.setTpsDistance(distance);
  chase.setTpsHeight(height);
}

void writeSecondInstruction() {
  UiManager::instance->instructionText->setText(tunnelRecord().instructionSecond);
}

void showLevelEnd(const LevelInfos& record) {
  record.victoryEffect->setActive(true);
  record.endCamera->setActive(true);
}

void completeLevel() {
  UiManager::instance->LevelComplete();
}

const LevelInfo& tunnelRecord() {
  const GameMaster& gm = *GameMaster::instance;
  return gm.tunnelRecord(gm.selectedLevel);
}
const LevelInfos& roadRecord() {
  const GameMaster& gm = *GameMaster::instance;
  return gm.roadOrSnowRecord(Modes::roadConstructionMode, gm.selectedLevel);
}
const LevelInfos& snowRecord() {
  const GameMaster& gm = *GameMaster::instance;
  return gm.roadOrSnowRecord(Modes::snowMode, gm.selectedLevel);
}
const LevelInfos& roadOrSnowRecord() {
  const GameMaster& gm = *GameMaster::instance;
  return gm.roadOrSnowRecord(gm.selectedMode, gm.selectedLevel);
}

}  // namespace mission

void MissionZone::onTriggerEnter(gw::Collider& other) {
  gw::GameObject& obj = other.gameObject();
  startSequence(Entry(mission::Entrant{obj.tag(), obj.name(), &obj}));
}
