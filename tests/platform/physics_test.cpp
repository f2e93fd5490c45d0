/*
 * Runs small scenes through the game runtime and checks, step by step, how bodies move and which
 * trigger and collision events their objects hear. A test builds its scene through the fixture's
 * build, which resets the shared step counter and adds an object that counts physics steps; steps
 * then runs frames until enough have passed. Recorder components stamp what they hear with that
 * counter, so a test can name the exact step of an event. Changes are often made between two calls
 * of steps, and the next step must show their effect. Table-driven tests give each case its own
 * lane, 10 apart along z, so that one scene serves them all without cases meeting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_error.h"
#include "support/runtime_fixture.h"

namespace {

using gw::BoxCollider;
using gw::GameObject;
using gw::Rigidbody;
using gw::Vec3;

// The expected values below are worked out with this step length, so it has to equal the one the
// runtime steps with. 50 steps make one second.
constexpr float kDt = 0.02f;
// Reset by build and raised by PhysStepCounter. The first step of a test is number 1.
int gStep = 0;  // physics steps run in the current test

// Counts in fixedUpdate, which the tests expect to run before the contact events of the same step:
// an event of step 23 is logged as 23, not 22. Without this component in the scene, steps would
// never reach its target.
struct PhysStepCounter : gw::Component {
  void fixedUpdate() override { ++gStep; }
};

// Holds copies of the other object's name and tag as they were at the event, so an entry stays
// readable after that object is renamed or destroyed.
struct PhysEvent {
  std::string what;
  std::string other;
  std::string tag;
  int step;
};

// Writes down every trigger and collision event its object hears.
struct PhysRecorder : gw::Component {
  std::vector<PhysEvent> log;
  void note(const char* what, const gw::Collider& other) {
    log.push_back({what, other.gameObject().name(), other.gameObject().tag(), gStep});
  }
  void onTriggerEnter(gw::Collider& o) override { note("trigger enter", o); }
  void onTriggerStay(gw::Collider& o) override { note("trigger stay", o); }
  void onTriggerExit(gw::Collider& o) override { note("trigger exit", o); }
  void onCollisionEnter(const gw::Collision& c) override { note("collision enter", *c.collider); }
  void onCollisionStay(const gw::Collision& c) override { note("collision stay", *c.collider); }
  void onCollisionExit(const gw::Collision& c) override { note("collision exit", *c.collider); }
  // Compares the whole text, so "trigger exit" and "collision exit" are counted apart.
  int count(const std::string& what) const {
    int n = 0;
    for (const PhysEvent& e : log)
      n += e.what == what;
    return n;
  }
};

// Sets its body's velocity on every physics step.
struct PhysPusher : gw::Component {
  Vec3 velocity;
  // Overwrites whatever the last step left, including a velocity that a push-out has just taken
  // away, so a body driven against a wall presses on it anew each step.
  void fixedUpdate() override { gameObject().getComponent<Rigidbody>()->setVelocity(velocity); }
};

// Pulls its body's centre of mass onto a point by replacing the velocity each step, the way a
// magnet zone does.
struct PhysMagnet : gw::Component {
  Vec3 target;
  // With a step of 0.02 this gives a velocity of 5 times the remaining distance, and so a move of
  // 0.1 of that distance per step: the gap shrinks to 0.9 of itself each time and is never
  // overshot.
  float strength = 250;
  void fixedUpdate() override {
    Rigidbody& b = *gameObject().getComponent<Rigidbody>();
    // Adds the centre of mass without turning it by the body's rotation, which is enough here
    // because the bodies that carry a magnet are never rotated.
    Vec3 p = transform().position() + b.centerOfMass();
    b.setVelocity((target - p) * (kDt * strength));
  }
};

// A zone that disarms itself at the first entry, as mission zones do.
struct PhysDisarm : gw::Component {
  // Switches the collider off from inside the handler, while the step is still delivering its
  // events. The matching exit is expected on the following step.
  void onTriggerEnter(gw::Collider&) override {
    gameObject().getComponent<BoxCollider>()->setEnabled(false);
  }
};

// Shared fixture: scene building with a step counter, stepping by physics steps rather than
// frames, and short helpers for objects and box colliders.
class PhysicsTest : public gw::test::RuntimeTest {
 protected:
  // Zeroes the counter before the scene starts, because it is a global that would otherwise carry
  // over from the previous test. The callback is copied into the start lambda, but what it
  // captured by reference stays the caller's and has to outlive the build.
  void build(std::function<void(gw::Scene&)> f) {
    gStep = 0;
    start([f](gw::Scene& s) {
      s.createObject("Steps").addComponent<PhysStepCounter>();
      f(s);
    });
  }
  // Runs frames until n more physics steps have run.
  void steps(int n) {
    // Watches the counter instead of counting frames, since a frame need not hold exactly one
    // physics step. Calls add up: steps(3) followed by steps(1) ends on step 4.
    int target = gStep + n;
    while (gStep < target)
      rt().frame();
  }
  gw::PhysicsWorld& world() { return scene().system<gw::PhysicsWorld>(); }

  // The position is local when a parent is given and in world space otherwise, so a child at {1,
  // 0, 0} under a car in lane 10 ends up at {1, 0, 10}.
  static GameObject& object(gw::Scene& s, const char* name, Vec3 at, GameObject* parent = nullptr) {
    GameObject& o = s.createObject(name, parent);
    if (parent) {
      o.transform().setLocalPosition(at);
    } else {
      o.transform().setPosition(at);
    }
    return o;
  }
  // The size is the full edge length, so the default box reaches 0.5 from its centre on each axis.
  // It is solid unless trigger is set.
  static BoxCollider& box(GameObject& o, Vec3 size = Vec3::one(), bool trigger = false) {
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }
};

// One visit of a zone: a single enter, a stay on every step in between, a single exit.
void expectOneVisit(const PhysRecorder& r, const std::string& kind, const std::string& other,
                    const std::string& tag, int enterStep, int exitStep) {
  // Names the listener as well as the object heard, since the tests call this helper several times
  // with the same steps.
  SCOPED_TRACE(r.gameObject().name() + " hearing " + other);
  // Both end steps are counted: steps 23 to 38 need 16 entries, one enter, 14 stays and one exit.
  // A wrong size ends only this helper, before the entries are compared one by one.
  ASSERT_EQ(r.log.size(), static_cast<std::size_t>(exitStep - enterStep + 1));
  for (std::size_t i = 0; i < r.log.size(); ++i) {
    const PhysEvent& e = r.log[i];
    std::string want = kind + (i == 0 ? " enter" : i + 1 == r.log.size() ? " exit" : " stay");
    EXPECT_EQ(e.what, want);
    EXPECT_EQ(e.step, enterStep + static_cast<int>(i));
    EXPECT_EQ(e.other, other);
    EXPECT_EQ(e.tag, tag);
  }
}

// --- Integration ----------------------------------------------------------------------------

TEST_F(PhysicsTest, DragFollowsItsStepLaw) {
  struct Case {
    float drag;
    float v0;
  };
  // The four drags give velocity factors per step of 0.8, 0.998, 1 and, with the clamp, 0.
  const Case cases[] = {{10, 10}, {0.1f, 10}, {0, 4}, {60, 10}};
  std::vector<Rigidbody*> bodies;
  build([&](gw::Scene& s) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      auto& b = object(s, "Body", {0, 0, 10.f * static_cast<float>(i)}).addComponent<Rigidbody>();
      b.setDrag(cases[i].drag);
      b.setVelocity({cases[i].v0, 0, 0});
      bodies.push_back(&b);
    }
  });
  steps(50);  // one second
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("drag " + std::to_string(c.drag));
    // Drag takes a fixed share of the velocity per step instead of following an exponential. The
    // clamp matters for drag 60, where 1 - 60 * 0.02 is -0.2 and would turn the body round.
    double factor = std::max(0.0, 1.0 - c.drag * kDt);
    double v = c.v0, x = 0;
    // The velocity is reduced first and the position moves by the reduced value. The other order
    // would put the drag 10 body at about 1.0 instead of 0.8 after the second.
    for (int k = 0; k < 50; ++k) {
      v *= factor;
      x += v * kDt;
    }
    EXPECT_NEAR(bodies[i]->velocity().x, v, 1e-4 * c.v0);
    EXPECT_NEAR(bodies[i]->transform().position().x, x, 1e-4 * c.v0);
  }
  EXPECT_LT(bodies[0]->velocity().length(), 0.01f);  // drag 10 stands within a second
  EXPECT_GT(bodies[1]->velocity().x, 9.f);           // drag 0.1 barely slows
  EXPECT_EQ(bodies[3]->velocity().x, 0.f);           // drag x dt above 1 stops at once
}

// The falling object meets the ground at y = 0, for which the scene holds no collider, while the
// crate lands on a box without a body. Both start high enough to be still in free fall at step 25
// and have landed well before step 125.
TEST_F(PhysicsTest, GravityFallsOntoTheGroundAndOntoSolidColliders) {
  Rigidbody* free = nullptr;
  Rigidbody* onPlatform = nullptr;
  build([&](gw::Scene& s) {
    GameObject& a = object(s, "Falling", {0, 5, 0});
    free = &a.addComponent<Rigidbody>();
    free->setUseGravity(true);
    box(a).setCenter({0, -1, 0});  // the lowest point is 1.5 below the origin
    GameObject& b = object(s, "Crate", {10, 6, 0});
    onPlatform = &b.addComponent<Rigidbody>();
    onPlatform->setUseGravity(true);
    box(b);
    box(object(s, "Platform", {10, 2, 0}), {4, 1, 4});  // top at 2.5
  });
  steps(25);
  EXPECT_NEAR(free->velocity().y, -9.81f * 0.5f, 1e-3f);
  // Velocity is updated before position, so step k moves the body by k * 9.81 * 0.02 * 0.02. The
  // sum of 1 to 25 is 25 * 26 / 2 = 325, which makes a fall of about 1.275.
  EXPECT_NEAR(free->transform().position().y, 5 - 9.81f * kDt * kDt * 25 * 26 / 2, 1e-3f);
  steps(100);
  // The body rests where the bottom of its box, 1.5 below the origin, touches y = 0. The ground
  // therefore has to look at the collider and not just at the object's position.
  EXPECT_NEAR(free->transform().position().y, 1.5f, 1e-3f);
  EXPECT_EQ(free->velocity().y, 0.f);
  EXPECT_NEAR(onPlatform->transform().position().y, 3.f, 2e-2f);
  // Looser than for the ground: the allowed 0.25 leaves room for the 9.81 * 0.02 = 0.196 that
  // gravity adds in one step. The crate's centre is expected at 2.5 + 0.5 = 3.
  EXPECT_NEAR(onPlatform->velocity().y, 0.f, 0.25f);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreVelocityButFollowPlacing) {
  Rigidbody* body = nullptr;
  PhysRecorder* zone = nullptr;
  build([&](gw::Scene& s) {
    GameObject& o = object(s, "Excavator", {0, 0, 0});
    body = &o.addComponent<Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(true);
    // If either were applied, ten steps would carry the body 1 along x and let it drop. The check
    // below is exact, so not even a rounding-sized move passes.
    body->setVelocity({5, 0, 0});
    box(o);
    GameObject& z = object(s, "Zone", {4, 0, 0});
    box(z, Vec3::one(), true);
    zone = &z.addComponent<PhysRecorder>();
  });
  steps(10);
  EXPECT_EQ(body->transform().position(), Vec3{});
  // Writing the transform takes effect at once and the next step must leave it alone. At y = 3 the
  // box is well clear of the zone, so no event is due yet.
  body->transform().setPosition({2, 3, 0});
  steps(1);
  EXPECT_EQ(body->transform().position(), (Vec3{2, 3, 0}));
  body->movePosition({4, 0, 0});
  EXPECT_EQ(body->transform().position(), (Vec3{2, 3, 0}));  // placed by the next step
  steps(1);
  EXPECT_EQ(body->transform().position(), (Vec3{4, 0, 0}));
  ASSERT_EQ(zone->count("trigger enter"), 1);  // kinematic bodies count for triggers
  // The zone has to notice the body in the very step that carries out movePosition, not one step
  // later.
  EXPECT_EQ(zone->log[0].step, gStep);
}

TEST_F(PhysicsTest, VelocitySetEveryStepReachesItsTarget) {
  const float drags[] = {0, 2};
  std::vector<Rigidbody*> bodies;
  const Vec3 target{10, 5, -3};
  build([&](gw::Scene& s) {
    for (float drag : drags) {
      // Both loads start at the same point. They have no colliders, so they cannot disturb each
      // other.
      GameObject& o = object(s, "Load", {-4, 0, 2});
      auto& b = o.addComponent<Rigidbody>();
      b.setDrag(drag);
      b.setCenterOfMass({0, 1, 0});
      o.addComponent<PhysMagnet>().target = target;
      bodies.push_back(&b);
    }
  });
  // The start is about 15.4 from the target. Without drag the gap shrinks to 0.9 per step, with
  // drag 2 to about 0.904, so after 150 steps either is down to a few millionths, far below the
  // tolerance.
  steps(150);
  for (Rigidbody* b : bodies) {
    SCOPED_TRACE("drag " + std::to_string(b->drag()));
    Vec3 reached = b->transform().position() + b->centerOfMass();
    EXPECT_LT(gw::distance(reached, target), 1e-3f);
  }
}

// --- Contacts and events --------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerEnterStayExitReachTheBodyAndTheColliderObjects) {
  PhysRecorder *truck = nullptr, *bucket = nullptr, *zone = nullptr;
  build([&](gw::Scene& s) {
    GameObject& z = object(s, "Zone", {3, 0, 0});
    z.setTag("Finish");
    box(z, Vec3::one(), true);
    zone = &z.addComponent<PhysRecorder>();
    GameObject& t = object(s, "Truck", {0, 0, 0});
    t.setTag("Player");
    t.addComponent<Rigidbody>().setVelocity({5, 0, 0});
    truck = &t.addComponent<PhysRecorder>();
    // The bucket has the collider but no body of its own; the body is on its parent. Events have
    // to reach both objects.
    GameObject& b = object(s, "Bucket", {0, 0, 0}, &t);
    b.setTag("Bucket");
    box(b, {0.5f, 0.5f, 0.5f});
    bucket = &b.addComponent<PhysRecorder>();
  });
  // The boxes reach 0.25 and 0.5, so they meet while the bucket is between x = 2.25 and 3.75. At
  // 0.1 per step, step 23 (2.3) is the first inside and step 38 (3.8) the first outside.
  steps(60);
  // The bucket's centre moves 0.1 a step; the boxes meet while it is within 0.75 of the zone's.
  expectOneVisit(*truck, "trigger", "Zone", "Finish", 23, 38);
  expectOneVisit(*bucket, "trigger", "Zone", "Finish", 23, 38);
  // The zone is told of the collider's own object, Bucket, and not of the truck that holds the
  // body.
  expectOneVisit(*zone, "trigger", "Bucket", "Bucket", 23, 38);
}

// The collider sits on Tip, at x = 1 below Arm, and only its ancestors are written to. Each case
// must carry Tip onto a zone at x = 5, or by a half turn about the vertical to x = -1. A way of
// moving that physics fails to notice shows up as an empty log.
TEST_F(PhysicsTest, EveryWayOfMovingAParentMovesTheCollidersBelowIt) {
  struct Case {
    const char* name;
    Vec3 zoneAt;
    std::function<void(GameObject& arm, GameObject& offset)> move;
  };
  const gw::Quat halfTurn = gw::Quat::angleAxis(180, Vec3::up());
  const Case cases[] = {
      {"local position",
       {5, 0, 0},
       [](GameObject& a, GameObject&) {
         a.transform().setLocalPosition({4, 0, 0});
       }},
      {"world position",
       {5, 0, 0},
       [](GameObject& a, GameObject&) {
         a.transform().setPosition(a.transform().position() + Vec3{4, 0, 0});
       }},
      {"translation",
       {5, 0, 0},
       [](GameObject& a, GameObject&) {
         a.transform().translate({4, 0, 0});
       }},
      {"local scale",
       {5, 0, 0},
       [](GameObject& a, GameObject&) {
         // Scaling moves Tip as well as stretching it: its local x of 1 becomes 5.
         a.transform().setLocalScale({5, 1, 1});
       }},
      {"local rotation",
       {-1, 0, 0},
       [&](GameObject& a, GameObject&) { a.transform().setLocalRotation(halfTurn); }},
      {"world rotation",
       {-1, 0, 0},
       [&](GameObject& a, GameObject&) { a.transform().setRotation(halfTurn); }},
      {"local Euler angles",
       {-1, 0, 0},
       [](GameObject& a, GameObject&) {
         a.transform().setLocalEulerAngles({0, 180, 0});
       }},
      {"incremental rotation",
       {-1, 0, 0},
       [](GameObject& a, GameObject&) {
         a.transform().rotate({0, 180, 0});
       }},
      {"a new parent, local pose kept",
       {5, 0, 0},
       [](GameObject& a, GameObject& offset) { a.setParent(&offset, false); }},
      {"the body's own object",
       {5, 0, 0},
       [](GameObject& a, GameObject&) {
         a.parent()->transform().translate({4, 0, 0});
       }},
      {"the part and the body together",
       {5, 0, 0},
       [](GameObject& a, GameObject&) {
         // Either write alone leaves Tip at x = 3, short of the zone, so the enter comes only if
         // both are taken into account in the same step.
         a.transform().setLocalPosition({2, 0, 0});
         a.parent()->transform().translate({2, 0, 0});
       }},
  };
  // One car per case, each with its zone, far enough apart to meet only their own.
  struct Rig {
    PhysRecorder* zone = nullptr;
    GameObject* arm = nullptr;
    GameObject* offset = nullptr;
  };
  std::vector<Rig> rigs(std::size(cases));
  build([&](gw::Scene& s) {
    for (std::size_t i = 0; i < rigs.size(); ++i) {
      const Vec3 lane{0, 0, 10.f * static_cast<float>(i)};
      GameObject& z = object(s, "Zone", cases[i].zoneAt + lane);
      box(z, Vec3::one(), true);
      rigs[i].zone = &z.addComponent<PhysRecorder>();
      GameObject& car = object(s, "Car", lane);
      car.addComponent<Rigidbody>().setKinematic(true);
      rigs[i].offset = &object(s, "Offset", {4, 0, 0}, &car);
      rigs[i].arm = &object(s, "Arm", {0, 0, 0}, &car);
      box(object(s, "Tip", {1, 0, 0}, rigs[i].arm));
    }
  });
  steps(3);
  // All cases are moved between steps 3 and 4, after physics has already settled the old
  // positions, so the enter is due on step 4.
  for (std::size_t i = 0; i < rigs.size(); ++i)
    cases[i].move(*rigs[i].arm, *rigs[i].offset);
  steps(1);
  for (std::size_t i = 0; i < rigs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // A single entry also shows that nothing touched the zone during the first three steps.
    ASSERT_EQ(rigs[i].zone->log.size(), 1u);
    EXPECT_EQ(rigs[i].zone->log[0].what, "trigger enter");
    EXPECT_EQ(rigs[i].zone->log[0].step, 4);
  }
}

// Physics looks only at colliders below a transform written since its last step: a collider that
// changed parents must be found through its new ones, also once the old ones are gone.
TEST_F(PhysicsTest, ACollidersNewParentsMoveItOnLaterSteps) {
  // Two changes with one step between them: first swaps parents without moving the collider, then
  // moves a new ancestor.
  struct Case {
    const char* name;
    std::function<void(gw::Scene&, GameObject& arm, GameObject& holder, GameObject& fresh)> first;
    std::function<void(GameObject& fresh)> then;
  };
  const Case cases[] = {
      {"the new parent moved a step later",
       [](gw::Scene&, GameObject& a, GameObject&, GameObject& f) { a.setParent(&f, false); },
       [](GameObject& f) {
         f.transform().translate({4, 0, 0});
       }},
      {"the old parent destroyed, the new one moved a step later",
       [](gw::Scene& s, GameObject& a, GameObject& h, GameObject& f) {
         // The arm is taken out from under the holder first, so it is no longer a child of it when
         // the holder is destroyed.
         a.setParent(&f, false);
         s.destroy(h);
       },
       [](GameObject& f) {
         f.transform().translate({4, 0, 0});
       }},
      {"the new parent's own parent moved a step later",
       [](gw::Scene&, GameObject& a, GameObject&, GameObject& f) { a.setParent(&f, false); },
       [](GameObject& f) {
         // Fresh's parent is Mount, two levels above the arm, so the whole new chain of ancestors
         // has to be followed and not just the direct parent.
         f.parent()->transform().setLocalPosition({4, 0, 0});
       }},
  };
  struct Rig {
    PhysRecorder* zone = nullptr;
    GameObject* arm = nullptr;
    GameObject* holder = nullptr;
    GameObject* fresh = nullptr;
  };
  std::vector<Rig> rigs(std::size(cases));
  build([&](gw::Scene& s) {
    for (std::size_t i = 0; i < rigs.size(); ++i) {
      const Vec3 lane{0, 0, 10.f * static_cast<float>(i)};
      GameObject& z = object(s, "Zone", Vec3{5, 0, 0} + lane);
      box(z, Vec3::one(), true);
      rigs[i].zone = &z.addComponent<PhysRecorder>();
      GameObject& car = object(s, "Car", lane);
      car.addComponent<Rigidbody>().setKinematic(true);
      rigs[i].holder = &object(s, "Holder", {0, 0, 0}, &car);
      rigs[i].arm = &object(s, "Arm", {0, 0, 0}, rigs[i].holder);
      box(object(s, "Tip", {1, 0, 0}, rigs[i].arm));
      GameObject& mount = object(s, "Mount", {0, 0, 0}, &car);
      rigs[i].fresh = &object(s, "Fresh", {0, 0, 0}, &mount);
    }
  });
  steps(3);
  for (std::size_t i = 0; i < rigs.size(); ++i)
    cases[i].first(scene(), *rigs[i].arm, *rigs[i].holder, *rigs[i].fresh);
  // This step lets physics take in the change of parents by itself. On step 5 the only new write
  // is then the one to the new ancestor.
  steps(1);
  for (std::size_t i = 0; i < rigs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // All objects involved sit at local zero, so Tip is still at x = 1 after the swap. An enter
    // here would come from the change of parents and make the next check meaningless.
    EXPECT_TRUE(rigs[i].zone->log.empty());
    cases[i].then(*rigs[i].fresh);
  }
  steps(1);
  for (std::size_t i = 0; i < rigs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_EQ(rigs[i].zone->log.size(), 1u);
    EXPECT_EQ(rigs[i].zone->log[0].what, "trigger enter");
    EXPECT_EQ(rigs[i].zone->log[0].step, 5);
  }
}

// A transform another reader's write log already watches cannot tell physics of its writes:
// the colliders below it are looked at on every step instead.
TEST_F(PhysicsTest, CollidersBelowATransformWatchedElsewhereStillFollowItsMoves) {
  PhysRecorder* zone = nullptr;
  GameObject* car = nullptr;
  // Declared outside the build callback so that it goes on watching while the steps run.
  gw::WriteLog elsewhere;
  build([&](gw::Scene& s) {
    GameObject& z = object(s, "Zone", {5, 0, 0});
    box(z, Vec3::one(), true);
    zone = &z.addComponent<PhysRecorder>();
    car = &object(s, "Car", {});
    car->addComponent<Rigidbody>().setKinematic(true);
    box(object(s, "Tip", {1, 0, 0}, car));
    // Done while the scene is being built, ahead of the first step that the test runs.
    elsewhere.add(elsewhere.watch(car->transform()), 1);
  });
  steps(3);
  ASSERT_TRUE(zone->log.empty());
  // Moves Tip from x = 1 to 5, onto the zone, by a write to the watched transform alone.
  car->transform().setLocalPosition({4, 0, 0});
  steps(1);
  ASSERT_EQ(zone->log.size(), 1u);
  EXPECT_EQ(zone->log[0].what, "trigger enter");
}

// A box that moves without turning keeps the axes of its last turn: a long bar turned across
// onto a zone stays on it while it slides along, and leaves it when turned back.
TEST_F(PhysicsTest, ABoxKeepsTheAxesOfItsLastTurnWhileItSlides) {
  PhysRecorder* zone = nullptr;
  GameObject* bar = nullptr;
  build([&](gw::Scene& s) {
    GameObject& z = object(s, "Zone", {0, 0, 2.5f});
    box(z, Vec3::one(), true);
    zone = &z.addComponent<PhysRecorder>();
    bar = &object(s, "Bar", {0, 0, 0});
    bar->addComponent<Rigidbody>().setKinematic(true);
    // The bar reaches 3 along x but only 0.5 along z, while the zone begins at z = 2. It can meet
    // the zone only when turned across.
    box(*bar, {6, 1, 1});
  });
  const gw::Quat across = gw::Quat::angleAxis(90, Vec3::up());
  // The moves build on each other and have to run in this order. The slides are the real check: if
  // the box fell back to unturned axes there, an exit would be heard instead of a stay.
  const struct {
    const char* what;
    std::function<void()> move;
    const char* heard;  // nullptr: nothing
  } moves[] = {
      {"turned across onto the zone", [&] { bar->transform().setLocalRotation(across); },
       "trigger enter"},
      {"slid along, not turned",
       [&] {
         bar->transform().translate({0.2f, 0, 0});
       },
       "trigger stay"},
      {"slid further",
       [&] {
         bar->transform().translate({0.2f, 0, 0});
       },
       "trigger stay"},
      {"turned back", [&] { bar->transform().setLocalRotation(gw::Quat{}); }, "trigger exit"},
      {"slid back, not turned",
       [&] {
         bar->transform().translate({-0.4f, 0, 0});
       },
       nullptr},
  };
  steps(3);
  ASSERT_TRUE(zone->log.empty());
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    // Leaves just the events of the one step that follows, so each move is judged by a single
    // entry.
    zone->log.clear();
    m.move();
    steps(1);
    if (!m.heard) {
      EXPECT_TRUE(zone->log.empty());
      continue;
    }
    ASSERT_EQ(zone->log.size(), 1u);
    EXPECT_EQ(zone->log[0].what, m.heard);
  }
}

TEST_F(PhysicsTest, CollisionContinuesOnEveryStepOfContactAndPushOutHoldsAtTheWall) {
  PhysRecorder *mover = nullptr, *wall = nullptr;
  PhysPusher* pusher = nullptr;
  Rigidbody* body = nullptr;
  build([&](gw::Scene& s) {
    GameObject& w = object(s, "Wall", {5, 0, 0});
    box(w, {1, 4, 4});
    wall = &w.addComponent<PhysRecorder>();
    GameObject& m = object(s, "Dozer", {0, 0, 0});
    body = &m.addComponent<Rigidbody>();
    box(m);
    mover = &m.addComponent<PhysRecorder>();
    pusher = &m.addComponent<PhysPusher>();
    // 0.2 per step. The wall's near face is at x = 4.5 and the dozer reaches 0.5 ahead of its
    // centre, so it touches at x = 4.0 on step 20.
    pusher->velocity = {10, 0, 0};
  });
  steps(60);
  EXPECT_NEAR(body->transform().position().x, 4.f, 2e-3f);
  // Reversed after step 60, so step 61 is the first to move away and brings the exit. The
  // remaining steps would reveal any event that came after it.
  pusher->velocity = {-10, 0, 0};
  steps(5);
  // Touching from step 20 (x = 4.0), pushed back on each later step, apart on step 61.
  expectOneVisit(*mover, "collision", "Wall", "Untagged", 20, 61);
  expectOneVisit(*wall, "collision", "Dozer", "Untagged", 20, 61);
  EXPECT_EQ(wall->transform().position(), (Vec3{5, 0, 0}));
}

// Contact leaves the two bodies with one common velocity that keeps their momentum. The mover,
// whose mass is left at its default and counts as 1, gives 10 * 1 / (1 + 1) = 5 against its equal
// and 10 * 1 / (1 + 3) = 2.5 against the heavier body. Anything static or kinematic takes none,
// and the mover stops.
TEST_F(PhysicsTest, PushOutMovesOnlyDynamicBodiesAndRemovesTheApproach) {
  struct Case {
    const char* name;
    bool otherHasBody;
    bool otherKinematic;
    float otherMass;
    float moverVelocity;  // after the meeting
    float otherVelocity;
  };
  const Case cases[] = {
      {"static wall", false, false, 1, 0, 0},
      {"kinematic body", true, true, 1, 0, 0},
      {"equal dynamic body", true, false, 1, 5, 5},
      {"three times heavier body", true, false, 3, 2.5f, 2.5f},
  };
  std::vector<Rigidbody*> movers, others;
  std::vector<GameObject*> otherObjects;
  build([&](gw::Scene& s) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      float lane = 10.f * static_cast<float>(i);
      GameObject& m = object(s, "Mover", {0, 0, lane});
      auto& mb = m.addComponent<Rigidbody>();
      mb.setVelocity({10, 0, 0});
      box(m);
      movers.push_back(&mb);
      GameObject& o = object(s, "Other", {5, 0, lane});
      box(o);
      Rigidbody* ob = nullptr;
      if (cases[i].otherHasBody) {
        ob = &o.addComponent<Rigidbody>();
        ob->setKinematic(cases[i].otherKinematic);
        ob->setMass(cases[i].otherMass);
      }
      // Stays null for the static wall, keeping the list in step with cases. The loop below tests
      // for it.
      others.push_back(ob);
      otherObjects.push_back(&o);
    }
  });
  // The boxes meet around step 20, when the gap of 4 is used up at 0.2 per step. The rest lets a
  // pushed pair travel on together.
  steps(30);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(movers[i]->velocity().x, c.moverVelocity, 1e-4f);
    if (others[i]) {
      EXPECT_NEAR(others[i]->velocity().x, c.otherVelocity, 1e-4f);
    }
    auto* mc = movers[i]->gameObject().getComponent<BoxCollider>();
    auto* oc = otherObjects[i]->getComponent<BoxCollider>();
    auto p = gw::penetration(mc->worldBox(), oc->worldBox());
    // Resting contact may keep a small overlap, so up to kContactSlop of depth is accepted, as is
    // no contact at all.
    EXPECT_TRUE(!p || p->depth <= gw::kContactSlop);
    if (c.otherVelocity == 0) {
      // Compared exactly: the correction must fall wholly on the mover, with no share of it
      // leaking into a static or kinematic object.
      EXPECT_EQ(otherObjects[i]->transform().position().x, 5.f);
      EXPECT_NEAR(movers[i]->transform().position().x, 4.f, 2e-3f);
    }
  }
}

// A contact ends when one side is taken out; see collider.h for the rule tested here. Each case
// has its own zone, truck (a kinematic body) and bucket (the truck's collider, a child) in a lane.
TEST_F(PhysicsTest, TakingAColliderOutEndsItsContactsAsDocumented) {
  using Action = std::function<void(GameObject & zone, GameObject & truck, GameObject & bucket)>;
  // An empty takeOut means the zone ends the contact itself; an empty putBack means there is
  // nothing to restore, and no second enter is expected.
  struct Case {
    const char* name;
    bool zoneDisarmsItself;
    Action takeOut;
    Action putBack;
    int zoneExits, truckExits, bucketExits;  // bucketExits -1: the bucket is gone
  };
  auto colliderOf = [](GameObject& o) { return o.getComponent<BoxCollider>(); };
  const Case cases[] = {
      {"zone collider disabled", false,
       [&](GameObject& z, GameObject&, GameObject&) { colliderOf(z)->setEnabled(false); },
       [&](GameObject& z, GameObject&, GameObject&) { colliderOf(z)->setEnabled(true); }, 1, 1, 1},
      {"bucket deactivated", false,
       [](GameObject&, GameObject&, GameObject& b) { b.setActive(false); },
       [](GameObject&, GameObject&, GameObject& b) { b.setActive(true); }, 1, 1, 0},
      {"bucket destroyed", false,
       [](GameObject&, GameObject&, GameObject& b) { b.scene().destroy(b); }, nullptr, 0, 0, -1},
      {"truck's body disabled", false,
       [](GameObject&, GameObject& t, GameObject&) {
         // The bucket's collider stays enabled and in place. Losing the body above it is enough to
         // end the contact for all three.
         t.getComponent<Rigidbody>()->setEnabled(false);
       },
       [](GameObject&, GameObject& t, GameObject&) {
         t.getComponent<Rigidbody>()->setEnabled(true);
       },
       1, 1, 1},
      {"zone disarms itself on entry", true, nullptr, nullptr, 1, 1, 1},
  };
  struct Lane {
    GameObject *zone, *truck, *bucket;
  };
  std::vector<Lane> lanes;
  build([&](gw::Scene& s) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      Vec3 at{0, 0, 10.f * static_cast<float>(i)};
      Lane l;
      l.zone = &object(s, "Zone", at);
      box(*l.zone, {2, 2, 2}, true);
      l.zone->addComponent<PhysRecorder>();
      if (cases[i].zoneDisarmsItself) l.zone->addComponent<PhysDisarm>();
      l.truck = &object(s, "Truck", at);
      l.truck->addComponent<Rigidbody>().setKinematic(true);
      l.truck->addComponent<PhysRecorder>();
      l.bucket = &object(s, "Bucket", {}, l.truck);
      box(*l.bucket);
      l.bucket->addComponent<PhysRecorder>();
      lanes.push_back(l);
    }
  });
  auto recorder = [](GameObject* o) { return o->getComponent<PhysRecorder>(); };
  // Zone and bucket overlap from the start, so the enter falls on step 1 and two stays follow
  // before anything is taken out.
  steps(3);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_EQ(recorder(lanes[i].zone)->count("trigger enter"), 1);
    ASSERT_EQ(recorder(lanes[i].truck)->count("trigger enter"), 1);
    ASSERT_EQ(recorder(lanes[i].bucket)->count("trigger enter"), 1);
    if (cases[i].takeOut) cases[i].takeOut(*lanes[i].zone, *lanes[i].truck, *lanes[i].bucket);
  }
  // More steps than the exit needs, so that a second exit or a late one would be counted too.
  steps(4);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    PhysRecorder* zone = recorder(lanes[i].zone);
    EXPECT_EQ(zone->count("trigger exit"), c.zoneExits);
    EXPECT_EQ(recorder(lanes[i].truck)->count("trigger exit"), c.truckExits);
    // In the case where the bucket was destroyed its pointer in the lane is stale and must not be
    // followed.
    if (c.bucketExits >= 0) {
      EXPECT_EQ(recorder(lanes[i].bucket)->count("trigger exit"), c.bucketExits);
    }
    // The exit comes on the first step after the collider was taken out (a zone that disarms in
    // its entry handler on step 1 hears it on step 2).
    for (const PhysEvent& e : zone->log) {
      if (e.what == "trigger exit") {
        EXPECT_EQ(e.step, c.takeOut ? 4 : 2);
      }
    }
    if (c.putBack) c.putBack(*lanes[i].zone, *lanes[i].truck, *lanes[i].bucket);
  }
  steps(2);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Putting the collider or the body back begins a new contact with its own enter, although
    // nothing has moved.
    int enters = cases[i].putBack ? 2 : 1;
    EXPECT_EQ(recorder(lanes[i].zone)->count("trigger enter"), enters);
    EXPECT_EQ(recorder(lanes[i].truck)->count("trigger enter"), enters);
  }
}

// A handler of the exit from one zone must run before the handler of the entry into the next,
// so that a chain of zones never sees the body in two of them.
TEST_F(PhysicsTest, ABodyMovedFromOneZoneIntoAnotherInOneStepHearsTheExitFirst) {
  PhysRecorder* truck = nullptr;
  GameObject* t = nullptr;
  build([&](gw::Scene& s) {
    box(object(s, "ZoneA", {0, 0, 0}), Vec3::one(), true);
    box(object(s, "ZoneB", {10, 0, 0}), Vec3::one(), true);
    t = &object(s, "Truck", {0, 0, 0});
    t->addComponent<Rigidbody>().setKinematic(true);
    box(*t);
    truck = &t->addComponent<PhysRecorder>();
  });
  // Leaves an enter and a stay for ZoneA in the log, so the entries of the jump begin at index 2.
  steps(2);
  t->transform().setPosition({10, 0, 0});
  steps(1);
  ASSERT_EQ(truck->log.size(), 4u);
  EXPECT_EQ(truck->log[2].what + " " + truck->log[2].other, "trigger exit ZoneA");
  EXPECT_EQ(truck->log[3].what + " " + truck->log[3].other, "trigger enter ZoneB");
  EXPECT_EQ(truck->log[2].step, truck->log[3].step);
}

TEST_F(PhysicsTest, ATouchingPairWhoseKindChangesEndsOneContactAndBeginsTheOther) {
  struct Case {
    const char* name;
    bool triggerBefore;
    std::vector<std::string> afterTheChange;
  };
  const Case cases[] = {
      {"a solid box made a trigger", false, {"collision exit", "trigger enter"}},
      {"a trigger made solid", true, {"trigger exit", "collision enter"}},
  };
  std::vector<PhysRecorder*> trucks;
  std::vector<BoxCollider*> walls;
  build([&](gw::Scene& s) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      float z = 10.f * static_cast<float>(i);
      walls.push_back(&box(object(s, "Wall", {0.5f, 0, z}), Vec3::one(), cases[i].triggerBefore));
      GameObject& t = object(s, "Truck", {0, 0, z});
      // Kinematic, so the solid overlap of 0.5 is not pushed apart and the pair is still touching
      // when its kind changes.
      t.addComponent<Rigidbody>().setKinematic(true);
      box(t);
      trucks.push_back(&t.addComponent<PhysRecorder>());
    }
  });
  steps(2);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_EQ(trucks[i]->log.size(), 2u) << cases[i].name;
    // Nothing moves here. The flag alone has to end the old contact and begin the new one, in that
    // order and within one step.
    walls[i]->setTrigger(!cases[i].triggerBefore);
  }
  steps(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::string> heard;
    // Skips the enter and the stay of the first two steps.
    for (std::size_t e = 2; e < trucks[i]->log.size(); ++e)
      heard.push_back(trucks[i]->log[e].what);
    EXPECT_EQ(heard, cases[i].afterTheChange) << cases[i].name;
  }
}

TEST_F(PhysicsTest, BadSceneDataIsReportedAndLeftOutOfPhysics) {
  Rigidbody* weightless = nullptr;
  gw::MeshCollider *teapot = nullptr, *pipe = nullptr;
  build([&](gw::Scene& s) {
    GameObject& o = object(s, "Truck", {0, 0, 0});
    weightless = &o.addComponent<Rigidbody>();
    // Writes the value straight into the field by its description, so no setter can refuse it. The
    // bad value is then found only once the object is taken into physics.
    const gw::FieldDesc* mass = gw::classInfoOf<Rigidbody>().type.findField("mass");
    *static_cast<float*>(mass->access(gw::erase(*weightless))) = 0;
    weightless->setVelocity({1, 0, 0});
    GameObject& rock = object(s, "Rock", {5, 0, 0});
    teapot = &rock.addComponent<gw::MeshCollider>();
    const gw::FieldDesc* mesh = gw::classInfoOf<gw::MeshCollider>().type.findField("mesh");
    *static_cast<std::string*>(mesh->access(gw::erase(*teapot))) = "teapot";
    GameObject& p = object(s, "Pipe", {-5, 0, 0});
    // The cylinder's bounds are 1 by 2 by 1, with half extents of 0.5, 1 and 0.5. This scale makes
    // them 1 on each axis, which shows that the mesh bounds are scaled with the object.
    p.transform().setLocalScale({2, 1, 2});
    pipe = &p.addComponent<gw::MeshCollider>();
    pipe->setMesh("cylinder");
  });
  steps(5);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "Rigidbody.mass on /Truck"));
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "MeshCollider.mesh on /Rock"));
  EXPECT_FALSE(weightless->inWorld());
  // A velocity of 1 would have moved the body by 0.1 over five steps, so standing still shows that
  // it really takes no part.
  EXPECT_EQ(weightless->transform().position(), Vec3{});
  EXPECT_FALSE(teapot->inWorld());
  EXPECT_TRUE(pipe->inWorld());
  EXPECT_EQ(pipe->worldBox().halfExtents, (Vec3{1, 1, 1}));
  // Bad values given through a setter are thrown back at the caller, unlike those found in scene
  // data, which are logged while the scene runs on.
  EXPECT_THROW(pipe->setMesh("teapot"), gw::SceneError);
  EXPECT_THROW(weightless->setDrag(-1), gw::SceneError);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestSolidCollider) {
  build([&](gw::Scene& s) {
    box(object(s, "Near", {5, 0, 0}));
    box(object(s, "Far", {9, 0, 0}));
    box(object(s, "Mist", {2, 0, 0}), Vec3::one(), true);
  });
  steps(1);
  // The direction has length 2 on purpose. The distance is still 4.5, the near face at 5 - 0.5, so
  // it is measured in world units and not in multiples of the direction. Mist is closer but is a
  // trigger, which a plain ray passes.
  auto hit = world().raycast({0, 0, 0}, {2, 0, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "Near");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-5f);
  EXPECT_EQ(world()
                .raycast({0, 0, 0}, {1, 0, 0}, 100, {.hitTriggers = true})
                ->collider->gameObject()
                .name(),
            "Mist");
  // The limit of 4 ends short of the face at 4.5, and the next ray points away from all the boxes.
  EXPECT_FALSE(world().raycast({0, 0, 0}, {1, 0, 0}, 4));
  EXPECT_FALSE(world().raycast({0, 0, 0}, {-1, 0, 0}, 100));
}

TEST_F(PhysicsTest, AThickRaySkipsWhatItIsToldToAndWhatHoldsItsStart) {
  build([&](gw::Scene& s) {
    GameObject& truck = object(s, "Truck", {0, 0, 0});
    box(truck, {2, 2, 4});
    // Child of the truck, and outside its box: the truck ends at z = -2 and the load begins at
    // -2.5. It therefore does not hold the ray's start, yet is skipped along with the truck when
    // that is ignored.
    box(object(s, "Load", {0, 0, -3}, &truck));
    box(object(s, "Wall", {0, 0, -8}), {10, 4, 1});
    // Spans x from 0.35 to 0.55, so a thin ray along x = 0 misses it and a radius of 0.4 reaches
    // it.
    box(object(s, "Post", {0.45f, 0, -5}), {0.2f, 4, 0.2f});
  });
  steps(1);
  GameObject& truck = *scene().find("Truck");
  struct Case {
    const char* what;
    gw::RayQuery query;
    const char* hit;
    float distance;
  };
  // For the ball, 4.5 is the post's face at 4.9 less the whole radius of 0.4. The thick ray thus
  // treats boxes as grown by the radius along their axes; a round ball would touch the post's edge
  // only at about 4.71.
  const Case cases[] = {
      {"a thin ray stops at once inside the truck", {}, "Truck", 0},
      {"the truck's start is passed through; its load is not",
       {.passStartInside = true},
       "Load",
       2.5f},
      {"the truck and what it carries are passed through", {.ignore = &truck}, "Wall", 7.5f},
      {"a ball of 0.4 meets the post beside the ray",
       {.radius = 0.4f, .ignore = &truck},
       "Post",
       4.5f},
  };
  for (const Case& c : cases) {
    auto hit = world().raycast({0, 0, 0}, {0, 0, -1}, 20, c.query);
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->collider->gameObject().name(), c.hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
  }
}

}  // namespace
