#include "machines/mixer_filling.h"

#include "level/game_master.h"
#include "platform/media/animator.h"
#include "platform/ui/scrollbar.h"
#include "ui/ui_manager.h"

namespace {

// The chute is child 0 of the mixer truck; the pouring effect is child 0 of the chute.
gw::GameObject& chute() {
  return level::player().child(0);
}

// Sets the chute's bool `on` true, then `off` false.
void moveChute(const char* on, const char* off) {
  gw::Animator& animator = chute().require<gw::Animator>();
  animator.setBool(on, true);
  animator.setBool(off, false);
}

}  // namespace

void MixerFilling::describe(gw::ClassBuilder<MixerFilling>& c) {
  c.field("fillingEffect", &MixerFilling::fillingEffect, gw::kRequired);
  c.field("pickPoint", &MixerFilling::pickPoint, gw::kRequired);
  c.field("dropPoint", &MixerFilling::dropPoint, gw::kRequired);
  c.field("endCam", &MixerFilling::endCam, gw::kRequired);
  c.field("notification", &MixerFilling::notification, gw::kRequired);
  c.field("notification1", &MixerFilling::notification1, gw::kRequired);
  c.field("concreteInRoad", &MixerFilling::concreteInRoad, gw::kRequired);
  c.field("vehicalPosition", &MixerFilling::vehicalPosition, gw::kRequired);
  c.field("scrollbar", &MixerFilling::scrollbar, gw::kRequired);
  c.field("fill", &MixerFilling::fill);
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
    level::startEngine(level::player());
    level::setDrag(level::player(), mission::kDrivingDrag);
    dropPoint->setActive(true);
    pickPoint->setActive(false);
    level::rccCanvas().setActive(true);
    co_return;
  }

  mission::place(level::player(), *vehicalPosition);
  level::rccCanvas().setActive(false);
  endCam->setActive(true);
  level::rccCamera().setActive(false);
  co_await gw::wait(1.0);

  notification->setActive(true);
  co_await gw::wait(3.0);

  notification->setActive(false);
  scrollbar->gameObject().setActive(true);
}

void MixerFilling::MixerLiver() {
  if (scrollbar->value() != 1) return;
  mission::finalTaskReached();
  moveChute("down", "up");
  startSequence(Effect());
}

gw::Task MixerFilling::Effect() {
  co_await gw::wait(0.5);

  scrollbar->gameObject().setActive(false);
  co_await gw::wait(1.0);

  chute().child(0).setActive(true);
  concreteInRoad->setActive(true);
  co_await gw::wait(18.0);

  chute().child(0).setActive(false);
  moveChute("up", "down");
  co_await mission::levelFinish(level::roadRecord());

  mission::completeLevel();
}
