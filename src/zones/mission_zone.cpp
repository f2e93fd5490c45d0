/*
 * Carries out the shared steps that zone scripts are written in, mostly by forwarding to the level
 * shortcuts and to UiManager::instance, so it keeps no state of its own and its interface steps
 * need that instance to be set. A collider entering an armed zone starts an Entry sequence, which
 * calls these steps in its own order. blackScreenCut and levelFinish act at once and only return a
 * wait, so time passes only if the caller awaits it.
 */
#include "zones/mission_zone.h"

#include "platform/camera/chase_camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/vehicles/vehicle_controller.h"
#include "state/level_info.h"
#include "ui/ui_manager.h"

namespace mission {

bool tagFilter(const Entrant& who, std::string_view tag) {
  return who.tag == tag;
}

bool tagFilter(const gw::Collider& other, std::string_view tag) {
  return other.gameObject().compareTag(tag);
}

bool armed(const gw::Component& zone) {
  // A zone without a box collider counts as armed; only a box that exists and is disabled silences
  // it.
  const auto* box = zone.gameObject().getComponent<gw::BoxCollider>();
  return box == nullptr || box->enabled();
}

void disableOwnCollider(gw::Component& zone) {
  zone.gameObject().require<gw::BoxCollider>().setEnabled(false);
}

void hideMarker(gw::Component& zone) {
  zone.gameObject().child(0).setActive(false);
}

void oneShotArming(gw::Component& zone) {
  disableOwnCollider(zone);
  hideMarker(zone);
}

void parkingStop(gw::GameObject& vehicle, float drag) {
  level::killEngine(vehicle);
  level::setDrag(vehicle, drag);
  level::rccCanvas().setActive(false);
}

gw::WaitSeconds blackScreenCut(double wait) {
  UiManager::instance->BlackScreen();
  return gw::wait(wait);
}

void place(gw::GameObject& vehicle, const gw::Transform& marker) {
  gw::Transform& t = vehicle.transform();
  // Both values are copied before the vehicle moves, so a marker that hangs under the vehicle
  // cannot shift between the two writes.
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

void vehicleSwap(gw::GameObject& from, gw::GameObject& to) {
  // `from` is switched off before `to` is switched on, so the controller enabled or started last,
  // the one the controls and camera follow, is the new vehicle's.
  level::killEngine(from);
  level::enableVehicleController(from, false);
  level::enableVehicleController(to, true);
  level::startEngine(to);
}

void stopAtWorkingPlace(gw::GameObject& machine, const gw::Transform& marker, float drag) {
  place(machine, marker);
  level::killEngine(machine);
  level::setDrag(machine, drag);
  // Set after place() has cleared the velocities. returnToDriving() has no step that takes this
  // flag back, so the calling sequence must clear it.
  level::setKinematic(machine, true);
}

void showMachineControls() {
  level::rccCanvas().setActive(false);
  UiManager::instance->excevatorCanvas->setActive(true);
}

void hideMachineControls() {
  UiManager::instance->excevatorCanvas->setActive(false);
}

void showScriptedCamera(gw::GameObject& camera) {
  camera.setActive(true);
  level::rccCamera().setActive(false);
}

void returnToDriving(gw::GameObject& vehicle, float drag) {
  level::startEngine(vehicle);
  level::setDrag(vehicle, drag);
  level::rccCanvas().setActive(true);
}

void returnToChaseCamera(gw::GameObject& scriptedCamera) {
  scriptedCamera.setActive(false);
  level::rccCamera().setActive(true);
}

void resetChaseCamera() {
  level::rccCamera().require<gw::ChaseCamera>().reset();
}

void chaseCameraSetting(level::ChaseSetting setting) {
  resetChaseCamera();
  level::setChaseCamera(setting);
}

void armNextStep(gw::GameObject& next) {
  next.setActive(true);
}
void retireFinished(gw::GameObject& done) {
  done.setActive(false);
}

void writeSecondInstruction() {
  UiManager::instance->instructionText->setText(level::tunnelRecord().instructionSecond);
}

void showInstructionPanel() {
  UiManager::instance->instructionPanel->setActive(true);
}

void finalTaskReached() {
  UiManager::instance->FinalTaskReached();
}

void showCelebration(const LevelInfos& record) {
  record.victoryEffect->setActive(true);
  record.endCamera->setActive(true);
}

gw::WaitSeconds levelFinish(double wait) {
  finalTaskReached();
  return gw::wait(wait);
}

gw::WaitSeconds levelFinish(const LevelInfos& record, double wait) {
  showCelebration(record);
  return levelFinish(wait);
}

void completeLevel() {
  UiManager::instance->LevelComplete();
}

}  // namespace mission

void MissionZone::onTriggerEnter(gw::Collider& other) {
  if (!mission::armed(*this)) return;
  // Only the tag is copied out of the collider, which the sequence may outlive. No tag is filtered
  // here, so Entry also starts for colliders its script must turn away itself.
  startSequence(Entry(mission::Entrant{other.gameObject().tag()}));
}
