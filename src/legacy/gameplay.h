// Gameplay: the legacy mission triggers, on each drivable vehicle of the legacy level scene. The
// tag of every trigger zone the vehicle enters decides what happens: construction progress shows,
// vehicles swap, short cut-scenes run, and the finish zone plays the victory sequence, credits
// the coins and opens the level-complete panel.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

class Gameplay : public gw::Component {
 public:
  gw::Ref<gw::GameObject> destroy;
  gw::Ref<gw::GameObject> completepanel;
  gw::Ref<gw::GameObject> finishanimation;
  gw::Ref<gw::GameObject> loadercam;
  gw::Ref<gw::GameObject> maparrow2;
  gw::Ref<gw::GameObject> loaderanimation;
  gw::Ref<gw::GameObject> constrioncompletepnl;
  gw::Ref<gw::GameObject> cube1, cube2, cube3, cube4, cube5, cube6, cube7, cube8, cube9, cube10;
  gw::Ref<gw::GameObject> finishpoint;
  gw::Ref<gw::GameObject> finishpoint7;
  gw::Ref<gw::GameObject> cube11, cube22, cube33, cube44, cube55, cube66, cube77, cube88, cube99,
      cube1010;
  gw::Ref<gw::GameObject> watertex1, watertex2, watertex3, watertex4, watertex5;
  gw::Ref<gw::GameObject> waterfall;
  gw::Ref<gw::GameObject> roadtex1, roadtex2, roadtex3, roadtex4, roadtex5;
  gw::Ref<gw::GameObject> maparrows5;
  gw::Ref<gw::GameObject> maparrow5level;
  gw::Ref<gw::GameObject> roadcontractionpatch;
  gw::Ref<gw::GameObject> roadline1, roadline2, roadline3, roadline4, roadline5;
  gw::Ref<gw::GameObject> contractionpatchline;
  gw::Ref<gw::GameObject> endingpount;
  gw::Ref<gw::GameObject> finishpoint5;
  std::vector<gw::Ref<gw::GameObject>> finishcam;
  gw::Ref<gw::GameObject> sliders;
  gw::Ref<gw::GameObject> dummycrane;
  gw::Ref<gw::GameObject> dummyDumbTruck;
  gw::Ref<gw::GameObject> startposDumbTruck;
  gw::Ref<gw::GameObject> startposDumbTruck3;
  gw::Ref<gw::GameObject> strtposloadrTrck4;
  gw::Ref<gw::GameObject> strtposloadrTrck5;
  gw::Ref<gw::GameObject> victoryPanel;

  static void describe(gw::ClassBuilder<Gameplay>& c);
  void start() override;
  void onTriggerEnter(gw::Collider& other) override;
  void onTriggerExit(gw::Collider& other) override;

 private:
  gw::Task finishcall();
  gw::Task blkpanelcall();
  gw::Task camcall();
  gw::Task animtinpointlvl4cal();
  gw::Task animationlvl5call();

  void finish(gw::GameObject& zone);
  // "texturechange1" to "texturechange5": the same five pieces of one zone each.
  void showPieces(std::initializer_list<gw::Ref<gw::GameObject>*> pieces);
  void setOwnDrag(float drag);
  static void hideDrivingButtons();
};
