// WaypointFollower: moves its object through a list of points at a steady speed in scaled time,
// facing the way it goes, while it is enabled. Disabling it pauses the trip; enabling it again
// goes on toward the same point. At the last point it stops, starts over (loop), or removes its
// object (cars of a TrafficSpawner).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/transform.h"

namespace gw {

class WaypointFollower : public Component {
 public:
  static void describe(ClassBuilder<WaypointFollower>& c);

  void onEnable() override { faulted_ = false; }
  void update() override;

  void setPoints(std::vector<Ref<Transform>> points);
  float speed() const { return speed_; }
  void setSpeed(float metresPerSecond) { speed_ = metresPerSecond; }
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  void setDestroyAtEnd(bool on) { destroyAtEnd_ = on; }

  // The index of the point it is heading for.
  std::size_t nextPoint() const { return next_; }
  // It reached the last point and does not loop.
  bool finished() const { return finished_; }

 private:
  std::vector<Ref<Transform>> points_;
  float speed_ = 5;
  bool loop_ = false;
  bool destroyAtEnd_ = false;

  std::size_t next_ = 0;
  bool finished_ = false;
  bool faulted_ = false;  // a point is missing: reported once, then it waits to be re-enabled
};

}  // namespace gw
