// Level records. The element at index i of a level list of GameMaster describes level i.
// LevelInfo describes a tunnel-construction level; LevelInfos a road or snow level. All fields
// are scene data.
#pragma once

#include <string>

#include "platform/ref.h"
#include "platform/reflect.h"

struct LevelInfo {
  gw::Ref<gw::GameObject> level;
  gw::Ref<gw::GameObject> playerVehicle;
  gw::Ref<gw::GameObject> tpsMan;
  gw::Ref<gw::GameObject> tpsCamera;
  gw::Ref<gw::GameObject> dummyMan;
  gw::Ref<gw::GameObject> dummyCamera;
  std::string instructionFirst;
  std::string instructionSecond;
  float timeInSeconds = 0;

  static void describe(gw::ClassBuilder<LevelInfo>& c);
};

struct LevelInfos {
  gw::Ref<gw::GameObject> level;
  gw::Ref<gw::GameObject> playerVehicle;
  gw::Ref<gw::GameObject> startAnimation;
  gw::Ref<gw::GameObject> victoryEffect;
  gw::Ref<gw::GameObject> endCamera;
  std::string instructionFirst;
  float timeInSeconds = 0;
  float tpsDistance = 0;
  float tpsHeight = 0;

  static void describe(gw::ClassBuilder<LevelInfos>& c);
};
