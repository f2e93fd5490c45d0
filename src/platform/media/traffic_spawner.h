// TrafficSpawner: background traffic. While "spawn" is set and the component is enabled it puts a
// simple car (a box with a WaypointFollower) at the first point of its path every interval, up
// to a number of cars at once; each car drives the path and is removed at its end.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/transform.h"

namespace gw {

class TrafficSpawner : public Component {
 public:
  static constexpr Vec3 kCarSize = {1.8f, 1.4f, 4.2f};

  static void describe(ClassBuilder<TrafficSpawner>& c);

  void onEnable() override { faulted_ = false; }
  void update() override;

  bool spawn() const { return spawn_; }
  void setSpawn(bool on);
  void setPath(std::vector<Ref<Transform>> path) { path_ = std::move(path); }
  // Cars on the road now.
  std::size_t carCount();

 private:
  void pruneCars();
  void spawnCar();

  bool spawn_ = true;
  std::vector<Ref<Transform>> path_;
  float interval_ = 3;
  int32_t maxCars_ = 6;
  float carSpeed_ = 8;

  std::vector<Ref<GameObject>> cars_;
  double sinceSpawn_ = 1e300;  // the first car comes at once
  uint32_t spawned_ = 0;
  bool faulted_ = false;  // a path fault was reported; quiet until enabled again
};

}  // namespace gw
