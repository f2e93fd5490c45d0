// The named-operation registry and bindings: operations with each argument kind, a binding
// reaching the right component, and classes that inherit their base's description.
#include <gtest/gtest.h>

#include <string>

#include "platform/binding.h"
#include "platform/reflect.h"
#include "platform/scene_error.h"
#include "support/runtime_fixture.h"

namespace {

struct Panel : gw::Component {
  int32_t lastInt = 0;
  float lastFloat = 0;
  std::string lastString;
  int oks = 0;
  float speed = 1;
  gw::Ref<gw::GameObject> target;
  static void describe(gw::ClassBuilder<Panel>& c) {
    c.field("speed", &Panel::speed);
    c.field("target", &Panel::target);
    c.op("Ok", &Panel::Ok);
    c.op("Pick", &Panel::Pick);
    c.op("Slide", &Panel::Slide);
    c.op("Open", &Panel::Open);
    c.sequence("Blink", &Panel::Blink);
  }
  void Ok() { ++oks; }
  void Pick(int32_t i) { lastInt = i; }
  void Slide(float f) { lastFloat = f; }
  void Open(const std::string& s) { lastString = s; }
  gw::Task Blink() { co_await gw::nextFrame(); }
};
GW_REGISTER(Panel)

struct FancyPanel : Panel {
  int fancies = 0;
  bool flag = false;
  static void describe(gw::ClassBuilder<FancyPanel>& c) {
    c.inherit<Panel>();
    c.field("flag", &FancyPanel::flag);
    c.op("Fancy", &FancyPanel::Fancy);
  }
  void Fancy() { ++fancies; }
};
GW_REGISTER(FancyPanel)

// Another class on the same object, so a binding must pick the right one.
struct Bystander : gw::Component {
  int oks = 0;
  static void describe(gw::ClassBuilder<Bystander>& c) { c.op("Ok", &Bystander::Ok); }
  void Ok() { ++oks; }
};
GW_REGISTER(Bystander)

const gw::Operation& opOf(const char* cls, const char* op) {
  const gw::ClassInfo* info = gw::ClassRegistry::find(cls);
  EXPECT_NE(info, nullptr) << cls;
  const gw::Operation* o = info ? info->findOperation(op) : nullptr;
  EXPECT_NE(o, nullptr) << cls << "." << op;
  static const gw::Operation none{};
  return o ? *o : none;
}

class Operations : public gw::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    start([this](gw::Scene& s) {
      auto& o = s.createObject("Canvas");
      bystander = &o.addComponent<Bystander>();
      panel = &o.addComponent<Panel>();
      fancy = &s.createObject("Fancy").addComponent<FancyPanel>();
    });
  }
  gw::Binding bind(const char* object, const char* cls, const char* op) {
    gw::Binding b;
    b.target = scene().find(object);
    b.className = cls;
    b.operation = op;
    return b;
  }
  Bystander* bystander = nullptr;
  Panel* panel = nullptr;
  FancyPanel* fancy = nullptr;
};

TEST_F(Operations, CarryTheirArgumentKinds) {
  struct Case {
    const char* op;
    gw::ArgKind kind;
  };
  for (Case c : {Case{"Ok", gw::ArgKind::None}, Case{"Pick", gw::ArgKind::Int},
                 Case{"Slide", gw::ArgKind::Float}, Case{"Open", gw::ArgKind::String}}) {
    EXPECT_EQ(opOf("Panel", c.op).arg, c.kind) << c.op;
  }
  gw::OpArg arg;
  arg.i = 7;
  arg.f = 0.25f;
  arg.s = "menu";
  for (const char* op : {"Ok", "Pick", "Slide", "Open"}) opOf("Panel", op).call(*panel, arg);
  EXPECT_EQ(panel->oks, 1);
  EXPECT_EQ(panel->lastInt, 7);
  EXPECT_EQ(panel->lastFloat, 0.25f);
  EXPECT_EQ(panel->lastString, "menu");
}

TEST_F(Operations, ABindingCallsTheNamedClassOnItsTarget) {
  gw::Binding ok = bind("Canvas", "Panel", "Ok");
  ok.invoke();
  EXPECT_EQ(panel->oks, 1);
  EXPECT_EQ(bystander->oks, 0);
  bind("Canvas", "Bystander", "Ok").invoke();
  EXPECT_EQ(bystander->oks, 1);
  EXPECT_EQ(panel->oks, 1);

  gw::Binding pick = bind("Canvas", "Panel", "Pick");
  pick.hasArg = true;
  pick.arg.i = 3;
  pick.invoke(99);
  EXPECT_EQ(panel->lastInt, 3);
  EXPECT_EQ(pick.describe(), "Panel.Pick(3) on /Canvas");

  gw::Binding slide = bind("Canvas", "Panel", "Slide");
  slide.invoke(0.75f);  // a slider's value when the scene fixed none
  EXPECT_EQ(panel->lastFloat, 0.75f);
  slide.hasArg = true;
  slide.arg.f = 0.5f;
  slide.invoke(0.75f);
  EXPECT_EQ(panel->lastFloat, 0.5f);
  EXPECT_EQ(slide.describe(), "Panel.Slide(0.5) on /Canvas");

  gw::Binding open = bind("Canvas", "Panel", "Open");
  open.hasArg = true;
  open.arg.s = "Gameplay";
  open.invoke();
  EXPECT_EQ(panel->lastString, "Gameplay");
  EXPECT_EQ(open.describe(), "Panel.Open(\"Gameplay\") on /Canvas");
}

TEST_F(Operations, ABindingThatCannotBeCarriedOutIsASceneError) {
  EXPECT_THROW(bind("Canvas", "Panel", "Missing").invoke(), gw::SceneError);
  EXPECT_THROW(bind("Canvas", "NoSuchClass", "Ok").invoke(), gw::SceneError);
  EXPECT_THROW(bind("Canvas", "FancyPanel", "Fancy").invoke(), gw::SceneError);  // not there
  gw::Binding gone = bind("Canvas", "Panel", "Ok");
  scene().destroy(*scene().find("Canvas"));
  rt().frame();
  EXPECT_THROW(gone.invoke(), gw::SceneError);
  gw::Binding unset;
  EXPECT_NO_THROW(unset.invoke());
}

TEST_F(Operations, InheritBringsTheBaseFieldsOperationsAndSequences) {
  const gw::ClassInfo& info = gw::classInfoOf<FancyPanel>();
  for (const char* f : {"speed", "target", "flag"}) EXPECT_NE(info.type.findField(f), nullptr) << f;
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
          fancy->target.get();
        } catch (const gw::SceneError& e) {
          EXPECT_STREQ(e.what(), "FancyPanel.target on /Fancy: reference is not configured");
          throw;
        }
      },
      gw::SceneError);
  // A binding by either class name reaches the derived component.
  bind("Fancy", "FancyPanel", "Ok").invoke();
  bind("Fancy", "Panel", "Ok").invoke();
  bind("Fancy", "FancyPanel", "Fancy").invoke();
  EXPECT_EQ(fancy->oks, 2);
  EXPECT_EQ(fancy->fancies, 1);
  fancy->startSequence("Blink");
  EXPECT_EQ(scene().sequencer().running(), 1u);
}

}  // namespace
