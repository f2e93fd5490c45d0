// Widget values, presses and joysticks as the game, the client and input scripts reach them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/binding.h"
#include "platform/scene_error.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_input.h"
#include "support/runtime_fixture.h"

namespace {

// The target of the widgets' bindings: records each call it receives.
struct UiRecorder : gw::Component {
  // Button operations write to calls, slider and scrollbar changes to values, so a test can clear
  // and compare one kind without the other.
  std::vector<std::string> calls;
  std::vector<float> values;

  static void describe(gw::ClassBuilder<UiRecorder>& c) {
    // Bindings refer to operations by these names, so a name changed here must also change where
    // the tests build their bindings.
    c.op("Play", &UiRecorder::Play);
    c.op("Level", &UiRecorder::Level);
    c.op("Open", &UiRecorder::Open);
    c.op("Moved", &UiRecorder::Moved);
    c.op("Broken", &UiRecorder::Broken);
  }
  void Play() { calls.push_back("Play"); }
  void Level(int32_t i) { calls.push_back("Level " + std::to_string(i)); }
  void Open(const std::string& s) { calls.push_back("Open " + s); }
  void Moved(float v) { values.push_back(v); }
  // Stands for game code that fails while a widget is calling it.
  void Broken() { throw gw::SceneError("the bound operation broke"); }
};
GW_REGISTER(UiRecorder)

gw::Binding call(UiRecorder& target, const char* operation) {
  gw::Binding b;
  // The binding points at the object, not at the component; the class name says which of its
  // components is meant.
  b.target = &target.gameObject();
  b.className = "UiRecorder";
  b.operation = operation;
  return b;
}

gw::Binding callWithInt(UiRecorder& target, const char* operation, int32_t arg) {
  gw::Binding b = call(target, operation);
  // hasArg goes together with the value. Only the integer field is filled, as Level takes an
  // int32_t.
  b.hasArg = true;
  b.arg.i = arg;
  return b;
}

gw::Binding callWithString(UiRecorder& target, const char* operation, std::string arg) {
  gw::Binding b = call(target, operation);
  b.hasArg = true;
  b.arg.s = std::move(arg);
  return b;
}

// NaN compares false with everything, so a plain range check by comparison would not catch it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class Widgets : public gw::test::RuntimeTest {
 protected:
  // Called by each test itself. Tables that only hold lambdas may be set up before it, since they
  // read the members when run; those that copy a binding or take a widget's object need it first.
  void build() {
    start([&](gw::Scene& s) {
      recorder = &s.createObject("Manager").addComponent<UiRecorder>();
      gw::GameObject& canvas = s.createObject("Canvas");
      canvas.addComponent<gw::Canvas>();
      menu = &s.createObject("Menu", &canvas);
      play = &s.createObject("Play", menu).addComponent<gw::Button>();
      slider = &s.createObject("Jib", &canvas).addComponent<gw::Slider>();
      scrollbar = &s.createObject("Lever", &canvas).addComponent<gw::Scrollbar>();
      base = &s.createObject("Base", &canvas).addComponent<gw::Joystick>();
    });
    // Set after the scene is built. The slider and the scrollbar share one operation, so values
    // does not say which of them moved.
    play->setOnClick(call(*recorder, "Play"));
    slider->setOnValueChanged(call(*recorder, "Moved"));
    scrollbar->setOnValueChanged(call(*recorder, "Moved"));
  }

  UiRecorder* recorder = nullptr;
  gw::GameObject* menu = nullptr;
  gw::Button* play = nullptr;
  gw::Slider* slider = nullptr;
  gw::Scrollbar* scrollbar = nullptr;
  gw::Joystick* base = nullptr;
};

TEST_F(Widgets, SliderNotifiesOnlyWhenTheStoredValueChanges) {
  struct Case {
    const char* name;
    bool wholeNumbers;
    float start;
    std::function<void(gw::Slider&)> act;
    float value;
    std::vector<float> notified;
  };
  // Makes an action that sets one value. The number is captured by copy because the action runs
  // long after this call has returned.
  auto set = [](float v) { return [v](gw::Slider& s) { (void)s.setValue(v); }; };
  // The range is 0 to 10 in each case. The notification carries the stored value and not the
  // requested one: 50 is reported as 10, and 4.6 with whole numbers as 5. Lowering the maximum
  // from 10 to 5 notifies when the value was 8, but not when it was 2.
  const std::vector<Case> cases = {
      {"same value", false, 3, set(3), 3, {}},
      {"clamped to the same maximum", false, 10, set(15), 10, {}},
      {"clamped to the same minimum", false, 0, set(-5), 0, {}},
      {"rounded to the same whole number", true, 4, set(4.3f), 4, {}},
      {"real change", false, 3, set(7.5f), 7.5f, {7.5f}},
      {"clamped change", false, 3, set(50), 10, {10}},
      {"rounded change", true, 4, set(4.6f), 5, {5}},
      {"maximum lowered below the value",
       false,
       8,
       [](gw::Slider& s) { (void)s.setMaxValue(5); },
       5,
       {5}},
      {"maximum lowered above the value",
       false,
       2,
       [](gw::Slider& s) { (void)s.setMaxValue(5); },
       2,
       {}},
      {"minimum raised above the value",
       false,
       2,
       [](gw::Slider& s) { (void)s.setMinValue(3); },
       3,
       {3}},
      {"whole numbers switched on",
       false,
       2.4f,
       [](gw::Slider& s) { (void)s.setWholeNumbers(true); },
       2,
       {2}},
      {"set without notify", false, 2, [](gw::Slider& s) { s.setValueWithoutNotify(6); }, 6, {}},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one slider, and an earlier one may have left a maximum of 5, a minimum of 3
    // or whole numbers switched on. All of that is put back before the start value is set;
    // otherwise a start of 2.4 could be rounded.
    slider->setValueWithoutNotify(0);
    ASSERT_TRUE(slider->setMinValue(0));
    ASSERT_TRUE(slider->setMaxValue(10));
    ASSERT_TRUE(slider->setWholeNumbers(c.wholeNumbers));
    slider->setValueWithoutNotify(c.start);
    // Putting the limits back can itself move the value and notify, so the record is cleared just
    // before the action.
    recorder->values.clear();
    c.act(*slider);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_EQ(recorder->values, c.notified);
  }
}

TEST_F(Widgets, ScrollbarStaysInZeroToOneAndSnapsToSteps) {
  build();
  // Each step follows on from the one before it; the lever's ends must read exactly 0 and 1.
  struct Step {
    int32_t steps;
    float set;
    float value;
    std::vector<float> notified;
  };
  // With 0 steps there is no snapping, just the limits: 2 is stored as 1, and setting 1 again is
  // no change. Five steps lie 1 / (5 - 1) = 0.25 apart, so 0.3 snaps to 0.25 and is reported, 0.26
  // snaps to the same place and is not, and -3 ends at 0.
  const std::vector<Step> steps = {
      {0, 0.4f, 0.4f, {0.4f}},   {0, 2, 1, {1}},        {0, 1, 1, {}},
      {5, 0.3f, 0.25f, {0.25f}}, {5, 0.26f, 0.25f, {}}, {5, -3, 0, {0}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Step& s = steps[i];
    ASSERT_TRUE(scrollbar->setNumberOfSteps(s.steps));
    recorder->values.clear();
    // Succeeds even when the value stays the same; only the notification is left out.
    EXPECT_TRUE(gw::UiInput::setScrollbarValue(scrollbar->gameObject(), s.set));
    EXPECT_EQ(scrollbar->value(), s.value);
    EXPECT_EQ(recorder->values, s.notified);
  }
}

TEST_F(Widgets, NonFiniteValuesAreRefusedAndNothingChanges) {
  build();
  ASSERT_TRUE(slider->setMaxValue(10));
  slider->setValueWithoutNotify(4);
  scrollbar->setValueWithoutNotify(0.5f);
  recorder->values.clear();
  struct Case {
    const char* name;
    std::function<void(float)> act;
  };
  // The input route must not throw: it returns an error that names the object and the reason. The
  // setter is passed in, so one lambda serves both slider and scrollbar.
  auto viaInput = [](gw::GameObject& obj, auto set) {
    return [&obj, set](float v) {
      gw::UiResult r = set(obj, v);
      EXPECT_FALSE(r.ok());
      EXPECT_NE(r.error.find(obj.path()), std::string::npos) << r.error;
      EXPECT_NE(r.error.find("not a finite number"), std::string::npos) << r.error;
    };
  };
  // The widgets' own setters report the same values with an exception.
  auto throws = [](auto set) {
    return [set](float v) { EXPECT_THROW(set(v), std::invalid_argument); };
  };
  const std::vector<Case> cases = {
      {"slider setValue", throws([&](float v) { (void)slider->setValue(v); })},
      {"slider setValueWithoutNotify", throws([&](float v) { slider->setValueWithoutNotify(v); })},
      {"slider setMaxValue", throws([&](float v) { (void)slider->setMaxValue(v); })},
      {"slider setMinValue", throws([&](float v) { (void)slider->setMinValue(v); })},
      {"scrollbar setValue", throws([&](float v) { (void)scrollbar->setValue(v); })},
      {"scrollbar setValueWithoutNotify",
       throws([&](float v) { scrollbar->setValueWithoutNotify(v); })},
      {"slider from input", viaInput(slider->gameObject(), gw::UiInput::setSliderValue)},
      {"scrollbar from input", viaInput(scrollbar->gameObject(), gw::UiInput::setScrollbarValue)},
  };
  for (const Case& c : cases) {
    for (float bad : {kNaN, kInf, -kInf}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(bad));
      c.act(bad);
      // All values are checked after each call, since a bad limit could otherwise be stored
      // without the current value showing it.
      EXPECT_EQ(slider->value(), 4);
      EXPECT_EQ(slider->minValue(), 0);
      EXPECT_EQ(slider->maxValue(), 10);
      EXPECT_EQ(scrollbar->value(), 0.5f);
      EXPECT_TRUE(recorder->values.empty());
    }
  }
}

TEST_F(Widgets, HiddenOrUnclickableButtonsCannotBePressed) {
  struct Case {
    const char* name;
    std::function<void()> hide;
    std::function<void()> show;
    std::string error;
  };
  // The four ways to make a button unusable give three messages: an inactive parent counts as
  // hidden, just like the button itself.
  const std::vector<Case> cases = {
      {"self inactive", [this] { play->gameObject().setActive(false); },
       [this] { play->gameObject().setActive(true); }, "button /Canvas/Menu/Play is hidden"},
      {"parent inactive", [this] { menu->setActive(false); }, [this] { menu->setActive(true); },
       "button /Canvas/Menu/Play is hidden"},
      {"not interactable", [this] { play->setInteractable(false); },
       [this] { play->setInteractable(true); }, "button /Canvas/Menu/Play is not clickable"},
      {"component disabled", [this] { play->setEnabled(false); },
       [this] { play->setEnabled(true); }, "button /Canvas/Menu/Play is disabled"},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hide();
    EXPECT_EQ(gw::UiInput::press(play->gameObject()).error, c.error);
    EXPECT_EQ(gw::UiInput::pointerDown(play->gameObject()).error, c.error);
    // The direct call obeys the same rules as the input route, but only says no, without a reason.
    EXPECT_FALSE(play->click());
    EXPECT_TRUE(recorder->calls.empty());
    // The same press works once the button is back, which shows that it was refused for its state
    // and not for a broken binding.
    c.show();
    EXPECT_TRUE(gw::UiInput::press(play->gameObject()));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Play"});
    recorder->calls.clear();
  }
  // Input aimed at the wrong kind of object gets an error with the object's path.
  EXPECT_EQ(gw::UiInput::press(*menu).error, "/Canvas/Menu is not a button");
  EXPECT_EQ(gw::UiInput::setSliderValue(play->gameObject(), 1).error,
            "/Canvas/Menu/Play is not a slider");
}

TEST_F(Widgets, ClickingCallsTheBoundOperationWithItsArgument) {
  build();
  struct Case {
    const char* name;
    gw::Binding binding;
    std::vector<std::string> calls;
  };
  // An unbound button can still be pressed: the press succeeds and nothing is called.
  const std::vector<Case> cases = {
      {"no argument", call(*recorder, "Play"), {"Play"}},
      {"int argument", callWithInt(*recorder, "Level", 3), {"Level 3"}},
      {"string argument", callWithString(*recorder, "Open", "road"), {"Open road"}},
      {"unbound", gw::Binding{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->calls.clear();
    play->setOnClick(c.binding);
    EXPECT_TRUE(gw::UiInput::press(play->gameObject()));
    EXPECT_EQ(recorder->calls, c.calls);
  }
}

TEST_F(Widgets, AFailingBoundOperationFailsThePressAndIsLogged) {
  build();
  play->setOnClick(call(*recorder, "Broken"));
  // The exception from the operation must not get out of press(). It is written to the scene error
  // log, and the caller gets an error that points there.
  gw::UiResult r = gw::UiInput::press(play->gameObject());
  EXPECT_EQ(r.error,
            "button /Canvas/Menu/Play: its onClick operation failed (see the scene error log)");
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "the bound operation broke"));
  rt().frame();  // the game goes on
}

TEST_F(Widgets, HidingAHeldButtonLetsGoOfIt) {
  build();
  play->setOnPointerDown(callWithString(*recorder, "Open", "brake on"));
  play->setOnPointerUp(callWithString(*recorder, "Open", "brake off"));
  EXPECT_TRUE(gw::UiInput::pointerUp(play->gameObject()));  // no press held: nothing to do
  EXPECT_TRUE(recorder->calls.empty());
  ASSERT_TRUE(gw::UiInput::pointerDown(play->gameObject()));
  // Hides the parent and not the button, so the release has to reach held widgets further down. It
  // comes at once, without a frame in between.
  menu->setActive(false);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Open brake on", "Open brake off"}));
  EXPECT_FALSE(play->held());
  // The player's finger comes up later. That is no error, but the count below shows that "brake
  // off" is not called a second time.
  EXPECT_TRUE(gw::UiInput::pointerUp(play->gameObject()));
  EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(Widgets, JoystickAxesAreCheckedAndKeptOnTheUnitCircle) {
  build();
  struct Case {
    float x, y;
    float horizontal, vertical;
  };
  const float d = std::sqrt(0.5f);
  // A drag outside the unit circle is divided by its length and keeps its direction: 3,4 has
  // length 5 and becomes 0.6,0.8, where limiting each axis alone would give 1,1. A drag inside the
  // circle, such as 0.5,-0.25, is left as it is.
  const std::vector<Case> cases = {
      {0.5f, -0.25f, 0.5f, -0.25f}, {2, 0, 1, 0},     {0, -7, 0, -1},
      {3, 4, 0.6f, 0.8f},           {-1, -1, -d, -d}, {1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    ASSERT_TRUE(gw::UiInput::dragJoystick(base->gameObject(), c.x, c.y));
    EXPECT_NEAR(base->horizontal(), c.horizontal, 1e-6);
    EXPECT_NEAR(base->vertical(), c.vertical, 1e-6);
  }
  // A known position inside the circle, so the refused drags below can be seen to change nothing.
  ASSERT_TRUE(gw::UiInput::dragJoystick(base->gameObject(), 0.3f, 0.4f));
  for (float bad : {kNaN, kInf}) {
    // One bad axis is enough to refuse the whole drag, whichever axis it is.
    EXPECT_FALSE(gw::UiInput::dragJoystick(base->gameObject(), bad, 0));
    EXPECT_FALSE(gw::UiInput::dragJoystick(base->gameObject(), 0, bad));
    EXPECT_THROW(base->setAxes(bad, bad), std::invalid_argument);
  }
  EXPECT_FLOAT_EQ(base->horizontal(), 0.3f);
  EXPECT_FLOAT_EQ(base->vertical(), 0.4f);
  EXPECT_TRUE(gw::UiInput::releaseJoystick(base->gameObject()));
  EXPECT_EQ(base->horizontal(), 0);
  EXPECT_EQ(base->vertical(), 0);
}

class Joysticks : public gw::test::RuntimeTest {
 protected:
  // The object's name and the joystick's name are separate: two objects may carry the same
  // joystick name, and lookups go by the latter.
  gw::Joystick& addJoystick(gw::Scene& s, gw::GameObject& parent, const char* object,
                            const char* name) {
    auto& j = s.createObject(object, &parent).addComponent<gw::Joystick>();
    j.setJoystickName(name);
    return j;
  }
};

TEST_F(Joysticks, FoundByNameOnlyWhileShownAndReadZeroOtherwise) {
  gw::Joystick* base = nullptr;
  gw::Joystick* spareBase = nullptr;
  gw::Joystick* hinge = nullptr;
  gw::GameObject* panel = nullptr;
  start([&](gw::Scene& s) {
    gw::GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<gw::Canvas>();
    panel = &s.createObject("Excavator", &canvas);
    base = &addJoystick(s, *panel, "Base", "BaseController");
    hinge = &addJoystick(s, *panel, "Hinge", "HingeController");
    // Shares its name with Base but hangs directly under the canvas, so hiding the panel does not
    // affect it.
    spareBase = &addJoystick(s, canvas, "SpareBase", "BaseController");
  });
  spareBase->gameObject().setActive(false);
  EXPECT_EQ(gw::Joystick::find("BaseController"), base);
  EXPECT_EQ(gw::Joystick::find("HingeController"), hinge);
  EXPECT_EQ(gw::Joystick::find("SwingController"), nullptr);

  ASSERT_TRUE(gw::UiInput::dragJoystick(base->gameObject(), 0.9f, -0.1f));
  gw::JoystickAxes axes = gw::readJoystick("BaseController");
  EXPECT_TRUE(axes.found);
  EXPECT_FLOAT_EQ(axes.horizontal, 0.9f);
  EXPECT_FLOAT_EQ(axes.vertical, -0.1f);

  gw::JoystickAxes missing = gw::readJoystick("SwingController");
  // A name that nobody has is not an error: it reads as a centred stick with found set to false.
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(missing.horizontal, 0);
  EXPECT_EQ(missing.vertical, 0);

  // Hiding the panel mid-drag: the machine reads 0, the player cannot drag it, and when it is
  // shown again the stick is back in the centre.
  panel->setActive(false);
  EXPECT_FALSE(gw::readJoystick("BaseController").found);
  EXPECT_EQ(gw::readJoystick("HingeController").horizontal, 0);
  EXPECT_EQ(gw::UiInput::dragJoystick(base->gameObject(), 1, 0).error,
            "joystick /Canvas/Excavator/Base is hidden");
  spareBase->gameObject().setActive(true);
  EXPECT_EQ(gw::Joystick::find("BaseController"), spareBase);
  panel->setActive(true);
  // Both are shown now, yet the spare one is still found although Base was created first: it has
  // been shown for longer, so showing Base again does not take the name away from it.
  EXPECT_EQ(gw::Joystick::find("BaseController"), spareBase);
  spareBase->gameObject().setActive(false);
  EXPECT_EQ(gw::Joystick::find("BaseController"), base);
  // Was 0.9 before the panel was hidden.
  EXPECT_EQ(base->horizontal(), 0);

  // The spare one is hidden at this point, so with Base disabled no joystick holds the name.
  base->setEnabled(false);
  EXPECT_EQ(gw::Joystick::find("BaseController"), nullptr);
  scene().destroy(hinge->gameObject());
  // A frame is run before looking, so the test does not demand that destroy() takes effect at
  // once.
  rt().frame();
  EXPECT_EQ(gw::Joystick::find("HingeController"), nullptr);
}

}  // namespace
