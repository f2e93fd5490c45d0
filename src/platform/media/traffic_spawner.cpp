/*
 * Feeds cars onto a path at an interval and keeps count of those still alive. Each update() drops
 * the refs of destroyed cars, adds the frame's time and calls spawnCar() once the interval has
 * passed and there is room. The car's WaypointFollower then drives it and destroys it at the end,
 * which frees its place at the next prune. A path fault sets faulted_, which stops spawning until
 * setSpawn(true) or onEnable() clears it.
 */
#include "platform/media/traffic_spawner.h"

#include <algorithm>

#include "platform/media/renderer.h"
#include "platform/media/waypoint_follower.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_error.h"

namespace gw {

void TrafficSpawner::describe(ClassBuilder<TrafficSpawner>& c) {
  c.doc(
      "Background traffic: while spawn is set, puts a simple car at the first point of its path "
      "every interval, up to maxCars; each drives the path and is removed at its end.");
  c.field("spawn", &TrafficSpawner::spawn_, "whether cars are put on the road");
  c.field("path", &TrafficSpawner::path_, gw::when("spawn is true"),
          "the points the cars drive through");
  c.field("interval", &TrafficSpawner::interval_, "seconds between cars");
  c.field("maxCars", &TrafficSpawner::maxCars_, "cars on the road at once, at most");
  c.field("carSpeed", &TrafficSpawner::carSpeed_, "the cars' speed in m/s");
}

void TrafficSpawner::setSpawn(bool on) {
  spawn_ = on;
  if (on) faulted_ = false;
}

// Prunes first, so cars destroyed since the last update() are not counted.
std::size_t TrafficSpawner::carCount() {
  pruneCars();
  return cars_.size();
}

void TrafficSpawner::pruneCars() {
  std::erase_if(cars_, [](const Ref<GameObject>& car) { return !car.alive(); });
}

void TrafficSpawner::update() {
  pruneCars();
  if (!spawn_ || faulted_) return;
  // Time also builds up while the road is full, so a car that leaves may be replaced in the very
  // next update.
  sinceSpawn_ += Runtime::current().clock().deltaTime();
  // A negative maxCars_ is raised to 0 before the cast; -1 would otherwise become a huge unsigned
  // limit.
  if (sinceSpawn_ < interval_ || cars_.size() >= static_cast<std::size_t>(std::max(maxCars_, 0))) {
    return;
  }
  // Starting again from zero drops the excess: with an interval of 3, a 10 second frame brings one
  // car, not three.
  sinceSpawn_ = 0;
  spawnCar();
}

void TrafficSpawner::spawnCar() {
  std::string fault;
  if (path_.size() < 2) fault = "needs at least two points";
  for (std::size_t i = 0; i < path_.size() && fault.empty(); ++i) {
    if (!path_[i].alive()) fault = "point " + std::to_string(i) + " is not configured or gone";
  }
  if (!fault.empty()) {
    // Set before the throw, so the next update() returns early instead of reporting the same fault
    // every frame.
    faulted_ = true;
    throw SceneError("TrafficSpawner.path on " + gameObject().path() + ": " + fault);
  }
  GameObject& car = scene().createObject("Car" + std::to_string(++spawned_), &gameObject());
  Transform& t = car.transform();
  Vec3 from = path_[0]->position();
  t.setPosition(from);
  Vec3 ahead = path_[1]->position() - from;
  // When the first two points coincide there is no direction to normalise, so the car keeps the
  // rotation it has.
  if (ahead.lengthSquared() > 0) t.setRotation(lookRotation(ahead.normalized(), Vec3::up()));
  t.setLocalScale(kCarSize);
  car.addComponent<MeshRenderer>().setMesh(MeshPrimitive::Box);
  auto& follower = car.addComponent<WaypointFollower>();
  // Point 0 is left out because the car already stands on it; the size check above guarantees at
  // least one point remains.
  follower.setPoints({path_.begin() + 1, path_.end()});
  follower.setSpeed(carSpeed_);
  follower.setDestroyAtEnd(true);
  cars_.push_back(&car);
}

GW_REGISTER(TrafficSpawner)

}  // namespace gw
