/*
 * Parks the vehicle at a set place and shows a notice, all within the entry call and without a
 * black screen. In one road level the sequence goes on for 2 s more to ease the drag from 10 to 1.
 */
#include "missions/road_park.h"

#include "level/game_master.h"
#include "level/level_exceptions.h"

namespace {
constexpr float kLoweredDrag = 1;
}  // namespace

void RoadPark::describe(gw::ClassBuilder<RoadPark>& c) {
  c.comparesTag("Player");
  c.doc("Zone (tag Player) that parks the vehicle at a working place and shows a notice.")
      .modes("road")
      .player(
          "drag 10, engine killed, placed at vehicalPosition; road level index 8: drag 1 "
          "after 2 s")
      .ends("with the notice shown; a control on it goes on");
  c.field("instruction", &RoadPark::instruction, gw::kRequired, "the notice shown after parking");
  c.field("vehicalPosition", &RoadPark::vehicalPosition, gw::kRequired,
          "where the vehicle is placed");
}
GW_REGISTER(RoadPark)

gw::Task RoadPark::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  gw::GameObject& vehicle = level::player();
  // The stop is written out step by step, and the vehicle is braked and its engine killed before
  // it is placed.
  level::setDrag(vehicle, mission::kParkingDrag);
  level::killEngine(vehicle);
  mission::place(vehicle, *vehicalPosition);
  level::rccCanvas().setActive(false);
  instruction->setActive(true);
  if (GameMaster::instance->selectedLevel != level::kRoadParkedDragEasesLevel) co_return;
  co_await gw::wait(2.0);

  // Looks the player up again, so the drag goes to whichever vehicle is the player after the wait.
  level::setDrag(level::player(), kLoweredDrag);
}
