/*
 * Runs the claw's pick and drop steps and ends the level on the second load. Two zone objects use
 * the same code, with pick choosing the half, and they meet through the shared scene objects and
 * GameMaster's count. Each entry sets the claw's Animator first and waits for the movement before
 * it switches stones, markers and zones, so the stones change when the claw has done its work.
 */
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

// Changes only how the zone looks; its collider is not touched.
void showZone(gw::GameObject& zone, bool on) {
  zone.require<gw::MeshRenderer>().setEnabled(on);
}
void showMarker(gw::GameObject& zone, bool on) {
  zone.child(0).setActive(on);
}
bool inSnowMode() {
  return GameMaster::instance->selectedMode == Modes::snowMode;
}

}  // namespace

void StonePick::describe(gw::ClassBuilder<StonePick>& c) {
  c.field("excevator", &StonePick::excevator, gw::kRequired);
  c.field("stones", &StonePick::stones, gw::kRequired);
  c.field("stonesInDumpster", &StonePick::stonesInDumpster, gw::kRequired);
  c.field("stonesInDumpster1", &StonePick::stonesInDumpster1);
  c.field("particals", &StonePick::particals, gw::kRequired);
  c.field("pickCube", &StonePick::pickCube, gw::kRequired);
  c.field("dropCube", &StonePick::dropCube, gw::kRequired);
  c.field("pick", &StonePick::pick);
  c.field("dropSecond", &StonePick::dropSecond, gw::kCodeOwned);
}
GW_REGISTER(StonePick)

gw::Task StonePick::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Claw")) co_return;
  // The Animator is taken from the excavator, not from the collider that entered.
  gw::Animator& claw = excevator->require<gw::Animator>();
  if (pick) {
    // The two bools are written as opposites, here and in the drop half, so the claw has one
    // movement to make.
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

  claw.setBool("pick", false);
  claw.setBool("drop", true);
  particals->setActive(true);
  co_await gw::wait(kDropWait);

  stones->setActive(false);
  if (inSnowMode()) {
    // dropSecond is still false on the first snow drop and becomes true at its end, so the extra
    // stones appear from the second drop on.
    if (dropSecond) stonesInDumpster1->setActive(true);
    // Snow levels stop the particles here, 2.5 s after entry; other modes let them run for
    // kSettleWait more, to 4.5 s.
    particals->setActive(false);
  }
  stonesInDumpster->setActive(true);
  showMarker(*dropCube, false);
  showZone(*dropCube, false);
  showMarker(*pickCube, true);
  showZone(*pickCube, true);
  co_await gw::wait(kSettleWait);

  particals->setActive(false);
  int32_t& count = GameMaster::instance->count;
  // Any value other than 1 counts as the first load: starting from 0, the first drop sets 1 and
  // returns, and the second finds 1 and goes on to the ending.
  if (count != 1) {
    if (inSnowMode()) dropSecond = true;
    count = 1;
    co_return;
  }
  // From here the excavator's work is over: its controller and sound stop, and both zones are
  // hidden again because the lines above had just shown the pick zone.
  excevator->require<ExcivtorControllar>().setEnabled(false);
  excevator->require<gw::AudioSource>().setEnabled(false);
  showMarker(*pickCube, false);
  showMarker(*dropCube, false);
  showZone(*pickCube, false);
  showZone(*dropCube, false);
  mission::hideMachineControls();
  // Must come before snowRecord(), which is a scene error where the running mode has no snow
  // record.
  if (!inSnowMode()) {
    mission::completeLevel();
    co_return;
  }
  const LevelInfos& record = level::snowRecord();
  // The snow ending is staggered: camera now, victory effect after 2 s, completion 1 s later.
  record.endCamera->setActive(true);
  co_await mission::levelFinish(kEndCameraWait);

  record.victoryEffect->setActive(true);
  co_await gw::wait(kCelebrationWait);

  mission::completeLevel();
}
