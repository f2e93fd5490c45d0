/*
 * Chooses which camera gives the picture. An enabled camera joins a registry kept by its scene and
 * leaves it when disabled, and the registry is searched afresh on each request, so a changed depth
 * counts from the next one. Values are checked both in the setters and on enabling, and a bad one
 * raises a SceneError that names the field and the object.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/scene_error.h"

namespace gw {
namespace {

// The cameras of a scene that may be current, each with the count at which it was activated.
class CameraRegistry : public SceneSystem {
 public:
  void add(const Camera& c) {
    // Removing first keeps one entry per camera, and the fresh count makes a camera that is
    // enabled again the latest one.
    remove(c);
    entries_.push_back({c.handle(), ++activations_});
  }
  void remove(const Camera& c) {
    Handle h = c.handle();
    std::erase_if(entries_, [h](const Entry& e) { return e.camera == h; });
  }
  Camera* current() const {
    Camera* best = nullptr;
    uint64_t bestOrder = 0;
    for (const Entry& e : entries_) {
      auto* c = static_cast<Camera*>(static_cast<Component*>(HandleTable::get(e.camera)));
      if (!c || !c->isActiveAndEnabled()) continue;
      // With depths 1, 3 and 3 and counts 5, 2 and 4, the depth 3 camera with count 4 wins: the
      // count matters only between equal depths.
      if (!best || c->depth() > best->depth() ||
          (c->depth() == best->depth() && e.order > bestOrder)) {
        best = c;
        bestOrder = e.order;
      }
    }
    return best;
  }

 private:
  struct Entry {
    Handle camera;
    uint64_t order;
  };
  std::vector<Entry> entries_;
  uint64_t activations_ = 0;
};

[[noreturn]] void fault(const Camera& c, const char* field, const std::string& rule, float got) {
  throw SceneError(std::string("Camera.") + field + " on " + c.gameObject().path() + ": must be " +
                   rule + " (got " + std::to_string(got) + ")");
}

void checkDepth(const Camera& c, float depth) {
  // A NaN depth would fail every comparison in the registry's search, and the result would then
  // hang on the order of the entries.
  if (!std::isfinite(depth)) fault(c, "depth", "a finite number", depth);
}

void checkFieldOfView(const Camera& c, float degrees) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(degrees > 0 && degrees < 180)) fault(c, "fieldOfView", "above 0 and below 180", degrees);
}

void checkClipPlanes(const Camera& c, float nearClip, float farClip) {
  if (!(nearClip > 0) || !std::isfinite(nearClip)) {
    fault(c, "nearClip", "a finite number above 0", nearClip);
  }
  if (!(farClip > nearClip) || !std::isfinite(farClip)) {
    fault(c, "farClip", "a finite number above nearClip", farClip);
  }
}

}  // namespace

void Camera::describe(ClassBuilder<Camera>& c) {
  c.doc(
      "A camera: the picture comes from the active camera with the highest depth, the most "
      "recently activated first on a tie.");
  c.field("depth", &Camera::depth_,
          "the order among cameras: the chase camera 1, cut-scenes 2, end cameras 3");
  c.field("fieldOfView", &Camera::fieldOfView_, "vertical field of view in degrees");
  c.field("nearClip", &Camera::nearClip_, "nearest distance drawn");
  c.field("farClip", &Camera::farClip_, "farthest distance drawn");
  c.field("clearColor", &Camera::clearColor_, "the colour behind everything drawn");
}

Camera* Camera::current(Scene& scene) {
  const CameraRegistry* r = scene.findSystem<CameraRegistry>();
  // Null when the scene has no registry, or when no registered camera is active and enabled.
  return r ? r->current() : nullptr;
}

void Camera::setDepth(float depth) {
  checkDepth(*this, depth);
  depth_ = depth;
}

void Camera::setFieldOfView(float degrees) {
  checkFieldOfView(*this, degrees);
  fieldOfView_ = degrees;
}

void Camera::setClipPlanes(float nearClip, float farClip) {
  // Both planes are checked before either is stored, so a refused pair leaves the old pair whole.
  checkClipPlanes(*this, nearClip, farClip);
  nearClip_ = nearClip;
  farClip_ = farClip;
}

void Camera::onEnable() {
  // Values bound through describe() do not pass through the setters, so they are checked here. A
  // throw leaves the camera out of the registry, since add() comes last.
  checkDepth(*this, depth_);
  checkFieldOfView(*this, fieldOfView_);
  checkClipPlanes(*this, nearClip_, farClip_);
  scene().system<CameraRegistry>().add(*this);
}

void Camera::onDisable() {
  if (auto* r = scene().findSystem<CameraRegistry>()) r->remove(*this);
}

GW_REGISTER(Camera)

}  // namespace gw
