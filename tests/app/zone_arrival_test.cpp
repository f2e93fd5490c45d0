#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "app/steering.h"
#include "platform/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"
#include "support/runtime_fixture.h"

namespace {

using gw::Vec3;

// /Mover: a 2 x 1.5 x 4 solid box; /Site/Zone: a trigger box under a parent; /Far: another
// parent 40 m away. Each test poses them.
class ZoneArrivalTest : public gw::test::RuntimeTest {
 public:
  gw::GameObject* mover = nullptr;
  gw::GameObject* site = nullptr;
  gw::GameObject* far = nullptr;
  gw::GameObject* zoneObject = nullptr;
  gw::BoxCollider* moverBox = nullptr;
  gw::BoxCollider* zone = nullptr;
  using RuntimeTest::rt;
  using RuntimeTest::scene;

  void SetUp() override {
    RuntimeTest::SetUp();
    start([this](gw::Scene& s) {
      mover = &s.createObject("Mover");
      moverBox = &mover->addComponent<gw::BoxCollider>();
      moverBox->setSize({2, 1.5f, 4});
      site = &s.createObject("Site");
      zoneObject = &s.createObject("Zone", site);
      zone = &zoneObject->addComponent<gw::BoxCollider>();
      zone->setTrigger(true);
      far = &s.createObject("Far");
      far->transform().setPosition({40, 0, 0});
    });
  }

 protected:
  // What the exact box test says of the zone and the mover (its box, or its position) now.
  bool touching() const {
    gw::OrientedBox point;
    point.center = mover->transform().position();
    const gw::OrientedBox z = zone->worldBox();
    return gw::overlaps(z, moverBox->worldBox()) || gw::overlaps(z, point);
  }
};

TEST_F(ZoneArrivalTest, AFirstLookFindsWhatTheExactBoxTestFindsHoweverTheyStand) {
  // Random poses, rotations, scales and sizes, many of them near contact: corners, edges and
  // faces a hair apart or just touching.
  uint32_t seed = 20261225;
  auto unit = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto spread = [&](float half) { return (unit() * 2 - 1) * half; };
  auto angles = [&] { return Vec3{unit() * 360, unit() * 360, unit() * 360}; };
  int touches = 0, apart = 0;
  for (int i = 0; i < 3000; ++i) {
    mover->transform().setLocalEulerAngles(angles());
    site->transform().setLocalPosition({spread(6), spread(6), spread(6)});
    site->transform().setLocalEulerAngles(angles());
    site->transform().setLocalScale({0.5f + unit() * 2, 0.5f + unit() * 2, 0.5f + unit() * 2});
    zoneObject->transform().setLocalPosition({spread(1), spread(1), spread(1)});
    zone->setSize({0.05f + unit() * 5, 0.05f + unit() * 5, 0.05f + unit() * 5});
    gw::ZoneArrival arrival;
    const bool expected = touching();
    ASSERT_EQ(arrival.reached(*mover, site, 2), expected) << "case " << i;
    ++(expected ? touches : apart);
  }
  // Large zones whose corner comes at the mover along the diagonal, where a box reaches furthest
  // from its centre.
  zoneObject->transform().setLocalPosition({0, 0, 0});
  site->transform().setLocalScale({1, 1, 1});
  for (int i = 0; i < 1000; ++i) {
    const float size = 6 + unit() * 6;
    zone->setSize({size, size, size});
    const Vec3 corner{unit() < 0.5f ? -1.f : 1.f, unit() < 0.5f ? -1.f : 1.f,
                      unit() < 0.5f ? -1.f : 1.f};
    const gw::Quat turn = gw::Quat::euler(angles());
    mover->transform().setLocalEulerAngles(angles());
    site->transform().setLocalRotation(turn);
    site->transform().setLocalPosition(turn.rotate(corner * (-size / 2 * (1 + unit() * 0.6f))));
    gw::ZoneArrival arrival;
    const bool expected = touching();
    ASSERT_EQ(arrival.reached(*mover, site, 2), expected) << "corner case " << i;
    ++(expected ? touches : apart);
  }
  EXPECT_GT(touches, 600);
  EXPECT_GT(apart, 600);
}

TEST_F(ZoneArrivalTest, LaterLooksSeeTheZoneMovedOrChangedSinceTheLastOne) {
  zone->setSize({4, 3, 4});
  site->transform().setPosition({30, 0, 0});
  gw::ZoneArrival arrival;
  ASSERT_FALSE(arrival.reached(*mover, site, 2));
  struct Change {
    const char* what;
    void (*apply)(ZoneArrivalTest&);
    bool touches;
  };
  const Change changes[] = {
      {"its parent moves onto the mover",
       [](ZoneArrivalTest& t) {
         t.site->transform().setPosition({0, 0, 1});
       },
       true},
      {"its parent moves away",
       [](ZoneArrivalTest& t) {
         t.site->transform().setPosition({30, 0, 0});
       },
       false},
      {"it grows to reach the mover",
       [](ZoneArrivalTest& t) {
         t.zone->setSize({70, 3, 4});
       },
       true},
      {"it shrinks back",
       [](ZoneArrivalTest& t) {
         t.zone->setSize({4, 3, 4});
       },
       false},
      {"it moves onto the mover itself",
       [](ZoneArrivalTest& t) {
         t.zoneObject->transform().setLocalPosition({-30, 0, 0});
       },
       true},
      {"it is moved under a far parent",
       [](ZoneArrivalTest& t) { t.zoneObject->setParent(t.far, false); }, false},
      {"its parent turns it onto the mover",
       [](ZoneArrivalTest& t) {
         t.zoneObject->transform().setLocalPosition({0, 0, 40});
         t.far->transform().setLocalEulerAngles({0, -90, 0});
       },
       true},
  };
  for (const Change& c : changes) {
    c.apply(*this);
    ASSERT_EQ(touching(), c.touches) << c.what << ": the case is not what it says";
    // The first look after a change may still count the zone where the last look saw it.
    arrival.reached(*mover, zoneObject->parent() == far ? far : site, 2);
    EXPECT_EQ(arrival.reached(*mover, zoneObject->parent() == far ? far : site, 2), c.touches)
        << c.what;
  }
}

// A one-shot zone goes off in the frame the mover enters it: it counts when, at the look before,
// the mover was as near as a frame's travel (the last one's) and a little more. A long frame
// carries a vehicle a metre or more.
TEST_F(ZoneArrivalTest, AZoneThatGoesOffCountsWhenTheMoverWasAFramesTravelFromIt) {
  struct Case {
    const char* what;
    float step;  // metres the mover comes each look
    float gap;   // from its front to the zone at the look before the zone goes off
    bool arrived;
  };
  const Case cases[] = {
      {"a long frame's travel away", 1.5f, 1.2f, true},
      {"farther than a long frame brings it", 1.5f, 2.5f, false},
      {"a short frame's travel away", 0.2f, 0.6f, true},
      {"farther than a short frame brings it", 0.2f, 1.0f, false},
  };
  zone->setSize({4, 3, 4});
  site->transform().setPosition({0, 0, 20});
  const float zoneNear = 18;  // the zone's near face
  const float moverHalf = 2;  // half the mover's length
  for (const Case& c : cases) {
    zone->setEnabled(true);
    gw::ZoneArrival arrival;
    float front = zoneNear - c.gap - c.step;
    for (int look = 0; look < 2; ++look) {
      mover->transform().setPosition({0, 0, front - moverHalf});
      ASSERT_FALSE(arrival.reached(*mover, site, 2)) << c.what;
      front += c.step;
    }
    mover->transform().setPosition({0, 0, front - moverHalf});
    zone->setEnabled(false);
    EXPECT_EQ(arrival.reached(*mover, site, 2), c.arrived) << c.what;
  }
}

// The mover's boxes follow its every turn, and keep the last one while it drives straight on.
TEST_F(ZoneArrivalTest, LooksSeeTheMoverTurnAndDriveOn) {
  site->transform().setPosition({2.4f, 0, 0});
  // An arm reaching out behind the mover, which it can swing round to its side.
  gw::GameObject& arm = scene().createObject("Arm", mover);
  auto& reach = arm.addComponent<gw::BoxCollider>();
  reach.setSize({0.5f, 0.5f, 0.5f});
  reach.setCenter({0, 0, -2.4f});
  gw::ZoneArrival arrival;
  ASSERT_FALSE(arrival.reached(*mover, site, 2));
  const gw::Quat across = gw::Quat::angleAxis(90, Vec3::up());
  struct Move {
    const char* what;
    std::function<void()> apply;
    bool arrived;
  };
  const Move moves[] = {
      {"turned across, its long side onto the zone",
       [&] { mover->transform().setRotation(across); }, true},
      {"driven on without turning",
       [&] {
         mover->transform().translate({0, 0, 0.3f});
       },
       true},
      {"turned back", [&] { mover->transform().setRotation(gw::Quat{}); }, false},
      {"driven on again",
       [&] {
         mover->transform().translate({0, 0, -0.3f});
       },
       false},
      {"its arm swung onto the zone by a turn of its own",
       [&] { arm.transform().setLocalRotation(gw::Quat::angleAxis(-90, Vec3::up())); }, true},
      {"the mover driven on, the arm turned with it as before",
       [&] {
         mover->transform().translate({0.01f, 0, 0});
       },
       true},
  };
  for (const Move& m : moves) {
    m.apply();
    // The first look after a change may still count what the last look saw.
    arrival.reached(*mover, site, 2);
    EXPECT_EQ(arrival.reached(*mover, site, 2), m.arrived) << m.what;
  }
}

// The colliders found on the target and on the mover are kept between looks; every change of the
// tree below either is seen at the next look, and a trigger switched solid stops being a zone.
TEST_F(ZoneArrivalTest, LooksSeeCollidersAddedRemovedAndMovedBelowTheTargetOrTheMover) {
  zone->setSize({4, 3, 4});
  site->transform().setPosition({30, 0, 0});
  gw::ZoneArrival arrival;
  ASSERT_FALSE(arrival.reached(*mover, site, 2));
  struct Change {
    const char* what;
    void (*apply)(ZoneArrivalTest&);
    bool arrived;
  };
  const Change changes[] = {
      {"a trigger is added at the mover, away from the target",
       [](ZoneArrivalTest& t) {
         gw::GameObject& o = t.scene().createObject("Near");
         o.addComponent<gw::BoxCollider>().setTrigger(true);
       },
       false},
      {"it is moved under the target",
       [](ZoneArrivalTest& t) { t.scene().find("Near")->setParent(t.site); }, true},
      {"it is switched solid",
       [](ZoneArrivalTest& t) {
         t.scene().find("Site/Near")->getComponent<gw::BoxCollider>()->setTrigger(false);
       },
       false},
      {"it is a trigger again",
       [](ZoneArrivalTest& t) {
         t.scene().find("Site/Near")->getComponent<gw::BoxCollider>()->setTrigger(true);
       },
       true},
      {"it is moved out from under the target",
       [](ZoneArrivalTest& t) { t.scene().find("Site/Near")->setParent(nullptr); }, false},
      {"it is moved back and destroyed",
       [](ZoneArrivalTest& t) {
         gw::GameObject* o = t.scene().find("Near");
         o->setParent(t.site);
         t.scene().destroy(*o->getComponent<gw::BoxCollider>());
         t.rt().frame();
       },
       false},
      {"a collider is added below the mover, reaching the zone",
       [](ZoneArrivalTest& t) {
         gw::GameObject& arm = t.scene().createObject("Arm", t.mover);
         arm.transform().setLocalPosition({28.5f, 0, 0});
         arm.addComponent<gw::BoxCollider>();
       },
       true},
      {"its object is deactivated",
       [](ZoneArrivalTest& t) { t.scene().find("Mover/Arm")->setActive(false); }, false},
      {"it is activated again",
       [](ZoneArrivalTest& t) { t.scene().find("Mover/Arm")->setActive(true); }, true},
      {"it is moved off the mover",
       [](ZoneArrivalTest& t) { t.scene().find("Mover/Arm")->setParent(nullptr); }, false},
      {"it is moved back and its object destroyed",
       [](ZoneArrivalTest& t) {
         gw::GameObject* arm = t.scene().find("Arm");
         arm->setParent(t.mover);
         t.scene().destroy(*arm);
         t.rt().frame();
       },
       false},
  };
  for (const Change& c : changes) {
    c.apply(*this);
    // The first look after a change may still count what the last look saw.
    arrival.reached(*mover, site, 2);
    EXPECT_EQ(arrival.reached(*mover, site, 2), c.arrived) << c.what;
  }
}

}  // namespace
