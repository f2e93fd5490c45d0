/*
 * Removes an object's physics in two delayed steps, started once from start(). The second delay
 * begins after the first has ended, so with both parts present the body goes at 2.5 s and the
 * collider at 5 s; without a body the collider goes at 2.5 s.
 */
#include "missions/remove_components.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ref.h"
#include "platform/scene.h"

namespace {
constexpr double kRemovalWait = 2.5;
}

void RemoveComponents::describe(gw::ClassBuilder<RemoveComponents>& c) {
  c.doc(
       "Takes its object's Rigidbody away 2.5 s after start, and its MeshCollider 2.5 s later, "
       "so a fallen piece stays put.")
      .modes("every mode")
      .player("untouched")
      .ends("after the removals");
}
GW_REGISTER(RemoveComponents)

void RemoveComponents::start() {
  startSequence(Remove());
}

gw::Task RemoveComponents::Remove() {
  // By reference, since something else may take either away during the waits.
  gw::Ref<gw::MeshCollider> meshCollider = gameObject().getComponent<gw::MeshCollider>();
  gw::Ref<gw::Rigidbody> body = gameObject().getComponent<gw::Rigidbody>();
  if (body.alive()) {
    co_await gw::wait(kRemovalWait);
    // tryGet asks again after the wait, so a body already removed elsewhere is skipped and not
    // destroyed twice.
    if (gw::Rigidbody* b = body.tryGet()) scene().destroy(*b);
  }
  if (meshCollider.alive()) {
    co_await gw::wait(kRemovalWait);
    if (gw::MeshCollider* m = meshCollider.tryGet()) scene().destroy(*m);
    if (gw::Rigidbody* b = body.tryGet()) scene().destroy(*b);
  }
}
