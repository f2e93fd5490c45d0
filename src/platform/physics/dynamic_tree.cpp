/*
 * Keeps leaves and inner nodes in one vector, linked by index, with released nodes chained through
 * their parent field for reuse. Inserting, removing and moving a proxy all go through insertLeaf
 * and removeLeaf, which relink a few nodes and then let refit walk to the root, rotating uneven
 * nodes and recomputing boxes and heights. rebuildIfGrown throws the inner nodes away and builds
 * new ones over the same leaves, so proxy ids survive it. Each of these changes raises edits_,
 * which lets a caller reuse an earlier query result while the count stands.
 */
#include "platform/physics/dynamic_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace gw {

// Growing the vector can move every node, so a Node reference taken before a call here must not be
// used after it; indices stay good.
int32_t DynamicTree::allocate() {
  if (free_ == kNone) {
    nodes_.emplace_back();
    return static_cast<int32_t>(nodes_.size() - 1);
  }
  int32_t n = free_;
  free_ = at(n).parent;
  at(n) = Node{};
  return n;
}

// The parent link is overwritten by the free list, so callers read what they need from the node
// first. Height -1 is what makes rebuildIfGrown pass over it.
void DynamicTree::release(int32_t node) {
  Node& n = at(node);
  n.parent = free_;
  n.child1 = n.child2 = kNone;
  n.height = -1;
  free_ = node;
}

int32_t DynamicTree::insert(const Aabb& box, uint32_t user) {
  int32_t leaf = allocate();
  Node& n = at(leaf);
  n.box = box.grown(kMargin);
  n.user = user;
  n.height = 0;
  insertLeaf(leaf);
  ++leaves_;
  ++insertedSinceBuild_;
  ++edits_;
  return leaf;
}

void DynamicTree::remove(int32_t proxy) {
  ++edits_;
  // Unlinking comes first because it reads the leaf's parent, which release replaces with the free
  // link.
  removeLeaf(proxy);
  release(proxy);
  --leaves_;
}

bool DynamicTree::move(int32_t proxy, const Aabb& box, Vec3 displacement) {
  // The tight box is tested against the fat one. A box from 0 to 1 is stored as -0.1 to 1.1, so a
  // shift of 0.05 returns here and a shift of 0.2 does not.
  if (at(proxy).box.contains(box)) return false;
  ++edits_;
  removeLeaf(proxy);
  Aabb fat = box.grown(kMargin);
  // Only the side facing the motion is stretched. After a shift of 0.2 along x, the box 0.2 to 1.2
  // grows to 0.1 to 1.3 and then reaches 4 * 0.2 further, to 2.1.
  Vec3 ahead = displacement * kPredictedSteps;
  (ahead.x < 0 ? fat.min.x : fat.max.x) += ahead.x;
  (ahead.y < 0 ? fat.min.y : fat.max.y) += ahead.y;
  (ahead.z < 0 ? fat.min.z : fat.max.z) += ahead.z;
  at(proxy).box = fat;
  insertLeaf(proxy);
  return true;
}

void DynamicTree::insertLeaf(int32_t leaf) {
  if (root_ == kNone) {
    root_ = leaf;
    at(leaf).parent = kNone;
    return;
  }
  // Walk down to the sibling that grows the tree's total area least.
  const Aabb box = at(leaf).box;
  int32_t index = root_;
  while (!at(index).isLeaf()) {
    const Node& n = at(index);
    float area = n.box.area();
    float combined = merge(n.box, box).area();
    float here = 2 * combined;                // a new parent of this node and the leaf
    float inherited = 2 * (combined - area);  // what going further down adds at this level
    auto descend = [&](int32_t child) {
      const Node& c = at(child);
      float grown = merge(box, c.box).area();
      // A leaf child would get a new parent of the merged area, while an inner child only pays for
      // its growth. If the new box already fits inside an inner child, that part costs 0.
      return (c.isLeaf() ? grown : grown - c.box.area()) + inherited;
    };
    float cost1 = descend(n.child1);
    float cost2 = descend(n.child2);
    // Stopping must beat both children strictly; on a tie the walk goes on down.
    if (here < cost1 && here < cost2) break;
    index = cost1 < cost2 ? n.child1 : n.child2;
  }
  int32_t sibling = index;
  int32_t oldParent = at(sibling).parent;
  // This may move the nodes, which is why the box was copied and only indices are held across it.
  int32_t parent = allocate();
  Node& p = at(parent);
  p.parent = oldParent;
  p.box = merge(box, at(sibling).box);
  // balance reads this height before refit recomputes it, so it has to be right already.
  p.height = at(sibling).height + 1;
  p.child1 = sibling;
  p.child2 = leaf;
  at(sibling).parent = parent;
  at(leaf).parent = parent;
  if (oldParent == kNone) {
    root_ = parent;
  } else if (at(oldParent).child1 == sibling) {
    at(oldParent).child1 = parent;
  } else {
    at(oldParent).child2 = parent;
  }
  refit(parent);
}

void DynamicTree::removeLeaf(int32_t leaf) {
  // A leaf is the root only when it is the sole node in the tree, so nothing is left to relink.
  if (leaf == root_) {
    root_ = kNone;
    return;
  }
  int32_t parent = at(leaf).parent;
  int32_t grand = at(parent).parent;
  int32_t sibling = at(parent).child1 == leaf ? at(parent).child2 : at(parent).child1;
  // The grandparent and sibling were read above because this overwrites the parent's links. From
  // here on, parent serves only as an index to compare with.
  release(parent);
  if (grand == kNone) {
    root_ = sibling;
    at(sibling).parent = kNone;
    return;
  }
  if (at(grand).child1 == parent) {
    at(grand).child1 = sibling;
  } else {
    at(grand).child2 = sibling;
  }
  at(sibling).parent = grand;
  refit(grand);
}

// Walks up from a changed node, rebalancing and refitting boxes and heights.
void DynamicTree::refit(int32_t from) {
  for (int32_t index = from; index != kNone; index = at(index).parent) {
    // After a rotation the loop goes on from the node that rose, whose parent link leads to the
    // rest of the path. The walk does not stop early, so boxes are refreshed up to the root.
    index = balance(index);
    Node& n = at(index);
    n.height = 1 + std::max(at(n.child1).height, at(n.child2).height);
    n.box = merge(at(n.child1).box, at(n.child2).box);
  }
}

// A tree rotation when one child of a is two levels taller than the other: the taller child
// takes a's place and a takes the taller child's shorter child. Returns the node now in a's place.
int32_t DynamicTree::balance(int32_t ia) {
  Node& a = at(ia);
  if (a.isLeaf() || a.height < 2) return ia;
  int32_t diff = at(a.child2).height - at(a.child1).height;
  if (std::abs(diff) <= 1) return ia;
  int32_t itall = diff > 0 ? a.child2 : a.child1;
  Node& tall = at(itall);
  int32_t keep = tall.child1, give = tall.child2;
  // The taller grandchild stays directly under the risen node and so moves up a level. If a's
  // short child has height 0 and the tall child's children have 1 and 0, the subtree drops from
  // height 3 to 2.
  if (at(keep).height < at(give).height) std::swap(keep, give);
  tall.parent = a.parent;
  if (tall.parent == kNone) {
    root_ = itall;
  } else if (at(tall.parent).child1 == ia) {
    at(tall.parent).child1 = itall;
  } else {
    at(tall.parent).child2 = itall;
  }
  a.parent = itall;
  tall.child1 = ia;
  tall.child2 = keep;
  if (diff > 0) {
    a.child2 = give;
  } else {
    a.child1 = give;
  }
  at(give).parent = ia;
  // a is now a child of tall, so its box and height must be ready before tall's are derived from
  // them.
  a.box = merge(at(a.child1).box, at(a.child2).box);
  a.height = 1 + std::max(at(a.child1).height, at(a.child2).height);
  tall.box = merge(a.box, at(keep).box);
  tall.height = 1 + std::max(a.height, at(keep).height);
  return itall;
}

bool DynamicTree::rebuildIfGrown() {
  constexpr std::size_t kFewest = 64;  // below this the greedy tree is as good
  // Both limits must be met: at least 64 insertions and at least half the present leaves. With 200
  // leaves, 99 insertions are too few and 100 rebuild. Removals do not lower the insertion count.
  if (insertedSinceBuild_ < kFewest || insertedSinceBuild_ * 2 < leaves_) return false;
  insertedSinceBuild_ = 0;
  ++edits_;
  buildLeaves_.clear();
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    Node& n = nodes_[i];
    // Leaves stay at their index and inner nodes go to the free list, which is then enough for the
    // build, as a binary tree over n leaves has n - 1 inner nodes.
    if (n.height == 0) {
      buildLeaves_.push_back(static_cast<int32_t>(i));
    } else if (n.height > 0) {
      release(static_cast<int32_t>(i));
    }
  }
  root_ = build(0, buildLeaves_.size(), kNone);
  return true;
}

// Splits the leaves at the median of their centres along the widest spread of centres.
int32_t DynamicTree::build(std::size_t first, std::size_t last, int32_t parent) {
  if (last - first == 1) {
    int32_t leaf = buildLeaves_[first];
    at(leaf).parent = parent;
    return leaf;
  }
  auto centre = [this](int32_t i, int axis) {
    const Aabb& b = at(i).box;
    // Twice the centre; the halving is left out because the values are only compared with each
    // other.
    return axis == 0 ? b.min.x + b.max.x : axis == 1 ? b.min.y + b.max.y : b.min.z + b.max.z;
  };
  float lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    lo[a] = hi[a] = centre(buildLeaves_[first], a);
  }
  for (std::size_t i = first + 1; i < last; ++i) {
    for (int a = 0; a < 3; ++a) {
      float c = centre(buildLeaves_[i], a);
      lo[a] = std::min(lo[a], c);
      hi[a] = std::max(hi[a], c);
    }
  }
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
  }
  // Splitting by count leaves neither half empty, even when all centres coincide: 5 leaves become
  // 2 and 3. The depth therefore grows with the logarithm of the leaf count.
  std::size_t mid = first + (last - first) / 2;
  auto begin = buildLeaves_.begin();
  std::nth_element(begin + static_cast<std::ptrdiff_t>(first),
                   begin + static_cast<std::ptrdiff_t>(mid),
                   begin + static_cast<std::ptrdiff_t>(last),
                   [&](int32_t x, int32_t y) { return centre(x, axis) < centre(y, axis); });
  int32_t node = allocate();
  at(node).parent = parent;
  int32_t c1 = build(first, mid, node);
  int32_t c2 = build(mid, last, node);
  // Taken only after both recursive calls, since they allocate and may move the nodes.
  Node& n = at(node);
  n.child1 = c1;
  n.child2 = c2;
  n.box = merge(at(c1).box, at(c2).box);
  n.height = 1 + std::max(at(c1).height, at(c2).height);
  return node;
}

bool DynamicTree::rayCrosses(const Aabb& box, Vec3 origin, Vec3 dir, float reach) {
  // Starting at 0 rules out boxes behind the origin, and starting the exit at reach rules out
  // those too far. For a slab from 2 to 4 straight ahead, a reach of 3 leaves 2 to 3 and crosses;
  // a reach of 1.5 fails.
  float enter = 0, exit = reach;
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {dir.x, dir.y, dir.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z};
  const float hi[3] = {box.max.x, box.max.y, box.max.z};
  for (int i = 0; i < 3; ++i) {
    // A ray almost parallel to the slab would divide by nearly zero, so only the origin's place
    // between the two planes decides.
    if (std::fabs(d[i]) < 1e-9f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i];
    float t2 = (hi[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  return true;
}

bool DynamicTree::valid() const {
  if (root_ == kNone) return leaves_ == 0;
  return at(root_).parent == kNone && validFrom(root_, kNone);
}

bool DynamicTree::validFrom(int32_t node, int32_t parent) const {
  const Node& n = at(node);
  if (n.parent != parent) return false;
  if (n.isLeaf()) return n.height == 0 && n.child2 == kNone;
  const Node& c1 = at(n.child1);
  const Node& c2 = at(n.child2);
  if (n.height != 1 + std::max(c1.height, c2.height)) return false;
  // Exact comparison works because merge picks existing coordinates and does no rounding
  // arithmetic. Balance is not checked.
  if (!n.box.contains(c1.box) || !n.box.contains(c2.box)) return false;
  return validFrom(n.child1, node) && validFrom(n.child2, node);
}

}  // namespace gw
