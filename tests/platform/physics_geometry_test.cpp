#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/physics/dynamic_tree.h"
#include "platform/physics/geometry.h"
#include "platform/physics/primitive_bounds.h"
#include "platform/scene_error.h"

namespace {

using gw::Bounds;
using gw::OrientedBox;
using gw::Quat;
using gw::Vec3;

OrientedBox box(Vec3 center, Vec3 size, Vec3 eulerDegrees = {}) {
  return OrientedBox::place(Bounds{{}, size * 0.5f}, center, Quat::euler(eulerDegrees),
                            Vec3::one());
}

bool inside(const OrientedBox& b, Vec3 p) {
  Vec3 d = p - b.center;
  return std::fabs(gw::dot(d, b.axes[0])) <= b.halfExtents.x &&
         std::fabs(gw::dot(d, b.axes[1])) <= b.halfExtents.y &&
         std::fabs(gw::dot(d, b.axes[2])) <= b.halfExtents.z;
}

struct PairCase {
  const char* name;
  OrientedBox a, b;
  bool aabbsOverlap;
  bool boxesOverlap;
};

TEST(PhysicsGeometry, OrientedBoxesMeetOnlyWhereTheyTruly) {
  const PairCase cases[] = {
      {"aligned, overlapping", box({}, {1, 1, 1}), box({0.9f, 0, 0}, {1, 1, 1}), true, true},
      {"aligned, apart", box({}, {1, 1, 1}), box({1.1f, 0, 0}, {1, 1, 1}), false, false},
      // Two diamonds side by side along their face normal: the corners of their bounding
      // squares overlap, the diamonds are 0.13 apart.
      {"diamonds, corners of bounds overlap", box({}, {1, 1, 1}, {0, 0, 45}),
       box({0.8f, 0.8f, 0}, {1, 1, 1}, {0, 0, 45}), true, false},
      {"diamonds, faces pressed", box({}, {1, 1, 1}, {0, 0, 45}),
       box({0.65f, 0.65f, 0}, {1, 1, 1}, {0, 0, 45}), true, true},
      // A thin rotated plank beside a cube: its bounds swallow the cube's corner, its body does
      // not reach it.
      {"plank past a corner", box({}, {1, 1, 1}), box({1.2f, 1.2f, 0}, {3, 0.1f, 1}, {0, 0, -45}),
       true, false},
      {"plank across a corner", box({}, {1, 1, 1}), box({0.4f, 0.4f, 0}, {3, 0.1f, 1}, {0, 0, -45}),
       true, true},
      {"rotated in 3D, apart", box({}, {1, 1, 1}, {30, 40, 50}),
       box({1.9f, 0.2f, 0.1f}, {1, 1, 1}, {10, 70, 20}), false, false},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.aabb().overlaps(c.b.aabb()), c.aabbsOverlap);
    EXPECT_EQ(gw::overlaps(c.a, c.b), c.boxesOverlap);
    EXPECT_EQ(gw::overlaps(c.b, c.a), c.boxesOverlap);
  }
}

// A placed box's axes are the rotation's turn of the unit axes, value for value, for turns of
// every kind: quarter turns (zeros among the parts), arbitrary ones, and the slightly
// unnormalised products of a chain of parents.
TEST(PhysicsGeometry, PlacedAxesAreTheRotatedUnitAxes) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> part(-1, 1);
  std::vector<Quat> turns = {Quat{},
                             Quat::euler({0, 90, 0}),
                             Quat::euler({90, 0, 0}),
                             Quat::euler({0, 0, -90}),
                             Quat::euler({180, 0, 0}),
                             Quat::euler({90, 90, 0}),
                             Quat{-0.f, 0.f, -0.f, -1.f}};
  for (int i = 0; i < 2000; ++i) {
    Quat q{part(rng), part(rng), part(rng), part(rng)};
    turns.push_back(i % 2 ? q.normalized() : q.normalized() * Quat::euler({part(rng) * 180, 0, 0}));
  }
  const Vec3 unit[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  // A box placed again with the same rotation and the axes of the last placing is the box placed
  // afresh, to the bit, wherever it moved and however its bounds and scale changed.
  const Bounds moved{{-2, 0.5f, 4}, {3, 0.25f, 2}};
  const Vec3 at{5, -1, 2};
  const Vec3 scaled{2, -1, 0.5f};
  for (const Quat& q : turns) {
    const OrientedBox b = OrientedBox::place(Bounds{{1, 2, 3}, {1, 1, 1}}, {}, q, Vec3::one());
    for (int k = 0; k < 3; ++k) {
      const Vec3 expected = q.rotate(unit[k]).normalized();
      ASSERT_EQ(b.axes[k], expected)
          << "axis " << k << " of " << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
    const OrientedBox fresh = OrientedBox::place(moved, at, q, scaled);
    const OrientedBox kept = OrientedBox::placeAgain(&b, q, moved, at, q, scaled);
    ASSERT_EQ(std::memcmp(&fresh, &kept, sizeof(OrientedBox)), 0)
        << q.x << " " << q.y << " " << q.z << " " << q.w;
    // Turned since, it takes the axes of its new rotation, not the last ones.
    const Quat turned = q * Quat::euler({0, 30, 0});
    const OrientedBox again = OrientedBox::placeAgain(&b, q, moved, at, turned, scaled);
    const OrientedBox afresh = OrientedBox::place(moved, at, turned, scaled);
    ASSERT_EQ(std::memcmp(&afresh, &again, sizeof(OrientedBox)), 0)
        << q.x << " " << q.y << " " << q.z << " " << q.w;
  }
}

TEST(PhysicsGeometry, PenetrationNamesTheShallowestAxisPointingFromAToB) {
  auto p = gw::penetration(box({}, {1, 1, 1}), box({0.1f, 0.8f, 0}, {1, 1, 1}));
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->depth, 0.2f, 1e-5f);
  EXPECT_NEAR(p->normal.y, 1, 1e-5f);
  EXPECT_NEAR(p->point.y, 0.4f, 1e-5f);
  // Touching within the slop still counts, with no depth to push out.
  auto touch = gw::penetration(box({}, {1, 1, 1}), box({0, -1.0005f, 0}, {1, 1, 1}));
  ASSERT_TRUE(touch);
  EXPECT_LE(touch->depth, 0);
  EXPECT_NEAR(touch->normal.y, -1, 1e-5f);
}

// Random box pairs: a point found inside both proves they overlap; moving b out along the
// reported normal by the reported depth must part them. Together these catch a missed overlap
// (a vehicle through a wall) and a wrong push-out axis.
TEST(PhysicsGeometry, SeparatingAxisTestAgreesWithSampledPointsAndPushOutParts) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-1.5f, 1.5f), size(0.2f, 2.f), angle(0, 360);
  int overlapping = 0;
  for (int n = 0; n < 400; ++n) {
    OrientedBox a =
        box({}, {size(rng), size(rng), size(rng)}, {angle(rng), angle(rng), angle(rng)});
    OrientedBox b = box({pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)},
                        {angle(rng), angle(rng), angle(rng)});
    bool sampled = false;
    for (int i = 0; i <= 8 && !sampled; ++i) {
      for (int j = 0; j <= 8 && !sampled; ++j) {
        for (int k = 0; k <= 8 && !sampled; ++k) {
          Vec3 local{(i / 4.f - 1) * a.halfExtents.x, (j / 4.f - 1) * a.halfExtents.y,
                     (k / 4.f - 1) * a.halfExtents.z};
          Vec3 p = a.center + a.axes[0] * local.x + a.axes[1] * local.y + a.axes[2] * local.z;
          sampled = inside(b, p);
        }
      }
    }
    auto pen = gw::penetration(a, b);
    if (sampled) {
      EXPECT_TRUE(pen) << "case " << n;
    }
    if (!pen || pen->depth <= 0) continue;
    ++overlapping;
    OrientedBox moved = b;
    moved.center += pen->normal * (pen->depth + 2 * gw::kContactSlop);
    EXPECT_FALSE(gw::overlaps(a, moved)) << "case " << n;
  }
  EXPECT_GT(overlapping, 100);
}

TEST(PhysicsGeometry, RayMeetsTheNearFaceOfARotatedBox) {
  OrientedBox b = box({5, 0, 0}, {2, 2, 2}, {0, 45, 0});
  auto hit = gw::raycast(b, {0, 0, 0}, {1, 0, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5 - std::sqrt(2.f), 1e-4f);
  EXPECT_LT(hit->normal.x, 0);
  EXPECT_FALSE(gw::raycast(b, {0, 0, 0}, {1, 0, 0}, 3));
  EXPECT_FALSE(gw::raycast(b, {0, 3, 0}, {1, 0, 0}, 100));
  EXPECT_EQ(gw::raycast(b, {5, 0, 0}, {0, 1, 0}, 100)->distance, 0);
}

TEST(PhysicsGeometry, PrimitiveMeshBounds) {
  struct Case {
    const char* name;
    Vec3 size;
  };
  const Case cases[] = {{"box", {1, 1, 1}},    {"cube", {1, 1, 1}},    {"cylinder", {1, 2, 1}},
                        {"sphere", {1, 1, 1}}, {"capsule", {1, 2, 1}}, {"plane", {10, 0, 10}},
                        {"quad", {1, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bounds b = gw::primitiveMeshBounds(c.name);
    EXPECT_EQ(b.center, Vec3{});
    EXPECT_EQ(b.extents, c.size * 0.5f);
  }
  EXPECT_FALSE(gw::findPrimitiveMeshBounds("Cube"));
  EXPECT_THROW(gw::primitiveMeshBounds("teapot"), gw::SceneError);
}

// Random inserts, moves and removals: the tree keeps its invariants and a query finds exactly
// the leaves whose fat boxes overlap.
TEST(PhysicsGeometry, TreeQueriesMatchABruteForceScanThroughChanges) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-50, 50), size(0.1f, 4), step(-1, 1);
  std::uniform_int_distribution<int> op(0, 9);
  gw::DynamicTree tree;
  struct Leaf {
    int32_t proxy;
    uint32_t id;
    gw::Aabb box;
  };
  std::vector<Leaf> leaves;
  uint32_t nextId = 0;
  auto randomBox = [&] {
    Vec3 c{pos(rng), pos(rng), pos(rng)};
    Vec3 h{size(rng), size(rng), size(rng)};
    return gw::Aabb{c - h, c + h};
  };
  for (int n = 0; n < 3000; ++n) {
    int o = op(rng);
    if (leaves.size() < 20 || o < 4) {
      gw::Aabb b = randomBox();
      leaves.push_back({tree.insert(b, nextId), nextId, b});
      ++nextId;
    } else if (o < 8) {
      Leaf& l = leaves[rng() % leaves.size()];
      Vec3 d{step(rng), step(rng), step(rng)};
      l.box = {l.box.min + d, l.box.max + d};
      tree.move(l.proxy, l.box);
      ASSERT_TRUE(tree.fatBox(l.proxy).contains(l.box));
    } else {
      std::size_t i = rng() % leaves.size();
      tree.remove(leaves[i].proxy);
      leaves[i] = leaves.back();
      leaves.pop_back();
    }
  }
  ASSERT_TRUE(tree.valid());
  EXPECT_EQ(tree.leafCount(), leaves.size());
  EXPECT_LT(tree.height(), 40);
  for (int q = 0; q < 200; ++q) {
    gw::Aabb query = randomBox();
    std::vector<uint32_t> expected, got;
    for (const Leaf& l : leaves) {
      if (tree.fatBox(l.proxy).overlaps(query)) expected.push_back(l.id);
    }
    tree.query(query, [&](uint32_t id) { got.push_back(id); });
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
  }
}

// A query that reaches every leaf of a tall tree walks a stack deeper than the tree has ever
// needed, and still finds each leaf once.
TEST(PhysicsGeometry, TreeQueryOverATallTreeFindsEveryLeafOnce) {
  gw::DynamicTree tree;
  constexpr uint32_t kLeaves = 70000;
  for (uint32_t i = 0; i < kLeaves; ++i) {
    const float x = static_cast<float>(i % 300), z = static_cast<float>(i / 300);
    tree.insert(gw::Aabb{{x, 0, z}, {x + 0.5f, 1, z + 0.5f}}, i);
  }
  ASSERT_GT(tree.height(), 16);
  std::vector<int> seen(kLeaves);
  tree.query(gw::Aabb{{-1, -1, -1}, {400, 2, 400}}, [&](uint32_t id) { ++seen[id]; });
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(kLeaves));
}

}  // namespace
