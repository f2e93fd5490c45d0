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
  c.comparesTag("Player");
  c.doc(
       "The blast, in two roles (tag Player, the on-foot character). Throw zone (throwTrigger): "
       "the bomb is thrown onto the rocks, the fuse runs and the rocks are blown away 9.5 s "
       "after entry. Danger zone (rangeTrigger): each entry starts a 6.6 s wait; a character "
       "still inside when it runs out dies.")
      .modes("every mode; made for tunnel levels")
      .player("untouched; the on-foot controls are hidden when the level ends")
      .ends(
          "danger zone: the character left and the wait over: LevelComplete at the next physics "
          "step; still inside: \"Die\" 0.7 s later and LevelFailed 3.5 s after that; the "
          "throw zone ends nothing itself");
  c.field("man", &ThrowTrigger::man,
          gw::when("throwTrigger is true, or the character is still in range when the wait runs "
                   "out"),
          "the on-foot character: Animator with bools \"Throw\" and \"Die\", AudioSource "
          "enabled when it dies");
  c.needs({"Animator", "AudioSource"});
  c.field("stones", &ThrowTrigger::stones, gw::when("throwTrigger is true"),
          "the rocks, hidden by the blast");
  c.field("bombOnStone", &ThrowTrigger::bombOnStone, gw::when("throwTrigger is true"),
          "the bomb on the rocks: shown 1 s after the throw, hidden by the blast");
  c.field("bombInHand", &ThrowTrigger::bombInHand, gw::when("throwTrigger is true"),
          "the bomb in the character's hand, hidden 1 s after the throw");
  c.field("blastEffects", &ThrowTrigger::blastEffects, gw::when("throwTrigger is true"),
          "the blast effect, shown 9.5 s after the throw");
  c.field("timerPanel", &ThrowTrigger::timerPanel, gw::when("throwTrigger is true"),
          "the fuse panel, shown for the 7.5 s before the blast");
  c.field("deathTrigger", &ThrowTrigger::deathTrigger,
          gw::when("throwTrigger is true, or the character has left and the wait is over"),
          "the danger zone: shown 2 s after the throw, hidden when the level is won");
  c.field("throwTrigger", &ThrowTrigger::throwTrigger, "true on the throw zone");
  c.field("rangeTrigger", &ThrowTrigger::rangeTrigger, "true on the danger zone");
  c.field("isNotInRage", &ThrowTrigger::isNotInRage, gw::kCodeOwned,
          "danger zone: the character has left it once; never reset");
  c.field("isWon", &ThrowTrigger::isWon, gw::kCodeOwned,
          "the blast has happened, or the danger zone's wait has run out");
}
GW_REGISTER(ThrowTrigger)

gw::Task ThrowTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  if (throwTrigger) {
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
  if (isNotInRage) co_return;
  co_await gw::wait(kDyingWait);

  man->require<gw::Animator>().setBool("Die", true);
  man->require<gw::AudioSource>().setEnabled(true);
  co_await gw::wait(kDeadWait);

  UiManager::instance->LevelFailed();
  UiManager::instance->tpsCanvas->setActive(false);
}

void ThrowTrigger::onTriggerExit(gw::Collider& other) {
  if (!mission::tagFilter(other, "Player") || !rangeTrigger) return;
  // Out of the danger zone the character is safe for good: the level's last task is done, so the
  // time running out during the fuse does not fail it.
  isNotInRage = true;
  mission::finalTaskReached();
}

void ThrowTrigger::fixedUpdate() {
  if (!isNotInRage || !isWon) return;
  deathTrigger->setActive(false);
  mission::completeLevel();
  UiManager::instance->tpsCanvas->setActive(false);
}
