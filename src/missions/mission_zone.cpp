/*
 * Supplies the steps that zone sequences are built from, and the trigger handler that starts them.
 * onTriggerEnter drops entries to a disarmed zone and hands the task from Entry to startSequence;
 * Entry then filters by tag and calls the helpers in order. The helpers keep no state of their
 * own: they act on objects passed in or reached through GameMaster::instance and
 * UiManager::instance, so both must exist before a zone fires.
 */
#include "missions/mission_zone.h"

#include "level/game_master.h"
#include "platform/camera/chase_camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/vehicles/vehicle_controller.h"
#include "ui/ui_manager.h"

namespace mission {

// Looked up on each call, so a sequence that calls it after a wait gets the player of that moment.
gw::GameObject& player() {
  return *GameMaster::instance->player;
}
gw::GameObject& rccCanvas() {
  return *UiManager::instance->rccCanvas;
}
gw::GameObject& rccCamera() {
  return *GameMaster::instance->rccCamera;
}

// Works on the tag taken at entry, so the sequence need not go back to the other collider.
bool tagFilter(const Entrant& who, std::string_view tag) {
  return who.tag == tag;
}

bool tagFilter(const gw::Collider& other, std::string_view tag) {
  return other.gameObject().compareTag(tag);
}

// A zone with no box collider counts as armed, because the collider's enabled flag is the only
// record of being disarmed.
bool armed(const gw::Component& zone) {
  const auto* box = zone.gameObject().getComponent<gw::BoxCollider>();
  return box == nullptr || box->enabled();
}

void disableOwnCollider(gw::Component& zone) {
  zone.gameObject().require<gw::BoxCollider>().setEnabled(false);
}

void hideMarker(gw::Component& zone) {
  zone.gameObject().child(0).setActive(false);
}

// For zones that fire once. A zone whose marker must outlast the entry, such as ConcretePlane,
// calls disableOwnCollider alone.
void oneShotArming(gw::Component& zone) {
  disableOwnCollider(zone);
  hideMarker(zone);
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

// The vehicle stays dynamic and its controller stays enabled; it comes to rest through drag,
// unlike in stopAtWorkingPlace, which freezes it.
void parkingStop(gw::GameObject& vehicle, float drag) {
  killEngine(vehicle);
  setDrag(vehicle, drag);
  rccCanvas().setActive(false);
}

// The screen starts at once, but the delay happens only if the caller awaits the returned value.
gw::WaitSeconds blackScreenCut(double wait) {
  UiManager::instance->BlackScreen();
  return gw::wait(wait);
}

void place(gw::GameObject& vehicle, const gw::Transform& marker) {
  gw::Transform& t = vehicle.transform();
  // Both values are read before either write, so a marker that hangs under the vehicle still gives
  // its original pose.
  const gw::Vec3 position = marker.position();
  const gw::Quat rotation = marker.rotation();
  t.setPosition(position);
  t.setRotation(rotation);
  // A placed vehicle starts from rest: momentum kept from before would carry it off the marker
  // in its old direction.
  if (auto* body = vehicle.getComponent<gw::Rigidbody>()) {
    body->setVelocity({});
    body->setAngularVelocity({});
  }
}

// Drag and the kinematic flag are not touched, so a frozen vehicle must also be released before it
// can drive.
void vehicleSwap(gw::GameObject& from, gw::GameObject& to) {
  killEngine(from);
  enableVehicleController(from, false);
  enableVehicleController(to, true);
  startEngine(to);
}

// Moves the machine first and freezes it last, leaving it kinematic for whoever takes over.
void stopAtWorkingPlace(gw::GameObject& machine, const gw::Transform& marker, float drag) {
  place(machine, marker);
  killEngine(machine);
  setDrag(machine, drag);
  setKinematic(machine, true);
}

void showMachineControls() {
  rccCanvas().setActive(false);
  UiManager::instance->excevatorCanvas->setActive(true);
}

// Does not bring the driving canvas back; a caller that returns to driving has to show it.
void hideMachineControls() {
  UiManager::instance->excevatorCanvas->setActive(false);
}

void showScriptedCamera(gw::GameObject& camera) {
  camera.setActive(true);
  rccCamera().setActive(false);
}

void returnToDriving(gw::GameObject& vehicle, float drag) {
  startEngine(vehicle);
  setDrag(vehicle, drag);
  rccCanvas().setActive(true);
}

// Undoes showScriptedCamera and needs the same camera; another one would leave the first active
// beside the chase camera.
void returnToChaseCamera(gw::GameObject& scriptedCamera) {
  scriptedCamera.setActive(false);
  rccCamera().setActive(true);
}

void resetChaseCamera() {
  rccCamera().require<gw::ChaseCamera>().reset();
}

void chaseCameraSetting(ChaseSetting setting) {
  auto& chase = rccCamera().require<gw::ChaseCamera>();
  chase.reset();
  // Written after the reset, so that these are the values that stand.
  chase.setTpsDistance(setting.distance);
  chase.setTpsHeight(setting.height);
}

void armNextStep(gw::GameObject& next) {
  next.setActive(true);
}
void retireFinished(gw::GameObject& done) {
  done.setActive(false);
}

void writeSecondInstruction() {
  UiManager::instance->instructionText->setText(tunnelRecord().instructionSecond);
}

void showInstructionPanel() {
  UiManager::instance->instructionPanel->setActive(true);
}

// Shows the finish and returns the delay to await; the level ends only when the caller then calls
// completeLevel.
gw::WaitSeconds levelFinish(const LevelInfos& record, double wait) {
  record.victoryEffect->setActive(true);
  record.endCamera->setActive(true);
  return gw::wait(wait);
}

void completeLevel() {
  UiManager::instance->LevelComplete();
}

// Goes by selectedLevel without checking the mode, so it is meant for tunnel levels.
const LevelInfo& tunnelRecord() {
  const GameMaster& gm = *GameMaster::instance;
  return gm.tunnelRecord(gm.selectedLevel);
}
const LevelInfos& roadRecord() {
  const GameMaster& gm = *GameMaster::instance;
  return gm.roadOrSnowRecord(Modes::roadConstructionMode, gm.selectedLevel);
}
// Names the mode itself, so the snow record is read whatever selectedMode holds.
const LevelInfos& snowRecord() {
  const GameMaster& gm = *GameMaster::instance;
  return gm.roadOrSnowRecord(Modes::snowMode, gm.selectedLevel);
}

}  // namespace mission

void MissionZone::onTriggerEnter(gw::Collider& other) {
  if (!mission::armed(*this)) return;
  startSequence(Entry(mission::Entrant{other.gameObject().tag()}));
}
