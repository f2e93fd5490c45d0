#include "missions/concrete_pick.h"

#include "level/game_master.h"
#include "machines/excivtor_controllar.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/renderer.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "state/level_info.h"
#include "ui/ui_manager.h"

namespace {

// World heights of the heap after the first and the second pick.
constexpr float kHeapAfterFirstPick = -0.6f;
constexpr float kHeapAfterSecondPick = -1.59f;
constexpr double kClawMoveWait = 2.0;
constexpr double kDropSettleWait = 1.0;
constexpr double kInstructionWait = 1.0;

// A place's trigger cube, child 1: seen and touchable, or neither.
void showCube(gw::GameObject& place, bool on) {
  gw::GameObject& cube = place.child(1);
  cube.require<gw::MeshRenderer>().setEnabled(on);
  cube.require<gw::BoxCollider>().setEnabled(on);
}
void showMarker(gw::GameObject& place, bool on) {
  place.child(0).setActive(on);
}

}  // namespace

void ConcretePick::describe(gw::ClassBuilder<ConcretePick>& c) {
  c.field("excevator", &ConcretePick::excevator);
  c.field("concreteInClaw", &ConcretePick::concreteInClaw);
  c.field("concreteInDumpster1", &ConcretePick::concreteInDumpster1);
  c.field("concreteInDumpster2", &ConcretePick::concreteInDumpster2);
  c.field("particals", &ConcretePick::particals);
  c.field("pickCube", &ConcretePick::pickCube);
  c.field("dropCube", &ConcretePick::dropCube);
  c.field("objectToActive", &ConcretePick::objectToActive);
  c.field("cam", &ConcretePick::cam);
  c.field("concretePosition", &ConcretePick::concretePosition);
  c.field("excevatorPosition", &ConcretePick::excevatorPosition);
  c.field("dumpsterPosition2", &ConcretePick::dumpsterPosition2);
  c.field("pick", &ConcretePick::pick);
  c.field("second", &ConcretePick::second);
  c.field("text", &ConcretePick::text);
}
GW_REGISTER(ConcretePick)

gw::Task ConcretePick::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Claw")) co_return;
  if (pick) {
    gw::Animator& claw = excevator->require<gw::Animator>();
    claw.setBool("pick", true);
    claw.setBool("drop", false);
    co_await gw::wait(kClawMoveWait);

    if (second) {
      concretePosition->setPosition({0, kHeapAfterSecondPick, 0});
    } else {
      concretePosition->setPosition({0, kHeapAfterFirstPick, 0});
      second = true;
    }
    concreteInClaw->setActive(true);
    showMarker(*pickCube, false);
    showCube(*dropCube, true);
    showCube(*pickCube, false);
    showMarker(*dropCube, true);
    co_return;
  }

  // The second drop is a snow level's last task.
  if (second && GameMaster::instance->selectedMode == Modes::snowMode) mission::finalTaskReached();
  gw::Animator& claw = excevator->require<gw::Animator>();
  claw.setBool("pick", false);
  claw.setBool("drop", true);
  particals->setActive(true);
  co_await gw::wait(kClawMoveWait);

  concreteInClaw->setActive(false);
  if (!second) {
    concreteInDumpster1->setActive(true);
    showCube(*pickCube, true);
    showMarker(*pickCube, true);
    showMarker(*dropCube, false);
    showCube(*dropCube, false);
    co_await gw::wait(kDropSettleWait);

    particals->setActive(false);
    second = true;
    co_return;
  }
  concreteInDumpster2->setActive(true);
  showCube(*dropCube, false);
  showCube(*pickCube, false);
  showMarker(*dropCube, false);
  showMarker(*pickCube, false);
  co_await gw::wait(kDropSettleWait);

  particals->setActive(false);
  mission::hideMachineControls();
  if (GameMaster::instance->selectedMode == Modes::snowMode) {
    const LevelInfos& record = level::snowRecord();
    mission::showScriptedCamera(*record.endCamera);
    record.victoryEffect->setActive(true);
    co_await gw::wait(mission::kLevelFinishWait);

    mission::completeLevel();
    co_return;
  }
  co_await mission::blackScreenCut();

  gw::GameObject& truck = level::player();
  mission::place(truck, *dumpsterPosition2);
  excevator->require<ExcivtorControllar>().setEnabled(false);
  level::enableVehicleController(truck, true);
  excevator->require<gw::AudioSource>().setEnabled(false);
  mission::place(*excevator, *excevatorPosition);
  excevator->child(2).transform().setRotation(gw::Quat::identity());
  mission::returnToChaseCamera(*cam);
  level::setDrag(truck, mission::kDrivingDrag);
  level::setKinematic(truck, false);
  level::startEngine(truck);
  UiManager::instance->instructionText->setText(text);
  co_await gw::wait(kInstructionWait);

  mission::showInstructionPanel();
  mission::armNextStep(*objectToActive);
}
