#include "missions/concrete_filling.h"

#include "platform/media/animator.h"

void ConcreteFilling::describe(gw::ClassBuilder<ConcreteFilling>& c) {
  c.field("fillingEffect", &ConcreteFilling::fillingEffect);
  c.field("pickPoint", &ConcreteFilling::pickPoint);
  c.field("dropPoint", &ConcreteFilling::dropPoint);
  c.field("slider", &ConcreteFilling::slider);
  c.field("endCam", &ConcreteFilling::endCam);
  c.field("notification", &ConcreteFilling::notification);
  c.field("notification1", &ConcreteFilling::notification1);
  c.field("vehicalPosition", &ConcreteFilling::vehicalPosition);
  c.field("concreteFill", &ConcreteFilling::concreteFill);
}
GW_REGISTER(ConcreteFilling)

gw::Task ConcreteFilling::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  level::killEngine(level::player());
  level::setDrag(level::player(), mission::kStopDrag);
  co_await mission::blackScreenCut();

  if (concreteFill) {
    mission::place(level::player(), *vehicalPosition);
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
    level::startEngine(level::player());
    level::setDrag(level::player(), mission::kDrivingDrag);
    mission::armNextStep(*dropPoint);
    mission::retireFinished(*pickPoint);
    level::rccCanvas().setActive(true);
    co_return;
  }

  gw::GameObject& truck = level::player();
  mission::place(truck, *vehicalPosition);
  level::setKinematic(truck, true);
  level::rccCanvas().setActive(false);
  slider->setActive(true);
  mission::showScriptedCamera(*endCam);
}
