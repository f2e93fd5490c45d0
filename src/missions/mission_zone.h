// Mission zones: the conventions every mission script shares. A zone is a scene object with a box
// collider set as a trigger, one mission script, and child 0 as its marker. When a collider
// enters, the script's entry sequence starts for it; the named hand-over procedures below are
// the steps those sequences are written in, each done once here.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sequence.h"

namespace gw {
class Collider;
class Transform;
}  // namespace gw
struct LevelInfo;
struct LevelInfos;

namespace mission {

inline constexpr float kParkingDrag = 10;
inline constexpr float kDrivingDrag = 0.1f;
inline constexpr double kBlackScreenWait = 1.0;
inline constexpr double kLevelFinishWait = 3.0;

// What a sequence keeps of the collider that entered: the collider itself may be gone by a
// later step.
struct Entrant {
  std::string tag;
  std::string name;
  gw::Ref<gw::GameObject> object;
};

// The scene objects every script reaches through the level's two singletons.
gw::GameObject& player();
gw::GameObject& rccCanvas();
gw::GameObject& rccCamera();

// 1. Tag filter: true when the entering collider carries the tag.
bool tagFilter(const Entrant& who, std::string_view tag);
// 2. One-shot arming: the zone cannot fire again, and its marker is hidden.
void oneShotArming(gw::Component& zone);
void disableOwnCollider(gw::Component& zone);
// 3. Parking stop: the vehicle stands and the driving controls disappear.
void parkingStop(gw::GameObject& vehicle, float drag = kParkingDrag);
void killEngine(gw::GameObject& vehicle);
void startEngine(gw::GameObject& vehicle);
void setDrag(gw::GameObject& vehicle, float drag);
void setKinematic(gw::GameObject& vehicle, bool on);
void enableVehicleController(gw::GameObject& vehicle, bool on);
// 4. Black-screen cut: shows the black panel; co_await the returned wait before the switches.
gw::WaitSeconds blackScreenCut(double wait = kBlackScreenWait);
// 5. Placing: world position and rotation of the marker, in one operation.
void place(gw::GameObject& vehicle, const gw::Transform& marker);
// 6. Vehicle swap: `from` is left, `to` takes over.
void vehicleSwap(gw::GameObject& from, gw::GameObject& to);
// 7. Machine hand-over, the interface half: the machine's controls replace the driving controls.
void showMachineControls();
void hideMachineControls();
// 8. Return to driving.
void returnToDriving(gw::GameObject& vehicle, float drag = kDrivingDrag);
// 9. Chase-camera setting: reset, then distance and height.
void chaseCameraSetting(float distance, float height);
void resetChaseCamera();
// 11. Second instruction: the tunnel record's second text into the instruction label.
void writeSecondInstruction();
// 12. Level finish, first half: the record's celebration and end camera; then wait
// kLevelFinishWait and call completeLevel().
void showLevelEnd(const LevelInfos& record);
void completeLevel();

// The running level's records; a scene error when the running mode's list has none.
const LevelInfo& tunnelRecord();
const LevelInfos& roadRecord();
const LevelInfos& snowRecord();
const LevelInfos& roadOrSnowRecord();

}  // namespace mission

// Base of the mission scripts whose zone-entry handler starts an entry sequence.
class MissionZone : public gw::Component {
 public:
  void onTriggerEnter(gw::Collider& other) override;

 protected:
  // A new instance runs for every entering collider; step 0 runs inside the entry call.
  virtual gw::Task Entry(mission::Entrant who) = 0;
};
