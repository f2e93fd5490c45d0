/*
 * Runs a concrete truck's stop at the plant or at the pouring place, chosen by concreteFill. Both
 * start alike: engine off, heavy drag, then a black screen during which nothing else in Entry
 * runs. Filling is a timed sequence that gives the truck back and arms the next zone, while
 * pouring leaves it frozen with a slider panel and a fixed camera in charge.
 */
#include "missions/concrete_filling.h"

#include "platform/media/animator.h"

void ConcreteFilling::describe(gw::ClassBuilder<ConcreteFilling>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) that fills the truck at the plant (concreteFill), or parks it at the "
       "pouring place and shows the dumpster's slider.")
      .modes("road")
      .player(
          "engine killed, drag 15, placed at vehicalPosition; filling: child 1 shown and the "
          "animator's \"fill\" trigger, then engine started and drag 0.1; pouring: kinematic")
      .ends("filling: arms dropPoint; pouring: the slider's DumpsterController ends the level");
  c.field("fillingEffect", &ConcreteFilling::fillingEffect, gw::when("concreteFill is true"),
          "effect shown while the truck fills");
  c.field("pickPoint", &ConcreteFilling::pickPoint, gw::when("concreteFill is true"),
          "the filling zone, put away after filling");
  c.field("dropPoint", &ConcreteFilling::dropPoint, gw::when("concreteFill is true"),
          "the pouring zone, armed after filling");
  c.field("slider", &ConcreteFilling::slider, gw::when("concreteFill is false"),
          "the dumpster's slider panel");
  c.field("endCam", &ConcreteFilling::endCam, gw::when("concreteFill is false"),
          "the pouring place's camera");
  c.field("notification", &ConcreteFilling::notification, gw::when("concreteFill is true"),
          "first notice, shown 1 s into the filling for 11 s");
  c.field("notification1", &ConcreteFilling::notification1, gw::when("concreteFill is true"),
          "second notice, shown for 3 s after the first");
  c.field("vehicalPosition", &ConcreteFilling::vehicalPosition, gw::kRequired,
          "where the truck is placed");
  c.field("concreteFill", &ConcreteFilling::concreteFill,
          "true: the filling zone; false: the pouring zone");
}
GW_REGISTER(ConcreteFilling)

gw::Task ConcreteFilling::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  // Arming, engine and drag are handled before the first wait, so the truck is already slowing
  // down when the screen goes black.
  mission::oneShotArming(*this);
  level::killEngine(level::player());
  level::setDrag(level::player(), mission::kStopDrag);
  co_await mission::blackScreenCut();

  if (concreteFill) {
    mission::place(level::player(), *vehicalPosition);
    // The waits of the filling add up to 16 s after the cut: 1 s before the effect, 1 s until the
    // first notice, 11 s with that notice and 3 s with the second. The effect is visible for 12 of
    // them.
    co_await gw::wait(1.0);

    // The truck's child 1 is its filling part.
    level::rccCanvas().setActive(false);
    fillingEffect->setActive(true);
    level::player().child(1).setActive(true);
    level::player().require<gw::Animator>().setTrigger("fill");
    co_await gw::wait(1.0);

    notification->setActive(true);
    co_await gw::wait(11.0);

    fillingEffect->setActive(false);
    notification->setActive(false);
    notification1->setActive(true);
    co_await gw::wait(3.0);

    notification1->setActive(false);
    fillingEffect->setActive(false);
    level::player().child(1).setActive(false);
    // Undoes the engine stop and the drag from the start of Entry. The truck was never made
    // kinematic in this branch, so nothing else has to be released before it can drive.
    level::startEngine(level::player());
    level::setDrag(level::player(), mission::kDrivingDrag);
    mission::armNextStep(*dropPoint);
    mission::retireFinished(*pickPoint);
    level::rccCanvas().setActive(true);
    co_return;
  }

  gw::GameObject& truck = level::player();
  mission::place(truck, *vehicalPosition);
  // Unlike the filling branch, this one does not restart the engine or lower the drag, so the
  // truck stays fixed while the slider is used.
  level::setKinematic(truck, true);
  level::rccCanvas().setActive(false);
  slider->setActive(true);
  mission::showScriptedCamera(*endCam);
}
