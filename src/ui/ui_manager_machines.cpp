// The machine buttons and levers of UiManager: each drives the animator, rigid body, audio source
// or child objects of the player's current vehicle.
#include "level/game_master.h"
#include "level/level_exceptions.h"
#include "level/level_shortcuts.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/ui/scrollbar.h"
#include "state/modes.h"
#include "ui/ui_manager.h"

namespace {

gw::Animator& vehicleAnimator() {
  return level::player().require<gw::Animator>();
}
void enableVehicleSound(bool on) {
  level::player().require<gw::AudioSource>().setEnabled(on);
}
// The chute or pipe part of the vehicle, child 0, has an animator of its own.
gw::Animator& chuteAnimator() {
  return level::player().child(0).require<gw::Animator>();
}

}  // namespace

// Tipping the load is the level's last task; the 12.5 s that show it belong to the ending.
void UiManager::Up() {
  FinalTaskReached();
  startSequence(UpDumpster());
}

gw::Task UiManager::UpDumpster() {
  co_await gw::wait(1.0);
  enableVehicleSound(true);
  vehicleAnimator().setTrigger("up");
  level::player().child(1).setActive(true);
  co_await gw::wait(3.0);
  enableVehicleSound(false);
  co_await gw::wait(7.0);
  level::player().child(1).setActive(false);
  enableVehicleSound(true);
  vehicleAnimator().setTrigger("down");
  co_await gw::wait(1.5);
  enableVehicleSound(false);
  LevelComplete();
}

void UiManager::Down() {
  const GameMaster& gm = *GameMaster::instance;
  if (gm.selectedLevel == level::kDrillLevel || gm.selectedMode == Modes::snowMode) {
    vehicleAnimator().setTrigger("down");
    startSequence(DownDriller());
    return;
  }
  if (level::lowersWithSound(gm.selectedLevel)) startSequence(Sound());
  vehicleAnimator().setBool("down", true);
  level::setDrag(level::player(), 0.5f);
  rccCanvas->setActive(true);
}

gw::Task UiManager::DownDriller() {
  rccCanvas->setActive(true);
  level::setDrag(level::player(), 0.1f);
  co_await gw::wait(2.0);
  vehicleAnimator().setTrigger("rotate");
}

gw::Task UiManager::Sound() {
  enableVehicleSound(true);
  co_await gw::wait(3.0);
  enableVehicleSound(false);
}

void UiManager::UpBucket() {
  vehicleAnimator().setBool("up", true);
  vehicleAnimator().setBool("down", false);
  level::setDrag(level::player(), 0.5f);
  rccCanvas->setActive(true);
  startSequence(Sound());
}

void UiManager::UpAndDownBucket() {
  if (upAndDownBucket->value() == 0) {
    startSequence(Sound());
    vehicleAnimator().setBool("down", true);
    level::setDrag(level::player(), 0.5f);
    rccCanvas->setActive(true);
    gw::GameObject& lever = upAndDownBucket->gameObject();
    lever.child(1).setActive(false);
    lever.child(2).setActive(true);
  }
  if (upAndDownBucket->value() == 1) {
    vehicleAnimator().setBool("up", true);
    vehicleAnimator().setBool("down", false);
    level::setDrag(level::player(), 0.5f);
    rccCanvas->setActive(true);
    startSequence(Sound());
    invoke("OffBar", 1.0);
  }
}

void UiManager::OffBar() {
  upAndDownBucket->gameObject().setActive(false);
}

// Only the lever's two ends move the chute; on the way between them the vehicle is not touched.
void UiManager::MixerLiver() {
  if (scrollbar->value() == 1) {
    gw::Animator& chute = chuteAnimator();
    chute.setBool("down", true);
    chute.setBool("up", false);
  }
  if (scrollbar->value() == 0) {
    gw::Animator& chute = chuteAnimator();
    chute.setBool("up", true);
    chute.setBool("down", false);
  }
}

void UiManager::OpenPipe() {
  chuteAnimator().setTrigger("open");
  level::setDrag(level::player(), 1);
  level::startEngine(level::player());
  buttons->setActive(false);
}
