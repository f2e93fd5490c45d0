// Scene data names the scripts and their fields: every script is known by its class name, with
// its scene fields in declaration order, and TunnelBlocks can be called by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reflect.h"

namespace {

// Checks the names that scene data relies on against the class registry. For each script in the
// table it looks the class up by name, makes sure a component can be created from it, collects its
// field names in registry order and compares them with the expected list. A last lookup covers the
// operation that can be called by name. Renaming, adding, removing or reordering a scene field in
// a script therefore needs the same change in this table.
TEST(ScriptFields, EveryScriptIsKnownByNameWithItsFieldsInOrder) {
  struct Case {
    const char* script;
    std::vector<std::string> fields;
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const gw::ClassInfo* info = gw::ClassRegistry::find(c.script);
    // An assertion, since the next lines dereference info; a missing class ends the test and the
    // scripts after it go unchecked.
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->createComponent, nullptr);
    std::vector<std::string> fields;
    for (const gw::FieldDesc& f : info->type.fields) {
      EXPECT_TRUE(f.configurable()) << f.name;
      fields.push_back(f.name);
    }
    // The comparison is sensitive to order and length: end before nextparking would fail for
    // RoadPatch, and RemoveComponents must yield an empty list.
    EXPECT_EQ(fields, c.fields);
  }
  const gw::ClassInfo* box = gw::ClassRegistry::find("BoxManagment");
  ASSERT_NE(box, nullptr);
  // Checked first because the next line reads arg through the result; None means the operation
  // takes no argument.
  ASSERT_NE(box->findOperation("TunnelBlocks"), nullptr);
  EXPECT_EQ(box->findOperation("TunnelBlocks")->arg, gw::ArgKind::None);
}

}  // namespace
