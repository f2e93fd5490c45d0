/*
 * Runs gw::checkScenes over small assets folders written to a temporary directory and compares the
 * faults it returns with the expected ones, by file, JSON pointer and message. The components
 * declared first are registered so that the JSON in the tests can name them as types, and their
 * describe functions state the rules that single cases then break. A test starts with no folder at
 * all, writes scenes, prefabs and walkthroughs through the fixture, and only then calls the check,
 * which sees whatever is on disk at that moment. Prefab files stay in place while a table of cases
 * rewrites the scene file, so a prefab's own faults come back in each case.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/scene_check.h"

namespace {

namespace fs = std::filesystem;

// The component that the rules below ask for by its name as a string: LcLens wants it on its own
// object, LcLintZone on the object that machine points at. Renaming the struct means changing
// those strings and the JSON too.
struct LcMarker : gw::Component {
  int32_t level = 0;
  static void describe(gw::ClassBuilder<LcMarker>& c) { c.field("level", &LcMarker::level); }
};
GW_REGISTER(LcMarker)

// A zone that needs its target (and every light) to work, with a record list whose records need
// their object; `spare` may stay unset.
struct LcNeed {
  std::string name;
  gw::Ref<gw::GameObject> object;
  static void describe(gw::ClassBuilder<LcNeed>& c) {
    c.field("name", &LcNeed::name);
    // A required field inside a record is checked for each record present: the second of two needs
    // without an object is told as LcZone.needs[1].object. A zone with no needs at all has no
    // fault.
    c.field("object", &LcNeed::object, gw::kRequired);
  }
};
struct LcZone : gw::Component {
  gw::Ref<gw::GameObject> target;
  // None of the cases sets this field and none expects a fault for it, which shows that an unset
  // reference is accepted unless it is marked as required.
  gw::Ref<gw::GameObject> spare;
  std::vector<gw::Ref<gw::GameObject>> lights;
  std::vector<LcNeed> needs;
  static void describe(gw::ClassBuilder<LcZone>& c) {
    c.field("target", &LcZone::target, gw::kRequired);
    c.field("spare", &LcZone::spare);
    // On a list the flag is about the elements, not the length: "lights": [] and a missing
    // "lights" are both accepted, while a null second element is told as LcZone.lights[1].
    c.field("lights", &LcZone::lights, gw::kRequired);
    c.field("needs", &LcZone::needs);
  }
};
GW_REGISTER(LcZone)

// A zone that compares the tag "Player", activates its level and drives its machine.
struct LcLintZone : gw::Component {
  gw::Ref<gw::GameObject> level;
  gw::Ref<gw::GameObject> machine;
  static void describe(gw::ClassBuilder<LcLintZone>& c) {
    // This is what makes "Player" a known tag. The truck tagged "Completed" in the lint cases is
    // reported because no component compares that tag.
    c.comparesTag("Player");
    c.field("level", &LcLintZone::level, gw::kInactiveAtStart);
    c.field("machine", &LcLintZone::machine);
    // Holds for the machine field declared just before it, not for level: in the fault-free lint
    // case /Level0 carries no LcMarker and only /Level0/Truck does. The order of these calls
    // therefore matters.
    c.needs({"LcMarker"});
  }
};
GW_REGISTER(LcLintZone)

// A lens that shows what the marker on its own object points at, zoomed by at least 0.
struct LcLens : gw::Component {
  float zoom = 1;
  static void describe(gw::ClassBuilder<LcLens>& c) {
    // The marker has to be on the same object, in either order of the components. One on the
    // parent does not count, as the case of /Lens/Glass shows.
    c.besides({"LcMarker"});
    // The bound itself is allowed: a zoom of 0 passes and -2.5 is a fault.
    c.field("zoom", &LcLens::zoom).atLeast(0);
  }
};
GW_REGISTER(LcLens)

class CheckScenes : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run at the same time out of each other's
  // folders, and the removal clears what an interrupted run may have left. The folder is not
  // created here, which MissingFoldersAndBuildListAreFaults depends on.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("gw-check-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Creates the parent folders as needed and replaces a file that exists. The temporary stream is
  // closed at the end of its statement, so the text is on disk before the check reads it.
  void write(const std::string& relative, const std::string& text) {
    fs::path p = dir_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // Spells a path as the faults do, so that it can be compared directly with LoadError::file.
  std::string file(const std::string& relative) const { return (dir_ / relative).string(); }

  fs::path dir_;
};

TEST_F(CheckScenes, ReportsEveryFaultUnderTheAssetsFolder) {
  // The third entry breaks two rules at once, a name already used by the first entry and a path
  // that leaves the assets folder, and both have to be reported.
  write("scenes/build.json", R"({"scenes": [{"name": "good", "file": "scenes/good.json"},
                                            {"name": "gone", "file": "scenes/gone.json"},
                                            {"name": "good", "file": "../outside.json"}]})");
  write(
      "scenes/good.json",
      R"({"objects": [{"prefab": "marker", "override": {".": {"components": {"LcMarker": {"level": 2}}}}}]})");
  // No entry of the build list names this scene, yet its fault is expected: scene files are
  // checked whether they are listed or not.
  write("scenes/bad.json",
        R"({"objects": [{"name": "A", "components": [{"type": "LcMarker", "level": "x"}]}]})");
  write("prefabs/marker.json", R"({"root": {"name": "M", "components": [{"type": "LcMarker"}]}})");
  write("walkthroughs/fine.json", R"({"steps": []})");
  write("walkthroughs/flawed.json", R"({"steps": [{"tap": "Nowhere"}]})");
  // Cut off in the middle of the array. Text that cannot be parsed has no value to point at, so
  // its fault has an empty pointer and ends in a bare colon below.
  write("walkthroughs/broken.json", R"({"steps": [)");

  std::vector<fs::path> checked;
  // Stands in for the real step check: it notes which files it was given and reports one fault for
  // a walkthrough that has steps.
  auto steps = [&](const fs::path& p, const nlohmann::json& j) {
    checked.push_back(p.filename());
    std::vector<gw::LoadError> errors;
    if (!j.at("steps").empty())
      errors.push_back({p.string(), "/steps/0/tap", "no such button", ""});
    return errors;
  };
  std::vector<gw::LoadError> errors = gw::checkScenes(dir_, steps);

  std::vector<std::string> found;
  for (const gw::LoadError& e : errors)
    found.push_back(e.file + ":" + e.pointer);
  // Comparing whole vectors fixes the order as well as the content: the build list first, then the
  // scene, then the walkthroughs with broken before flawed.
  EXPECT_EQ(found, (std::vector<std::string>{
                       file("scenes/build.json") + ":/scenes/1/file",
                       file("scenes/build.json") + ":/scenes/2/name",
                       file("scenes/build.json") + ":/scenes/2/file",
                       file("scenes/bad.json") + ":/objects/0/components/0/level",
                       file("walkthroughs/broken.json") + ":",
                       file("walkthroughs/flawed.json") + ":/steps/0/tap",
                   }));
  // Only walkthroughs that are JSON reach the step check.
  std::sort(checked.begin(), checked.end());
  EXPECT_EQ(checked, (std::vector<fs::path>{"fine.json", "flawed.json"}));
}

TEST_F(CheckScenes, ReportsEachRequiredReferenceAPlacedComponentLeavesUnset) {
  // The zone prefab knows its lights but leaves its target to each instance (null); the gate
  // prefab forgets its target altogether.
  write("prefabs/zone.json", R"({"root": {"name": "Zone", "children": [{"name": "Marker"}],
    "components": [{"type": "LcZone", "target": null, "lights": ["/Marker"]}]}})");
  write("prefabs/gate.json", R"({"root": {"name": "Gate", "components": [{"type": "LcZone"}]}})");
  struct Case {
    const char* objects;
    std::vector<std::string> faults;  // "file:pointer: message"
  };
  const std::string scene = file("scenes/level.json");
  const std::string zone = file("prefabs/zone.json");
  // An unset reference has no value in the file, so its pointer stops at the component and the
  // message names the field. A dangling one has a value, so its pointer goes on to /target. In the
  // last case two instances of the zone prefab leave target null, but the fault is told once, in
  // the prefab's file, with the first instance as the place.
  const std::vector<Case> cases = {
      {R"([{"name": "Lamp"}, {"name": "Z", "components": [{"type": "LcZone", "target": "/Lamp",
            "lights": ["/Lamp"], "needs": [{"name": "a", "object": "/Lamp"}]}]}])",
       {}},
      {R"([{"name": "Z", "components": [{"type": "LcZone"}]}])",
       {scene +
        ":/objects/0/components/0 (at /Z, LcZone): required reference not set: LcZone.target"}},
      // A dangling reference is the one fault of its unset field.
      {R"([{"name": "Z", "components": [{"type": "LcZone", "target": "/Nowhere", "lights": []}]}])",
       {scene + ":/objects/0/components/0/target (at /Z, LcZone): dangling reference: no object "
                "at \"/Nowhere\": the top level has no child \"Nowhere\""}},
      {R"([{"name": "Lamp"}, {"name": "Z", "components": [{"type": "LcZone", "target": "/Lamp",
            "lights": ["/Lamp", null], "needs": [{"name": "a", "object": "/Lamp"}, {"name": "b"}]}]}])",
       {scene + ":/objects/1/components/0 (at /Z, LcZone): required reference not set: "
                "LcZone.lights[1]",
        scene + ":/objects/1/components/0 (at /Z, LcZone): required reference not set: "
                "LcZone.needs[1].object"}},
      {R"([{"name": "Lamp"}, {"prefab": "zone", "name": "Z",
            "override": {".": {"components": {"LcZone": {"target": "/Lamp"}}}}}])",
       {}},
      {R"([{"prefab": "zone", "name": "Z"}, {"prefab": "zone", "name": "Y"}])",
       {zone +
        ":/root/components/0 (at /, LcZone): required reference not set: LcZone.target (in the "
        "prefab instance at " +
        scene + ":/objects/0 (/Z))"}},
  };
  // Each case overwrites the same scene file, while the two prefabs written above stay as they
  // are.
  for (const Case& c : cases) {
    write("scenes/build.json", R"({"scenes": [{"name": "level", "file": "scenes/level.json"}]})");
    write("scenes/level.json", std::string(R"({"objects": )") + c.objects + "}");
    std::vector<std::string> found;
    for (const gw::LoadError& e : gw::checkScenes(dir_)) {
      // The gate prefab is checked on its own in every case.
      if (e.file != file("prefabs/gate.json")) found.push_back(e.toString());
    }
    EXPECT_EQ(found, c.faults) << c.objects;
  }
}

TEST_F(CheckScenes, LintsFindWhatLoadsButCannotPlayByTheObjectsPath) {
  write("scenes/build.json", R"({"scenes": [{"name": "level", "file": "scenes/level.json"}]})");
  const std::string scene = file("scenes/level.json");
  struct Case {
    const char* objects;
    std::vector<std::string> faults;
  };
  // In the last case the truck and Park, half a unit apart, give the one fault. Hitch is a trigger
  // too but belongs to the truck itself, and Far, five units away, does not reach it. Neither is
  // reported.
  const std::vector<Case> cases = {
      {R"([{"name": "Level0", "active": false, "children": [
             {"name": "Truck", "tag": "Player", "components": [{"type": "LcMarker"}]}]},
           {"name": "Zone", "components": [{"type": "LcLintZone", "level": "/Level0",
             "machine": "/Level0/Truck"}]},
           {"name": "Lens", "components": [{"type": "LcLens"}, {"type": "LcMarker"}]}])",
       {}},
      {R"([{"name": "Lens", "children": [{"name": "Glass", "components": [{"type": "LcLens"}]}],
             "components": [{"type": "LcMarker"}]}])",
       {scene + " (at /Lens/Glass, LcLens): LcLens needs a LcMarker on its object"}},
      {R"([{"name": "Lens", "components": [{"type": "LcLens", "zoom": 0}, {"type": "LcMarker"}]},
           {"name": "Lens2", "components": [{"type": "LcLens", "zoom": -2.5},
             {"type": "LcMarker"}]}])",
       {scene + " (at /Lens2, LcLens): LcLens.zoom is -2.5: it must be at least 0"}},
      {R"([{"name": "Truck", "tag": "Completed"}])",
       {scene + " (at /Truck): tag \"Completed\" is compared by no component (tags compared: "}},
      {R"([{"name": "Site", "children": [{"name": "Cone"}, {"name": "Cone"}]}, {"name": "Site"}])",
       {scene + " (at /Site): two objects of one parent are named \"Site\": a path reaches only "
                "the first",
        scene + " (at /Site/Cone): two objects of one parent are named \"Cone\": a path "
                "reaches only the first"}},
      {R"([{"name": "Level0"}, {"name": "Zone", "components": [{"type": "LcLintZone",
             "level": "/Level0"}]}])",
       {scene + " (at /Zone, LcLintZone): LcLintZone.level points at /Level0, which is active in "
                "the file: the code activates it, so it must be \"active\": false"}},
      {R"([{"name": "Truck"}, {"name": "Zone", "components": [{"type": "LcLintZone",
             "machine": "/Truck"}]}])",
       {scene + " (at /Zone, LcLintZone): LcLintZone.machine points at /Truck, which has no "
                "LcMarker"}},
      // A zone armed at the level's start around the player fires at once; one of a later
      // step, or of another level, does not.
      {R"([{"name": "Level0", "active": false, "children": [
             {"name": "Truck", "tag": "Player", "components": [{"type": "BoxCollider"}],
              "children": [{"name": "Hitch", "components": [
                {"type": "BoxCollider", "isTrigger": true}, {"type": "LcLintZone"}]}]},
             {"name": "Park", "position": [0.5, 0, 0], "components": [
               {"type": "BoxCollider", "isTrigger": true}, {"type": "LcLintZone"}]},
             {"name": "Later", "active": false, "components": [
               {"type": "BoxCollider", "isTrigger": true}, {"type": "LcLintZone"}]}]},
           {"name": "Level1", "active": false, "children": [
             {"name": "Park", "components": [
               {"type": "BoxCollider", "isTrigger": true}, {"type": "LcLintZone"}]}]},
           {"name": "Far", "position": [5, 0, 0], "components": [
             {"type": "BoxCollider", "isTrigger": true}, {"type": "LcLintZone"}]},
           {"name": "Game", "components": [{"type": "LcLintZone", "level": "/Level0"},
             {"type": "LcLintZone", "level": "/Level1"}]}])",
       {scene + " (at /Level0/Park): a collider of /Level0/Truck (tag Player) stands inside this "
                "zone, armed when its level starts: the zone fires at once"}},
  };
  for (const Case& c : cases) {
    write("scenes/level.json", std::string(R"({"objects": )") + c.objects + "}");
    const std::vector<gw::LoadError> errors = gw::checkScenes(dir_);
    // The count has to match before the loop, which uses one index for both lists. It also catches
    // extra faults that the comparison by prefix would not show.
    ASSERT_EQ(errors.size(), c.faults.size()) << c.objects;
    // Each fault as it begins: the tags compared are those of every class linked in.
    for (std::size_t i = 0; i < errors.size(); ++i)
      EXPECT_EQ(errors[i].toString().substr(0, c.faults[i].size()), c.faults[i]) << c.objects;
  }
}

TEST_F(CheckScenes, APrefabOnItsOwnMaySetARequiredReferenceNullButNotForgetIt) {
  // An empty list is a valid build list. Without this file the missing list would be a second
  // fault and the count below would be 2.
  write("scenes/build.json", R"({"scenes": []})");
  write("prefabs/zone.json", R"({"root": {"name": "Zone", "children": [{"name": "Marker"}],
    "components": [{"type": "LcZone", "target": null, "lights": ["/Marker"]}]}})");
  // Lies in a subfolder of prefabs, so the check has to look below the top level to find it. Its
  // target is left out, while the zone above writes null and thereby says that an instance must
  // set it.
  write("prefabs/parts/gate.json",
        R"({"root": {"name": "Gate", "components": [{"type": "LcZone", "lights": []}]}})");
  std::vector<gw::LoadError> errors = gw::checkScenes(dir_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, file("prefabs/parts/gate.json"));
  EXPECT_EQ(errors[0].pointer, "/root/components/0");
  EXPECT_EQ(errors[0].message, "required reference not set: LcZone.target");
}

// The same walkthrough that the first test's step check rejects passes here, because only its JSON
// is looked at.
TEST_F(CheckScenes, WithoutAStepCheckWalkthroughsNeedOnlyBeJson) {
  write("scenes/build.json", R"({"scenes": []})");
  write("walkthroughs/flawed.json", R"({"steps": [{"tap": "Nowhere"}]})");
  EXPECT_TRUE(gw::checkScenes(dir_).empty());
}

TEST_F(CheckScenes, MissingFoldersAndBuildListAreFaults) {
  // Nothing has been written yet, so the assets folder itself does not exist. The next write
  // creates the scenes folder, which leaves the build list as the only thing missing.
  ASSERT_EQ(gw::checkScenes(dir_).size(), 1u);
  write("scenes/only.json", R"({"objects": []})");
  std::vector<gw::LoadError> errors = gw::checkScenes(dir_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, file("scenes/build.json"));
  EXPECT_EQ(errors[0].message, "no build list");
}

}  // namespace

namespace {

std::string joinedMessages(const std::vector<gw::LoadError>& errors) {
  std::string s;
  for (const gw::LoadError& e : errors)
    s += e.toString() + "\n";
  return s;
}

// Prefabs that each place the next ten times, with no cycle, would build millions of objects
// from a few small files: a scene past the limits is a fault, found without building it.
TEST_F(CheckScenes, APrefabFanOutOrChainPastTheLimitsIsAFault) {
  // Eight levels of ten give 1 + 10 + 100 and so on up to 10,000,000, about 11 million objects
  // from eight small files, far over the limit of 100,000.
  const int levels = 8;
  for (int i = 0; i < levels; ++i) {
    std::string children;
    // The second condition leaves the last prefab, fan7, without children, which ends the fan
    // without naming a file that does not exist.
    for (int k = 0; k < 10 && i + 1 < levels; ++k)
      children += std::string(k ? ", " : "") + R"({"prefab": "fan)" + std::to_string(i + 1) + "\"}";
    write("prefabs/fan" + std::to_string(i) + ".json",
          R"({"root": {"name": "F", "children": [)" + children + "]}}");
  }
  // Twenty prefabs, each placing one other, make only twenty objects, so this part runs into the
  // limit of 16 on depth and not the one on objects.
  const int chain = 20;
  for (int i = 0; i < chain; ++i) {
    std::string child = i + 1 < chain ? R"({"prefab": "chain)" + std::to_string(i + 1) + "\"}" : "";
    write("prefabs/chain" + std::to_string(i) + ".json",
          R"({"root": {"name": "C", "children": [)" + child + "]}}");
  }
  write("scenes/build.json", R"({"scenes": [{"name": "fan", "file": "scenes/fan.json"}]})");
  // Both are placed in one scene to show that the fault of the first object does not keep the
  // second from being checked.
  write("scenes/fan.json", R"({"objects": [{"prefab": "fan0"}, {"prefab": "chain0"}]})");
  const std::vector<gw::LoadError> errors = gw::checkScenes(dir_);
  const std::string all = joinedMessages(errors);
  // Looks for fragments and not for a full list, so further faults, such as those of a prefab
  // checked on its own, do not matter here.
  EXPECT_NE(all.find(file("scenes/fan.json") + ":/objects/0"), std::string::npos) << all;
  EXPECT_NE(all.find("more than 100000 objects"), std::string::npos) << all;
  EXPECT_NE(all.find(file("scenes/fan.json") + ":/objects/1"), std::string::npos) << all;
  EXPECT_NE(all.find("prefabs instanced more than 16 deep: chain0 -> chain1"), std::string::npos)
      << all;
}

}  // namespace
