// Framing: what a following camera needs to keep a whole vehicle in the picture, the machines it
// carries included.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/physics/geometry.h"
#include "platform/transform.h"

namespace gw {

class GameObject;
class MeshRenderer;

// The box round what an object draws: its enabled mesh renderers and those of everything active
// below it, in the object's own space (before its scale); nullopt when it draws nothing. Kept
// between frames, for a camera that asks every frame about the vehicle it follows (speed: the
// walk over a loaded low-loader's parts costs more than the rest of a frame): the renderers are
// gathered again when the scene's structure changes (scene.h) or another object is asked about,
// and the box is measured again when a pose below the object was written. A renderer's mesh
// changed in place is seen at the next structural change.
class DrawnExtent {
 public:
  const std::optional<Bounds>& of(const GameObject& object);

 private:
  void gather(const GameObject& o);
  bool movedBelow(const GameObject& object) const;
  void measure(const GameObject& object);

  Handle object_;
  uint64_t structure_ = UINT64_MAX;
  uint64_t measured_ = 0;  // Transform::writeClock() when last measured
  std::vector<const MeshRenderer*> renderers_;
  std::optional<Bounds> extent_;
};

// How a chase camera stands back to frame a whole box: a camera at `seat` looking at `look`, both
// in the box's space stretched by `scale` (a vehicle's own axes, y up), moves back and up in
// equal measure until every corner of the box lies in the picture with some room round it; the
// picture is taken as square, so that wide and narrow windows both show it. Rising as it backs
// away, it sees over a tall load to the vehicle carrying it. The move is kept and worked out again
// only when one of its inputs changes (speed: a search each frame would cost more than the rest
// of the camera).
class Framing {
 public:
  // The move, in the same space; zero when the box fits from the seat already.
  Vec3 move(const Bounds& box, Vec3 scale, Vec3 look, Vec3 seat, float fieldOfView);

 private:
  struct Inputs {
    Bounds box;
    Vec3 scale, look, seat;
    float fieldOfView = 0;
    bool operator==(const Inputs&) const = default;
  };
  bool known_ = false;
  Inputs last_;
  Vec3 move_;
};

}  // namespace gw
