/*
 * Checks how a character on foot moves under held input, and which character gets that input. The
 * tests build scenes through a shared helper, set foot input on the vehicles service and let the
 * runtime advance, then compare positions, headings or trigger records with values worked out from
 * a walking speed of 3 m/s. Input goes to the service and not to a character, so the choice of the
 * active character decides who moves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime.h"
#include "platform/vehicles/character_controller.h"
#include "platform/vehicles/vehicles.h"
#include "support/runtime_fixture.h"
#include "vehicle_test_scene.h"

namespace {

using gw::FootInput;
using gw::Vec3;

// Records the tags of the colliders that enter its trigger zone.
struct ZoneProbe : gw::Component {
  std::vector<std::string> entered;
  // Keeps a copy of the tag, not the collider, so the record stays readable whatever happens to
  // the other object.
  void onTriggerEnter(gw::Collider& other) override { entered.push_back(other.gameObject().tag()); }
};
GW_REGISTER(ZoneProbe)

enum class Body { None, Kinematic, Dynamic };

// Returns a reference into the new object, of which the tests keep only the address. Body::None
// leaves the Rigidbody out; the other two kinds differ only in the kinematic flag.
gw::CharacterController& addCharacter(gw::Scene& s, const std::string& name, Vec3 pos, Body body) {
  gw::GameObject& o = s.createObject(name);
  o.setTag("Player");
  o.transform().setPosition(pos);
  if (body != Body::None) o.addComponent<gw::Rigidbody>().setKinematic(body == Body::Kinematic);
  o.addComponent<gw::BoxCollider>().setSize({0.6f, 1.8f, 0.6f});
  return o.addComponent<gw::CharacterController>();
}

class CharacterTest : public gw::test::RuntimeTest {
 protected:
  gw::Vehicles& vehicles() { return rt().service<gw::Vehicles>(); }
};

TEST_F(CharacterTest, FootInputWalksAndTurnsTheCharacterWhateverItsBody) {
  struct Case {
    const char* what;
    FootInput input;
    Vec3 moved;     // over one second
    float heading;  // degrees right of +z after one second
  };
  // Inputs are in the order move, strafe, turn. Full move or strafe covers 3 m in the second and
  // full turn 120 degrees, so a turn of 0.5 gives 60. The diagonal covers 3 / sqrt(2), about 2.12
  // m, on each axis, which is again 3 m in all.
  const std::vector<Case> cases = {
      {"forward", {1, 0, 0}, {0, 0, 3}, 0},
      {"back", {-1, 0, 0}, {0, 0, -3}, 0},
      {"strafe right", {0, 1, 0}, {3, 0, 0}, 0},
      {"diagonal is no faster", {1, 1, 0}, {3 / std::sqrt(2.f), 0, 3 / std::sqrt(2.f)}, 0},
      {"half forward", {0.5f, 0, 0}, {0, 0, 1.5f}, 0},
      {"turn right on the spot", {0, 0, 0.5f}, {0, 0, 0}, 60},
      {"turn left on the spot", {0, 0, -1}, {0, 0, 0}, -120},
  };
  const Body bodies[] = {Body::None, Body::Kinematic, Body::Dynamic};
  // One scene for each pair of body and case, 3 x 7 = 21: i / 7 picks the body and i % 7 the case,
  // so i = 9 is a kinematic body strafing right. The vector has its full size before a builder
  // runs, as builder i writes slot i.
  std::vector<gw::CharacterController*> men(std::size(bodies) * cases.size());
  std::vector<std::function<void(gw::Scene&)>> scenes;
  for (std::size_t i = 0; i < men.size(); ++i) {
    scenes.push_back([&men, &bodies, &cases, i](gw::Scene& s) {
      men[i] = &addCharacter(s, "Man", {}, bodies[i / cases.size()]);
    });
  }
  start(scenes);
  for (std::size_t i = 0; i < men.size(); ++i) {
    const Case& c = cases[i % cases.size()];
    int body = static_cast<int>(bodies[i / cases.size()]);
    rt().scenes().loadNow(static_cast<int>(i));
    vehicles().setFootInput(c.input);
    rt().runFor(1);
    gw::Transform& t = men[i]->transform();
    EXPECT_NEAR(distance(t.position(), c.moved), 0, 0.07) << c.what << ", body kind " << body;
    EXPECT_NEAR(gw::test::headingOf(t), c.heading, 0.5) << c.what << ", body kind " << body;
  }
}

TEST_F(CharacterTest, AWalkingCharacterEntersATriggerZone) {
  ZoneProbe* zone = nullptr;
  start([&](gw::Scene& s) {
    addCharacter(s, "Man", {}, Body::Kinematic);
    gw::GameObject& z = s.createObject("Zone");
    z.transform().setPosition({0, 0, 4});
    z.addComponent<gw::BoxCollider>().setTrigger(true);
    zone = &z.addComponent<ZoneProbe>();
  });
  vehicles().setFootInput({.move = 1});
  rt().runFor(0.5);
  // After 0.5 s the man is at z = 1.5 with his front at 1.8, short of the zone; after 1.5 s he is
  // at 4.5, past its centre at 4.
  EXPECT_TRUE(zone->entered.empty());
  rt().runFor(1);
  EXPECT_EQ(zone->entered, std::vector<std::string>{"Player"});
}

TEST_F(CharacterTest, OnlyTheMostRecentlyEnabledCharacterWalks) {
  gw::CharacterController *first = nullptr, *second = nullptr;
  start([&](gw::Scene& s) {
    first = &addCharacter(s, "First", {0, 0, 0}, Body::Kinematic);
    second = &addCharacter(s, "Second", {5, 0, 0}, Body::Kinematic);
  });
  EXPECT_EQ(vehicles().activeCharacter(), second);
  vehicles().setFootInput({.move = 1});
  rt().runFor(1);
  EXPECT_NEAR(second->transform().position().z, 3, 0.07);
  EXPECT_EQ(first->transform().position().z, 0);

  // The input is not set again: it is still held, and the first character starts to follow it once
  // it becomes active.
  second->gameObject().setActive(false);
  rt().runFor(1);
  EXPECT_EQ(vehicles().activeCharacter(), first);
  EXPECT_NEAR(first->transform().position().z, 3, 0.07);
}

TEST_F(CharacterTest, AWallStopsADynamicCharacter) {
  gw::CharacterController* man = nullptr;
  start([&](gw::Scene& s) {
    man = &addCharacter(s, "Man", {}, Body::Dynamic);
    gw::GameObject& wall = s.createObject("Wall");
    wall.transform().setPosition({0, 0, 2});
    wall.addComponent<gw::BoxCollider>().setSize({10, 3, 0.5f});
  });
  vehicles().setFootInput({.move = 1});
  // Without the wall, 3 s at 3 m/s would take him to z = 9.
  rt().runFor(3);
  // Its front (0.3 m ahead) rests at the wall's face at z = 1.75.
  EXPECT_NEAR(man->transform().position().z, 1.45, 0.1);
}

}  // namespace
