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
  c.comparesTag("Player");
  c.doc(
       "The tunnel-blocks ending (tag Player): 23 s of further driving, a black-screen cut, the "
       "ending cut-scene and a congratulation panel.")
      .modes("every mode; made for tunnel levels")
      .player(
          "drag 0.5, engine left running, child 5 hidden and child 6 shown; 24.5 s after entry "
          "the driving controls are hidden and the vehicle deactivated")
      .ends(
          "endAnimation 26 s after entry, CongratsPanel 6 s later for 4 s, then LevelComplete "
          "(36 s after entry)");
  c.field("endAnimation", &TunnelBlocksTrigger::endAnimation, gw::kRequired,
          "the ending cut-scene, shown 26 s after entry");
  c.field("CongratsPanel", &TunnelBlocksTrigger::CongratsPanel, gw::kRequired,
          "the congratulation panel, shown for 4 s before LevelComplete");
}
GW_REGISTER(TunnelBlocksTrigger)

gw::Task TunnelBlocksTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  mission::finalTaskReached();
  gw::GameObject& vehicle = level::player();
  level::setDrag(vehicle, kDrivingOnDrag);
  vehicle.child(5).setActive(false);
  vehicle.child(6).setActive(true);
  co_await gw::wait(kDrivingOnWait);

  co_await mission::blackScreenCut(kCutWait);

  level::rccCanvas().setActive(false);
  level::player().setActive(false);
  co_await gw::wait(kVehicleGoneWait);

  endAnimation->setActive(true);
  co_await gw::wait(kEndAnimationWait);

  CongratsPanel->setActive(true);
  co_await gw::wait(kCongratsWait);

  CongratsPanel->setActive(false);
  mission::completeLevel();
}
