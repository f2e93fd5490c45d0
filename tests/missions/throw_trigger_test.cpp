// ThrowTrigger: the blast. The throw zone is entered by hand; the danger zone is a real trigger
// around the on-foot character, who is inside it when it is activated and walks out (or not)
// through the physics, whose steps do not fall on every frame.
#include "missions/throw_trigger.h"
#include "missions/mission_test.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"

namespace {

using gw::test::MissionTest;

// Times that follow the physics' entry of the danger zone: a step or two after the frame that
// activated it.
::testing::AssertionResult around(std::optional<double> seen, double due) {
  if (!seen) return ::testing::AssertionFailure() << "never happened; due at " << due;
  // The window is one-sided: up to 0.05 s late is accepted, but early only by rounding error. An
  // event due at 8.6 s passes at 8.63 and fails at 8.59.
  if (*seen < due - 1e-6 || *seen > due + 0.05) {
    return ::testing::AssertionFailure() << "happened at " << *seen << "; due at " << due;
  }
  return ::testing::AssertionSuccess();
}

class ThrowTriggerTest : public MissionTest {
 protected:
  struct Blast {
    ThrowTrigger* throwZone;
    ThrowTrigger* dangerZone;
    gw::GameObject* man;
  };
  // Each call starts a new level and overwrites blast_, so a reference kept from an earlier call
  // then points at the new zones and character.
  Blast& setUpBlast() {
    auto& s = startPlaying(Modes::tunnelConstructionMode, 0);
    acceptInstruction();
    gw::GameObject& man = object("Man");
    man.setTag("Player");
    auto& body = man.addComponent<gw::Rigidbody>();
    body.setUseGravity(false);
    // Kinematic and without gravity, the character stays where the tests put him, so he leaves the
    // danger zone only when a test moves him.
    body.setKinematic(true);
    man.addComponent<gw::BoxCollider>().setSize({0.7f, 1.9f, 0.5f});
    auto& animator = man.addComponent<gw::Animator>();
    animator.addParameter("Throw", gw::AnimatorParameterKind::Bool);
    animator.addParameter("Die", gw::AnimatorParameterKind::Bool);
    // Off at the start, so that the case where he dies can see the sound being switched on.
    man.addComponent<gw::AudioSource>().setEnabled(false);

    auto& danger = addZone<ThrowTrigger>("DangerZone");
    // The character stands at the same place as this zone, so it starts inactive. His entry then
    // comes from the physics after the throw sequence has activated it.
    danger.gameObject().setActive(false);
    danger.rangeTrigger = true;
    danger.man = &man;
    danger.deathTrigger = &danger.gameObject();

    // Placed at x 100, away from the character, so this zone fires only through enter(). The first
    // test expects children 0 and 1 both hidden on entry.
    auto& zone = addZone<ThrowTrigger>("ThrowZone", {100, 0, 0}, 2);
    zone.throwTrigger = true;
    zone.man = &man;
    zone.stones = &object("Rocks");
    zone.bombOnStone = &object("BombOnRocks", false);
    zone.bombInHand = &object("BombInHand");
    zone.blastEffects = &object("Blast", false);
    zone.timerPanel = &object("FusePanel", false);
    // Both scripts point at the danger zone's object: the throw sequence activates it, and it is
    // put away when the player wins.
    zone.deathTrigger = &danger.gameObject();
    s.tpsCanvas->setActive(true);
    blast_ = {&zone, &danger, &man};
    return blast_;
  }
  gw::Animator& animator() { return blast_.man->require<gw::Animator>(); }
  bool died() { return animator().getBool("Die"); }
  void walkOut() { blast_.man->transform().setPosition({0, 0, 20}); }

 private:
  Blast blast_{};
};

TEST_F(ThrowTriggerTest, TheBombIsThrownTheFuseRunsAndTheRocksBlowAwayAt9AndAHalfSeconds) {
  Blast& b = setUpBlast();
  ThrowTrigger& zone = *b.throwZone;
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(zone.gameObject().child(0).activeSelf());
  EXPECT_FALSE(zone.gameObject().child(1).activeSelf());
  EXPECT_TRUE(animator().getBool("Throw"));

  EXPECT_TRUE(firedAt(runUntil([&] { return zone.bombOnStone->activeSelf(); }), t0 + 1));
  EXPECT_FALSE(zone.bombInHand->activeSelf());
  EXPECT_FALSE(animator().getBool("Throw"));
  EXPECT_FALSE(zone.timerPanel->activeSelf());

  EXPECT_TRUE(firedAt(runUntil([&] { return zone.timerPanel->activeSelf(); }), t0 + 2));
  EXPECT_TRUE(b.dangerZone->gameObject().activeSelf());
  // The danger zone has just been activated. Moving him out now keeps his death out of the way
  // while the rest of the fuse is timed up to the blast at 9.5 s.
  walkOut();

  EXPECT_TRUE(firedAt(runUntil([&] { return zone.blastEffects->activeSelf(); }), t0 + 9.5));
  EXPECT_FALSE(zone.timerPanel->activeSelf());
  EXPECT_FALSE(zone.stones->activeSelf());
  EXPECT_FALSE(zone.bombOnStone->activeSelf());
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(ThrowTriggerTest, LeavingTheDangerZoneInTimeWinsAndStayingInItFails) {
  struct Case {
    const char* what;
    double leaveAt;  // after the throw zone's entry; 0: never
    bool won;
  };
  // The range check falls 6.6 s after the danger zone's entry at 2 s, the death 0.7 s later.
  const Case cases[] = {{"leaves during the fuse", 5, true},
                        {"leaves after the check, before dying", 8.9, true},
                        {"stays", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Blast& b = setUpBlast();
    auto& s = level();
    const double t0 = now();
    enter(*b.throwZone, "Player");
    std::optional<double> failedAt;
    std::optional<double> wonAt;
    std::optional<double> diedAt;
    bool left = false;
    // Frames are stepped by hand because three outcomes are timed while the character may also
    // leave midway. The 20 s cover the latest one, the failure at 12.8 s.
    while (now() < t0 + 20) {
      rt().frame();
      // The left flag makes this happen once, and a leaveAt of 0 skips it, which is the case that
      // stays.
      if (!left && c.leaveAt > 0 && now() >= t0 + c.leaveAt) {
        walkOut();
        left = true;
      }
      if (!failedAt && s.failedPanel->activeSelf()) failedAt = now();
      if (!wonAt && levelWon()) wonAt = now();
      if (!diedAt && died()) diedAt = now();
    }

    if (c.won) {
      // Leaving at 5 s wins only when the range check comes at 8.6 s; leaving at 8.9 s, after the
      // check, wins at once. The larger of the two times covers both.
      EXPECT_TRUE(around(wonAt, t0 + std::max(8.6, c.leaveAt)));
      EXPECT_FALSE(b.dangerZone->gameObject().activeSelf());
      EXPECT_FALSE(diedAt);
      EXPECT_FALSE(failedAt);
      EXPECT_TRUE(s.completePanel->activeSelf());
    } else {
      // The death is due at 2 + 6.6 + 0.7 = 9.3 s, and the failed panel follows 3.5 s later at
      // 12.8 s.
      EXPECT_TRUE(around(diedAt, t0 + 9.3));
      EXPECT_TRUE(b.man->require<gw::AudioSource>().enabled());
      EXPECT_TRUE(around(failedAt, t0 + 12.8));
      EXPECT_FALSE(wonAt);
    }
    EXPECT_FALSE(s.tpsCanvas->activeSelf());
    EXPECT_TRUE(b.throwZone->blastEffects->activeSelf());
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

// The character's leaving is never forgotten, and other colliders do nothing.
TEST_F(ThrowTriggerTest, OnlyTheCharacterCountsAndWalkingBackInDoesNotUndoLeaving) {
  Blast& b = setUpBlast();
  enter(*b.throwZone, "Stone");
  rt().runFor(3);
  EXPECT_TRUE(zoneArmed(*b.throwZone));
  EXPECT_FALSE(animator().getBool("Throw"));
  EXPECT_FALSE(b.dangerZone->gameObject().activeSelf());

  const double t0 = now();
  enter(*b.throwZone, "Player");
  // Three seconds let the danger zone activate at 2 s and the physics register him inside before
  // he leaves.
  rt().runFor(3);
  enter(*b.dangerZone, "Stone");
  walkOut();
  rt().runFor(1);
  // Back at the centre about 4 s in, well before the check at 8.6 s. The win must still come,
  // because having left once is remembered.
  b.man->transform().setPosition({});
  EXPECT_TRUE(around(runUntil([&] { return levelWon(); }), t0 + 8.6));
  // Runs to about 16.6 s, past the 9.3 s death and the 12.8 s failure, so a late one would be
  // seen.
  rt().runFor(8);
  EXPECT_FALSE(died());
  EXPECT_FALSE(level().failedPanel->activeSelf());
}

}  // namespace
