// The broad phase: a bounding volume tree over fattened world boxes, kept balanced as boxes are
// inserted, moved and removed. A box that moves within its fat margin costs nothing; queries visit
// only the branches whose boxes overlap. Storage is reused, so steady use does not allocate.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/geometry.h"

namespace gw {

class DynamicTree {
 public:
  static constexpr int32_t kNone = -1;
  static constexpr float kMargin = 0.1f;
  // A moving box's fat box reaches this many of its last displacements ahead, so that a steady
  // mover is refitted every few steps instead of every step.
  static constexpr float kPredictedSteps = 4;

  // Adds a leaf for the box, fattened by the margin; returns its proxy id.
  int32_t insert(const Aabb& box, uint32_t user);
  void remove(int32_t proxy);
  // Refits the leaf when the box left its fat box, stretching the new fat box along the
  // displacement the box just made; returns whether it refitted.
  bool move(int32_t proxy, const Aabb& box, Vec3 displacement = {});

  const Aabb& fatBox(int32_t proxy) const { return nodes_[static_cast<std::size_t>(proxy)].box; }
  uint32_t user(int32_t proxy) const { return nodes_[static_cast<std::size_t>(proxy)].user; }
  std::size_t leafCount() const { return leaves_; }
  // Rises with every change of a fat box or of the tree's shape: while it stands, a query with
  // the same box finds the same leaves.
  uint64_t edits() const { return edits_; }
  int32_t height() const {
    return root_ == kNone ? 0 : nodes_[static_cast<std::size_t>(root_)].height;
  }

  // Calls f(user) for each leaf whose fat box overlaps box. f must not change the tree.
  template <class F>
  void query(const Aabb& box, F&& f) const {
    if (root_ == kNone || !at(root_).box.overlaps(box)) return;
    // Children are tested before they are stacked, so only the branches that overlap are stacked;
    // the stack's storage only grows, and it is written through a pointer.
    int32_t* stack = queryStack_.data();
    std::size_t capacity = queryStack_.size();
    std::size_t top = 0;
    auto push = [&](int32_t node) {
      if (top == capacity) {
        queryStack_.resize(capacity * 2 + 16);
        stack = queryStack_.data();
        capacity = queryStack_.size();
      }
      stack[top++] = node;
    };
    push(root_);
    while (top > 0) {
      const Node& n = at(stack[--top]);
      if (n.isLeaf()) {
        f(n.user);
        continue;
      }
      if (at(n.child1).box.overlaps(box)) push(n.child1);
      if (at(n.child2).box.overlaps(box)) push(n.child2);
    }
  }

  // Calls f(user) -> float for each leaf whose fat box, grown by radius, the ray crosses before
  // the current reach; f returns the new reach (a closer hit shortens the search). dir is of unit
  // length.
  template <class F>
  void raycast(Vec3 origin, Vec3 dir, float maxDistance, float radius, F&& f) const {
    if (root_ == kNone) return;
    float reach = maxDistance;
    stack_.clear();
    stack_.push_back(root_);
    while (!stack_.empty()) {
      const Node& n = nodes_[static_cast<std::size_t>(stack_.back())];
      stack_.pop_back();
      if (!rayCrosses(radius > 0 ? n.box.grown(radius) : n.box, origin, dir, reach)) continue;
      if (n.isLeaf()) {
        reach = f(n.user);
      } else {
        stack_.push_back(n.child1);
        stack_.push_back(n.child2);
      }
    }
  }

  // Builds the tree anew, top down, when more leaves were inserted since the last build than
  // the tree had: leaves added one by one (a scene loading) make a poorer tree than a build over
  // all of them at once. Returns whether it rebuilt.
  bool rebuildIfGrown();

  // Checks the tree's invariants (parent links, heights, enclosing boxes); for tests.
  bool valid() const;

 private:
  struct Node {
    Aabb box;
    int32_t parent = kNone;  // doubles as the next free node while the node is free
    int32_t child1 = kNone;
    int32_t child2 = kNone;
    int32_t height = 0;  // 0 for leaves, -1 for free nodes
    uint32_t user = 0;
    bool isLeaf() const { return child1 == kNone; }
  };

  static bool rayCrosses(const Aabb& box, Vec3 origin, Vec3 dir, float reach);
  int32_t allocate();
  void release(int32_t node);
  void insertLeaf(int32_t leaf);
  void removeLeaf(int32_t leaf);
  int32_t balance(int32_t node);
  void refit(int32_t from);
  bool validFrom(int32_t node, int32_t parent) const;
  int32_t build(std::size_t first, std::size_t last, int32_t parent);
  Node& at(int32_t i) { return nodes_[static_cast<std::size_t>(i)]; }
  const Node& at(int32_t i) const { return nodes_[static_cast<std::size_t>(i)]; }

  std::vector<Node> nodes_;
  int32_t root_ = kNone;
  int32_t free_ = kNone;
  std::size_t leaves_ = 0;
  std::size_t insertedSinceBuild_ = 0;
  uint64_t edits_ = 0;
  mutable std::vector<int32_t> stack_;
  mutable std::vector<int32_t> queryStack_ = std::vector<int32_t>(64);
  std::vector<int32_t> buildLeaves_;
};

}  // namespace gw
