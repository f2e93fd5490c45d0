/*
 * Runs the blast as timed coroutines that share two latching flags with the physics callbacks.
 * Entry() sets isWon when a wait is over, onTriggerExit() sets isNotInRage when the character
 * leaves a rangeTrigger zone, and fixedUpdate() completes the level once one instance holds both.
 * The flags belong to the instance, so the throw zone and the danger zone each keep their own
 * pair.
 */
#include "missions/throw_trigger.h"

#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "ui/ui_manager.h"

namespace {
constexpr double kThrowWait = 1.0;
constexpr double kBombLaidWait = 1.0;
constexpr double kFuseWait = 7.5;
constexpr double kRangeWait = 6.6;
constexpr double kDyingWait = 0.7;
constexpr double kDeadWait = 3.5;
}  // namespace

void ThrowTrigger::describe(gw::ClassBuilder<ThrowTrigger>& c) {
  c.field("man", &ThrowTrigger::man, gw::kRequired);
  c.field("stones", &ThrowTrigger::stones);
  c.field("bombOnStone", &ThrowTrigger::bombOnStone);
  c.field("bombInHand", &ThrowTrigger::bombInHand);
  c.field("blastEffects", &ThrowTrigger::blastEffects);
  c.field("timerPanel", &ThrowTrigger::timerPanel);
  c.field("deathTrigger", &ThrowTrigger::deathTrigger, gw::kRequired);
  c.field("throwTrigger", &ThrowTrigger::throwTrigger);
  c.field("rangeTrigger", &ThrowTrigger::rangeTrigger);
  c.field("isNotInRage", &ThrowTrigger::isNotInRage, gw::kCodeOwned);
  c.field("isWon", &ThrowTrigger::isWon, gw::kCodeOwned);
}
GW_REGISTER(ThrowTrigger)

gw::Task ThrowTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  if (throwTrigger) {
    // Off before the first wait, so the zone's own collider starts no second throw while this one
    // runs.
    mission::disableOwnCollider(*this);
    gameObject().child(0).setActive(false);
    gameObject().child(1).setActive(false);
    man->require<gw::Animator>().setBool("Throw", true);
    co_await gw::wait(kThrowWait);

    bombInHand->setActive(false);
    bombOnStone->setActive(true);
    man->require<gw::Animator>().setBool("Throw", false);
    co_await gw::wait(kBombLaidWait);

    timerPanel->setActive(true);
    deathTrigger->setActive(true);
    co_await gw::wait(kFuseWait);

    // Reached 9.5 s after entry (1.0 + 1.0 + 7.5). In a zone with only throwTrigger set,
    // isNotInRage stays false, so isWon alone completes nothing there.
    isWon = true;
    timerPanel->setActive(false);
    blastEffects->setActive(true);
    stones->setActive(false);
    bombOnStone->setActive(false);
    if (!rangeTrigger) co_return;
    co_await gw::wait(kRangeWait);
  } else if (rangeTrigger) {
    co_await gw::wait(kRangeWait);
  } else {
    co_return;
  }

  // The range check: a character that has left is safe, and the physics step completes the level.
  isWon = true;
  // Read only after the 6.6 s wait, so it makes no difference whether the character left at 1 s or
  // at 6 s. In a zone with only rangeTrigger set, one who stays dies at 7.3 s (6.6 + 0.7) and the
  // level fails at 10.8 s.
  if (isNotInRage) co_return;
  co_await gw::wait(kDyingWait);

  man->require<gw::Animator>().setBool("Die", true);
  man->require<gw::AudioSource>().setEnabled(true);
  co_await gw::wait(kDeadWait);

  UiManager::instance->LevelFailed();
  UiManager::instance->tpsCanvas->setActive(false);
}

void ThrowTrigger::onTriggerExit(gw::Collider& other) {
  if (mission::tagFilter(other, "Player") && rangeTrigger) isNotInRage = true;
}

void ThrowTrigger::fixedUpdate() {
  // The exit and the end of the wait may come in either order; the second of them opens this
  // check.
  if (!isNotInRage || !isWon) return;
  deathTrigger->setActive(false);
  mission::completeLevel();
  UiManager::instance->tpsCanvas->setActive(false);
}
