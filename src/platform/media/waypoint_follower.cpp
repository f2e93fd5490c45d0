/*
 * Spends a distance budget of speed times frame time along the points, carrying what is left past
 * each point reached. The position is tracked in a local and written back once the walk ends.
 * next_ and finished_ last between frames, so a paused trip resumes where it was; setPoints()
 * resets both and starts a new trip.
 */
#include "platform/media/waypoint_follower.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_error.h"

namespace gw {
namespace {
// At or below this distance the turn is skipped, which keeps the division by dist away from zero.
constexpr float kArrived = 1e-5f;
}

void WaypointFollower::describe(ClassBuilder<WaypointFollower>& c) {
  c.doc(
      "Moves its object through points at a steady speed, facing the way it goes, while enabled; "
      "at the last point it stops, starts over (loop) or removes its object.");
  c.field("points", &WaypointFollower::points_, gw::when("it is enabled"), "the points, in order");
  c.field("speed", &WaypointFollower::speed_, "metres a second");
  c.field("loop", &WaypointFollower::loop_, "start over at the last point");
  c.field("destroyAtEnd", &WaypointFollower::destroyAtEnd_, "remove its object at the last point");
}

void WaypointFollower::setPoints(std::vector<Ref<Transform>> points) {
  points_ = std::move(points);
  next_ = 0;
  finished_ = false;
}

void WaypointFollower::update() {
  // Written as a negation so that a NaN speed stops here too, along with zero and negative ones.
  if (finished_ || faulted_ || points_.empty() || !(speed_ > 0)) return;
  Transform& self = transform();
  Vec3 at = self.position();
  double budget = static_cast<double>(speed_) * Runtime::current().clock().deltaTime();
  // Several points may be passed in one frame; each is visited at most once per frame, so
  // points lying on top of each other cannot spin forever.
  for (std::size_t visited = 0; visited < points_.size(); ++visited) {
    if (next_ >= points_.size()) next_ = 0;
    Transform* point = points_[next_].tryGet();
    if (!point) {
      faulted_ = true;
      // The throw skips the write at the end, so the distance already covered this frame is stored
      // first.
      self.setPosition(at);
      throw SceneError("WaypointFollower.points[" + std::to_string(next_) + "] on " +
                       gameObject().path() + ": the point is not configured or no longer exists");
    }
    Vec3 to = point->position();
    Vec3 d = to - at;
    float dist = d.length();
    if (dist > kArrived) self.setRotation(lookRotation(d / dist, Vec3::up()));
    // With speed 5 and a 0.1 s frame the budget is 0.5: a point 0.2 away is reached, and the
    // remaining 0.3 covers 30% of the way to a next point 1 further on.
    if (dist > budget) {
      at += d * static_cast<float>(budget / dist);
      break;
    }
    at = to;
    budget -= dist;
    if (next_ + 1 < points_.size()) {
      ++next_;
    } else if (loop_) {
      next_ = 0;
    } else {
      finished_ = true;
      break;
    }
  }
  self.setPosition(at);
  // Comes last, once the final position is written and the loop no longer needs the points.
  if (finished_ && destroyAtEnd_) scene().destroy(gameObject());
}

GW_REGISTER(WaypointFollower)

}  // namespace gw
