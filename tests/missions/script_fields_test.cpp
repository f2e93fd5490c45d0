// Scene data names the scripts and their fields: every script is known by its class name, with
// its fields in declaration order (those its code keeps to itself closed to scene data), and
// TunnelBlocks and FinishSnowLvl's Sound can be started by name.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/reflect.h"

namespace {

TEST(ScriptFields, EveryScriptIsKnownByNameWithItsFieldsInOrder) {
  struct Case {
    const char* script;
    // Holds the complete expected list in order, code-owned names included, because the loop
    // collects each field of the class before comparing. An empty list, as for StoneTrigger, still
    // checks that the class is registered and can be created.
    std::vector<std::string> fields;
    // A name here must also stand in fields, since it only changes the configurable() expectation.
    // When a row leaves it out it is empty, and then every field of that script has to be open to
    // scene data.
    std::vector<std::string> codeOwned = {};
  };
  const Case cases[] = {
      {"DriveTrigger", {"drive", "tps", "nextTrigger"}},
      {"ParkTrigger", {"workers", "victoryPanel"}},
      {"ExcevatorPark", {"vehicalPosition", "excevator", "objectToShow", "objectToHide"}},
      {"ExcevatorTrigger", {"excevator", "endCamera"}},
      {"TrailerPark", {"player"}},
      {"TruckDriveFirstLvl", {"objectToShow", "objectToHide", "earthMover", "animCam"}},
      {"LoadVehicals",
       {"dummyTruck", "truck", "driller", "earthMover", "firstTrigger", "secondTrigger", "animCam",
        "first", "firstMode"}},
      {"LoadEarthMover", {"dummyTruck", "truck", "earthMover", "animCam", "trigger"}},
      {"InstructionTrigger", {"vehicalPosition"}},
      {"Arrow", {"arrowMat", "arrowSpeed", "i"}},
      {"CheckPoints", {"nextCp", "end"}},
      {"RemoveComponents", {}},
      {"BoxManagment", {"resetRotation"}},
      {"ChangePosition",
       {"vehicalPosition", "excevator", "nextTrigger", "concreteTriggers", "cam", "secondTrigger"}},
      {"ConcretePick",
       {"excevator", "concreteInClaw", "concreteInDumpster1", "concreteInDumpster2", "particals",
        "pickCube", "dropCube", "objectToActive", "cam", "concretePosition", "excevatorPosition",
        "dumpsterPosition2", "pick", "second", "text"}},
      {"ConcreteFilling",
       {"fillingEffect", "pickPoint", "dropPoint", "slider", "endCam", "notification",
        "notification1", "vehicalPosition", "concreteFill"}},
      {"ConcretePlane", {"upInstruction", "upInstructionLvl9", "endPark", "end"}},
      {"RoadPatch", {"nextparking", "end"}},
      {"RoadPark", {"instruction", "vehicalPosition"}},
      {"TruckPark", {"truck", "dummyTruck", "slider", "endCam"}},
      {"Trigger", {"vehicalPosition", "instructions"}},
      {"StonePick",
       {"excevator", "stones", "stonesInDumpster", "stonesInDumpster1", "particals", "pickCube",
        "dropCube", "pick", "dropSecond"},
       {"dropSecond"}},
      {"StoneTrigger", {}},
      {"StoneWasteTrigger", {"endCamera", "dumpster", "upInstruction", "stoneWaste"}},
      {"TunnelBlocksTrigger", {"endAnimation", "CongratsPanel"}},
      {"ThrowTrigger",
       {"man", "stones", "bombOnStone", "bombInHand", "blastEffects", "timerPanel", "deathTrigger",
        "throwTrigger", "rangeTrigger", "isNotInRage", "isWon"},
       {"isNotInRage", "isWon"}},
      {"WoodPickTrigger", {"vehicalPosition", "pickWoods", "pickPoint", "dropPoint"}},
      {"WoodAnimationTrigger", {"woodAnimation", "endCamera"}},
      {"FinishSnowLvl", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const gw::ClassInfo* info = gw::ClassRegistry::find(c.script);
    // A failed assertion returns from the whole test, not just from this case, so the scripts
    // after it and the checks below the loop do not run.
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->createComponent, nullptr);
    std::vector<std::string> fields;
    for (const gw::FieldDesc& f : info->type.fields) {
      const bool codeOwned =
          std::find(c.codeOwned.begin(), c.codeOwned.end(), f.name) != c.codeOwned.end();
      // For StonePick, pick is not in codeOwned and must be configurable, while dropSecond is
      // listed and must not be. The message names the field that failed.
      EXPECT_EQ(f.configurable(), !codeOwned) << f.name;
      fields.push_back(f.name);
    }
    // Comparing whole vectors catches a field that is missing, added, renamed or moved: for
    // RoadPatch, "end" before "nextparking" would fail although both names exist.
    EXPECT_EQ(fields, c.fields);
  }
  const gw::ClassInfo* box = gw::ClassRegistry::find("BoxManagment");
  ASSERT_NE(box, nullptr);
  // Asserted first because the next line dereferences the result.
  ASSERT_NE(box->findOperation("TunnelBlocks"), nullptr);
  EXPECT_EQ(box->findOperation("TunnelBlocks")->arg, gw::ArgKind::None);
  const gw::ClassInfo* finish = gw::ClassRegistry::find("FinishSnowLvl");
  ASSERT_NE(finish, nullptr);
  // Sound is looked up as a sequence and TunnelBlocks as an operation. The lookups are separate,
  // so each name has to be registered as the right kind.
  EXPECT_NE(finish->findSequence("Sound"), nullptr);
}

}  // namespace
