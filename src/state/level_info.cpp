/*
 * Maps the fields of the two level records to the names they have in scene data, and marks the
 * ones a record must have.
 */
#include "state/level_info.h"

void LevelInfo::describe(gw::ClassBuilder<LevelInfo>& c) {
  c.field("level", &LevelInfo::level, gw::kRequired);
  c.field("playerVehicle", &LevelInfo::playerVehicle, gw::kRequired);
  // Not marked required, yet UiManager::Ok dereferences tpsMan, dummyMan and dummyCamera on the
  // on-foot tunnel level, so that record must set them.
  c.field("tpsMan", &LevelInfo::tpsMan);
  c.field("tpsCamera", &LevelInfo::tpsCamera);
  c.field("dummyMan", &LevelInfo::dummyMan);
  c.field("dummyCamera", &LevelInfo::dummyCamera);
  c.field("instructionFirst", &LevelInfo::instructionFirst);
  c.field("instructionSecond", &LevelInfo::instructionSecond);
  c.field("timeInSeconds", &LevelInfo::timeInSeconds);
}

void LevelInfos::describe(gw::ClassBuilder<LevelInfos>& c) {
  c.field("level", &LevelInfos::level, gw::kRequired);
  c.field("playerVehicle", &LevelInfos::playerVehicle, gw::kRequired);
  // Read only by the levels with an intro cut-scene and by road level 9's ending.
  c.field("startAnimation", &LevelInfos::startAnimation);
  c.field("victoryEffect", &LevelInfos::victoryEffect, gw::kRequired);
  c.field("endCamera", &LevelInfos::endCamera, gw::kRequired);
  c.field("instructionFirst", &LevelInfos::instructionFirst);
  // Copied by Timer at start; a record left at 0 is out of time at the first update.
  c.field("timeInSeconds", &LevelInfos::timeInSeconds);
  c.field("tpsDistance", &LevelInfos::tpsDistance);
  c.field("tpsHeight", &LevelInfos::tpsHeight);
}
