// Transforms and rotations: world and local poses through rotated and scaled parents, re-parenting,
// Euler angles and incremental rotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/scene_error.h"
#include "platform/transform.h"

namespace {

using gw::Quat;
using gw::Vec3;

// Compares each component against an absolute tolerance, so a failure names the axis that is off.
// The checks are EXPECT, not ASSERT, so the calling test carries on after a miss.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Degrees between two rotations, precise for small angles (acos of a dot product is not).
double degreesApart(Quat a, Quat b) {
  // Squared length of a four-component difference. It is computed in double, so summing the
  // squares adds little error to the float components.
  auto d2 = [](double x, double y, double z, double w) { return x * x + y * y + z * z + w * w; };
  // A quaternion and its negation are the same rotation, so the distance is taken to b and to -b
  // and the smaller one counts. Without this, equal rotations with opposite signs would read as
  // 360 degrees apart.
  double minus = d2(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
  double plus = d2(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
  // For unit quaternions a rotation of t degrees leaves a chord of 2 sin(t/4), hence four times
  // the arcsine of half the chord. For 90 degrees apart, the squared distance is about 0.586, the
  // chord 0.765, half of it 0.383, whose arcsine is 22.5 degrees, and four times that is 90.
  return 4 * std::asin(std::sqrt(std::min(minus, plus)) / 2) * 180 / 3.14159265358979;
}

// A local pose as the tests apply it: position, Euler angles in degrees and scale per axis.
struct Pose {
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
};

// googletest builds a new fixture for each test, so no objects carry over between tests. Within
// one test the loops keep adding to the same scene, and objects of equal names pile up in it.
class Transforms : public ::testing::Test {
 protected:
  gw::Scene scene{"transforms"};
};

// Parent and grandparent poses to nest a child under.
const Pose kParents[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 2}, {30, 45, 60}, {2, 2, 2}},
    {{10, -3, 7}, {-20, 170, 5}, {0.5f, 3, 1.5f}},
};

// Runs all 16 pairings of the four parent poses, so the child is set through no rotation, one
// rotation and two, with uniform and uneven scales stacked in either order.
TEST_F(Transforms, WorldAndLocalRoundTripThroughRotatedAndScaledParents) {
  for (const Pose& outer : kParents) {
    for (const Pose& inner : kParents) {
      auto& grand = scene.createObject("G");
      grand.transform().setLocalPosition(outer.position);
      grand.transform().setLocalEulerAngles(outer.euler);
      grand.transform().setLocalScale(outer.scale);
      auto& parent = scene.createObject("P", &grand);
      parent.transform().setLocalPosition(inner.position);
      parent.transform().setLocalEulerAngles(inner.euler);
      parent.transform().setLocalScale(inner.scale);
      auto& child = scene.createObject("C", &parent);
      gw::Transform& t = child.transform();

      Vec3 world{3, -1, 2};
      Quat worldRot = Quat::euler({10, 20, 30});
      // World values are written while the parents are already posed, so the setters have to solve
      // for a local pose. The reads below must then rebuild the world pose from that local one.
      t.setPosition(world);
      t.setRotation(worldRot);
      expectNear(t.position(), world, 2e-4f);
      EXPECT_LT(degreesApart(t.rotation(), worldRot), 1e-3);
      // The local pose, put through the parents by hand, gives the world pose back.
      Vec3 byHand = parent.transform().transformPoint(t.localPosition());
      expectNear(byHand, world, 2e-4f);
      // The opposite direction of the check by hand: the world point taken into the parent's space
      // must be the local position that setPosition stored.
      expectNear(parent.transform().inverseTransformPoint(world), t.localPosition(), 2e-4f);
      Vec3 dir{0, 0, 1};
      expectNear(t.inverseTransformDirection(t.transformDirection(dir)), dir);
    }
  }
}

// Folders with the identity pose (a level's root, a group) between an object and its posed
// parent change no world value, however the folders' poses come and go.
TEST_F(Transforms, IdentityFoldersChangeNoWorldValue) {
  for (const Pose& outer : kParents) {
    auto& posed = scene.createObject("Posed");
    posed.transform().setLocalPosition(outer.position);
    posed.transform().setLocalEulerAngles(outer.euler);
    posed.transform().setLocalScale(outer.scale);
    auto& folder = scene.createObject("Folder", &posed);
    auto& inner = scene.createObject("Inner", &folder);
    auto& viaFolders = scene.createObject("C", &inner).transform();
    auto& direct = scene.createObject("C", &posed).transform();
    // Both objects get the same local pose, one two folders below the posed parent and one
    // directly below it. Any difference between them can then come only from the folders.
    for (gw::Transform* t : {&viaFolders, &direct}) {
      t->setLocalPosition({1, -2, 3});
      t->setLocalEulerAngles({10, 20, 30});
      t->setLocalScale({2, 1, 0.5f});
    }
    EXPECT_TRUE(folder.transform().identity());
    // These use EXPECT_EQ and not expectNear, because an identity folder has to leave the result
    // unchanged rather than merely close. Rounding added by passing through the folders would show
    // up here.
    EXPECT_EQ(viaFolders.position(), direct.position());
    EXPECT_EQ(viaFolders.rotation(), direct.rotation());
    EXPECT_EQ(viaFolders.lossyScale(), direct.lossyScale());
    EXPECT_EQ(viaFolders.inverseTransformPoint({4, 5, 6}), direct.inverseTransformPoint({4, 5, 6}));
    for (gw::Transform* t : {&viaFolders, &direct}) {
      t->setPosition({7, 8, 9});
      t->setRotation(Quat::euler({0, 45, 0}));
    }
    // The same world pose was written through both paths, so the local values solved from it must
    // agree as well.
    EXPECT_EQ(viaFolders.localPosition(), direct.localPosition());
    EXPECT_EQ(viaFolders.localRotation(), direct.localRotation());

    // A folder that takes a pose counts again, and stops counting once it is back at identity.
    const Vec3 before = viaFolders.position();
    // Only inner moves, without rotation or scale, so its offset simply adds to the child's local
    // position before the posed parent applies. Under the first pose, local {7, 8, 9} becomes {7,
    // 18, 9}.
    inner.transform().setLocalPosition({0, 10, 0});
    EXPECT_FALSE(inner.transform().identity());
    expectNear(viaFolders.position(),
               posed.transform().transformPoint(Vec3{0, 10, 0} + viaFolders.localPosition()));
    // The scale is set before the position is cleared, so the next check sees a folder whose
    // position is zero again and whose scale alone keeps it from being identity.
    inner.transform().setLocalScale({2, 2, 2});
    inner.transform().setLocalPosition({});
    EXPECT_FALSE(inner.transform().identity());
    inner.transform().setLocalScale(Vec3::one());
    EXPECT_TRUE(inner.transform().identity());
    EXPECT_EQ(viaFolders.position(), before);
    // The whole pose at once, as a scene's objects take theirs, tells identity the same way.
    inner.transform().setLocalPose({}, Quat::euler({0, 0, 10}), Vec3::one());
    EXPECT_FALSE(inner.transform().identity());
    inner.transform().setLocalPose({}, Quat(), Vec3::one());
    EXPECT_TRUE(inner.transform().identity());
  }
}

// The pose read at once is the three single reads to the bit: through posed parents, identity
// folders between them, and a tree deeper than the walk keeps in hand.
TEST_F(Transforms, TheWorldPoseAtOnceIsTheSingleReadsToTheBit) {
  auto expectSame = [](const gw::Transform& t, const char* where) {
    // worldPose is read once and compared with the three separate reads of the same unchanged
    // transform. The text in where tells which kind of tree failed.
    const gw::WorldPose w = t.worldPose();
    EXPECT_EQ(w.position, t.position()) << where;
    EXPECT_EQ(w.rotation, t.rotation()) << where;
    EXPECT_EQ(w.scale, t.lossyScale()) << where;
  };
  for (const Pose& outer : kParents) {
    for (const Pose& inner : kParents) {
      auto& grand = scene.createObject("G");
      grand.transform().setLocalPosition(outer.position);
      grand.transform().setLocalEulerAngles(outer.euler);
      grand.transform().setLocalScale(outer.scale);
      auto& folder = scene.createObject("Folder", &grand);
      auto& parent = scene.createObject("P", &folder);
      parent.transform().setLocalPosition(inner.position);
      parent.transform().setLocalEulerAngles(inner.euler);
      parent.transform().setLocalScale(inner.scale);
      auto& child = scene.createObject("C", &parent).transform();
      child.setLocalPosition({0.3f, -1.7f, 2.9f});
      child.setLocalEulerAngles({15, -40, 75});
      child.setLocalScale({1.5f, 0.25f, 3});
      expectSame(child, "child");
      // An object never given a pose starts the walk with an identity of its own, below a parent
      // that may be posed.
      expectSame(scene.createObject("Unposed", &parent).transform(), "unposed child");
      expectSame(grand.transform(), "top level");
    }
  }
  // Each pass nests one object deeper and compares at once, so depths from 2 to 41 objects are
  // covered and a change of method at some depth within that range is crossed. The local scales
  // stay near 1: forty of them multiply to about 1.49, 0.67 and 2.21.
  gw::GameObject* at = &scene.createObject("Deep");
  for (int i = 0; i < 40; ++i) {
    at = &scene.createObject("Level", at);
    at->transform().setLocalPosition({0.5f, 0.1f * static_cast<float>(i), -0.25f});
    at->transform().setLocalEulerAngles({3, 7.f * static_cast<float>(i), -2});
    at->transform().setLocalScale({1.01f, 0.99f, 1.02f});
    expectSame(at->transform(), "deep");
  }
}

// Takes one object through three moves: under a parent with the world pose kept, back to the top
// level, and under the parent again with the local pose kept.
TEST_F(Transforms, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
  for (const Pose& p : kParents) {
    auto& parent = scene.createObject("P");
    parent.transform().setLocalPosition(p.position);
    parent.transform().setLocalEulerAngles(p.euler);
    parent.transform().setLocalScale(p.scale);
    auto& o = scene.createObject("O");
    o.transform().setLocalPosition({1, 2, 3});
    o.transform().setLocalEulerAngles({0, 30, 0});
    // The object is still at the top level, so these world values equal its local ones. The last
    // check of the loop relies on that.
    Vec3 pos = o.transform().position();
    Quat rot = o.transform().rotation();

    o.setParent(&parent);
    EXPECT_EQ(o.parent(), &parent);
    EXPECT_EQ(o.transform().parent(), &parent.transform());
    expectNear(o.transform().position(), pos, 2e-4f);
    EXPECT_LT(degreesApart(o.transform().rotation(), rot), 1e-3);

    // The move out goes through the transform instead of the object, and both must report the
    // change. At the top level the parent reads as null, although the scene has a root object.
    o.transform().setParent(nullptr);
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_EQ(o.transform().parent(), nullptr);
    expectNear(o.transform().position(), pos, 2e-4f);

    // With false the local numbers stay as they are, so the local position is still pos while the
    // world position may jump to wherever the parent puts it.
    o.setParent(&parent, false);
    expectNear(o.transform().localPosition(), pos, 2e-4f);
  }
}

TEST_F(Transforms, EveryPoseWriteIsCountedAndNoRead) {
  auto& other = scene.createObject("Other");
  auto& o = scene.createObject("O");
  gw::Transform& t = o.transform();
  // One call on the transform and whether it must be seen as a write.
  struct Case {
    const char* name;
    std::function<void()> act;
    bool counts;
  };
  // The cases run in order on one transform and build on each other: the object must go under
  // other before it can be taken out again. Since other has no pose of its own, neither move
  // changes a world value, yet both must count.
  const Case cases[] = {
      {"setLocalPosition",
       [&] {
         t.setLocalPosition({1, 0, 0});
       },
       true},
      {"setLocalRotation",
       [&] {
         t.setLocalRotation(Quat::euler({0, 10, 0}));
       },
       true},
      {"setLocalScale",
       [&] {
         t.setLocalScale({2, 2, 2});
       },
       true},
      {"setLocalEulerAngles",
       [&] {
         t.setLocalEulerAngles({0, 20, 0});
       },
       true},
      {"setLocalPose",
       [&] {
         t.setLocalPose({0, 2, 0}, Quat::euler({0, 30, 0}), {1, 2, 1});
       },
       true},
      {"setPosition",
       [&] {
         t.setPosition({0, 1, 0});
       },
       true},
      {"setRotation",
       [&] {
         t.setRotation(Quat::euler({5, 0, 0}));
       },
       true},
      {"setEulerAngles",
       [&] {
         t.setEulerAngles({0, 0, 5});
       },
       true},
      {"rotate",
       [&] {
         t.rotate({0, 1, 0});
       },
       true},
      {"rotate about an axis", [&] { t.rotate(Vec3::up(), 1); }, true},
      {"translate",
       [&] {
         t.translate({1, 1, 1});
       },
       true},
      {"a new parent, world pose kept", [&] { o.setParent(&other); }, true},
      {"a new parent, local pose kept", [&] { o.setParent(nullptr, false); }, true},
      {"reads",
       [&] {
         (void)t.position();
         (void)t.rotation();
         (void)t.lossyScale();
         (void)t.forward();
       },
       false},
  };
  // A log watching the parent's transform hears the same writes of it.
  gw::WriteLog log;
  const uint32_t entry = log.watch(t);
  // The number 7 is only a label that the log hands back when this transform is written.
  log.add(entry, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock is read just before the call, so writtenSince answers for this case alone and not
    // for the earlier ones.
    const uint64_t before = gw::Transform::writeClock();
    c.act();
    EXPECT_EQ(t.writtenSince(before), c.counts);
    std::vector<uint32_t> heard;
    // Taking the numbers also empties the log, so a write of one case is not heard again in the
    // next.
    log.takeWritten([&](uint32_t n) { heard.push_back(n); });
    EXPECT_EQ(heard, c.counts ? std::vector<uint32_t>{7} : std::vector<uint32_t>{});
  }
}

TEST_F(Transforms, AWriteLogNamesTheWrittenOnceAndOutlivesOrPredeceasesItsTransforms) {
  auto& a = scene.createObject("A");
  auto& b = scene.createObject("B", &a);
  // Collects what the log hands over, either written or lost numbers, and sorts it so that the
  // checks don't depend on the order of reporting. Each call drains the log.
  auto taken = [](gw::WriteLog& log, bool lost) {
    std::vector<uint32_t> out;
    auto f = [&](uint32_t n) { out.push_back(n); };
    if (lost) {
      log.takeLost(f);
    } else {
      log.takeWritten(f);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  gw::WriteLog log;
  const uint32_t ea = log.watch(a.transform());
  const uint32_t eb = log.watch(b.transform());
  // Watching a transform again from the same log gives back its existing entry instead of a
  // refusal.
  EXPECT_EQ(log.watch(a.transform()), ea);
  log.add(ea, 1);
  log.add(ea, 2);
  // Number 2 now hangs on both entries, so removing it from one later must leave it on the other.
  log.add(eb, 2);
  // Several writes of one transform between looks name its numbers once.
  a.transform().setLocalPosition({1, 0, 0});
  a.transform().setLocalPosition({2, 0, 0});
  EXPECT_EQ(taken(log, false), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(taken(log, false), std::vector<uint32_t>{});
  // A transform has one log: another is refused it.
  gw::WriteLog other;
  EXPECT_EQ(other.watch(a.transform()), gw::WriteLog::kNone);
  // An entry whose last number goes stops watching: its transform is free for another log.
  log.remove(eb, 2);
  b.transform().setLocalPosition({0, 1, 0});
  EXPECT_EQ(taken(log, false), std::vector<uint32_t>{});
  const uint32_t inOther = other.watch(b.transform());
  ASSERT_NE(inOther, gw::WriteLog::kNone);
  other.add(inOther, 9);
  // A transform that ends hands its numbers back as lost; one whose log ends first is left
  // watched by none, and writes and ends safely.
  {
    // Locals end in reverse order, so shortLived goes before brief. D therefore outlives its log,
    // while C ends under a log that still lives, which is why only 3 comes back as lost.
    gw::Scene brief{"brief"};
    auto& c = brief.createObject("C");
    log.add(log.watch(c.transform()), 3);
    gw::WriteLog shortLived;
    shortLived.add(shortLived.watch(brief.createObject("D").transform()), 4);
  }
  EXPECT_EQ(taken(log, true), std::vector<uint32_t>{3});
  auto& e = scene.createObject("E");
  {
    gw::WriteLog shortLived;
    shortLived.add(shortLived.watch(e.transform()), 5);
  }
  e.transform().setLocalPosition({0, 0, 1});
  EXPECT_NE(log.watch(e.transform()), gw::WriteLog::kNone);
  // The first entry still carries 1 and 2: neither removing 2 from the other entry nor the ended
  // transforms and logs have disturbed it.
  a.transform().setLocalPosition({3, 0, 0});
  EXPECT_EQ(taken(log, false), (std::vector<uint32_t>{1, 2}));
}

// Each refused call must throw and leave the tree as it was; the path read at the end shows that B
// still sits under A.
TEST_F(Transforms, SetParentRefusesCyclesAndOtherScenes) {
  auto& a = scene.createObject("A");
  auto& b = scene.createObject("B", &a);
  EXPECT_THROW(a.setParent(&b), gw::SceneError);
  gw::Scene other{"other"};
  auto& stranger = other.createObject("Stranger");
  EXPECT_THROW(a.setParent(&stranger), gw::SceneError);
  EXPECT_THROW(scene.createObject("X", &stranger), gw::SceneError);
  // The scene's root has no place below one of its own objects, so moving it is refused too.
  EXPECT_THROW(scene.root().setParent(&a), gw::SceneError);
  EXPECT_EQ(b.path(), "/A/B");
}

TEST_F(Transforms, LocalEulerAnglesReadInZeroTo360) {
  auto& o = scene.createObject("O");
  // Each row holds the angles set and the angles expected back. Full turns drop out, as in 725 -
  // 720 = 5, and negatives wrap, as in -10 + 360 = 350.
  const Vec3 cases[][2] = {
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -0.001f}, {0, 0, 359.999f}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 725, 0}, {0, 5, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-45, -45, -45}, {315, 315, 315}},
  };
  for (const auto& [set, read] : cases) {
    o.transform().setLocalEulerAngles(set);
    Vec3 e = o.transform().localEulerAngles();
    for (float v : {e.x, e.y, e.z}) {
      EXPECT_GE(v, 0.f);
      // The upper bound is exclusive: a full turn has to read as 0 and not as 360.
      EXPECT_LT(v, 360.f);
    }
    // This accepts any set of angles that makes the same rotation; the check after it pins down
    // the angles themselves.
    EXPECT_LT(degreesApart(Quat::euler(e), Quat::euler(read)), 1e-3);
    expectNear(e, read, 2e-3f);
  }
}

// Tells own axes from world axes: after the yaw, forward is +x, and a pitch about the world x axis
// would leave it there instead of raising it to +y.
TEST_F(Transforms, RotateTurnsAboutTheObjectsOwnAxes) {
  gw::Transform& t = scene.createObject("O").transform();
  t.setLocalEulerAngles({0, 90, 0});  // facing +x
  expectNear(t.forward(), {1, 0, 0});
  t.rotate(Vec3{-90, 0, 0});  // pitch up about its own right axis (world -z now)
  expectNear(t.forward(), {0, 1, 0});
  expectNear(t.right(), {0, 0, -1});
  t.rotate(Vec3{0, 0, 1}, 90);  // roll about its own forward (world up): right turns -z to -x
  expectNear(t.forward(), {0, 1, 0});
  expectNear(t.right(), {-1, 0, 0});
}

TEST(Rotations, EulerRoundTripsThroughTheQuaternion) {
  // At a pitch of 90 or -90, yaw and roll turn about the same axis, and a pitch beyond that has an
  // equal form within it. Several triples then give one rotation, so the loop compares rotations
  // and not angles.
  const Vec3 cases[] = {{0, 0, 0},       {10, 20, 30},   {89, 45, 10},       {90, 30, 0},
                        {-90, 120, 0},   {89.9f, 0, 45}, {-89.5f, 105, 180}, {45, 180, 270},
                        {359, 359, 359}, {0, 0, 180},    {180, 0, 0},        {270, 90, 90}};
  for (Vec3 e : cases) {
    Quat q = Quat::euler(e);
    Vec3 back = q.eulerAngles();
    EXPECT_LT(degreesApart(Quat::euler(back), q), 5e-4) << e.x << " " << e.y << " " << e.z;
  }
  // Away from the poles the angles themselves come back.
  expectNear(Quat::euler({10, 20, 30}).eulerAngles(), {10, 20, 30}, 1e-3f);
  expectNear(Quat::euler({-30, -60, -90}).eulerAngles(), {330, 300, 270}, 1e-3f);
}

TEST(Rotations, EulerRoundTripsCloseToThePoles) {
  // Keeps only the largest error of the sweep, so a fault gives one failure and not one for each
  // of the many combinations.
  double worst = 0;
  // Repeated adding of 0.05f rounds at each step, so the last pitch is close to 90 but need not be
  // exactly 90. Each pitch is tried with both signs and 24 by 24 yaws and rolls.
  for (float pitch = 85; pitch <= 90; pitch += 0.05f) {
    for (float sign : {1.f, -1.f}) {
      for (float yaw = 0; yaw < 360; yaw += 15) {
        for (float roll = 0; roll < 360; roll += 15) {
          Quat q = Quat::euler({sign * pitch, yaw, roll});
          worst = std::max(worst, degreesApart(Quat::euler(q.eulerAngles()), q));
        }
      }
    }
  }
  EXPECT_LT(worst, 1e-3);
}

TEST(Rotations, EulerAppliesRollThenPitchThenYaw) {
  // Order matters here: pitch first takes forward to -y, which the yaw leaves alone. Yaw first
  // would take it to +x, which the pitch leaves alone.
  Quat q = Quat::euler({90, 90, 0});  // pitch down, then yaw: forward turns to -y
  expectNear(q.rotate({0, 0, 1}), {0, -1, 0});
  Quat r = Quat::euler({0, 90, 90});  // roll, then yaw: the up axis goes to -x, then to ... z
  expectNear(r.rotate({0, 1, 0}), Quat::angleAxis(90, {0, 1, 0}).rotate({-1, 0, 0}));
  // The axis {1, 1, 0} is not of unit length, and the angle must still come out as 30.
  EXPECT_NEAR(gw::angleBetween(Quat::identity(), Quat::angleAxis(30, {1, 1, 0})), 30, 1e-2);
  expectNear(gw::lookRotation({1, 0, 0}).rotate({0, 0, 1}), {1, 0, 0});
}

}  // namespace
