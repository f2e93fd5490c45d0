#include "missions/stone_pick.h"

#include "level/game_master.h"
#include "machines/excivtor_controllar.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/renderer.h"
#include "state/level_info.h"

namespace {

constexpr double kPickWait = 1.0;
constexpr double kDropWait = 2.5;
constexpr double kSettleWait = 2.0;
constexpr double kEndCameraWait = 2.0;
constexpr double kCelebrationWait = 1.0;

void showZone(gw::GameObject& zone, bool on) {
  zone.require<gw::MeshRenderer>().setEnabled(on);
}
void showMarker(gw::GameObject& zone, bool on) {
  zone.child(0).setActive(on);
}
bool inSnowMode() {
  return GameMaster::instance->selectedMode == Modes::snowMode;
}
// The loads so far, shared by the level's StonePick zones: 1 after the first.
int32_t& count() {
  return GameMaster::instance->count;
}

}  // namespace

void StonePick::describe(gw::ClassBuilder<StonePick>& c) {
  c.comparesTag("Claw");
  c.doc(
       "Pick or drop zone (tag Claw) of the excavator's claw, one of each; it stays armed. Each "
       "pick shows the drop zone, each drop the pick zone; the second drop of the level "
       "(GameMaster.count 1) ends the excavator work and the level.")
      .modes("every mode; snow: the second drop also shows stonesInDumpster1 and the celebration")
      .player("untouched; after the second drop the excavator's controls are hidden")
      .ends(
          "the second drop disables the excavator's ExcivtorControllar and AudioSource and hides "
          "both zones; snow: the record's end camera, its victory effect 2 s later, "
          "LevelComplete 1 s after that; other modes: LevelComplete at once (4.5 s after the "
          "claw entered)");
  c.field("excevator", &StonePick::excevator, gw::kRequired,
          "the excavator: Animator with bools \"pick\" and \"drop\"");
  c.needs({"Animator", "ExcivtorControllar", "AudioSource"});
  c.field("stones", &StonePick::stones, gw::kRequired,
          "the stones in the claw: shown 1 s after a pick, hidden 2.5 s after a drop");
  c.field("stonesInDumpster", &StonePick::stonesInDumpster, gw::when("pick is false"),
          "the stones shown in the dumpster after a drop");
  c.field("stonesInDumpster1", &StonePick::stonesInDumpster1,
          gw::when("pick is false, the mode is snow and it is the zone's second drop"),
          "the second load shown in the dumpster");
  c.field("particals", &StonePick::particals, gw::when("pick is false"),
          "the dust of a drop, shown while it lands");
  c.field("pickCube", &StonePick::pickCube, gw::kRequired,
          "the pick zone: its MeshRenderer shows it, child 0 its marker");
  c.needs({"MeshRenderer"});
  c.field("dropCube", &StonePick::dropCube, gw::kRequired, "the drop zone, laid out like pickCube");
  c.needs({"MeshRenderer"});
  c.field("pick", &StonePick::pick, "true: this is the pick zone; false: the drop zone");
  c.field("dropSecond", &StonePick::dropSecond, gw::kCodeOwned,
          "snow: this drop zone has had its first load");
}
GW_REGISTER(StonePick)

gw::Task StonePick::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Claw")) co_return;
  gw::Animator& claw = excevator->require<gw::Animator>();
  if (pick) {
    claw.setBool("pick", true);
    claw.setBool("drop", false);
    co_await gw::wait(kPickWait);

    stones->setActive(true);
    showMarker(*pickCube, false);
    showZone(*dropCube, true);
    showZone(*pickCube, false);
    showMarker(*dropCube, true);
    co_return;
  }

  // The second drop is the level's last task; a drop made while the first was still settling is
  // found to be the second only at its end.
  if (count() == 1) mission::finalTaskReached();
  claw.setBool("pick", false);
  claw.setBool("drop", true);
  particals->setActive(true);
  co_await gw::wait(kDropWait);

  stones->setActive(false);
  if (inSnowMode()) {
    if (dropSecond) stonesInDumpster1->setActive(true);
    particals->setActive(false);
  }
  stonesInDumpster->setActive(true);
  showMarker(*dropCube, false);
  showZone(*dropCube, false);
  showMarker(*pickCube, true);
  showZone(*pickCube, true);
  co_await gw::wait(kSettleWait);

  particals->setActive(false);
  if (count() != 1) {
    if (inSnowMode()) dropSecond = true;
    count() = 1;
    co_return;
  }
  mission::finalTaskReached();
  excevator->require<ExcivtorControllar>().setEnabled(false);
  excevator->require<gw::AudioSource>().setEnabled(false);
  showMarker(*pickCube, false);
  showMarker(*dropCube, false);
  showZone(*pickCube, false);
  showZone(*dropCube, false);
  mission::hideMachineControls();
  if (!inSnowMode()) {
    mission::completeLevel();
    co_return;
  }
  const LevelInfos& record = level::snowRecord();
  record.endCamera->setActive(true);
  co_await gw::wait(kEndCameraWait);

  record.victoryEffect->setActive(true);
  co_await gw::wait(kCelebrationWait);

  mission::completeLevel();
}
