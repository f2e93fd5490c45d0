// Mission zones: the conventions every mission script shares. A zone is a scene object with a box
// collider set as a trigger, one mission script, and child 0 as its marker. When a collider
// enters, the script's entry sequence starts for it; the named hand-over procedures below (in the
// order the mission conventions list them) are the steps those sequences are written in, each
// done once here. Every procedure reaches the level through GameMaster and UiManager; a reference
// the scene did not configure is a scene error that stops the calling sequence.
#pragma once

#include <string>
#include <string_view>

#include "level/level_shortcuts.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sequence.h"

namespace gw {
class Collider;
class Transform;
}  // namespace gw
struct LevelInfos;

namespace mission {

inline constexpr float kParkingDrag = 10;
// Holds a vehicle at a working place or a stop where its engine may still run.
inline constexpr float kStopDrag = 15;
inline constexpr float kDrivingDrag = 0.1f;
inline constexpr double kBlackScreenWait = 1.0;
inline constexpr double kLevelFinishWait = 3.0;

// What an entry sequence keeps of the collider that entered: the collider itself may be gone by
// a later step.
struct Entrant {
  std::string tag;
};

// 1. Tag filter: true when the entering collider carries the tag.
bool tagFilter(const Entrant& who, std::string_view tag);
bool tagFilter(const gw::Collider& other, std::string_view tag);
// A zone whose own box collider has been disabled hears nothing more, not even the other
// entries the physics found in the step that disarmed it.
bool armed(const gw::Component& zone);

// 2. One-shot arming: the zone cannot fire again, and its marker is hidden.
void oneShotArming(gw::Component& zone);
void disableOwnCollider(gw::Component& zone);
void hideMarker(gw::Component& zone);

// 3. Parking stop: the vehicle stands and the driving controls disappear. Sections that spread
// the three effects over their step call the pieces.
void parkingStop(gw::GameObject& vehicle, float drag = kParkingDrag);

// 4. Black-screen cut: shows the black panel; co_await the returned wait before the switches.
gw::WaitSeconds blackScreenCut(double wait = kBlackScreenWait);

// 5. Placing: world position and rotation of the marker, in one operation, from rest.
void place(gw::GameObject& vehicle, const gw::Transform& marker);

// 6. Vehicle swap: `from` is left, `to` takes over. The driving controls and the chase camera
// follow the vehicle whose controller was enabled or started last.
void vehicleSwap(gw::GameObject& from, gw::GameObject& to);

// 7. Machine hand-over: the machine stands still at its working place, its controls replace the
// driving controls, a scripted camera replaces the chase camera. The reverse: hide the machine
// controls, clear the kinematic flag of the vehicle that drives on, return to driving.
void stopAtWorkingPlace(gw::GameObject& machine, const gw::Transform& marker, float drag);
void showMachineControls();
void hideMachineControls();
void showScriptedCamera(gw::GameObject& camera);

// 8. Return to driving, and the chase camera back in place of a scripted one.
void returnToDriving(gw::GameObject& vehicle, float drag = kDrivingDrag);
void returnToChaseCamera(gw::GameObject& scriptedCamera);

// 9. Chase-camera setting: reset, then distance and height.
void chaseCameraSetting(level::ChaseSetting setting);
void resetChaseCamera();

// 10. Arming the next step, and putting a finished one away.
void armNextStep(gw::GameObject& next);
void retireFinished(gw::GameObject& done);

// 11. Second instruction: the tunnel record's second text into the instruction label, and later
// the panel.
void writeSecondInstruction();
void showInstructionPanel();

// 12. Level finish: the level's final task is reached, so the level is won from here and a
// countdown running out during the ending cannot show it as failed; co_await the returned wait (the
// ending the player watches), then completeLevel(). The record's variant shows its celebration and
// end camera first. An ending that plays before its finish calls finalTaskReached() the moment the
// player has done the level's last task; one timed by delayed calls shows the celebration itself.
void finalTaskReached();
void showCelebration(const LevelInfos& record);
gw::WaitSeconds levelFinish(double wait);
gw::WaitSeconds levelFinish(const LevelInfos& record, double wait = kLevelFinishWait);
void completeLevel();

}  // namespace mission

// Base of the mission scripts whose zone-entry handler starts an entry sequence.
class MissionZone : public gw::Component {
 public:
  void onTriggerEnter(gw::Collider& other) override;

 protected:
  // A new instance runs for every entering collider; step 0 runs inside the entry call.
  virtual gw::Task Entry(mission::Entrant who) = 0;
};
