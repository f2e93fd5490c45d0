// Esc reaches Pause wherever the player can act in a shipped level: driving, on foot and in a
// machine; from the pause panel, Restart and Home are a press away.
#include <gtest/gtest.h>

#include <string>

#include "app/client/button_focus.h"
#include "app/startup.h"
#include "platform/ui/ui_input.h"
#include "support/runtime_fixture.h"

namespace gw::test {
namespace {

class PauseReachTest : public RuntimeTest {};

TEST_F(PauseReachTest, EscPausesWhicheverControlsThePlayerHas) {
  const char* const canvases[] = {"RccCanvas", "TpsCanvas", "ExcevatorCanvas"};
  RuntimeOptions o;
  o.assetsDir = defaultAssetsDir();
  o.dataDir = dataDir();
  start(std::vector<std::function<void(Scene&)>>{}, o);
  const ScreenSize screen{1280, 720};
  for (const char* name : canvases) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(startGame(rt(), StartPoint{"", "tunnel", 2}));
    GameObject* ok = nullptr;
    for (int f = 0; f < 60 * 40 && !(ok && ok->activeInHierarchy()); ++f) {
      rt().frame();
      ok = scene().find("/LevelInterface/Panels/InstructionPanel/Card/OkButton");
    }
    ASSERT_TRUE(ok && UiInput::press(*ok));
    rt().frame();
    GameObject* canvas = scene().find(std::string("/LevelInterface/") + name);
    GameObject* pausePanel = scene().find("/LevelInterface/Panels/PausePanel");
    ASSERT_TRUE(canvas && pausePanel);
    // As the level's step that hands the player these controls.
    scene().find("/LevelInterface/RccCanvas")->setActive(false);
    canvas->setActive(true);

    client::ButtonFocus focus;
    GameObject* esc = focus.topmost(scene(), screen, client::ButtonRole::Back);
    ASSERT_TRUE(esc) << "Esc would do nothing";
    ASSERT_TRUE(UiInput::press(*esc));
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    for (const char* button : {"RestartButton", "HomeButton"}) {
      GameObject* b = scene().find(std::string("/LevelInterface/Panels/PausePanel/Card/") + button);
      EXPECT_TRUE(b && b->activeInHierarchy()) << button;
    }
    GameObject* back = focus.topmost(scene(), screen, client::ButtonRole::Back);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "ResumeButton") << "Esc again resumes";
    ASSERT_TRUE(UiInput::press(*back));
    EXPECT_TRUE(canvas->activeSelf()) << "the player is back at the same controls";
  }
}

}  // namespace
}  // namespace gw::test
