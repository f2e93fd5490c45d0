#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/runtime_fixture.h"

namespace {

using gw::BoxCollider;
using gw::Collider;
using gw::GameObject;
using gw::Rigidbody;
using gw::Vec3;

int gSteps = 0;

struct BroadStepCounter : gw::Component {
  void fixedUpdate() override { ++gSteps; }
};

// Moves and turns its (kinematic) object by code every physics step.
struct BroadWanderer : gw::Component {
  Vec3 velocity;
  Vec3 spin;
  void fixedUpdate() override {
    transform().translate(velocity * 0.02f);
    transform().rotate(spin * 0.02f);
  }
};

using Pair = std::tuple<const Collider*, const Collider*, bool>;

Pair ordered(const Collider* a, const Collider* b, bool trigger) {
  return a < b ? Pair{a, b, trigger} : Pair{b, a, trigger};
}

// The world's contacts against an all-pairs test of the colliders in it, as they are now;
// returns how many pairs touch.
std::size_t expectAllPairsContacts(const gw::PhysicsWorld& world,
                                   const std::vector<BoxCollider*>& colliders, int step) {
  std::vector<Pair> got, expected;
  world.forEachContact(
      [&](Collider& a, Collider& b, bool trigger) { got.push_back(ordered(&a, &b, trigger)); });
  struct Live {
    const BoxCollider* collider;
    const Rigidbody* body;
    gw::OrientedBox box;
  };
  std::vector<Live> live;
  for (BoxCollider* c : colliders) {
    if (c->inWorld()) live.push_back({c, c->attachedRigidbody(), c->worldBox()});
  }
  for (std::size_t i = 0; i < live.size(); ++i) {
    for (std::size_t j = i + 1; j < live.size(); ++j) {
      const Live& a = live[i];
      const Live& b = live[j];
      if ((!a.body && !b.body) || a.body == b.body || !gw::overlaps(a.box, b.box)) continue;
      expected.push_back(
          ordered(a.collider, b.collider, a.collider->isTrigger() || b.collider->isTrigger()));
    }
  }
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected) << "after step " << step;
  return expected.size();
}

class PhysicsBroadPhase : public gw::test::RuntimeTest {
 protected:
  // Runs frames until the next physics step has run.
  void step() {
    int target = gSteps + 1;
    while (gSteps < target)
      rt().frame();
  }
};

// The world's contacts after each step equal an all-pairs test of every collider in the world,
// through motion by velocity, spin and placing, disabling, re-enabling, reparenting and trigger
// flags changing. Every pair here is a trigger or has no dynamic side, so nothing is pushed out
// after detection and the poses read afterwards are the ones the step tested.
TEST_F(PhysicsBroadPhase, ContactsEqualAnAllPairsTestOnARandomScene) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> unit(0, 1);
  auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
  auto randomVec = [&](float lo, float hi) {
    return Vec3{range(lo, hi), range(lo, hi), range(lo, hi)};
  };
  std::vector<BoxCollider*> colliders;
  std::vector<GameObject*> kinematicBodies;
  gSteps = 0;
  start([&](gw::Scene& s) {
    s.createObject("Steps").addComponent<BroadStepCounter>();
    for (int i = 0; i < 300; ++i) {
      GameObject& o = s.createObject("Static");
      o.transform().setPosition({range(-20, 20), range(-2, 2), range(-20, 20)});
      o.transform().setEulerAngles(randomVec(0, 360));
      auto& c = o.addComponent<BoxCollider>();
      c.setSize(randomVec(0.3f, 3));
      c.setTrigger(unit(rng) < 0.3f);
      colliders.push_back(&c);
    }
    for (int i = 0; i < 40; ++i) {
      GameObject& o = s.createObject("Body");
      o.transform().setPosition({range(-20, 20), range(-2, 2), range(-20, 20)});
      auto& b = o.addComponent<Rigidbody>();
      bool kinematic = i % 2 == 0;
      b.setKinematic(kinematic);
      if (kinematic) {
        auto& w = o.addComponent<BroadWanderer>();
        w.velocity = randomVec(-6, 6);
        w.spin = randomVec(-90, 90);
        kinematicBodies.push_back(&o);
      } else {
        b.setVelocity(randomVec(-6, 6));
        b.setFreezeRotation(false);
        b.setAngularVelocity(randomVec(-120, 120));
      }
      // Each body has a collider of its own and one on a child; the two never meet each other.
      for (int part = 0; part < 2; ++part) {
        GameObject& holder = part == 0 ? o : s.createObject("Part", &o);
        if (part == 1) holder.transform().setLocalPosition(randomVec(-1, 1));
        auto& c = holder.addComponent<BoxCollider>();
        c.setSize(randomVec(0.5f, 2));
        c.setTrigger(!kinematic || unit(rng) < 0.3f);
        colliders.push_back(&c);
      }
    }
  });
  auto& world = scene().system<gw::PhysicsWorld>();
  std::size_t compared = 0;
  for (int n = 0; n < 80; ++n) {
    step();
    const std::size_t touching = expectAllPairsContacts(world, colliders, gSteps);
    if (HasFailure()) return;
    compared += touching;
    // Change the scene between steps.
    for (int k = 0; k < 5; ++k) {
      BoxCollider* c = colliders[rng() % colliders.size()];
      switch (rng() % 4) {
        case 0:
          c->setEnabled(!c->enabled());
          break;
        case 1:
          if (!c->attachedRigidbody() || c->attachedRigidbody()->isKinematic())
            c->setTrigger(!c->isTrigger());
          break;
        case 2:
          if (c->gameObject().name() == "Static") {
            c->transform().setPosition({range(-20, 20), range(-2, 2), range(-20, 20)});
          }
          break;
        default:
          // A static collider joins a kinematic body, or leaves it.
          if (c->gameObject().name() == "Static" && c->isTrigger()) {
            GameObject* to = c->gameObject().parent()
                                 ? nullptr
                                 : kinematicBodies[rng() % kinematicBodies.size()];
            c->gameObject().setParent(to);
          }
          break;
      }
    }
  }
  EXPECT_GT(compared, 200u);  // the scene had plenty of contacts to compare
}

// The same with falling bodies that the ground lifts back each step, some from below it: the
// step's contacts are those of the lifted boxes.
TEST_F(PhysicsBroadPhase, ContactsEqualAnAllPairsTestWhileTheGroundLiftsBodies) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
  std::vector<BoxCollider*> colliders;
  gSteps = 0;
  start([&](gw::Scene& s) {
    s.createObject("Steps").addComponent<BroadStepCounter>();
    for (int i = 0; i < 120; ++i) {
      GameObject& o = s.createObject("Zone");
      o.transform().setPosition({range(-12, 12), range(0, 1.5f), range(-12, 12)});
      auto& c = o.addComponent<BoxCollider>();
      c.setSize({range(0.3f, 2), range(0.1f, 0.6f), range(0.3f, 2)});
      c.setTrigger(true);
      colliders.push_back(&c);
    }
    // One lane each, so that no two bodies meet and nothing is pushed out after detection.
    for (int i = 0; i < 8; ++i) {
      GameObject& o = s.createObject("Faller");
      o.transform().setPosition({-12 + 3.f * static_cast<float>(i), range(-2, 2), range(-12, 0)});
      auto& b = o.addComponent<Rigidbody>();
      b.setUseGravity(true);
      b.setVelocity({0, 0, range(2, 6)});
      GameObject& part = s.createObject("Part", &o);
      part.transform().setLocalPosition({0, range(0, 1), 0});
      for (GameObject* holder : {&o, &part}) {
        auto& c = holder->addComponent<BoxCollider>();
        c.setSize({range(0.5f, 1.5f), range(0.5f, 1.5f), range(0.5f, 1.5f)});
        c.setTrigger(holder == &part);
        colliders.push_back(&c);
      }
    }
  });
  auto& world = scene().system<gw::PhysicsWorld>();
  std::size_t compared = 0;
  for (int n = 0; n < 60 && !HasFailure(); ++n) {
    step();
    compared += expectAllPairsContacts(world, colliders, gSteps);
  }
  EXPECT_GT(compared, 100u);
}

// Bodies that creep keep inside their fat boxes for many steps, so their neighbours come from
// what the world kept; the zones they reach and leave meanwhile are still met and left on time.
TEST_F(PhysicsBroadPhase, ContactsEqualAnAllPairsTestWhileBodiesCreep) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(0, 1);
  auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
  std::vector<BoxCollider*> colliders;
  gSteps = 0;
  start([&](gw::Scene& s) {
    s.createObject("Steps").addComponent<BroadStepCounter>();
    for (int i = 0; i < 300; ++i) {
      GameObject& o = s.createObject("Zone");
      o.transform().setPosition({range(-3, 3), range(-0.5f, 0.5f), range(-3, 3)});
      auto& c = o.addComponent<BoxCollider>();
      c.setSize({range(0.05f, 0.4f), range(0.05f, 0.4f), range(0.05f, 0.4f)});
      c.setTrigger(true);
      colliders.push_back(&c);
    }
    for (int i = 0; i < 2; ++i) {
      GameObject& o = s.createObject("Creeper");
      o.transform().setPosition({range(-2, 2), 0, range(-2, 2)});
      auto& b = o.addComponent<Rigidbody>();
      b.setVelocity({range(-0.3f, 0.3f), 0, range(-0.3f, 0.3f)});
      auto& c = o.addComponent<BoxCollider>();
      c.setSize({range(0.3f, 1), range(0.3f, 1), range(0.3f, 1)});
      colliders.push_back(&c);
    }
  });
  auto& world = scene().system<gw::PhysicsWorld>();
  std::size_t compared = 0;
  for (int n = 0; n < 400 && !HasFailure(); ++n) {
    step();
    compared += expectAllPairsContacts(world, colliders, gSteps);
  }
  EXPECT_GT(compared, 400u);
}

}  // namespace
