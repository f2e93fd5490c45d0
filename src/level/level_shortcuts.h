// Level shortcuts: the scene objects and records that machines and mission scripts reach through
// the level's two singletons, and the vehicle switches they all use. A reference the scene did not
// configure is a scene error that stops the calling step.
#pragma once

#include "level/chase_settings.h"

namespace gw {
class AudioSource;
class GameObject;
}  // namespace gw
struct LevelInfo;
struct LevelInfos;

namespace level {

gw::GameObject& player();
gw::GameObject& rccCanvas();
gw::GameObject& rccCamera();
// Distance and height of the chase camera on rccCamera, without a reset.
void setChaseCamera(ChaseSetting setting);
// The instruction's sound: the audio source on child 0 of child 0 of the instruction panel.
gw::AudioSource& instructionSound();

void killEngine(gw::GameObject& vehicle);
void startEngine(gw::GameObject& vehicle);
void setDrag(gw::GameObject& vehicle, float drag);
void setKinematic(gw::GameObject& vehicle, bool on);
void enableVehicleController(gw::GameObject& vehicle, bool on);

// The running level's record in the named list; a scene error when that list has none.
const LevelInfo& tunnelRecord();
const LevelInfos& roadRecord();
const LevelInfos& snowRecord();

}  // namespace level
