/*
 * Plays the ending as one chain of waits, each step starting when the wait before it is over. The
 * waits add up to 23 + 1.5 + 1.5 + 6 + 4 = 36 s.
 */
#include "missions/tunnel_blocks_trigger.h"

namespace {
constexpr float kDrivingOnDrag = 0.5f;
constexpr double kDrivingOnWait = 23.0;
constexpr double kCutWait = 1.5;
constexpr double kVehicleGoneWait = 1.5;
constexpr double kEndAnimationWait = 6.0;
constexpr double kCongratsWait = 4.0;
}  // namespace

void TunnelBlocksTrigger::describe(gw::ClassBuilder<TunnelBlocksTrigger>& c) {
  c.field("endAnimation", &TunnelBlocksTrigger::endAnimation, gw::kRequired);
  c.field("CongratsPanel", &TunnelBlocksTrigger::CongratsPanel, gw::kRequired);
}
GW_REGISTER(TunnelBlocksTrigger)

gw::Task TunnelBlocksTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  gw::GameObject& vehicle = level::player();
  // A drag of 0.5, against the 10 of a parking stop, lets the vehicle keep moving through the 23 s
  // wait.
  level::setDrag(vehicle, kDrivingOnDrag);
  vehicle.child(5).setActive(false);
  vehicle.child(6).setActive(true);
  co_await mission::levelFinish(kDrivingOnWait);

  co_await mission::blackScreenCut(kCutWait);

  level::rccCanvas().setActive(false);
  // Deactivated only after the cut, so the vehicle stays in the scene for the whole drive.
  level::player().setActive(false);
  co_await gw::wait(kVehicleGoneWait);

  endAnimation->setActive(true);
  co_await gw::wait(kEndAnimationWait);

  CongratsPanel->setActive(true);
  co_await gw::wait(kCongratsWait);

  CongratsPanel->setActive(false);
  mission::completeLevel();
}
