#include "machines/cutting_head.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "level/level_shortcuts.h"
#include "platform/log.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/runtime.h"
#include "zones/mission_zone.h"

namespace {
// Where two pieces meet, the head touches both at once.
constexpr std::size_t kPiecesTouchedAtOnce = 2;
}  // namespace

void CuttingHead::setCuttingSound(bool on) {
  level::player().require<gw::AudioSource>().setEnabled(on);
}

// A contact keeps a cutting sequence alive for every physics step of its last two seconds, about
// a hundred at once. Their coroutine frames are made here and handed back to the sequences' pool,
// so the first long contact takes them from the pool rather than from the heap step after step.
void CuttingHead::start() {
  const double step = gw::Runtime::current().clock().fixedDeltaTime();
  const auto alive = static_cast<std::size_t>(std::ceil((kCutWait + kCheckWait) / step)) + 2;
  std::vector<gw::Task> frames;
  frames.reserve(alive * kPiecesTouchedAtOnce);
  for (std::size_t i = 0; i < alive * kPiecesTouchedAtOnce; ++i)
    frames.push_back(Cutting({}));
}

void CuttingHead::checkSoundOwner() {
  const gw::GameObject& vehicle = level::player();
  for (const gw::GameObject* o = &gameObject(); o; o = o->parent()) {
    if (o == &vehicle) return;
  }
  if (soundOwnerReported_) return;
  soundOwnerReported_ = true;
  gw::Log::sceneError(className() + " on " + gameObject().path() +
                      ": the cutting sound is the player vehicle's, and the player vehicle " +
                      vehicle.path() +
                      " does not carry this cutter; make the cutter's machine the level "
                      "record's playerVehicle");
}

// A piece touched for a single physics step is cut, so contact start cuts too.
void CuttingHead::onCollisionEnter(const gw::Collision& collision) {
  if (isPiece(*collision.gameObject)) {
    checkSoundOwner();
    setCuttingSound(true);
    effect->setActive(true);
  }
  onCollisionStay(collision);
}

void CuttingHead::onCollisionStay(const gw::Collision& collision) {
  // Touching the piece tagged Complete is the level's last task: its cut runs on by itself.
  const gw::GameObject& touched = *collision.gameObject;
  if (isPiece(touched) && touched.compareTag("Complete")) mission::finalTaskReached();
  gw::Ref<gw::GameObject> piece(className().c_str(), "touched piece");
  piece = collision.gameObject;
  startSequence(Cutting(piece));
}

// Ending the contact turns the sound on: the sequences still running turn it off as they cut.
void CuttingHead::onCollisionExit(const gw::Collision& collision) {
  if (!isPiece(*collision.gameObject)) return;
  setCuttingSound(true);
  otherEffect->setActive(false);
  effect->setActive(false);
}
