#include "missions/road_park.h"

#include "level/game_master.h"
#include "level/level_exceptions.h"

namespace {
constexpr float kLoweredDrag = 1;
}  // namespace

void RoadPark::describe(gw::ClassBuilder<RoadPark>& c) {
  c.field("instruction", &RoadPark::instruction);
  c.field("vehicalPosition", &RoadPark::vehicalPosition);
}
GW_REGISTER(RoadPark)

gw::Task RoadPark::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  gw::GameObject& vehicle = level::player();
  level::setDrag(vehicle, mission::kParkingDrag);
  level::killEngine(vehicle);
  mission::place(vehicle, *vehicalPosition);
  level::rccCanvas().setActive(false);
  instruction->setActive(true);
  if (GameMaster::instance->selectedLevel != level::kRoadParkedDragEasesLevel) co_return;
  co_await gw::wait(2.0);

  level::setDrag(level::player(), kLoweredDrag);
}
