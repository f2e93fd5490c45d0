/*
 * Runs the two typing components on a label in a live scene and checks what the label shows as
 * game time advances. Each fixture builds the scene with its label filled before the writer is
 * added, then keeps a pointer to that label for the test to read. The first group types the
 * label's own text and the second the instruction of the running level. Both show the first
 * character as soon as the writer starts and add the rest at steps of 0.05 s, which is three
 * frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/internal/sequencer.h"
#include "platform/ui/text.h"
#include "support/level_fixture.h"
#include "support/runtime_fixture.h"
#include "ui/text_writer.h"
#include "ui/tmp_writer.h"

namespace {

constexpr double kStep = 0.05;

class TextWriterTest : public gw::test::RuntimeTest {
 protected:
  // A scene with one label holding sceneText and a TextWriter on it.
  gw::Text& startWriter(const std::string& sceneText) {
    start([&](gw::Scene& s) {
      gw::GameObject& o = s.createObject("Story");
      label_ = &o.addComponent<gw::Text>();
      label_->setText(sceneText);
      o.addComponent<TextWriter>();
    });
    return *label_;
  }
  // The texts the label shows, with the game time each first appeared at.
  std::vector<std::pair<double, std::string>> typing(double seconds) {
    // The first entry is taken before a frame runs, so a character typed during the start counts
    // as appearing at the current time.
    std::vector<std::pair<double, std::string>> seen{{rt().clock().time(), label_->text()}};
    double end = rt().clock().time() + seconds;
    while (rt().clock().time() < end) {
      rt().frame();
      // A text that stays for several frames gives one entry, stamped with the frame that first
      // showed it.
      if (label_->text() != seen.back().second)
        seen.emplace_back(rt().clock().time(), label_->text());
    }
    return seen;
  }

  gw::Text* label_ = nullptr;
};

// A step falls on the first frame at or after its due time, so the window is one frame wide: for
// 0.05 it runs from just below 0.05 to just below 0.0667. The small margins absorb rounding and
// keep the following frame out.
MATCHER_P2(TypedAt, time, text, "") {
  return arg.second == text && arg.first > time - 1e-6 && arg.first < time + 1.0 / 60 - 1e-6;
}

TEST_F(TextWriterTest, TypesTheScenesTextACharacterEveryFiftyMilliseconds) {
  startWriter("Dig");
  EXPECT_THAT(typing(1), testing::ElementsAre(TypedAt(0.0, "D"), TypedAt(kStep, "Di"),
                                              TypedAt(2 * kStep, "Dig")));
  // The typing sequence must end by itself after the last character instead of idling on.
  EXPECT_EQ(scene().sequencer().running(), 0u);
}

TEST_F(TextWriterTest, ACharacterOutsideTheBasicPlaneTakesTwoSteps) {
  startWriter(
      "a\xF0\x9F\x9A\x9C"
      "b\xC3\xA9");  // a, a tractor (U+1F69C), b, e acute
  // The tractor appears whole at 0.05 and its second step shows nothing new, so b comes at 0.15
  // and not at 0.10. The accented e is two bytes long but takes a single step.
  EXPECT_THAT(typing(1),
              testing::ElementsAre(TypedAt(0.0, "a"), TypedAt(kStep, "a\xF0\x9F\x9A\x9C"),
                                   TypedAt(3 * kStep,
                                           "a\xF0\x9F\x9A\x9C"
                                           "b"),
                                   TypedAt(4 * kStep,
                                           "a\xF0\x9F\x9A\x9C"
                                           "b\xC3\xA9")));
}

TEST_F(TextWriterTest, StrayBytesAreTypedOneByOne) {
  startWriter("\xFF\x80z");
  auto seen = typing(1);
  // Neither 0xFF nor a lone 0x80 begins a valid UTF-8 character, so each is a step of its own, and
  // both reach the label unchanged.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.back().second, "\xFF\x80z");
}

TEST_F(TextWriterTest, AnEmptyTextTypesNothing) {
  gw::Text& label = startWriter("");
  EXPECT_EQ(scene().sequencer().running(), 0u);
  rt().runFor(1);
  EXPECT_EQ(label.text(), "");
}

TEST_F(TextWriterTest, ATextChangedWhileTypingGetsTheRemainingCharacters) {
  gw::Text& label = startWriter("Crane");
  rt().runFor(2 * kStep);
  ASSERT_EQ(label.text(), "Cra");
  // Steps append to what the label holds at that moment. After "Cra" the characters n and e are
  // left, and they land behind the new text.
  label.setText("Go: ");
  rt().runFor(1);
  EXPECT_EQ(label.text(), "Go: ne");
}

TEST_F(TextWriterTest, DeactivationStopsTheTypingForGood) {
  gw::Text& label = startWriter("Bulldozer");
  rt().runFor(kStep);
  ASSERT_EQ(label.text(), "Bu");
  label.gameObject().setActive(false);
  rt().runFor(1);
  label.gameObject().setActive(true);
  rt().runFor(1);
  EXPECT_EQ(label.text(), "Bu");
}

class TMPWriterTest : public gw::test::LevelTest {
 protected:
  // A level whose scene has a TMPWriter label showing placeholder text.
  gw::Text& startLevelWithWriter(Modes mode, int32_t level, gw::test::LevelSetup setup = {}) {
    // Runs for each scene that is built, so after a load the pointer refers to the new scene's
    // label and must be read again.
    setup.extra = [this](gw::Scene& s, gw::test::LevelScene&) {
      gw::GameObject& o = s.createObject("Instruction");
      label_ = &o.addComponent<gw::Text>();
      label_->setText("placeholder");
      o.addComponent<TMPWriter>();
    };
    startLevel(mode, level, setup);
    return *label_;
  }
  gw::Text* label_ = nullptr;
};

TEST_F(TMPWriterTest, TypesTheRunningLevelsFirstInstructionFromStart) {
  startLevelWithWriter(Modes::tunnelConstructionMode, 2);
  for (Modes mode : {Modes::tunnelConstructionMode, Modes::roadConstructionMode, Modes::snowMode}) {
    SCOPED_TRACE(modeName(mode));
    load(mode, 2);
    gw::Text& label = *label_;
    EXPECT_EQ(label.text(), "placeholder");  // nothing before start
    rt().frame();
    EXPECT_EQ(label.text(), "I");
    const std::string full = gw::test::instructionOf(2);
    // The first character is already up, so a text of 10 needs 9 * 3 = 27 more frames; stopping at
    // 26 shows 9 characters and the next frame completes it.
    rt().runFrames(static_cast<int>(full.size() - 1) * 3 - 1);  // a step is three frames
    EXPECT_EQ(label.text(), full.substr(0, full.size() - 1));
    rt().frame();
    EXPECT_EQ(label.text(), full);
  }
}

TEST_F(TMPWriterTest, AModeOutsideTheThreeHasNothingToType) {
  gw::test::LevelSetup setup;
  setup.testing = {{static_cast<Modes>(5), 2}};
  gw::Text& label = startLevelWithWriter(Modes::roadConstructionMode, 2, setup);
  rt().runFor(1);
  // The placeholder is cleared even though no instruction replaces it.
  EXPECT_EQ(label.text(), "");
}

}  // namespace
