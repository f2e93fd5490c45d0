/*
 * Loads scenes from JSON with gw::SceneLoader and checks the objects, references and assets that
 * come out, or the faults when the text is wrong. The Lt types are registered so that the JSON can
 * name them, and LtAll, placed on /Probe by probeScene, gives most tests a field of the kind they
 * need. Many tests load the same text twice, because the first load reads it and the second may
 * build from a description kept outside the loader object, and both must give the same result. The
 * counters scenesKept and documentsParsed are not tied to one loader or test, so tests compare
 * differences and not totals. Later fixtures add prefab files on top of the basic one, and the
 * last goes through the runtime, where awake runs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/binding.h"
#include "platform/loader/document_cache.h"
#include "platform/loader/json_text.h"
#include "platform/loader/scene_cache.h"
#include "platform/ref.h"
#include "platform/scene_dump.h"
#include "platform/scene_error.h"
#include "platform/scene_loader.h"
#include "support/runtime_fixture.h"

namespace {
// The gap before Dump matters: a scene may give a mode by number, so 1 loads as Dig, while 3 lies
// within the range but is no value and has to be a fault.
enum class LtMode { Idle, Dig, Dump = 5 };
}  // namespace

// A specialization has to stand in a namespace that encloses gw, so the unnamed namespace is
// closed before it and opened again after it.
template <>
struct gw::EnumTraits<LtMode> {
  // Maps the names used in scene files to the values. An enumerator without a row here would have
  // no name that the JSON could use.
  static constexpr std::pair<const char*, LtMode> values[] = {
      {"Idle", LtMode::Idle}, {"Dig", LtMode::Dig}, {"Dump", LtMode::Dump}};
};

namespace {

using gw::Color;
using gw::GameObject;
using gw::LoadError;
using gw::LoadResult;
using gw::Ref;
using gw::Vec3;

struct LtTexture : gw::Asset {
  int32_t size = 0;
  static void describe(gw::ClassBuilder<LtTexture>& c) { c.field("size", &LtTexture::size); }
};
GW_REGISTER(LtTexture)

struct LtMaterial : gw::Asset {
  Color color;
  // A reference from one asset to another. It is looked up by name like a component's, and for a
  // palette's material it has to find the texture of that same palette.
  Ref<LtTexture> mainTexture;
  static void describe(gw::ClassBuilder<LtMaterial>& c) {
    c.field("color", &LtMaterial::color);
    c.field("mainTexture", &LtMaterial::mainTexture);
  }
};
GW_REGISTER(LtMaterial)

struct LtStop {
  std::string label;
  // LtStop is used both as a single record and as a list element. In either place an error names
  // the field as LtStop.at, not by the field of LtAll that holds it.
  Ref<GameObject> at;
  float wait = 0;
  static void describe(gw::ClassBuilder<LtStop>& c) {
    c.field("label", &LtStop::label);
    c.field("at", &LtStop::at);
    c.field("wait", &LtStop::wait);
  }
};

// A record whose list holds references.
struct LtRoute {
  std::vector<Ref<GameObject>> via;
  static void describe(gw::ClassBuilder<LtRoute>& c) { c.field("via", &LtRoute::via); }
};

// The base of two classes, so that a Ref<LtCollider> can be met by either and one object can hold
// several that fit.
struct LtCollider : gw::Component {
  Vec3 size;
  static void describe(gw::ClassBuilder<LtCollider>& c) { c.field("size", &LtCollider::size); }
};
GW_REGISTER(LtCollider)

struct LtBoxCollider : LtCollider {
  bool isTrigger = false;
  static void describe(gw::ClassBuilder<LtBoxCollider>& c) {
    // Brings in the fields described by the base. Without it "size" would be unknown on an
    // LtBoxCollider, and the prefabs below set it there.
    c.inherit<LtCollider>();
    c.field("isTrigger", &LtBoxCollider::isTrigger);
  }
};
GW_REGISTER(LtBoxCollider)

struct LtSphereCollider : LtCollider {
  // Adds no field of its own. It is there so that /A holds two colliders and a path has to say
  // which one it means.
  static void describe(gw::ClassBuilder<LtSphereCollider>& c) { c.inherit<LtCollider>(); }
};
GW_REGISTER(LtSphereCollider)

struct LtPanel : gw::Component {
  // A count and not a flag, so that a test can tell one call from two and see that the panel of
  // another instance was left alone.
  int presses = 0;
  int32_t shown = 0;
  std::string said;
  float slid = 0;
  void Press() { ++presses; }
  void Show(int32_t n) { shown = n; }
  void Say(const std::string& s) { said = s; }
  void Slide(float v) { slid = v; }
  static void describe(gw::ClassBuilder<LtPanel>& c) {
    // One operation for each kind of argument: none, an integer, a string and a float. The data
    // members are not described, so the scene cannot set them, and an override of "shown" is an
    // unknown field.
    c.op("Press", &LtPanel::Press);
    c.op("Show", &LtPanel::Show);
    c.op("Say", &LtPanel::Say);
    c.op("Slide", &LtPanel::Slide);
  }
};
GW_REGISTER(LtPanel)

// One field of every kind.
struct LtAll : gw::Component {
  bool flag = false;
  int32_t count = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Vec3 offset;
  Color tint;
  LtMode mode = LtMode::Idle;
  Ref<GameObject> target;
  // Points at a component that an object has without listing it: the path "/A" alone gives that
  // object's transform.
  Ref<gw::Transform> pivot;
  // Takes a path alone, or a path with a class after a colon to pick among several, as in
  // "/A:LtSphereCollider".
  Ref<LtCollider> collider;
  Ref<LtMaterial> material;
  std::vector<LtStop> stops;
  std::vector<int32_t> numbers;
  LtStop home;
  LtRoute route;
  gw::Binding onClick;
  gw::Binding onSlide;
  // Marked as owned by code below: setting it in a scene is a fault, though a dump still shows its
  // value.
  int32_t frames = 0;
  // Starts at -1 so that an awake that did not run can be told from one that ran while count was
  // still 0.
  int32_t countAtAwake = -1;

  // Copies count at the moment of waking, which lets the runtime test prove that the fields are
  // filled in first.
  void awake() override { countAtAwake = count; }
  static void describe(gw::ClassBuilder<LtAll>& c) {
    c.field("flag", &LtAll::flag);
    c.field("count", &LtAll::count);
    c.field("speed", &LtAll::speed);
    c.field("precise", &LtAll::precise);
    c.field("label", &LtAll::label);
    c.field("offset", &LtAll::offset);
    c.field("tint", &LtAll::tint);
    c.field("mode", &LtAll::mode);
    c.field("target", &LtAll::target);
    c.field("pivot", &LtAll::pivot);
    c.field("collider", &LtAll::collider);
    c.field("material", &LtAll::material);
    c.field("stops", &LtAll::stops);
    c.field("numbers", &LtAll::numbers);
    c.field("home", &LtAll::home);
    c.field("route", &LtAll::route);
    c.field("onClick", &LtAll::onClick);
    c.field("onSlide", &LtAll::onSlide);
    c.field("frames", &LtAll::frames, gw::kCodeOwned);
  }
};
GW_REGISTER(LtAll)

class Loader : public ::testing::Test {
 protected:
  // Starts each test in an empty folder of its own, named after the process and the test. Unlike
  // the text of a scene, prefabs have to be real files, so their folder is made here.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("gw-loader-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "prefabs");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Replaces an existing file, which the tests that edit a scene or a prefab between two loads
  // rely on.
  void write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = dir_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // The path under which the loader reports a fault in a prefab, so "palettes/bad" becomes a path
  // ending in prefabs/palettes/bad.json.
  std::string prefabFile(const std::string& name) const {
    return (dir_ / "prefabs" / (name + ".json")).string();
  }
  // "scene.json" is only the label that faults carry, since the text comes from memory. The loader
  // is new on each call, so anything reused between two loads is kept outside it.
  LoadResult load(const std::string& text) {
    return gw::SceneLoader(dir_).loadText(text, "scene.json", "test", 0);
  }
  // Loads a scene that must have no faults.
  std::unique_ptr<gw::Scene> loadGood(const std::string& text) {
    // Turns each fault into a test failure of its own, so the cause is printed. The scene can
    // still be null afterwards, so callers assert it before use.
    LoadResult r = load(text);
    for (const LoadError& e : r.errors)
      ADD_FAILURE() << e.toString();
    EXPECT_TRUE(r.scene);
    // The scene is a member of the local result, which a plain return would try to copy, and a
    // unique_ptr cannot be copied.
    return std::move(r.scene);
  }
  // Throws for a wrong path where a null pointer would crash the whole test program. The exception
  // fails just the running test and names the path.
  static GameObject& at(gw::Scene& s, const char* path) {
    GameObject* o = s.find(path);
    if (!o) throw gw::SceneError(std::string("test scene has no ") + path);
    return *o;
  }

  std::filesystem::path dir_;
};

// A scene around one LtAll on /Probe, with objects and assets for its references to use.
std::string probeScene(const std::string& fields) {
  return R"({"assets": [{"type": "LtTexture", "name": "Tex", "size": 4},
                         {"type": "LtMaterial", "name": "Mat", "mainTexture": "Tex"}],
             "objects": [
               {"name": "A", "components": [{"type": "LtPanel"}, {"type": "LtBoxCollider"},
                                            {"type": "LtSphereCollider"}],
                "children": [{"name": "Child"}, {"name": "Twin"}, {"name": "Twin"}]},
               {"name": "B"},
               {"name": "Probe", "components": [{"type": "LtAll", )" +
         fields + "}]}]}";
}

// The second load builds from what the first kept: every kind of value must come out the same,
// its references pointing into its own scene while the first is still alive.
TEST_F(Loader, GoodSceneHasEveryValueInPlace) {
  // Some values are shortened on purpose: two numbers for offset leave z at 0, and three for tint
  // leave alpha at 1.
  const std::string text = probeScene(R"(
      "flag": true, "count": -7, "speed": 2.5, "precise": 1e-9, "label": "hi",
      "offset": [1, 2], "tint": [0.5, 0.25, 1], "mode": "Dump",
      "target": "/A/Child", "pivot": "/A", "collider": "/A:LtSphereCollider", "material": "Mat",
      "stops": [{"label": "s1", "at": "/B", "wait": 1.5}, {"label": "s2", "at": null}],
      "numbers": [1, 2, 3], "home": {"label": "h", "at": "/A/Child"},
      "onClick": {"target": "/A", "call": "LtPanel.Show", "arg": 3},
      "onSlide": {"target": "/A", "call": "LtPanel.Slide"})");
  std::vector<std::unique_ptr<gw::Scene>> loads;
  for (const char* load : {"read from the file", "built from the kept description"}) {
    SCOPED_TRACE(load);
    const std::size_t kept = gw::loader::scenesKept();
    loads.push_back(loadGood(text));
    // The scene has already been added to loads, so a size of 1 means the first round. That load
    // keeps one description and the second must keep no other.
    EXPECT_EQ(gw::loader::scenesKept() - kept, loads.size() == 1 ? 1u : 0u);
    gw::Scene* scene = loads.back().get();
    ASSERT_TRUE(scene);
    auto& all = at(*scene, "/Probe").require<LtAll>();
    GameObject& a = at(*scene, "/A");
    EXPECT_TRUE(all.flag);
    EXPECT_EQ(all.count, -7);
    EXPECT_FLOAT_EQ(all.speed, 2.5f);
    EXPECT_DOUBLE_EQ(all.precise, 1e-9);
    EXPECT_EQ(all.label, "hi");
    EXPECT_EQ(all.offset, Vec3(1, 2, 0));
    EXPECT_EQ(all.tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(all.mode, LtMode::Dump);
    EXPECT_EQ(all.target.get(), &at(*scene, "/A/Child"));
    EXPECT_EQ(all.pivot.get(), &a.transform());
    // The picked class, though a box collider comes first.
    EXPECT_EQ(all.collider.get(), a.getComponent<LtSphereCollider>());
    ASSERT_EQ(all.material.get(), scene->findAsset("Mat"));
    EXPECT_EQ(all.material->mainTexture.get(), scene->findAsset("Tex"));
    EXPECT_EQ(all.material->mainTexture->size, 4);
    ASSERT_EQ(all.stops.size(), 2u);
    EXPECT_EQ(all.stops[0].label, "s1");
    EXPECT_EQ(all.stops[0].at.get(), &at(*scene, "/B"));
    EXPECT_FLOAT_EQ(all.stops[0].wait, 1.5f);
    // A null in the file leaves the reference unset without a fault, as the field is not required.
    // isSet is asked because get would throw.
    EXPECT_FALSE(all.stops[1].at.isSet());
    EXPECT_EQ(all.numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(all.home.at.get(), &at(*scene, "/A/Child"));

    auto& panel = a.require<LtPanel>();
    // The argument 3 is part of the binding, so invoke gets none. onSlide has no "arg" in the
    // scene and passes on the value that it is invoked with.
    all.onClick.invoke();
    EXPECT_EQ(panel.shown, 3);
    all.onSlide.invoke(0.75f);
    EXPECT_FLOAT_EQ(panel.slid, 0.75f);
  }
  // A last comparison over the whole scene, which also catches a difference in values that the
  // checks above do not name.
  EXPECT_EQ(gw::dumpScene(*loads[1]), gw::dumpScene(*loads[0]));
}

TEST_F(Loader, ObjectKeysAndComponentsSetUp) {
  // The mode is given as the number 1 here, where the test above uses a name. Both ways have to
  // end in an enumerator.
  auto scene = loadGood(R"({"objects": [
      {"name": "Level0", "tag": "Finish", "active": false, "position": [1, 2, 3],
       "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "LtPanel", "enabled": false}, {"type": "LtAll", "mode": 1}],
       "children": [{"name": "Zones", "children": [{"name": "Park"}]}]}]})");
  ASSERT_TRUE(scene);
  GameObject& level = at(*scene, "/Level0");
  EXPECT_EQ(level.tag(), "Finish");
  EXPECT_FALSE(level.activeSelf());
  EXPECT_EQ(level.transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(level.transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(level.transform().localScale(), Vec3(2, 2, 2));
  EXPECT_FALSE(level.require<LtPanel>().enabled());
  EXPECT_EQ(level.require<LtAll>().mode, LtMode::Dig);
  // A tag that the file leaves out becomes "Untagged" and not an empty string.
  EXPECT_EQ(at(*scene, "/Level0/Zones/Park").tag(), "Untagged");
  // Zones is active itself although its parent is not: "active": false is set on the one object
  // and is not copied down to its children.
  EXPECT_TRUE(at(*scene, "/Level0/Zones").activeSelf());
}

// References are told their field when their component is made, and list elements once their
// list is filled, in a scene built from the kept description too.
TEST_F(Loader, ListElementsNameTheirFieldInErrors) {
  // Leaves references unset at each depth: target and home.at are not mentioned, stops[0] has no
  // "at", and via holds one null element.
  const std::string text = probeScene(R"("stops": [{"label": "s1"}], "route": {"via": [null]})");
  std::vector<std::unique_ptr<gw::Scene>> loads;
  for (const char* load : {"read from the file", "built from the kept description"}) {
    SCOPED_TRACE(load);
    loads.push_back(loadGood(text));
    ASSERT_TRUE(loads.back());
    auto& all = at(*loads.back(), "/Probe").require<LtAll>();
    struct Case {
      const char* what;
      std::function<void()> use;
      const char* names;
    };
    // An element of a list can only learn its field after the list has its final elements, so the
    // last two cases would lose the name if that step were left out for either kind of load.
    const Case cases[] = {
        {"a field", [&] { all.target.get(); }, "LtAll.target on /Probe"},
        {"a record's field", [&] { all.home.at.get(); }, "LtStop.at on /Probe"},
        {"a list element's field", [&] { all.stops[0].at.get(); }, "LtStop.at on /Probe"},
        {"a list in a record", [&] { all.route.via.at(0).get(); }, "LtRoute.via on /Probe"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Reaching the line after the call means that nothing was thrown, and that is recorded as a
      // failure. Another kind of exception is not caught and also fails the test.
      try {
        c.use();
        ADD_FAILURE() << "an unset reference must raise a scene error";
      } catch (const gw::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
      }
    }
  }
}

// The scene and pointer are owned strings because many are put together at run time, while name
// and message point at literals that outlive the table.
struct BadCase {
  const char* name;
  std::string scene;
  std::string pointer;
  const char* message;
};

std::string joined(const std::vector<LoadError>& errors) {
  std::string s;
  for (const LoadError& e : errors)
    s += e.toString() + "\n";
  return s;
}

TEST_F(Loader, EachFaultIsReportedAtItsValue) {
  // The prefab for the override cases below. It is sound itself, so their faults lie in the scene,
  // at the override.
  write("prefabs/box.json",
        R"({"root": {"name": "Box", "components": [{"type": "LtPanel"}],
                     "children": [{"name": "Lid"}]}})");
  // /Probe is the third top-level object of probeScene and LtAll its first component. The pointers
  // in the table are added to this prefix.
  const std::string probe = "/objects/2/components/0";
  struct FieldCase {
    const char* name;
    const char* fields;
    const char* pointer;  // below the probe component
    const char* message;
  };
  // The pointer goes to the deepest value that is wrong: a string inside a vector is told at
  // /offset/1, but a vector that is too short at /offset, and a missing argument at /onClick. The
  // large numbers fail in two places: -1e39 fits a double but not a float, whose limit is about
  // 3.4e38, while 1e999 does not fit a double either and is refused as the JSON is read.
  const FieldCase fieldCases[] = {
      {"unknown field", R"("sped": 1)", "/sped", "unknown field \"sped\" on LtAll"},
      {"code-owned field", R"("frames": 3)", "/frames", "set by code, not by scene data"},
      {"bool", R"("flag": 1)", "/flag", "wrong kind: expected true or false, got the number 1"},
      {"int with fraction", R"("count": 2.5)", "/count", "expected an integer, got the number 2.5"},
      {"int out of range", R"("count": 3000000000)", "/count", "out of range"},
      {"string", R"("label": 3)", "/label", "expected a string, got the number 3"},
      {"vector", R"("offset": [1])", "/offset", "expected a vector [x, y, z]"},
      {"vector element", R"("offset": [1, "y", 3])", "/offset/1",
       "expected a number, got a string"},
      {"colour", R"("tint": [1, 1])", "/tint", "expected a colour"},
      {"float beyond its range", R"("speed": -1e39)", "/speed", "out of range: -1e+39"},
      {"vector element beyond float range", R"("offset": [1, 1e39, 3])", "/offset/1",
       "out of range: 1e+39 does not fit a float"},
      {"colour element beyond float range", R"("tint": [1, 1, 1, 3.5e38])", "/tint/3",
       "out of range"},
      {"float argument beyond its range",
       R"("onClick": {"target": "/A", "call": "LtPanel.Slide", "arg": 1e300})", "/onClick/arg",
       "out of range"},
      {"number beyond a double", R"("precise": 1e999)", "/precise",
       "invalid JSON: number out of range at line 8"},
      {"enum name", R"("mode": "Fly")", "/mode", "unknown value \"Fly\" of LtMode"},
      {"enum number", R"("mode": 3)", "/mode", "3 is not a value of LtMode"},
      {"dangling object", R"("target": "/A/Nowhere")", "/target",
       "dangling reference: no object at \"/A/Nowhere\": \"A\" has no child \"Nowhere\""},
      {"path not absolute", R"("target": "A")", "/target", "bad path \"A\""},
      {"ambiguous path", R"("target": "/A/Twin")", "/target",
       "ambiguous path \"/A/Twin\": \"A\" has 2 children named \"Twin\""},
      {"no component of the class", R"("collider": "/B")", "/collider",
       "dangling reference: \"/B\" has no LtCollider"},
      {"picked class missing", R"("collider": "/B:LtBoxCollider")", "/collider",
       "\"/B\" has no LtBoxCollider"},
      {"picked class of another kind", R"("collider": "/A:LtPanel")", "/collider",
       "a LtPanel is not a LtCollider"},
      {"picked class unknown", R"("collider": "/A:Nope")", "/collider",
       "unknown component type \"Nope\""},
      {"unknown asset", R"("material": "Nope")", "/material", "unknown asset \"Nope\""},
      {"asset of another class", R"("material": "Tex")", "/material",
       "asset \"Tex\" is a LtTexture, not a LtMaterial"},
      {"list element", R"("numbers": [1, "x"])", "/numbers/1", "expected an integer, got a string"},
      {"record field", R"("home": {"lable": "x"})", "/home/lable",
       "unknown field \"lable\" on LtStop"},
      {"reference in a list of records", R"("stops": [{}, {"at": "/Gone"}])", "/stops/1/at",
       "no object at \"/Gone\""},
      {"unknown operation", R"("onClick": {"target": "/A", "call": "LtPanel.Prss"})",
       "/onClick/call", "unknown operation \"Prss\" on LtPanel"},
      {"operation of an unknown class", R"("onClick": {"target": "/A", "call": "Nope.Press"})",
       "/onClick/call", "unknown component type \"Nope\""},
      {"argument kind", R"("onClick": {"target": "/A", "call": "LtPanel.Show", "arg": "x"})",
       "/onClick/arg", "wrong argument kind: LtPanel.Show takes an integer, got a string"},
      {"argument to none", R"("onClick": {"target": "/A", "call": "LtPanel.Press", "arg": 1})",
       "/onClick/arg", "LtPanel.Press takes no argument"},
      {"missing argument", R"("onClick": {"target": "/A", "call": "LtPanel.Say"})", "/onClick",
       "missing \"arg\": LtPanel.Say takes a string"},
      {"binding target without the class",
       R"("onClick": {"target": "/B", "call": "LtPanel.Press"})", "/onClick/target",
       "\"/B\" has no LtPanel"},
  };
  std::vector<BadCase> cases;
  for (const FieldCase& f : fieldCases) {
    cases.push_back(BadCase{f.name, probeScene(f.fields), probe + f.pointer, f.message});
  }

  // Whole texts, for faults outside a component's fields. Something missing is told at the value
  // that should hold it, such as /objects/0 for a missing name. A slash inside a key is written ~1
  // in a JSON pointer, so the override path "Lid/Knob" ends in Lid~1Knob and stays one step.
  const BadCase fileCases[] = {
      {"invalid JSON", "{\"objects\": [\n  {\"name\": \"A\",,}]}", "",
       "invalid JSON: parse error at line 2, column"},
      {"missing objects", R"({"assets": []})", "", "missing \"objects\""},
      {"position beyond float range", R"({"objects": [{"name": "A", "position": [0, 0, 4e38]}]})",
       "/objects/0/position/2", "out of range: 4e+38 does not fit a float"},
      {"scale beyond a double", R"({"objects": [{"name": "A", "scale": [1, -2e400, 1]}]})",
       "/objects/0/scale/1", "number out of range at line 1, column 41: -2e400"},
      {"unknown component type",
       R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "/objects/0/components/0/type", "unknown component type \"Nope\""},
      {"missing type", R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})",
       "/objects/0/components/0", "missing \"type\""},
      {"not a component class",
       R"({"objects": [{"name": "A", "components": [{"type": "LtMaterial"}]}]})",
       "/objects/0/components/0/type", "LtMaterial is not a component class"},
      {"asset missing type", R"({"assets": [{"name": "M"}], "objects": []})", "/assets/0",
       "missing \"type\""},
      {"duplicate asset",
       R"({"assets": [{"type": "LtTexture", "name": "T"}, {"type": "LtTexture", "name": "T"}], "objects": []})",
       "/assets/1/name", "duplicate asset name \"T\""},
      {"missing name", R"({"objects": [{"components": []}]})", "/objects/0", "missing \"name\""},
      {"unknown object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
       "/objects/0/postion", "unknown key \"postion\""},
      {"transform", R"({"objects": [{"name": "A", "position": [0, 0]}]})", "/objects/0/position",
       "expected a vector [x, y, z], got an array of 2"},
      {"unknown prefab", R"({"objects": [{"prefab": "nope"}]})", "/objects/0/prefab",
       "unknown prefab \"nope\": there is no file"},
      {"prefab outside the folder", R"({"objects": [{"prefab": "../secret"}]})",
       "/objects/0/prefab", "unknown prefab \"../secret\": not a prefab name"},
      {"override of a missing object",
       R"({"objects": [{"prefab": "box", "override": {"Lod": {"active": false}}}]})",
       "/objects/0/override/Lod", "no object at \"Lod\": \"Box\" has no child \"Lod\""},
      {"override path escapes in the pointer",
       R"({"objects": [{"prefab": "box", "override": {"Lid/Knob": {}}}]})",
       "/objects/0/override/Lid~1Knob", "\"Lid\" has no child \"Knob\""},
      {"override of a missing component",
       R"({"objects": [{"prefab": "box", "override": {"Lid": {"components": {"LtPanel": {}}}}}]})",
       "/objects/0/override/Lid/components/LtPanel", "no LtPanel on this object of the prefab"},
      {"override of an unknown field",
       R"({"objects": [{"prefab": "box", "override": {".": {"components": {"LtPanel": {"shown": 1}}}}}]})",
       "/objects/0/override/./components/LtPanel/shown", "unknown field \"shown\" on LtPanel"},
  };
  cases.insert(cases.end(), std::begin(fileCases), std::end(fileCases));
  // Wrapping the innermost object 300 times goes well past the limit of 256. The fault is expected
  // at the "children" key reached after 256 steps down from /objects/0, and once only, not again
  // for the levels below it.
  std::string deep = R"({"name": "N"})";
  for (int i = 0; i < 300; ++i)
    deep = R"({"name": "N", "children": [)" + deep + "]}";
  std::string deepPointer = "/objects/0";
  for (int i = 0; i < 256; ++i)
    deepPointer += "/children/0";
  cases.push_back(BadCase{"objects nested too deep", R"({"objects": [)" + deep + "]}",
                          deepPointer + "/children", "nested more than 256 levels deep"});
  // Far deeper than any reader walks: refused while the text is read.
  std::string deepJson = std::string(100000, '[') + std::string(100000, ']');
  // Five containers enclose the numbers array: the scene, its objects, the object, its components
  // and the component. The array is thus level 6, and 995 more steps reach level 1001, the first
  // past the limit of 1000.
  std::string deepJsonPointer = "/objects/0/components/0/numbers";
  for (int i = 0; i < 995; ++i)
    deepJsonPointer += "/0";
  cases.push_back(
      BadCase{"JSON nested too deep",
              R"({"objects": [{"name": "A", "components": [{"type": "LtAll", "numbers": )" +
                  deepJson + "}]}]}",
              deepJsonPointer, "nested more than 1000 levels deep"});

  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadResult r = load(c.scene);
    EXPECT_FALSE(r.scene);
    // Exactly one fault: a bad value must not bring further faults with it, such as a missing
    // field or a broken reference. The test stops here otherwise, as errors[0] is read next.
    ASSERT_EQ(r.errors.size(), 1u) << joined(r.errors);
    const LoadError& e = r.errors[0];
    EXPECT_EQ(e.file, "scene.json");
    EXPECT_EQ(e.pointer, c.pointer) << e.toString();
    // The pointer has to match in full, but the message only has to contain the expected part, so
    // a case can leave out details that it does not test.
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.toString();
  }
}

TEST_F(Loader, EveryFaultOfAFileIsReported) {
  // Three different kinds of fault on three objects: an unknown field, a value of the wrong kind
  // and a dangling reference. The first two must not keep the reference from being checked.
  LoadResult r = load(R"({"objects": [
      {"name": "A", "components": [{"type": "LtAll", "sped": 1}]},
      {"name": "B", "components": [{"type": "LtAll", "count": "many"}]},
      {"name": "C", "components": [{"type": "LtAll", "target": "/Nowhere"}]}]})");
  EXPECT_FALSE(r.scene);
  std::vector<std::string> pointers;
  for (const LoadError& e : r.errors)
    pointers.push_back(e.pointer);
  // The faults have to come in the order of the objects in the file.
  EXPECT_EQ(pointers, (std::vector<std::string>{"/objects/0/components/0/sped",
                                                "/objects/1/components/0/count",
                                                "/objects/2/components/0/target"}));
  ASSERT_EQ(r.errors.size(), 3u);
  // Fixes the printed form, which is file, pointer and message. No instance is added, because the
  // fault is not inside a prefab.
  EXPECT_EQ(r.errors[1].toString(),
            "scene.json:/objects/1/components/0/count: wrong kind: expected an integer, got a "
            "string");
}

class LoaderPrefabs : public Loader {
 protected:
  // The base has to run first, since it sets and empties the folder that the prefab is written
  // into. The prefab lies in a subfolder, so scenes name it "vehicles/dumper".
  void SetUp() override {
    Loader::SetUp();
    // Internal references: "/" is the root, "/Body/Bucket" a descendant.
    write("prefabs/vehicles/dumper.json", R"({
      "assets": [{"type": "LtMaterial", "name": "Paint", "color": [1, 0.5, 0, 1]}],
      "root": {"name": "Dumper",
        "components": [{"type": "LtAll", "target": "/Body/Bucket", "pivot": "/", "material": "Paint",
                        "collider": "/Body:LtBoxCollider",
                        "onClick": {"target": "/Body", "call": "LtPanel.Press"}}],
        "children": [{"name": "Body",
                      "components": [{"type": "LtBoxCollider", "size": [1, 1, 1]}, {"type": "LtPanel"}],
                      "children": [{"name": "Bucket"}]}]}})");
  }
};

TEST_F(LoaderPrefabs, InstancesKeepTheirReferencesInsideThemselves) {
  // The keys of an override are the prefab's own names. "Body/Bucket" therefore still works
  // although the entry before it renames Body to Chassis. The child Flag belongs to the scene, so
  // its target uses the new name.
  const std::string text = R"({"objects": [
      {"prefab": "vehicles/dumper", "name": "D1", "position": [3, 0, 4],
       "override": {".": {"tag": "Player"},
                    "Body": {"name": "Chassis", "components": {"LtBoxCollider": {"size": [2, 2, 2]}}},
                    "Body/Bucket": {"active": false}},
       "children": [{"name": "Flag", "components": [{"type": "LtAll", "target": "/D1/Chassis/Bucket"}]}]},
      {"prefab": "vehicles/dumper", "name": "D2"}]})";
  std::vector<std::unique_ptr<gw::Scene>> loads;
  for (const char* load : {"read from the files", "built from the kept description"}) {
    SCOPED_TRACE(load);
    loads.push_back(loadGood(text));
    gw::Scene* scene = loads.back().get();
    ASSERT_TRUE(scene);
    GameObject& d1 = at(*scene, "/D1");
    GameObject& d2 = at(*scene, "/D2");
    EXPECT_EQ(d1.transform().localPosition(), Vec3(3, 0, 4));
    EXPECT_EQ(d1.tag(), "Player");
    EXPECT_EQ(d2.tag(), "Untagged");
    EXPECT_EQ(at(*scene, "/D1/Chassis").require<LtBoxCollider>().size, Vec3(2, 2, 2));
    // The override on D1 must not reach D2: the two instances share one prefab file but not the
    // values built from it.
    EXPECT_EQ(at(*scene, "/D2/Body").require<LtBoxCollider>().size, Vec3(1, 1, 1));
    EXPECT_FALSE(at(*scene, "/D1/Chassis/Bucket").activeSelf());

    // The prefab's own paths survive the rename of Body, and each instance points into itself.
    auto& all1 = d1.require<LtAll>();
    auto& all2 = d2.require<LtAll>();
    EXPECT_EQ(all1.target.get(), &at(*scene, "/D1/Chassis/Bucket"));
    EXPECT_EQ(all2.target.get(), &at(*scene, "/D2/Body/Bucket"));
    EXPECT_EQ(all1.pivot.get(), &d1.transform());
    EXPECT_EQ(all2.pivot.get(), &d2.transform());
    EXPECT_EQ(all1.collider.get(), at(*scene, "/D1/Chassis").getComponent<LtBoxCollider>());
    EXPECT_EQ(all2.collider.get(), at(*scene, "/D2/Body").getComponent<LtBoxCollider>());
    // Calls through D2's binding and then looks at both panels. The count of 0 on D1 shows that
    // the target was resolved for each instance.
    all2.onClick.invoke();
    EXPECT_EQ(at(*scene, "/D2/Body").require<LtPanel>().presses, 1);
    EXPECT_EQ(at(*scene, "/D1/Chassis").require<LtPanel>().presses, 0);
    // One asset for both instances, named after its prefab.
    EXPECT_EQ(scene->assets().size(), 1u);
    EXPECT_EQ(all1.material.get(), scene->findAsset("vehicles/dumper:Paint"));
    EXPECT_EQ(all2.material.get(), all1.material.get());
    // A path written in the scene sees the scene's names.
    EXPECT_EQ(at(*scene, "/D1/Flag").require<LtAll>().target.get(),
              &at(*scene, "/D1/Chassis/Bucket"));
  }
}

// Counts how many documents are parsed over three loads, the last one after an edit, so that reuse
// and freshness are tested together.
TEST_F(LoaderPrefabs, FilesAreParsedOnceAndAgainWhenTheirTextChanges) {
  write("scene.json", R"({"objects": [{"prefab": "vehicles/dumper", "name": "D"}]})");
  // Makes a new loader for each call, so the documents that are not parsed again must have been
  // kept outside it.
  auto loadFile = [&] {
    LoadResult r = gw::SceneLoader(dir_).loadFile(dir_ / "scene.json", "test", 0);
    for (const LoadError& e : r.errors)
      ADD_FAILURE() << e.toString();
    return std::move(r.scene);
  };
  const std::size_t before = gw::loader::documentsParsed();
  auto first = loadFile();
  ASSERT_TRUE(first);
  EXPECT_EQ(gw::loader::documentsParsed() - before, 2u);  // the scene and its prefab

  auto second = loadFile();
  ASSERT_TRUE(second);
  EXPECT_EQ(gw::loader::documentsParsed() - before, 2u);
  // A scene of its own, not the first one shared.
  at(*first, "/D/Body").setActive(false);
  EXPECT_TRUE(at(*second, "/D/Body").activeSelf());
  EXPECT_EQ(at(*second, "/D/Body").require<LtBoxCollider>().size, Vec3(1, 1, 1));

  write("prefabs/vehicles/dumper.json", R"({"root": {"name": "Dumper", "children": [
      {"name": "Body", "components": [{"type": "LtBoxCollider", "size": [5, 5, 5]}]}]}})");
  auto edited = loadFile();
  ASSERT_TRUE(edited);
  // Only the edited prefab is parsed again. The scene file has not changed, so the total goes from
  // 2 to 3 and not to 4.
  EXPECT_EQ(gw::loader::documentsParsed() - before, 3u);
  EXPECT_EQ(at(*edited, "/D/Body").require<LtBoxCollider>().size, Vec3(5, 5, 5));
}

// A load by file that reuses the kept description still sees every edit of the scene file.
TEST_F(LoaderPrefabs, ASceneLoadedByFileIsReadAgainWhenTheFileChanges) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* name;  // of the top-level object after the change; null: the load fails
  };
  // Changing D to E keeps the length of the file, so a comparison of sizes alone would miss the
  // edit. After the last two changes there is no regular file to read, and the kept description
  // must not hide that.
  const Case cases[] = {
      {"nothing changed", [] {}, "D"},
      {"edited, same length",
       [&] { write("scene.json", R"({"objects": [{"prefab": "vehicles/dumper", "name": "E"}]})"); },
       "E"},
      {"replaced by a folder",
       [&] {
         fs::remove(dir_ / "scene.json");
         fs::create_directories(dir_ / "scene.json");
       },
       nullptr},
      {"removed", [&] { fs::remove_all(dir_ / "scene.json"); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left a folder under this name, and a file cannot be written in its
    // place until it is gone.
    fs::remove_all(dir_ / "scene.json");
    write("scene.json", R"({"objects": [{"prefab": "vehicles/dumper", "name": "D"}]})");
    // The same loader does both loads, which gives it the chance to reuse what it learned from the
    // first.
    gw::SceneLoader loader(dir_);
    ASSERT_TRUE(loader.loadFile(dir_ / "scene.json", "test", 0).scene);
    c.change();
    LoadResult again = loader.loadFile(dir_ / "scene.json", "test", 0);
    if (!c.name) {
      EXPECT_FALSE(again.scene);
      ASSERT_EQ(again.errors.size(), 1u);
      // A folder in place of the file gives the same message as a file that is not there.
      EXPECT_EQ(again.errors[0].message, "cannot read the file");
      continue;
    }
    ASSERT_TRUE(again.scene);
    EXPECT_NE(again.scene->find(c.name), nullptr);
  }
}

// Assets are found by name whenever they were added, before or after the first look-up; of two
// of the same name, the later.
TEST(SceneAssets, FoundByNameWhateverTheOrderOfAddingAndLookingUp) {
  gw::Scene s{"assets"};
  LtTexture& first = s.addAsset<LtTexture>("Tex");
  EXPECT_EQ(s.findAsset("Tex"), &first);
  // Asks for "Mat" before it exists. The answer must not be remembered, because the same name has
  // to be found once the asset has been added.
  EXPECT_EQ(s.findAsset("Mat"), nullptr);
  LtMaterial& mat = s.addAsset<LtMaterial>("Mat");
  LtTexture& again = s.addAsset<LtTexture>("Tex");
  EXPECT_EQ(s.findAsset("Mat"), &mat);
  // Adding a second "Tex" does not fail. It takes over the name, even though the first one has
  // already been looked up.
  EXPECT_EQ(s.findAsset("Tex"), &again);
  EXPECT_EQ(s.findAsset("Other"), nullptr);
}

TEST_F(Loader, TextFilesAreReadAndComparedWholeAndOnlyAsRegularFiles) {
  namespace fs = std::filesystem;
  const std::string big(100000, 'x');  // beyond any single read's buffer
  write("small.json", "{}");
  write("big.json", big);
  write("empty.json", "");
  fs::create_directories(dir_ / "folder.json");
  // Opening a pipe for reading waits until something opens it for writing, and nothing here does.
  // The functions must see that it is no regular file without waiting on it, or the test would
  // hang.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
  struct Case {
    const char* file;
    bool readable;
    std::string text;
  };
  const Case cases[] = {{"small.json", true, "{}"}, {"big.json", true, big},
                        {"empty.json", true, ""},   {"missing.json", false, ""},
                        {"folder.json", false, ""}, {"pipe.json", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = dir_ / c.file;
    // Text from before the call, which has to be replaced and not added to. For the empty file
    // this is the only sign that the string was written at all.
    std::string text = "left over";
    EXPECT_EQ(gw::loader::readTextFile(file, text), c.readable);
    // For the files that cannot be read the expected text is empty, and the answer still has to be
    // false: a missing file is not the same as an empty one.
    EXPECT_EQ(gw::loader::fileHolds(file, c.text), c.readable);
    if (!c.readable) continue;
    EXPECT_EQ(text, c.text);
    // Any other text, however close, is not what the file holds.
    EXPECT_FALSE(gw::loader::fileHolds(file, c.text + "x"));
    // An empty text has no last character to change and none to take away, so the two checks below
    // do not apply to it.
    if (c.text.empty()) continue;
    // Differs in the last character only. For the big file that means a difference after 99,999
    // equal ones, so comparing just the first part read would not find it.
    std::string lastChanged = c.text;
    lastChanged.back() = 'y';
    EXPECT_FALSE(gw::loader::fileHolds(file, lastChanged));
    // Here the file is one character longer than the text, the opposite of the check with an added
    // "x". Both directions are needed to show that the end of the file counts.
    EXPECT_FALSE(gw::loader::fileHolds(file, c.text.substr(0, c.text.size() - 1)));
  }
}

// A placed crate whose box is a prefab of its own; the box's collider size tells which texts built
// the scene.
class LoaderKeptScenes : public Loader {
 protected:
  // Places the crate as C. The box inside keeps the name of its own prefab's root, so the tests
  // find it at /C/Box.
  static constexpr const char* kScene = R"({"objects": [{"prefab": "crate", "name": "C"}]})";

  // The size becomes the x of the collider and the other two stay at 1, so a single number tells
  // which file the value came from.
  static std::string box(int size) {
    return R"({"root": {"name": "Box", "components": [{"type": "LtBoxCollider", "size": [)" +
           std::to_string(size) + ", 1, 1]}]}}";
  }
  // With 0 the crate places the box as it is. Any other number overrides the size in the box's
  // root, so crate(2) gives 2 even though the box's own file says 1.
  static std::string crate(int boxSize) {
    std::string patch = boxSize ? R"(, "override": {".": {"components": {"LtBoxCollider":
        {"size": [)" + std::to_string(boxSize) +
                                      ", 1, 1]}}}}"
                                : "";
    return R"({"root": {"name": "Crate", "children": [{"prefab": "parts/box")" + patch + "}]}}";
  }
  // Takes the folder as an argument because these tests use several assets folders. Being static,
  // it can be called from lambdas that capture nothing.
  static void writeIn(const std::filesystem::path& assets, const std::string& relative,
                      const std::string& text) {
    std::filesystem::path p = assets / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // A folder with the crate and its box of size `boxSize`.
  std::filesystem::path assets(const std::string& name, int boxSize) {
    // The crate is written without an override, so at first the size in the box's own file
    // decides.
    std::filesystem::path d = dir_ / name;
    writeIn(d, "prefabs/crate.json", crate(0));
    writeIn(d, "prefabs/parts/box.json", box(boxSize));
    return d;
  }
  // Returns the x of the box's collider, or 0 when there is no scene, a value that none of the
  // tests writes as a size. Faults are recorded as failures, so it is meant for loads that should
  // succeed.
  static float boxSize(const LoadResult& r) {
    for (const LoadError& e : r.errors)
      ADD_FAILURE() << e.toString();
    if (!r.scene) return 0;
    return at(*r.scene, "/C/Box").require<LtBoxCollider>().size.x;
  }
};

TEST_F(LoaderKeptScenes, AKeptSceneIsBuiltOnlyWhileEveryFileItReadIsUnchanged) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    float size;         // of the box's collider after the change; 0: the load fails
    const char* fault;  // of a failed load
  };
  // Each case starts from size 1, and the changes write 2, 3 or 4, so the size found tells which
  // file was used. In the swapped folder the paths and the crate's text are the same as before and
  // only the box differs. The crate names the box, not the scene, so the check has to cover files
  // that are reached through other prefabs.
  const Case cases[] = {
      {"nothing changed", [](const fs::path&) {}, 1, ""},
      {"the placed prefab edited",
       [](const fs::path& d) { writeIn(d, "prefabs/crate.json", crate(2)); }, 2, ""},
      {"a prefab inside it edited",
       [](const fs::path& d) { writeIn(d, "prefabs/parts/box.json", box(3)); }, 3, ""},
      {"a prefab inside it removed",
       [](const fs::path& d) { fs::remove(d / "prefabs/parts/box.json"); }, 0,
       "unknown prefab \"parts/box\""},
      {"a folder in a prefab's place",
       [](const fs::path& d) {
         fs::remove(d / "prefabs/parts/box.json");
         fs::create_directories(d / "prefabs/parts/box.json");
       },
       0, "unknown prefab \"parts/box\""},
      {"the prefabs folder swapped for an edited copy",
       [](const fs::path& d) {
         fs::rename(d / "prefabs", d / "prefabs-old");
         writeIn(d, "prefabs/crate.json", crate(0));
         writeIn(d, "prefabs/parts/box.json", box(4));
       },
       4, ""},
      {"the prefabs folder removed", [](const fs::path& d) { fs::remove_all(d / "prefabs"); }, 0,
       "unknown prefab \"crate\""},
      {"a file in the prefabs folder's place",
       [](const fs::path& d) {
         fs::remove_all(d / "prefabs");
         writeIn(d, "prefabs", "{}");
       },
       0, "unknown prefab \"crate\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each case, because some changes remove or replace the prefabs folder and would
    // spoil the next one.
    const fs::path d = assets("case" + std::to_string(n++), 1);
    gw::SceneLoader loader(d);
    // The first load has to succeed, as it is the one that leaves a kept description for the
    // second to reuse or refuse.
    ASSERT_EQ(boxSize(loader.loadText(kScene, "scene.json", "test", 0)), 1);
    c.change(d);
    // Read after the first load and before the second, so the difference below is due to the
    // second load alone.
    const std::size_t kept = gw::loader::scenesKept();
    LoadResult again = loader.loadText(kScene, "scene.json", "test", 0);
    if (c.size == 0) {
      EXPECT_FALSE(again.scene);
      ASSERT_EQ(again.errors.size(), 1u);
      EXPECT_NE(again.errors[0].message.find(c.fault), std::string::npos)
          << again.errors[0].toString();
      continue;
    }
    EXPECT_EQ(boxSize(again), c.size);
    // Only an unchanged set of files reuses what the first load kept.
    EXPECT_EQ(gw::loader::scenesKept() - kept, c.size == 1 ? 0u : 1u);
  }
}

TEST_F(LoaderKeptScenes, AFaultyScenesFaultsAreToldAtEveryLoad) {
  gw::SceneLoader loader(assets("faulty", 1));
  const std::string text = R"({"objects": [{"prefab": "crate", "name": "C",
      "components": [{"type": "LtAll", "target": "/C/Nowhere", "speed": "fast"}]}]})";
  std::vector<std::string> first;
  for (const LoadError& e : loader.loadText(text, "scene.json", "test", 0).errors)
    first.push_back(e.toString());
  // The two faults are the dangling target and the string given for speed. Checking the count
  // first makes sure that the comparison at the end is not between two empty lists.
  ASSERT_EQ(first.size(), 2u);
  LoadResult again = loader.loadText(text, "scene.json", "test", 0);
  EXPECT_FALSE(again.scene);
  std::vector<std::string> second;
  for (const LoadError& e : again.errors)
    second.push_back(e.toString());
  EXPECT_EQ(second, first);
}

// The text and its label are equal for both folders, so only the folder can tell the scenes apart.
// The third load returns to the first folder, to show that the load in between did not take its
// place.
TEST_F(LoaderKeptScenes, TheSameSceneInAnotherAssetsFolderUsesThatFoldersPrefabs) {
  const std::filesystem::path small = assets("small", 1);
  const std::filesystem::path large = assets("large", 7);
  EXPECT_EQ(boxSize(gw::SceneLoader(small).loadText(kScene, "scene.json", "test", 0)), 1);
  EXPECT_EQ(boxSize(gw::SceneLoader(large).loadText(kScene, "scene.json", "test", 0)), 7);
  EXPECT_EQ(boxSize(gw::SceneLoader(small).loadText(kScene, "scene.json", "test", 0)), 1);
}

TEST_F(LoaderPrefabs, PrefabsInsidePrefabs) {
  write("prefabs/hook.json", R"({"root": {"name": "Hook",
      "components": [{"type": "LtAll", "target": "/Tip"}], "children": [{"name": "Tip"}]}})");
  // The crane writes "/Jib/Hook/Point", using the name that its own override gives the tip, while
  // the hook's file still says "/Tip". Both have to lead to the same object.
  write("prefabs/crane.json", R"({"root": {"name": "Crane",
      "components": [{"type": "LtAll", "target": "/Jib/Hook/Point", "pivot": "/Jib/Hook"}],
      "children": [{"name": "Jib", "children": [
          {"prefab": "hook", "override": {"Tip": {"name": "Point"}}}]}]}})");
  // C2 renames the hook once more, from the scene. The crane's paths were written before that and
  // have to keep working, so its pivot "/Jib/Hook" must find the object now called Claw.
  auto scene = loadGood(R"({"objects": [{"prefab": "crane", "name": "C1"},
                                        {"prefab": "crane", "name": "C2", "override": {"Jib/Hook": {"name": "Claw"}}}]})");
  ASSERT_TRUE(scene);
  for (const char* root : {"/C1", "/C2"}) {
    SCOPED_TRACE(root);
    // Gives /C1/Jib/Hook for the first instance and /C2/Jib/Claw for the second, the names as the
    // scene sees them.
    std::string hook = std::string(root) + (root == std::string("/C1") ? "/Jib/Hook" : "/Jib/Claw");
    GameObject& point = at(*scene, (hook + "/Point").c_str());
    EXPECT_EQ(at(*scene, root).require<LtAll>().target.get(), &point);
    EXPECT_EQ(at(*scene, root).require<LtAll>().pivot.get(), &at(*scene, hook.c_str()).transform());
    // The hook's own "/Tip" still finds the tip its user renamed.
    EXPECT_EQ(at(*scene, hook.c_str()).require<LtAll>().target.get(), &point);
  }
}

TEST_F(LoaderPrefabs, AssetsComeFromTheFileThenItsPalettesInOrder) {
  // Holds a Paint that the scene also defines and a Gravel that the second palette repeats, so
  // both steps of the look-up order are tested.
  write("prefabs/palettes/site.json", R"({
      "assets": [{"type": "LtTexture", "name": "Grit", "size": 4},
                 {"type": "LtMaterial", "name": "Paint", "color": [0, 0, 1, 1]},
                 {"type": "LtMaterial", "name": "Gravel", "mainTexture": "Grit"}],
      "root": {"name": "Site"}})");
  write("prefabs/palettes/extra.json", R"({
      "assets": [{"type": "LtMaterial", "name": "Gravel", "color": [1, 0, 0, 1]},
                 {"type": "LtMaterial", "name": "Chalk"}],
      "root": {"name": "Extra"}})");
  write("prefabs/cone.json", R"({"palettes": ["palettes/site"],
      "root": {"name": "Cone", "components": [{"type": "LtAll", "material": "Gravel"}]}})");
  // Paint is found in the scene's own assets and Gravel in the first palette listed. Chalk exists
  // only in the second, so the search has to go on that far.
  auto scene = loadGood(R"({"palettes": ["palettes/site", "palettes/extra"],
      "assets": [{"type": "LtMaterial", "name": "Paint", "color": [1, 1, 1, 1]}],
      "objects": [{"name": "Own", "components": [{"type": "LtAll", "material": "Paint"}]},
                  {"name": "First", "components": [{"type": "LtAll", "material": "Gravel"}]},
                  {"name": "Second", "components": [{"type": "LtAll", "material": "Chalk"}]},
                  {"prefab": "cone"}]})");
  ASSERT_TRUE(scene);
  EXPECT_EQ(at(*scene, "/Own").require<LtAll>().material.get(), scene->findAsset("Paint"));
  auto* gravel = at(*scene, "/First").require<LtAll>().material.get();
  // An asset from a palette is kept under the palette's name, a colon and its own name. The two
  // Gravels can thus stand side by side without being duplicates, while the scene's own Paint has
  // no prefix.
  EXPECT_EQ(gravel, scene->findAsset("palettes/site:Gravel"));
  EXPECT_EQ(at(*scene, "/Second").require<LtAll>().material.get(),
            scene->findAsset("palettes/extra:Chalk"));
  // A prefab naming the same palette shares its asset, and the palette's own references hold.
  EXPECT_EQ(at(*scene, "/Cone").require<LtAll>().material.get(), gravel);
  ASSERT_TRUE(gravel);
  EXPECT_EQ(static_cast<LtMaterial*>(gravel)->mainTexture.get(),
            scene->findAsset("palettes/site:Grit"));
  // The palette's root is not instanced.
  EXPECT_EQ(scene->root().childCount(), 4u);
}

TEST_F(LoaderPrefabs, PaletteFaultsAreToldOnce) {
  write("prefabs/palettes/bad.json",
        R"({"assets": [{"type": "LtMaterial", "name": "M", "colour": 1}],
      "root": {"name": "Bad"}})");
  // Each entry of the list fails in its own way: a palette with a faulty asset, a name without a
  // file, and a number in place of a name.
  LoadResult r = load(R"({"palettes": ["palettes/bad", "palettes/none", 3],
      "objects": [{"name": "A", "components": [{"type": "LtAll", "material": "Missing"}]},
                  {"prefab": "vehicles/dumper", "name": "D"}]})");
  EXPECT_FALSE(r.scene);
  // One fault for each of the three entries and one for the missing material. The dumper is sound
  // and adds none, and the faulty palettes do not hide the unknown asset.
  ASSERT_EQ(r.errors.size(), 4u) << joined(r.errors);
  EXPECT_EQ(r.errors[0].file, prefabFile("palettes/bad"));
  EXPECT_EQ(r.errors[0].pointer, "/assets/0/colour");
  // The file and pointer say where the fault is, and where says which entry brought that file in.
  EXPECT_EQ(r.errors[0].where, "scene.json:/palettes/0");
  std::string all = joined(r.errors);
  EXPECT_NE(all.find("/palettes/1: unknown prefab \"palettes/none\""), std::string::npos) << all;
  EXPECT_NE(all.find("/palettes/2: wrong kind: expected a string"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown asset \"Missing\" (not in this scene's \"assets\" or its palettes)"),
            std::string::npos)
      << all;
}

TEST_F(LoaderPrefabs, AFaultInsideAPrefabNamesItsFileAndInstanceOnce) {
  // The hook has two faults and the crane is placed twice, so telling them for each instance would
  // give four. Two are expected, both with the path of the first instance.
  write("prefabs/hook.json", R"({"root": {"name": "Hook",
      "components": [{"type": "LtAll", "count": "x", "target": "/Nope"}]}})");
  write("prefabs/crane.json", R"({"root": {"name": "Crane", "children": [{"prefab": "hook"}]}})");
  LoadResult r = load(R"({"objects": [{"prefab": "crane"}, {"prefab": "crane", "name": "C2"}]})");
  EXPECT_FALSE(r.scene);
  ASSERT_EQ(r.errors.size(), 2u);
  for (const LoadError& e : r.errors) {
    EXPECT_EQ(e.file, prefabFile("hook"));
    // Read from the outside in: the scene places a crane, and the crane places the hook.
    EXPECT_EQ(e.where, "scene.json:/objects/0 > " + prefabFile("crane") + ":/root/children/0");
  }
  EXPECT_EQ(r.errors[0].pointer, "/root/components/0/count");
  EXPECT_EQ(r.errors[1].pointer, "/root/components/0/target");
  EXPECT_NE(r.errors[1].toString().find("(in the prefab instance at scene.json:/objects/0 > "),
            std::string::npos);
}

TEST_F(LoaderPrefabs, PrefabCycleIsAFault) {
  write("prefabs/a.json", R"({"root": {"name": "A", "children": [{"prefab": "b"}]}})");
  write("prefabs/b.json", R"({"root": {"name": "B", "children": [{"prefab": "a"}]}})");
  LoadResult r = load(R"({"objects": [{"prefab": "a"}]})");
  EXPECT_FALSE(r.scene);
  ASSERT_EQ(r.errors.size(), 1u);
  // The fault belongs to b, whose child would start a again. The entry in the scene is valid in
  // itself, so it is not named as the place.
  EXPECT_EQ(r.errors[0].file, prefabFile("b"));
  EXPECT_EQ(r.errors[0].pointer, "/root/children/0/prefab");
  EXPECT_EQ(r.errors[0].message, "prefab cycle: a -> b -> a");
}

TEST_F(LoaderPrefabs, BrokenPrefabFileIsReportedOnce) {
  write("prefabs/broken.json", "{\"root\": ");
  LoadResult r = load(R"({"objects": [{"prefab": "broken"}, {"prefab": "broken"}]})");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].file, prefabFile("broken"));
  EXPECT_NE(r.errors[0].message.find("invalid JSON"), std::string::npos);
  // With no root to build, the place is the "prefab" key that named the file. Faults inside a
  // prefab that could be read give the instance itself, /objects/0.
  EXPECT_EQ(r.errors[0].where, "scene.json:/objects/0/prefab");
}

TEST_F(LoaderPrefabs, FaultsOfAPrefabWithoutAUsableRootAreReported) {
  // In each case the file has no root that could be placed, so its faults have to be found without
  // building an instance.
  struct Case {
    const char* name;
    const char* prefab;
    const char* pointer;
    const char* message;
  };
  const Case cases[] = {
      {"root of the wrong kind", R"({"root": 5})", "/root",
       "wrong kind: expected an object, got the number 5"},
      {"no root", R"({"assets": []})", "", "missing \"root\""},
      {"root instance without a name", R"({"root": {"prefab": 7}})", "/root/prefab",
       "wrong kind: expected a string, got the number 7"},
      {"number beyond a double", R"({"root": {"name": "R", "position": [1e999, 0, 0]}})",
       "/root/position/0", "number out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes to the same prefab name, so these loads also depend on the changed text
    // being noticed.
    write("prefabs/hollow.json", c.prefab);
    LoadResult r = load(R"({"objects": [{"prefab": "hollow"}, {"prefab": "hollow"}]})");
    EXPECT_FALSE(r.scene);
    // The scene places the prefab twice, but its fault is told once.
    ASSERT_EQ(r.errors.size(), 1u) << joined(r.errors);
    EXPECT_EQ(r.errors[0].file, prefabFile("hollow"));
    EXPECT_EQ(r.errors[0].pointer, c.pointer);
    EXPECT_NE(r.errors[0].message.find(c.message), std::string::npos) << r.errors[0].toString();
  }
}

TEST_F(LoaderPrefabs, DumpShowsTheLoadedValues) {
  auto scene = loadGood(R"({"objects": [{"prefab": "vehicles/dumper", "name": "D1",
                                         "override": {"Body": {"components": {"LtBoxCollider": {"isTrigger": true}}}}}]})");
  ASSERT_TRUE(scene);
  std::string dump = gw::dumpScene(*scene);
  // References are written as paths in this scene, so the prefab's "/Body/Bucket" shows up as
  // "/D1/Body/Bucket", and the material carries its prefab's name. The fragments include the
  // spaces after the colons and commas, so a change in the layout of the dump breaks them.
  for (const char* expected : {
           R"("name": "D1")",
           R"("type": "LtAll")",
           R"("target": "/D1/Body/Bucket")",
           R"("collider": "/D1/Body:LtBoxCollider")",
           R"("material": "vehicles/dumper:Paint")",
           R"("color": [1, 0.5, 0, 1])",
           R"("isTrigger": true)",
           R"("call": "LtPanel.Press")",
           R"("frames": 0)",
       }) {
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
  }
}

// Loads through the runtime's build list where the tests above call SceneLoader themselves, so the
// scene is also awoken.
class LoaderInRuntime : public gw::test::RuntimeTest {};

TEST_F(LoaderInRuntime, SceneFileIsAwokenWithItsFieldsSet) {
  auto dir = dataDir() / "assets";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "s.json")
      << R"({"objects": [{"name": "P", "components": [{"type": "LtAll", "count": 5}]}]})";
  gw::RuntimeOptions options;
  options.assetsDir = dir;
  // No scenes built by functions are passed in, so the only scene to load is the one in the file,
  // listed just below. The options have to be complete before this call.
  start(std::vector<std::function<void(gw::Scene&)>>{}, options);
  // The path in the entry is relative to the assets folder set in the options, and loadNow(0)
  // picks the entry by its index.
  rt().scenes().setBuildList({gw::BuildEntry{"s", "scenes/s.json", nullptr}});
  ASSERT_TRUE(rt().scenes().loadNow(0));
  // 5 shows that count was set before awake ran. With -1 awake would not have run, and with 0 it
  // would have run too early.
  EXPECT_EQ(scene().find("/P")->require<LtAll>().countAtAwake, 5);
}

}  // namespace
