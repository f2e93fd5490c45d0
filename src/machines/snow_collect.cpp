/*
 * Splits the work between trigger callbacks and the physics step: a bucket's entry and exit set
 * the drag, the heap's animation and canPlay, and the step polls the vehicle's speed only while
 * canPlay is set. The spray is started and stopped by that polling alone.
 */
#include "machines/snow_collect.h"

#include "level/level_shortcuts.h"
#include "platform/media/animator.h"
#include "platform/media/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/vehicles/vehicle_controller.h"

namespace {

constexpr float kDragInside = 2.5f;
constexpr float kDragAfterLeaving = 1.5f;
constexpr float kSpraySpeed = 1;  // km/h

}  // namespace

void SnowCollect::describe(gw::ClassBuilder<SnowCollect>& c) {
  c.comparesTag("Bucket");
  c.doc(
       "A snow heap zone: while a bucket (tag Bucket) is inside, the heap's Animator runs and "
       "the spray plays whenever player goes faster than 1 km/h.")
      .modes("snow")
      .player("drag 2.5 when a bucket enters, 1.5 when it leaves; its speed is read")
      .ends("never; it acts while the bucket is inside");
  c.field("snow", &SnowCollect::snow, gw::kRequired,
          "the heap; its Animator is enabled while a bucket is inside");
  c.field("effect", &SnowCollect::effect, gw::kRequired, "the spray");
  c.field("canPlay", &SnowCollect::canPlay, gw::kCodeOwned, "a bucket is inside");
  c.field("played", &SnowCollect::played, gw::kCodeOwned, "the spray was started");
}
GW_REGISTER(SnowCollect)

void SnowCollect::setHeapAnimation(bool on) {
  snow->require<gw::Animator>().setEnabled(on);
}

void SnowCollect::onTriggerEnter(gw::Collider& other) {
  if (!other.gameObject().compareTag("Bucket")) return;
  level::setDrag(level::player(), kDragInside);
  canPlay = true;
  setHeapAnimation(true);
}

// Leaving does not stop a spray that plays: only the physics step does, and it stops looking
// once no bucket is inside.
void SnowCollect::onTriggerExit(gw::Collider& other) {
  if (!other.gameObject().compareTag("Bucket")) return;
  // This is a fixed value, not the drag the vehicle had before it entered.
  level::setDrag(level::player(), kDragAfterLeaving);
  canPlay = false;
  setHeapAnimation(false);
}

void SnowCollect::fixedUpdate() {
  if (!canPlay) return;
  if (level::player().require<gw::VehicleController>().currentSpeed() > kSpraySpeed) {
    // `played` lets play() run once per crossing of the speed limit instead of on every step. It
    // outlasts an exit, so coming back at speed does not call play() again.
    if (!played) {
      played = true;
      effect->play();
    }
  } else {
    // Clearing the flag lets the spray start again at the next speed-up; exactly 1 km/h counts as
    // slow.
    played = false;
    effect->stop();
  }
}
