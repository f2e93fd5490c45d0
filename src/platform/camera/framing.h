// Framing: what a following camera needs to keep a whole vehicle in the picture, the machines it
// carries included.
#pragma once

#include <optional>

#include "platform/math.h"
#include "platform/physics/geometry.h"
#include "platform/transform.h"

namespace gw {

class GameObject;

// The box round what an object draws: its enabled mesh renderers and those of everything active
// below it, in the object's own space (before its scale); nullopt when it draws nothing.
std::optional<Bounds> drawnExtent(const GameObject& object);

// How far from `look`, back along the unit direction `back`, a camera looking at `look` with this
// vertical field of view (degrees) has to stand for the whole box (in the space that `pose`
// places) to be in the picture, with some room round it. The picture is taken as square, so that
// wide and narrow windows both show it. 0 when any distance would do.
float framingDistance(const Bounds& box, const WorldPose& pose, Vec3 look, Vec3 back,
                      float fieldOfView);

}  // namespace gw
