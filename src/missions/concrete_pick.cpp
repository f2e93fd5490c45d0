/*
 * Runs both ends of an excavator's digging cycle: picking concrete from a heap and dropping it
 * into a dumpster. The pick and drop instances pass the turn to each other by switching the cubes
 * and markers of both places, and each counts its rounds with its own second flag. After the
 * second drop both places are closed, and the mode decides between ending the level and giving the
 * player the truck back.
 */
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
// Delay between setting the claw's animation flags and showing or hiding its load.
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
  c.comparesTag("Claw");
  c.doc(
       "Pick or drop place (tag Claw) of the excavator's claw: two rounds of concrete into the "
       "dumpster, then the hand-back to the truck, or the end of a snow level.")
      .modes("road, snow (snow: the second drop finishes the level)")
      .player(
          "after the second drop (not snow): placed at dumpsterPosition2, its controller "
          "enabled, drag 0.1, not kinematic, engine started")
      .ends(
          "the second drop arms objectToActive; snow: shows the record's end camera and "
          "victory effect and completes the level 3 s later");
  c.field("excevator", &ConcretePick::excevator, gw::kRequired,
          "the excavator: Animator with bools \"pick\" and \"drop\", child 2 its turning part");
  c.needs({"Animator", "ExcivtorControllar", "AudioSource"});
  c.field("concreteInClaw", &ConcretePick::concreteInClaw, gw::kRequired,
          "the concrete shown in the claw");
  c.field("concreteInDumpster1", &ConcretePick::concreteInDumpster1, gw::when("pick is false"),
          "the first load in the dumpster");
  c.field("concreteInDumpster2", &ConcretePick::concreteInDumpster2, gw::when("pick is false"),
          "the second load in the dumpster");
  c.field("particals", &ConcretePick::particals, gw::when("pick is false"), "the dust of a drop");
  c.field("pickCube", &ConcretePick::pickCube, gw::kRequired,
          "the pick place: child 0 its marker, child 1 its trigger cube");
  c.field("dropCube", &ConcretePick::dropCube, gw::kRequired,
          "the drop place, laid out like pickCube");
  c.field("objectToActive", &ConcretePick::objectToActive,
          gw::when("pick is false and the mode is not snow"),
          "armed when the player is back in the truck");
  c.field("cam", &ConcretePick::cam, gw::when("pick is false and the mode is not snow"),
          "the digging camera, put away at the hand-back");
  c.field("concretePosition", &ConcretePick::concretePosition, gw::when("pick is true"),
          "the heap, lowered at each pick");
  c.field("excevatorPosition", &ConcretePick::excevatorPosition,
          gw::when("pick is false and the mode is not snow"),
          "where the excavator is parked at the hand-back");
  c.field("dumpsterPosition2", &ConcretePick::dumpsterPosition2,
          gw::when("pick is false and the mode is not snow"),
          "where the truck is placed at the hand-back");
  c.field("pick", &ConcretePick::pick, "true: the pick place; false: the drop place");
  c.field("second", &ConcretePick::second,
          "a first pick (or drop) has happened; the script sets it too");
  c.field("text", &ConcretePick::text, "the instruction shown at the hand-back");
}
GW_REGISTER(ConcretePick)

gw::Task ConcretePick::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Claw")) co_return;
  if (pick) {
    gw::Animator& claw = excevator->require<gw::Animator>();
    // The two flags are set as opposites here and in the drop branch, so neither animation state
    // is left on from the previous turn.
    claw.setBool("pick", true);
    claw.setBool("drop", false);
    co_await gw::wait(kClawMoveWait);

    // Rounds of the pick place: the first finds second false, lowers the heap to -0.6 and sets the
    // flag; the next finds it true and lowers the heap to -1.59. Positions are absolute, with x
    // and z at 0, so the heap's surroundings must be laid out for that.
    if (second) {
      concretePosition->setPosition({0, kHeapAfterSecondPick, 0});
    } else {
      concretePosition->setPosition({0, kHeapAfterFirstPick, 0});
      second = true;
    }
    concreteInClaw->setActive(true);
    // Passes the turn to the drop place: its cube and marker come on as the pick place's go off.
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
  // After the first drop the turn goes back to the pick place, and the dust stays for the settling
  // time, 3 s in all. The flag set at the end sends the next drop past this block.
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
  // Both places are shut, so the claw gets no third round.
  showCube(*dropCube, false);
  showCube(*pickCube, false);
  showMarker(*dropCube, false);
  showMarker(*pickCube, false);
  co_await gw::wait(kDropSettleWait);

  particals->setActive(false);
  mission::hideMachineControls();
  // A snow level stops here without a hand-back, so the truck, excavator and chase camera are left
  // as they are.
  if (GameMaster::instance->selectedMode == Modes::snowMode) {
    const LevelInfos& record = level::snowRecord();
    mission::showScriptedCamera(*record.endCamera);
    record.victoryEffect->setActive(true);
    co_await gw::wait(mission::kLevelFinishWait);

    mission::completeLevel();
    co_return;
  }
  // The black screen covers the jump of both vehicles to their new places and the change of
  // camera.
  co_await mission::blackScreenCut();

  gw::GameObject& truck = level::player();
  mission::place(truck, *dumpsterPosition2);
  // Stops the arm script before the excavator is moved and its child 2 is turned back to the
  // identity rotation in world space.
  excevator->require<ExcivtorControllar>().setEnabled(false);
  level::enableVehicleController(truck, true);
  excevator->require<gw::AudioSource>().setEnabled(false);
  mission::place(*excevator, *excevatorPosition);
  excevator->child(2).transform().setRotation(gw::Quat::identity());
  mission::returnToChaseCamera(*cam);
  level::setDrag(truck, mission::kDrivingDrag);
  // Releases the freeze that ChangePosition put on the truck. It comes after the truck has been
  // placed and its drag lowered, and before the engine starts.
  level::setKinematic(truck, false);
  level::startEngine(truck);
  // The text is written one wait before the panel opens, so the panel never appears with the
  // previous instruction.
  UiManager::instance->instructionText->setText(text);
  co_await gw::wait(kInstructionWait);

  mission::showInstructionPanel();
  mission::armNextStep(*objectToActive);
}
