/*
 * Turns a slider value into the pose of four parts and, once the value reaches the dump angle,
 * starts a chain of delayed calls. UpDown leads to dumpLoad, which hides the slider and schedules
 * Effects or EffectSnowMode; either of them shows a celebration and schedules Complete. The steps
 * are linked by invoke, so each op name registered in describe has to match the string used for
 * it.
 */
#include "machines/dumpster_controller.h"

#include "level/game_master.h"
#include "level/level_exceptions.h"
#include "platform/media/animator.h"
#include "platform/ui/slider.h"
#include "state/modes.h"
#include "zones/mission_zone.h"

namespace {

constexpr float kDumpAngle = 21;
constexpr double kEffectsDelay = 6.5;
constexpr double kConcreteWasteEffectsDelay = 10;
constexpr double kCompleteDelay = 3;
constexpr double kSnowCompleteDelay = 30;

}  // namespace

void DumpsterController::describe(gw::ClassBuilder<DumpsterController>& c) {
  c.doc(
       "The dump truck's tipping slider (binding UpDown): tilts the body, lid and two parts with "
       "the value, dumps the load at 21 and ends the level.")
      .modes("every mode (the celebration is the road record's, in snow the snow record's)")
      .player(
          "child 0 (the dump) shown until the celebration; Animator trigger \"waste\" in "
          "road levels 3 and 5, tunnel level 5 and snow levels but 7")
      .ends(
          "the record's victory effect and end camera 6.5 s after the dump (10 s at level "
          "index 5, which shows concreteWaste), LevelComplete 3 s later (snow: 30 s)");
  c.field("slider", &DumpsterController::slider, gw::kRequired,
          "the tipping slider; hidden when the load is dumped");
  c.field("dumpster", &DumpsterController::dumpster, gw::kRequired, "the body, tilted by -value");
  c.field("lid", &DumpsterController::lid, gw::kRequired, "the lid, turned by 2.4 x value");
  c.field("object1", &DumpsterController::object1, gw::kRequired,
          "a moving part, turned by -1.6 x value");
  c.field("object2", &DumpsterController::object2, gw::kRequired,
          "a moving part, turned by 0.78 x value");
  c.field("dumpsterRotation", &DumpsterController::dumpsterRotation, gw::kCodeOwned,
          "the body's angle last set");
  c.field("lidRotation", &DumpsterController::lidRotation, gw::kCodeOwned,
          "the lid's angle last set");
  c.field("object1Rotation", &DumpsterController::object1Rotation, gw::kCodeOwned,
          "object1's angle last set");
  c.field("object2Rotation", &DumpsterController::object2Rotation, gw::kCodeOwned,
          "object2's angle last set");
  c.field("speed", &DumpsterController::speed, "unused by the tipping; kept for the scene");
  c.field("concreteWaste", &DumpsterController::concreteWaste, gw::when("level index 5"),
          "the spilt concrete shown at the dump");
  c.op("UpDown", &DumpsterController::UpDown);
  c.op("Effects", &DumpsterController::Effects);
  c.op("EffectSnowMode", &DumpsterController::EffectSnowMode);
  c.op("Complete", &DumpsterController::Complete);
}
GW_REGISTER(DumpsterController)

void DumpsterController::UpDown() {
  const float v = slider->value();
  // One value drives all four parts at fixed ratios: at 10 the body stands at -10, the lid at 24,
  // object1 at -16 and object2 at 7.8.
  dumpsterRotation = -v;
  lidRotation = 2.4f * v;
  object1Rotation = -1.6f * v;
  object2Rotation = 0.78f * v;
  // Sets the whole local rotation, so a y or z angle given to a part in the scene is replaced by
  // 0.
  dumpster->setLocalEulerAngles({dumpsterRotation, 0, 0});
  lid->setLocalEulerAngles({lidRotation, 0, 0});
  object1->setLocalEulerAngles({object1Rotation, 0, 0});
  object2->setLocalEulerAngles({object2Rotation, 0, 0});
  // At or above, not equal: a slider that jumps from 20 to 22 still dumps.
  if (v >= kDumpAngle) dumpLoad();
}

// The slider goes away first, so the load is dumped once.
void DumpsterController::dumpLoad() {
  mission::finalTaskReached();
  slider->gameObject().setActive(false);
  const GameMaster& gm = *GameMaster::instance;
  gw::GameObject& vehicle = level::player();
  if (level::playsWaste(gm.selectedMode, gm.selectedLevel)) {
    vehicle.require<gw::Animator>().setTrigger("waste");
  }
  vehicle.child(0).setActive(true);
  // Tested before the mode, so snow level 5 also takes this branch: it waits 10 s, then goes
  // through Effects and the 3 s delay instead of the snow timing.
  if (gm.selectedLevel == level::kConcreteWasteLevel) {
    concreteWaste->setActive(true);
    invoke("Effects", kConcreteWasteEffectsDelay);
  } else if (gm.selectedMode == Modes::snowMode) {
    invoke("EffectSnowMode", kEffectsDelay);
  } else {
    invoke("Effects", kEffectsDelay);
  }
}

// Whatever the mode, the celebration is the road list's record at the running level.
void DumpsterController::Effects() {
  // Hides the child that dumpLoad switched on, before the celebration is shown. Both this and the
  // vehicle's child order matter: child 0 has to be the dump.
  level::player().child(0).setActive(false);
  mission::showCelebration(level::roadRecord());
  invoke("Complete", kCompleteDelay);
}

void DumpsterController::EffectSnowMode() {
  level::player().child(0).setActive(false);
  mission::showCelebration(level::snowRecord());
  invoke("Complete", kSnowCompleteDelay);
}

// Last link of the chain. Counted from the dump, it runs after 6.5 + 3 = 9.5 s as a rule, after 10
// + 3 = 13 s at level 5 and after 6.5 + 30 = 36.5 s at the other snow levels.
void DumpsterController::Complete() {
  mission::completeLevel();
}
