// ClickActions: one press hides, shows and calls, in that order; a call that raises stops the
// rest and fails the press, as any bound operation does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/scene_error.h"
#include "platform/ui/ui_input.h"
#include "support/runtime_fixture.h"

namespace {

// Notes each call with what /A and /B look like at that moment.
class ClickProbe : public gw::Component {
 public:
  // Static because the scene loader creates the component and the test reads the notes without
  // holding it. The notes therefore outlive a scene, and SetUp has to clear them.
  static inline std::vector<std::string> notes;

  static void describe(gw::ClassBuilder<ClickProbe>& c) {
    // The scene's "call" strings, such as "ClickProbe.Note", refer to these operation names, so a
    // rename must be made in both places.
    c.op("Note", &ClickProbe::Note);
    c.op("Fail", &ClickProbe::Fail);
  }
  void Note(const std::string& what) {
    // The state is read during the call, so a note such as "first A:off B:on" proves that hiding
    // and showing were already done by then.
    notes.push_back(what + (scene().find("/A")->activeSelf() ? " A:on" : " A:off") +
                    (scene().find("/B")->activeSelf() ? " B:on" : " B:off"));
  }
  void Fail() { throw gw::SceneError("probe failed on purpose"); }
};
// Registration lets the scene file create the component from its type name.
GW_REGISTER(ClickProbe)

constexpr const char* kScene = R"({"objects": [
  {"name": "A"},
  {"name": "B", "active": false},
  {"name": "Probe", "components": [{"type": "ClickProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [
      {"type": "Button", "onClick": {"target": "/Canvas/Go", "call": "ClickActions.Run"}},
      {"type": "ClickActions", "hide": ["/A"], "show": ["/B"], "calls": [
        {"target": "/Probe", "call": "ClickProbe.Note", "arg": "first"},
        {"target": "/Probe", "call": "ClickProbe.Note", "arg": "second"}]}]},
    {"name": "Broken", "components": [
      {"type": "Button", "onClick": {"target": "/Canvas/Broken", "call": "ClickActions.Run"}},
      {"type": "ClickActions", "calls": [
        {"target": "/Probe", "call": "ClickProbe.Fail"},
        {"target": "/Probe", "call": "ClickProbe.Note", "arg": "after the failure"}]}]}]}]})";

// Writes the scene above to a temporary assets folder and loads it from there, so the buttons and
// their actions are bound from JSON as in a real scene.
class ClickActionsTest : public gw::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ClickProbe::notes.clear();
    // A sibling of the data folder, not a child of it, so this fixture removes it itself.
    assets_ = dataDir().string() + "-assets";
    std::filesystem::create_directories(assets_ / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // scene is loaded.
    std::ofstream(assets_ / "scenes" / "click.json") << kScene;
    gw::RuntimeOptions options;
    options.assetsDir = assets_;
    start(std::vector<std::function<void(gw::Scene&)>>{}, options);
    // The runtime starts with no scene builders; the build list has to be set before index 0 can
    // be loaded.
    rt().scenes().setBuildList({gw::BuildEntry{"click", "scenes/click.json", {}}});
    ASSERT_TRUE(rt().scenes().loadNow(0));
    rt().frame();
  }
  void TearDown() override {
    // The runtime goes first, and the assets it was started on are deleted after it.
    RuntimeTest::TearDown();
    std::filesystem::remove_all(assets_);
  }
  // The result of find is dereferenced unchecked, so the path must name an object in the scene.
  gw::UiResult press(const char* path) { return gw::UiInput::press(*scene().find(path)); }

 private:
  std::filesystem::path assets_;
};

TEST_F(ClickActionsTest, HidesThenShowsThenCallsInOrder) {
  gw::UiResult r = press("/Canvas/Go");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_FALSE(scene().find("/A")->activeSelf());
  EXPECT_TRUE(scene().find("/B")->activeSelf());
  // A starts on and B off, so finding both changed in the first note shows that neither waited for
  // the calls.
  EXPECT_EQ(ClickProbe::notes, (std::vector<std::string>{"first A:off B:on", "second A:off B:on"}));
}

TEST_F(ClickActionsTest, ACallThatRaisesStopsTheRestAndFailsThePress) {
  gw::UiResult r = press("/Canvas/Broken");
  EXPECT_FALSE(r.ok());
  // Note is what fills the list, and it is bound after Fail, so an empty list means the second
  // call was not reached.
  EXPECT_TRUE(ClickProbe::notes.empty());
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "probe failed on purpose"));
}

}  // namespace
