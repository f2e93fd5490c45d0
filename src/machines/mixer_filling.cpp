/*
 * Runs a concrete truck's stop as timed sequences, with one shared opening that halts the truck
 * and then a branch for filling or pouring. The filling branch runs to its end by itself and gives
 * the truck back to the player. The pouring branch stops once the lever is shown; from there
 * control passes through the lever's callback MixerLiver to Effect, which pours and completes the
 * level.
 */
#include "machines/mixer_filling.h"

#include "level/game_master.h"
#include "platform/media/animator.h"
#include "platform/ui/scrollbar.h"
#include "ui/ui_manager.h"

namespace {

// The chute is child 0 of the mixer truck; the pouring effect is child 0 of the chute.
gw::GameObject& chute() {
  // Children are found by position, so reordering the truck's hierarchy makes this return another
  // object.
  return level::player().child(0);
}

// Sets the chute's bool `on` true, then `off` false.
void moveChute(const char* on, const char* off) {
  gw::Animator& animator = chute().require<gw::Animator>();
  // The two bools are written as a pair so that they stay opposite; swapping the arguments sends
  // the chute the other way.
  animator.setBool(on, true);
  animator.setBool(off, false);
}

}  // namespace

void MixerFilling::describe(gw::ClassBuilder<MixerFilling>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) that fills the mixer truck (fill), or parks it at the pour and shows "
       "the chute lever; the lever at 1 (binding MixerLiver) pours and ends the level.")
      .modes("road (reads the road record)")
      .player(
          "engine killed, drag 15, placed at vehicalPosition; filling: engine started, drag "
          "0.1; its child 0 is the chute (Animator bools \"down\", \"up\"; child 0 the pour)")
      .ends(
          "filling: arms dropPoint; pouring: 18 s of pour, the record's celebration, then "
          "LevelComplete 3 s later");
  c.field("fillingEffect", &MixerFilling::fillingEffect, gw::when("fill is true"),
          "effect shown while the truck fills");
  c.field("pickPoint", &MixerFilling::pickPoint, gw::when("fill is true"),
          "the filling zone, put away after filling");
  c.field("dropPoint", &MixerFilling::dropPoint, gw::when("fill is true"),
          "the pouring zone, armed after filling");
  c.field("endCam", &MixerFilling::endCam, gw::when("fill is false"), "the pouring place's camera");
  c.field("notification", &MixerFilling::notification, gw::kRequired,
          "the first notice (filling: for 11 s; pouring: for 3 s)");
  c.field("notification1", &MixerFilling::notification1, gw::when("fill is true"),
          "the second notice, for 3 s after the first");
  c.field("concreteInRoad", &MixerFilling::concreteInRoad, gw::when("fill is false"),
          "the poured concrete shown");
  c.field("vehicalPosition", &MixerFilling::vehicalPosition, gw::kRequired,
          "where the truck is placed");
  c.field("scrollbar", &MixerFilling::scrollbar, gw::when("fill is false"),
          "the chute lever, shown after the notice");
  c.field("fill", &MixerFilling::fill, "true: the filling zone; false: the pouring zone");
  c.op("MixerLiver", &MixerFilling::MixerLiver);
  c.sequence("Effect", &MixerFilling::Effect);
}
GW_REGISTER(MixerFilling)

gw::Task MixerFilling::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  // The role is taken at entry: a later change of the flag does not switch a running sequence.
  const bool filling = fill;
  mission::oneShotArming(*this);
  gw::GameObject& truck = level::player();
  // Engine and drag are dealt with before the wait, so the truck is already being held while the
  // cut runs; it is moved to its place only afterwards.
  level::killEngine(truck);
  level::setDrag(truck, mission::kStopDrag);
  co_await mission::blackScreenCut();

  if (filling) {
    level::rccCanvas().setActive(false);
    mission::place(level::player(), *vehicalPosition);
    co_await gw::wait(1.0);

    fillingEffect->setActive(true);
    notification->setActive(true);
    co_await gw::wait(11.0);

    notification->setActive(false);
    fillingEffect->setActive(false);
    notification1->setActive(true);
    co_await gw::wait(3.0);

    notification1->setActive(false);
    // Undoes the halt from the opening; without the lower drag the truck would stay held back at
    // the stop value.
    level::startEngine(level::player());
    level::setDrag(level::player(), mission::kDrivingDrag);
    dropPoint->setActive(true);
    pickPoint->setActive(false);
    level::rccCanvas().setActive(true);
    co_return;
  }

  mission::place(level::player(), *vehicalPosition);
  level::rccCanvas().setActive(false);
  // The new camera goes on before the driving camera goes off, so there is no moment with both
  // switched off.
  endCam->setActive(true);
  level::rccCamera().setActive(false);
  co_await gw::wait(1.0);

  notification->setActive(true);
  co_await gw::wait(3.0);

  notification->setActive(false);
  scrollbar->gameObject().setActive(true);
}

void MixerFilling::MixerLiver() {
  // Called for each change of the lever, so values short of the end, such as 0.9, are ignored.
  if (scrollbar->value() != 1) return;
  mission::finalTaskReached();
  moveChute("down", "up");
  startSequence(Effect());
}

gw::Task MixerFilling::Effect() {
  co_await gw::wait(0.5);

  // The lever is put away half a second after reaching its end, and the pour appears a second
  // later, 1.5 s after the chute was told to go down.
  scrollbar->gameObject().setActive(false);
  co_await gw::wait(1.0);

  chute().child(0).setActive(true);
  concreteInRoad->setActive(true);
  co_await gw::wait(18.0);

  chute().child(0).setActive(false);
  moveChute("up", "down");
  // The level is completed only after this awaited finish has run through, 19.5 s of waits after
  // the lever's end.
  co_await mission::levelFinish(level::roadRecord());

  mission::completeLevel();
}
