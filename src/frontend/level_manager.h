// LevelManager: the menu scene. Shows the top banner, starts analytics, opens and closes the
// mode panel behind a short ad break, sets up a mode's level buttons from the stored progress
// and, on a level button, stores the choice and loads the mode's level scene in the background.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"
#include "state/modes.h"

class LevelManager : public gw::Component {
 public:
  std::vector<gw::Ref<gw::GameObject>> roadConstructionModeLevelButton;
  std::vector<gw::Ref<gw::GameObject>> tunnelConstructionModeLevelButton;
  std::vector<gw::Ref<gw::GameObject>> snowModeLevelButton;
  gw::Ref<gw::GameObject> loadingPanel;
  gw::Ref<gw::GameObject> modePanel;
  gw::Ref<gw::GameObject> advertisePanel;
  gw::Ref<gw::GameObject> tunnelLockedButton;
  gw::Ref<gw::GameObject> snowLockedButton;

  static void describe(gw::ClassBuilder<LevelManager>& c);
  void start() override;

  void Play();
  void ModeExit();
  void TunnelConstruction();
  void RoadConstruction();
  void SnowModeConstruction();
  void LevelSelectionTunnel(int32_t levelIndex);
  void LevelSelectionRoad(int32_t levelIndex);
  void LevelSelectionSnow(int32_t levelIndex);

 private:
  gw::Task StartBtn();
  gw::Task ExitMode();
  gw::Task LoadSceneTunnel();
  gw::Task LoadSceneRoad();
  gw::Task LoadSceneSnow();

  void setUpMode(Modes m, std::vector<gw::Ref<gw::GameObject>>& buttons, int lockChild,
                 const char* operation);
  void selectLevel(int32_t levelIndex, gw::Task loadSequence);
  gw::Task adBreak(bool openModePanel);
  gw::Task loadLevelScene(int buildIndex);
};
