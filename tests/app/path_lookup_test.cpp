/*
 * Keeps one gw::PathLookup across a change to the scene and holds its answer against what
 * Scene::find gives at that moment, so a remembered object can't outlive its path. A table drives
 * the first test: each case builds the Site tree in a new runtime, looks Drill up once, applies
 * its change and looks again. The last test follows the same rule through a running script, where
 * a component moves Drill while a step waits on its old path.
 */
#include "app/path_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/script_player.h"
#include "app_test_json.h"
#include "platform/sequence.h"
#include "support/runtime_fixture.h"

namespace {

// /Site with children Drill and Truck, in every scene of the build list.
void buildSite(gw::Scene& s) {
  gw::GameObject& site = s.createObject("Site");
  s.createObject("Drill", &site);
  s.createObject("Truck", &site);
}

// The table's changes reach into the fixture.
class PathLookupTest : public gw::test::RuntimeTest {
 public:
  using RuntimeTest::rt;
  gw::GameObject& at(const char* path) {
    gw::GameObject* obj = rt().activeScene()->find(path);
    EXPECT_TRUE(obj) << path;
    return *obj;
  }
  gw::Scene& scene() { return *rt().activeScene(); }
};

TEST_F(PathLookupTest, AKeptObjectIsAlwaysWhatAFreshLookFinds) {
  struct Case {
    const char* what;
    void (*change)(PathLookupTest&);
    const char* path;
    bool found;
  };
  const Case cases[] = {
      {"nothing changes", [](PathLookupTest&) {}, "/Site/Drill", true},
      {"the path written with empty steps", [](PathLookupTest&) {}, "Site//Drill/", true},
      {"it is renamed", [](PathLookupTest& t) { t.at("/Site/Drill").setName("Cutter"); },
       "/Site/Drill", false},
      {"its parent is renamed", [](PathLookupTest& t) { t.at("/Site").setName("Yard"); },
       "/Site/Drill", false},
      {"it is moved under another object",
       [](PathLookupTest& t) { t.at("/Site/Drill").setParent(&t.at("/Site/Truck")); },
       "/Site/Drill", false},
      {"it is moved to the top level",
       [](PathLookupTest& t) { t.at("/Site/Drill").setParent(nullptr); }, "/Site/Drill", false},
      {"it is moved away and another takes its name",
       [](PathLookupTest& t) {
         // The move comes before the rename: Truck ends up as the new /Site/Drill and the old
         // Drill sits at /Site/Drill/Drill. A lookup that checked names alone could still hand
         // back the old object.
         t.at("/Site/Drill").setParent(&t.at("/Site/Truck"));
         t.at("/Site/Truck").setName("Drill");
       },
       "/Site/Drill", true},
      {"it is destroyed",
       [](PathLookupTest& t) {
         t.scene().destroy(t.at("/Site/Drill"));
         // A frame runs after the destruction, so the look compares the scene once the object has
         // had a frame to go.
         t.rt().frame();
       },
       "/Site/Drill", false},
      {"it is destroyed and made again",
       [](PathLookupTest& t) {
         t.scene().destroy(t.at("/Site/Drill"));
         t.rt().frame();
         t.scene().createObject("Drill", &t.at("/Site"));
       },
       "/Site/Drill", true},
      {"its parent is destroyed",
       [](PathLookupTest& t) {
         t.scene().destroy(t.at("/Site"));
         t.rt().frame();
       },
       "/Site/Drill", false},
      {"another path is asked for", [](PathLookupTest&) {}, "/Site/Truck", true},
      {"a later object of the same name comes",
       [](PathLookupTest& t) { t.scene().createObject("Drill", &t.at("/Site")); }, "/Site/Drill",
       true},
      {"the scene is loaded again", [](PathLookupTest& t) { t.rt().scenes().loadNow(0); },
       "/Site/Drill", true},
      {"another scene is loaded", [](PathLookupTest& t) { t.rt().scenes().loadNow(1); },
       "/Site/Drill", true},
  };
  // The fixture is torn down and set up by hand, since one TEST_F covers the whole table. Both
  // scenes of the list hold the same tree, so after loadNow(1) the path exists again but names
  // another scene's object.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    start({buildSite, buildSite});
    gw::PathLookup lookup;
    gw::GameObject* before = lookup.find(rt(), "/Site/Drill");
    ASSERT_EQ(before, &at("/Site/Drill"));
    c.change(*this);
    // The fresh result is taken after the change. Comparing it with the lookup isn't enough, as
    // two nulls would agree; the found column checks that the change had the effect its row
    // describes.
    gw::GameObject* fresh = scene().find(c.path);
    EXPECT_EQ(lookup.find(rt(), c.path), fresh);
    EXPECT_EQ(fresh != nullptr, c.found);
  }
}

TEST_F(PathLookupTest, NothingIsFoundWithoutAScene) {
  start(std::vector<std::function<void(gw::Scene&)>>{});
  gw::PathLookup lookup;
  EXPECT_EQ(lookup.find(rt(), "/Site/Drill"), nullptr);
}

// Moves /Site/Drill under /Site/Truck a second after it starts, as a machine is loaded on a deck.
class AppTestLoader : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<AppTestLoader>&) {}
  void start() override { startSequence(load()); }

 private:
  gw::Task load() {
    co_await gw::wait(1);
    gw::Scene& s = gameObject().scene();
    s.find("/Site/Drill")->setParent(s.find("/Site/Truck"));
  }
};
GW_REGISTER(AppTestLoader)

TEST_F(PathLookupTest, AStepWaitingOnAPathSeesTheObjectLeaveIt) {
  start([](gw::Scene& s) {
    buildSite(s);
    s.find("/Site")->addComponent<AppTestLoader>();
  });
  gw::script::ReadResult r = gw::script::parseScript(
      gw::test::jsonOf(R"({"steps": [{"expect": "/Site/Drill", "active": true},
                                     {"waitInactive": "/Site/Drill", "timeout": 3},
                                     {"expect": "/Site/Truck/Drill", "active": true}]})"),
      "test.json");
  ASSERT_TRUE(r.ok());
  gw::ScriptPlayer p(std::move(r.script));
  // The cap of 1000 frames ends the loop even if the script never does.
  for (int i = 0; i < 1000 && p.tick(rt()); ++i)
    rt().frame();
  EXPECT_TRUE(p.finished()) << p.error();
  // Drill stays active after its move, so a step still holding the object would wait until its 3 s
  // timeout. Ending within two frames of 1 s shows that the emptied path counted as inactive.
  EXPECT_NEAR(rt().clock().unscaledTime(), 1, 1.0 / 30);
}

}  // namespace
