// Reading reflected values by path: fields and properties (inherited ones too), parts of vectors,
// lists by index, name and count, and references followed to their targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/inspect.h"
#include "platform/media/material.h"
#include "platform/media/renderer.h"
#include "support/runtime_fixture.h"

namespace {

// The base class carries one plain field and one property computed by a method, so that reading
// them through InspectDerived shows that both kinds are found on an inherited class.
class InspectBase : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<InspectBase>& c) {
    c.field("size", &InspectBase::size);
    c.property("twice", &InspectBase::twice);
  }
  // There is no storage behind this value: it is worked out from size at each call, so the default
  // 1.5 gives the 3 expected at "twice".
  float twice() const { return size * 2; }
  float size = 1.5f;
};
GW_REGISTER(InspectBase)

class InspectDerived : public InspectBase {
 public:
  static void describe(gw::ClassBuilder<InspectDerived>& c) {
    // Without this call the paths "size" and "twice" would not be known on the derived class,
    // which describes just "at" itself.
    c.inherit<InspectBase>();
    c.field("at", &InspectDerived::at);
  }
  gw::Vec3 at{1, 2, 3};
};
GW_REGISTER(InspectDerived)

class InspectTest : public gw::test::RuntimeTest {
 protected:
  // The value at `path` of the component, or "error: ..." when there is none.
  std::string readOf(gw::Component& c, const std::string& path) {
    gw::inspect::Path p;
    std::string why = gw::inspect::compile(c.classInfo().type, path, p);
    // The two prefixes tell the stages apart: "compile: " marks a path that does not fit the
    // class, "error: " a path that fits but finds nothing in this particular object.
    if (!why.empty()) return "compile: " + why;
    gw::inspect::Reading r = gw::inspect::read(c.classInfo().type, gw::erase(c), p);
    return r.value ? r.value->dump() : "error: " + r.error;
  }
};

TEST_F(InspectTest, ReadsFieldsPropertiesPartsListsAndReferences) {
  gw::MeshRenderer* painted = nullptr;
  gw::MeshRenderer* bare = nullptr;
  InspectDerived* derived = nullptr;
  // The scene is filled inside the callback, so the component addresses are carried out through
  // the captured pointers for the case table below.
  start([&](gw::Scene& s) {
    auto& sky = s.addAsset<gw::Material>("Sky");
    sky.setFloat("_Rotation", 30);
    painted = &s.createObject("Painted").addComponent<gw::MeshRenderer>();
    painted->setMaterial(&sky);
    bare = &s.createObject("Bare").addComponent<gw::MeshRenderer>();
    derived = &s.createObject("Derived").addComponent<InspectDerived>();
  });
  struct Case {
    gw::Component* on;
    const char* path;
    std::string read;
  };
  // The bare renderer shows where each check happens. "material.color" fits the Material class and
  // fails at reading, as nothing is set, while "material.shine" is refused at compiling without
  // regard to the unset reference. The sky has one float, so index 1 is the first position past
  // the end.
  const std::vector<Case> cases = {
      {derived, "size", "1.5"},
      {derived, "twice", "3"},
      {derived, "at", "[1,2,3]"},
      {derived, "at.z", "3"},
      {painted, "material", "\"Sky\""},
      {painted, "material.floats._Rotation.value", "30"},
      {painted, "material.floats.0.name", "\"_Rotation\""},
      {painted, "material.floats.count", "1"},
      {painted, "material.floats.1.value", "error: material.floats.1 is not there: the list has 1"},
      {painted, "material.floats._Tilt",
       "error: material.floats._Tilt is not there: no element "
       "has that name"},
      {bare, "material.color", "error: material is not set"},
      {bare, "material.shine", "compile: Material has no field or property \"shine\""},
      {derived, "twice.x", "compile: \"twice\" is a number and has no parts"},
      {derived, "size..x", "compile: an empty step in \"size..x\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readOf(*c.on, c.path), c.read) << c.path;
}

TEST_F(InspectTest, ObjectPartsAreComponentsAndTheTransform) {
  start([](gw::Scene& s) {
    gw::GameObject& o = s.createObject("Arm");
    o.transform().setLocalEulerAngles({0, 90, 0});
    o.addComponent<InspectDerived>();
  });
  gw::GameObject& arm = *scene().find("/Arm");
  const gw::ClassInfo* transform = gw::inspect::objectPartClass("Transform");
  ASSERT_TRUE(transform);
  gw::inspect::Path p;
  // The path is compiled for the class of the part, so the same class has to pick the part that is
  // read below.
  ASSERT_EQ(gw::inspect::compile(transform->type, "localEulerAngles.y", p), "");
  gw::inspect::Reading r =
      gw::inspect::read(transform->type, gw::inspect::partOf(arm, *transform), p);
  ASSERT_TRUE(r.value) << r.error;
  // The angle is accepted within 0.001 of 90, so it need not come back bit for bit.
  EXPECT_NEAR(r.value->get<double>(), 90, 1e-3);
  const gw::ClassInfo* base = gw::inspect::objectPartClass("InspectBase");
  ASSERT_TRUE(base);
  EXPECT_TRUE(gw::inspect::partOf(arm, *base)) << "a derived component is a part of its base class";
  // The class itself is found, as the pointer is dereferenced here; it is the object that has no
  // such component.
  EXPECT_FALSE(gw::inspect::partOf(arm, *gw::inspect::objectPartClass("MeshRenderer")));
  EXPECT_FALSE(gw::inspect::objectPartClass("Material")) << "an asset class is no object part";
  EXPECT_TRUE(gw::inspect::findService("Ads"));
  EXPECT_FALSE(gw::inspect::findService("Transform"));
}

}  // namespace
