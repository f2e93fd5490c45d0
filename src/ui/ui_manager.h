// UiManager: the in-level interface of a level scene and its second singleton beside GameMaster.
// It owns the level's panels and control canvases; everything that ends or leaves a level goes
// through it: the instruction OK buttons, pause and resume, restart, home and next, level
// complete (once per level) and level failed, the black screen, and the vehicle input mode
// button. The machine buttons and levers of the same class live in ui_manager_machines.cpp.
//
// A level's result is decided once. It is won from the moment its final task is reached
// (FinalTaskReached), although its ending may play for seconds before LevelComplete: the countdown
// stops there and a failure can no longer show. A level that has failed first cannot be won.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

namespace gw {
class Scrollbar;
class Text;
}  // namespace gw

class UiManager : public gw::Component {
 public:
  gw::Ref<gw::GameObject> loadingPanel;
  gw::Ref<gw::GameObject> rccCanvas;
  gw::Ref<gw::GameObject> tpsCanvas;
  gw::Ref<gw::GameObject> excevatorCanvas;
  gw::Ref<gw::GameObject> pausePanel;
  gw::Ref<gw::GameObject> completePanel;
  gw::Ref<gw::GameObject> victoryPanel;
  gw::Ref<gw::GameObject> failedPanel;
  gw::Ref<gw::GameObject> blackScreenPanel;
  gw::Ref<gw::GameObject> downButton;
  gw::Ref<gw::GameObject> upButton;
  gw::Ref<gw::GameObject> instructionPanel;
  gw::Ref<gw::GameObject> buttons;
  gw::Ref<gw::Scrollbar> scrollbar;
  gw::Ref<gw::Scrollbar> upAndDownBucket;
  gw::Ref<gw::Text> instructionText;
  gw::Ref<gw::Text> levelText;
  bool secondInstruction = false;

  static inline gw::Ref<UiManager> instance{"UiManager", "instance"};

 private:
  bool isWon = false;
  bool finalTaskDone = false;
  bool isFailed = false;

 public:
  static void describe(gw::ClassBuilder<UiManager>& c);

  // Registers on creation so the bootstrap's start step finds the interface.
  void awake() override;
  void start() override;

  // Level flow.
  void Ok();
  void OkFirst();
  void Pause();
  void Resume();
  void Restart();
  void Home();
  void Next();
  void ChangeControl();
  void FinalTaskReached();
  void LevelComplete();
  // Won from the final task on, before LevelComplete runs: the countdown has stopped for good.
  bool levelWon() const { return finalTaskDone; }
  void LevelFailed();
  void BlackScreen();
  gw::Task ScreenBlack();

  // Machine buttons and levers.
  void Up();
  void Down();
  void UpBucket();
  void UpAndDownBucket();
  void MixerLiver();
  void OpenPipe();
  void OffBar();

 private:
  gw::Task Complete();
  void EventCall(const std::string& eventToCall);
  gw::Task Restartt();
  gw::Task NextLevel();
  gw::Task UpDumpster();
  gw::Task DownDriller();
  gw::Task Sound();

  void startPlayerEngine(const char* operation);
  void killPlayerEngine(const char* operation);
  void showResultAds();

  // The on-foot or machine controls that Pause hid, for Resume to bring back instead of the
  // driving controls: a player paused on foot resumes on foot.
  gw::Ref<gw::GameObject> pausedControls;
};
