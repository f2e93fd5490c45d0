/*
 * Turns slider movements into the poses of a crane's arm, hook and rope, and moves a pipe by
 * stages from truck to road. ArmMove and HookMove first pose their parts, then test the slider
 * value against flags they share: second once the pipe is picked up, up while it is being lifted,
 * third once it is laid. Each hand-over hides one slider and shows the other, so arm and hook take
 * turns. HookMove reaches the last stage and schedules Complete, which ends the level.
 */
#include "machines/tower_crane_controller.h"

#include "platform/boundary.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "platform/ui/slider.h"
#include "zones/mission_zone.h"

namespace {

// Exact jib angles: over the truck, and back over the road.
constexpr float kOverTruck = 76;
constexpr float kOverRoad = 0;
// Depths on the way down are tested with >= and depths on the way up with <=, so a slider that
// jumps past a limit still triggers its stage. The pairs are apart (4.5 then 2, 7 then 5), so a
// small wobble at the bottom does not count as a lift.
constexpr float kPickUpDepth = 4.5f;
constexpr float kLiftedDepth = 2;
constexpr float kPutDownDepth = 7;
constexpr float kClearedDepth = 5;
// The hook slider's reach once the jib is back over the road: deep enough for the put-down.
constexpr float kRoadReach = 7.25f;
constexpr double kCompleteDelay = 3;

// The guidance children of a slider's object, by position.
constexpr std::size_t kFirstCue = 3;
constexpr std::size_t kSecondCue = 4;

gw::GameObject& cue(const gw::Ref<gw::Slider>& slider, std::size_t index) {
  return slider->gameObject().child(index);
}

void show(const gw::Ref<gw::Slider>& slider, bool on) {
  slider->gameObject().setActive(on);
}

}  // namespace

void TowerCraneController::describe(gw::ClassBuilder<TowerCraneController>& c) {
  c.doc(
       "The tower crane's two sliders: slider1 (binding ArmMove) swings the arm, slider2 "
       "(binding HookMove) lowers the hook; the pipe goes from the truck to the road and the "
       "level ends. Each slider's children 3 and 4 are its guidance cues.")
      .modes("road (reads the road record)")
      .player("untouched")
      .ends(
          "the hook back up to 5 after the pipe is laid: the record's victory effect and end "
          "camera, LevelComplete 3 s later");
  c.field("slider1", &TowerCraneController::slider1, gw::kRequired,
          "the arm slider: at 76 over the truck, at 0 over the road");
  c.field("arm", &TowerCraneController::arm, gw::kRequired, "the arm, turned by -value");
  c.field("armRotation", &TowerCraneController::armRotation, gw::kCodeOwned,
          "the arm's angle last set");
  c.field("slider2", &TowerCraneController::slider2, gw::kRequired,
          "the hook slider: picks up at 4.5, lifts clear at 2, puts down at 7");
  c.field("hook", &TowerCraneController::hook, gw::kRequired, "the hook, lowered by value");
  c.field("hookRope", &TowerCraneController::hookRope, gw::kRequired,
          "the rope, moved and stretched with the hook");
  c.field("hookPosition", &TowerCraneController::hookPosition, gw::kCodeOwned,
          "the hook's height last set");
  c.field("hookRopePosition", &TowerCraneController::hookRopePosition, gw::kCodeOwned,
          "the rope's height last set");
  c.field("hookRopeScale", &TowerCraneController::hookRopeScale, gw::kCodeOwned,
          "the rope's length last set");
  c.field("pipeInHook", &TowerCraneController::pipeInHook, gw::kRequired,
          "the pipe shown on the hook");
  c.field("pipeInTruck", &TowerCraneController::pipeInTruck, gw::kRequired,
          "the pipe on the truck, hidden at the pick-up");
  c.field("pipeInRoad", &TowerCraneController::pipeInRoad, gw::kRequired, "the pipe shown laid");
  c.field("second", &TowerCraneController::second, "the pipe is picked up; the script sets it");
  c.field("up", &TowerCraneController::up, "the hook is going up; the script sets it");
  c.field("third", &TowerCraneController::third, "the pipe is laid; the script sets it");
  c.op("ArmMove", &TowerCraneController::ArmMove);
  c.op("HookMove", &TowerCraneController::HookMove);
  c.op("Complete", &TowerCraneController::Complete);
}
GW_REGISTER(TowerCraneController)

void TowerCraneController::ArmMove() {
  const float a = slider1->value();
  armRotation = -a;
  arm->setLocalEulerAngles({0, armRotation, 0});
  // The flag second picks which angle counts: 76 before the pick-up, 0 after it. Clearing up
  // matters because the hook slider was hidden at 2 or less; with up still set, its next small
  // movement would hide it again and bring back the arm slider.
  if (second && a == kOverRoad) {
    up = false;
    cue(slider1, kFirstCue).setActive(false);
    cue(slider2, kSecondCue).setActive(false);
    cue(slider2, kFirstCue).setActive(true);
    show(slider1, false);
    show(slider2, true);
    slider2->setMaxValue(kRoadReach);
  } else if (!second && a == kOverTruck) {
    cue(slider1, kFirstCue).setActive(false);
    show(slider1, false);
    show(slider2, true);
  }
}

// Each test sees the flags as the tests before it left them.
void TowerCraneController::HookMove() {
  const float h = slider2->value();
  hookPosition = -h;
  // Rope height and stretch follow the depth in fixed ratios, so the rope keeps up with the hook.
  // At h = 4.5 the hook is at -4.5, the rope at -2.97 and its vertical scale is 5.715.
  hookRopePosition = -0.66f * h;
  hookRopeScale = 1.27f * h;
  hook->setLocalPosition({0, hookPosition, 0});
  hookRope->setLocalPosition({-9.659f, hookRopePosition, 0.403f});
  hookRope->setLocalScale({0.028f, hookRopeScale, 0.039f});
  // Runs once, since it sets second itself. It also sets up, but the lift test below cannot pass
  // in the same call because h is at least 4.5 here.
  if (!second && h >= kPickUpDepth) {
    cue(slider1, kSecondCue).setActive(true);
    pipeInHook->setActive(true);
    pipeInTruck->setActive(false);
    cue(slider2, kSecondCue).setActive(true);
    cue(slider2, kFirstCue).setActive(false);
    second = true;
    up = true;
  }
  if (up && h <= kLiftedDepth) {
    show(slider2, false);
    show(slider1, true);
  }
  // Every further notification at 7 or deeper repeats this block, which only sets the same states
  // again.
  if (second && h >= kPutDownDepth) {
    pipeInHook->setActive(false);
    pipeInRoad->setActive(true);
    cue(slider2, kSecondCue).setActive(true);
    cue(slider2, kFirstCue).setActive(false);
    third = true;
  }
  // The pipe must have been laid first: passing 5 on the way down does nothing because third is
  // still false.
  if (third && h <= kClearedDepth) {
    mission::finalTaskReached();
    show(slider2, false);
    // A level record without its celebration still completes.
    gw::guarded(this, "HookMove", [] { mission::showCelebration(level::roadRecord()); });
    // The string must match the name under which describe registers Complete.
    invoke("Complete", kCompleteDelay);
  }
}

void TowerCraneController::Complete() {
  mission::completeLevel();
}
