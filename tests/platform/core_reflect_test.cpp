// The named-operation registry and bindings: operations with each argument kind, a binding
// reaching the right component, and classes that inherit their base's description.
#include <gtest/gtest.h>

#include <string>

#include "platform/binding.h"
#include "platform/internal/sequencer.h"
#include "platform/reflect.h"
#include "platform/scene_error.h"
#include "support/runtime_fixture.h"

namespace {

// Reaches component methods by name, either straight through the class registry or through a
// Binding resolved against a live object. The component classes publish their fields, operations
// and sequences in describe, and their methods leave a count or the last argument behind for the
// tests to read. The Operations fixture builds a scene with two unrelated classes on one object
// and a derived class on another. From there a test looks up an operation with opOf and calls it
// with an OpArg, or builds a Binding with bind and invokes it.
struct CorePanel : gw::Component {
  int32_t lastInt = 0;
  float lastFloat = 0;
  std::string lastString;
  int oks = 0;
  float speed = 1;
  gw::Ref<gw::GameObject> target;
  static void describe(gw::ClassBuilder<CorePanel>& c) {
    c.field("speed", &CorePanel::speed);
    c.field("target", &CorePanel::target);
    c.op("Ok", &CorePanel::Ok);
    c.op("Pick", &CorePanel::Pick);
    c.op("Slide", &CorePanel::Slide);
    c.op("Open", &CorePanel::Open);
    c.sequence("Blink", &CorePanel::Blink);
  }
  void Ok() { ++oks; }
  void Pick(int32_t i) { lastInt = i; }
  void Slide(float f) { lastFloat = f; }
  void Open(const std::string& s) { lastString = s; }
  gw::Task Blink() { co_await gw::nextFrame(); }
};
GW_REGISTER(CorePanel)

struct CoreFancyPanel : CorePanel {
  int fancies = 0;
  bool flag = false;
  static void describe(gw::ClassBuilder<CoreFancyPanel>& c) {
    // Registers the base's names under this class as well, so a lookup on CoreFancyPanel finds
    // "Ok" or "speed" and not just what is added below.
    c.inherit<CorePanel>();
    c.field("flag", &CoreFancyPanel::flag);
    c.op("Fancy", &CoreFancyPanel::Fancy);
  }
  void Fancy() { ++fancies; }
};
GW_REGISTER(CoreFancyPanel)

// Another class on the same object, so a binding must pick the right one.
struct CoreBystander : gw::Component {
  int oks = 0;
  static void describe(gw::ClassBuilder<CoreBystander>& c) { c.op("Ok", &CoreBystander::Ok); }
  void Ok() { ++oks; }
};
GW_REGISTER(CoreBystander)

const gw::Operation& opOf(const char* cls, const char* op) {
  const gw::ClassInfo* info = gw::ClassRegistry::find(cls);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this function
  // has to return a reference.
  EXPECT_NE(info, nullptr) << cls;
  const gw::Operation* o = info ? info->findOperation(op) : nullptr;
  EXPECT_NE(o, nullptr) << cls << "." << op;
  // Static, so that the reference handed back after a failed lookup does not dangle.
  static const gw::Operation none{};
  return o ? *o : none;
}

class Operations : public gw::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    start([this](gw::Scene& s) {
      auto& o = s.createObject("Canvas");
      // Added ahead of the panel, so a binding that took the first component on the object, or the
      // first one with an "Ok", would be caught.
      bystander = &o.addComponent<CoreBystander>();
      panel = &o.addComponent<CorePanel>();
      fancy = &s.createObject("Fancy").addComponent<CoreFancyPanel>();
    });
  }
  // Leaves hasArg unset; a test that wants an argument fixed in the binding sets it afterwards.
  gw::Binding bind(const char* object, const char* cls, const char* op) {
    gw::Binding b;
    b.target = scene().find(object);
    b.className = cls;
    b.operation = op;
    return b;
  }
  CoreBystander* bystander = nullptr;
  CorePanel* panel = nullptr;
  CoreFancyPanel* fancy = nullptr;
};

TEST_F(Operations, CarryTheirArgumentKinds) {
  struct Case {
    const char* op;
    gw::ArgKind kind;
  };
  for (Case c : {Case{"Ok", gw::ArgKind::None}, Case{"Pick", gw::ArgKind::Int},
                 Case{"Slide", gw::ArgKind::Float}, Case{"Open", gw::ArgKind::String}}) {
    EXPECT_EQ(opOf("CorePanel", c.op).arg, c.kind) << c.op;
  }
  // All three members are filled at once, and each operation picks the one that matches its own
  // kind: Pick gets 7, Slide 0.25 and Open "menu".
  gw::OpArg arg;
  arg.i = 7;
  arg.f = 0.25f;
  arg.s = "menu";
  for (const char* op : {"Ok", "Pick", "Slide", "Open"})
    opOf("CorePanel", op).call(*panel, arg);
  EXPECT_EQ(panel->oks, 1);
  EXPECT_EQ(panel->lastInt, 7);
  EXPECT_EQ(panel->lastFloat, 0.25f);
  EXPECT_EQ(panel->lastString, "menu");
}

TEST_F(Operations, ABindingCallsTheNamedClassOnItsTarget) {
  gw::Binding ok = bind("Canvas", "CorePanel", "Ok");
  ok.invoke();
  EXPECT_EQ(panel->oks, 1);
  EXPECT_EQ(bystander->oks, 0);
  bind("Canvas", "CoreBystander", "Ok").invoke();
  EXPECT_EQ(bystander->oks, 1);
  EXPECT_EQ(panel->oks, 1);

  gw::Binding pick = bind("Canvas", "CorePanel", "Pick");
  pick.hasArg = true;
  pick.arg.i = 3;
  // The argument fixed in the binding wins over the one passed at the call, so Pick receives 3 and
  // not 99.
  pick.invoke(99);
  EXPECT_EQ(panel->lastInt, 3);
  EXPECT_EQ(pick.describe(), "CorePanel.Pick(3) on /Canvas");

  gw::Binding slide = bind("Canvas", "CorePanel", "Slide");
  slide.invoke(0.75f);  // a slider's value when the scene fixed none
  EXPECT_EQ(panel->lastFloat, 0.75f);
  slide.hasArg = true;
  slide.arg.f = 0.5f;
  slide.invoke(0.75f);
  EXPECT_EQ(panel->lastFloat, 0.5f);
  EXPECT_EQ(slide.describe(), "CorePanel.Slide(0.5) on /Canvas");

  gw::Binding open = bind("Canvas", "CorePanel", "Open");
  open.hasArg = true;
  open.arg.s = "Gameplay";
  open.invoke();
  EXPECT_EQ(panel->lastString, "Gameplay");
  EXPECT_EQ(open.describe(), "CorePanel.Open(\"Gameplay\") on /Canvas");
}

TEST_F(Operations, ABindingThatCannotBeCarriedOutIsASceneError) {
  EXPECT_THROW(bind("Canvas", "CorePanel", "Missing").invoke(), gw::SceneError);
  EXPECT_THROW(bind("Canvas", "NoSuchClass", "Ok").invoke(), gw::SceneError);
  EXPECT_THROW(bind("Canvas", "CoreFancyPanel", "Fancy").invoke(), gw::SceneError);  // not there
  // Bound while Canvas still exists. Destruction waits for the end of the frame, so the frame has
  // to run before the invoke can find its target gone.
  gw::Binding gone = bind("Canvas", "CorePanel", "Ok");
  scene().destroy(*scene().find("Canvas"));
  rt().frame();
  EXPECT_THROW(gone.invoke(), gw::SceneError);
  // A binding with nothing filled in does nothing when invoked, unlike one whose target has died.
  gw::Binding unset;
  EXPECT_NO_THROW(unset.invoke());
}

TEST_F(Operations, InheritBringsTheBaseFieldsOperationsAndSequences) {
  const gw::ClassInfo& info = gw::classInfoOf<CoreFancyPanel>();
  for (const char* f : {"speed", "target", "flag"})
    EXPECT_NE(info.type.findField(f), nullptr) << f;
  for (const char* o : {"Ok", "Pick", "Slide", "Open", "Fancy"}) {
    EXPECT_NE(info.findOperation(o), nullptr) << o;
  }
  EXPECT_NE(info.findSequence("Blink"), nullptr);
  // The inherited accessors reach the derived object's storage.
  const gw::FieldDesc* speed = info.type.findField("speed");
  *static_cast<float*>(speed->access(gw::erase(*fancy))) = 4;
  EXPECT_EQ(fancy->speed, 4);
  // Inherited reference fields name the derived class's object in their errors.
  EXPECT_THROW(
      {
        try {
          // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the
          // exception; a get that did not throw would fail there too.
          fancy->target.get();
        } catch (const gw::SceneError& e) {
          EXPECT_STREQ(e.what(), "CoreFancyPanel.target on /Fancy: reference is not configured");
          throw;
        }
      },
      gw::SceneError);
  // A binding by either class name reaches the derived component.
  bind("Fancy", "CoreFancyPanel", "Ok").invoke();
  bind("Fancy", "CorePanel", "Ok").invoke();
  bind("Fancy", "CoreFancyPanel", "Fancy").invoke();
  // One call through each class name, both landing on the same counter.
  EXPECT_EQ(fancy->oks, 2);
  EXPECT_EQ(fancy->fancies, 1);
  fancy->startSequence("Blink");
  // Blink is suspended at its first co_await and no frame has run since, so it still counts as
  // running.
  EXPECT_EQ(scene().sequencer().running(), 1u);
}

}  // namespace
