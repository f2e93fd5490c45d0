#include "state/level_info.h"

void LevelInfo::describe(gw::ClassBuilder<LevelInfo>& c) {
  c.doc("A tunnel level's record: element N of GameMaster.constructionModeLevelInfo.");
  c.field("level", &LevelInfo::level, gw::kRequired | gw::kInactiveAtStart,
          "the level's content (its root, inactive in the file), activated at start");
  c.field("playerVehicle", &LevelInfo::playerVehicle, gw::kRequired,
          "the vehicle that becomes player at start, engine off");
  c.needs({"VehicleController"});
  c.field("tpsMan", &LevelInfo::tpsMan,
          gw::when("level index 0 (OK) or a DriveTrigger with drive true"),
          "the on-foot character");
  c.field("tpsCamera", &LevelInfo::tpsCamera, gw::when("a DriveTrigger with drive true"),
          "the on-foot character's camera");
  c.field("dummyMan", &LevelInfo::dummyMan, gw::when("level index 0"),
          "the standing figure hidden when the first OK hands over the character");
  c.field("dummyCamera", &LevelInfo::dummyCamera, gw::when("level index 0"),
          "the intro camera hidden at the first OK");
  c.field("instructionFirst", &LevelInfo::instructionFirst,
          "the first instruction, shown at start");
  c.field("instructionSecond", &LevelInfo::instructionSecond,
          "the second instruction, shown by a DriveTrigger where the vehicle stops");
  c.field("timeInSeconds", &LevelInfo::timeInSeconds, "the countdown's start");
}

void LevelInfos::describe(gw::ClassBuilder<LevelInfos>& c) {
  c.doc(
      "A road or snow level's record: element N of GameMaster.roadconstructionModeLevelInfo "
      "or snowModeLevelInfo.");
  c.field("level", &LevelInfos::level, gw::kRequired | gw::kInactiveAtStart,
          "the level's content (its root, inactive in the file), activated at start");
  c.field("playerVehicle", &LevelInfos::playerVehicle, gw::kRequired,
          "the vehicle that becomes player at start, engine off");
  c.needs({"VehicleController"});
  c.field("startAnimation", &LevelInfos::startAnimation,
          gw::when("road level index 0, 2, 4 (intro) or 9 (ending), snow level index 0 or 4"),
          "the cut-scene shown for the intro's time (or road level 9's ending)");
  c.field("victoryEffect", &LevelInfos::victoryEffect, gw::kRequired,
          "the celebration shown by the level's ending");
  c.field("endCamera", &LevelInfos::endCamera, gw::kRequired,
          "the camera shown by the level's ending");
  c.field("instructionFirst", &LevelInfos::instructionFirst,
          "the first instruction, shown after the intro");
  c.field("timeInSeconds", &LevelInfos::timeInSeconds, "the countdown's start");
  c.field("tpsDistance", &LevelInfos::tpsDistance, "road: the chase camera's distance at start");
  c.field("tpsHeight", &LevelInfos::tpsHeight, "road: the chase camera's height at start");
}
