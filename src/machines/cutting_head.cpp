#include "machines/cutting_head.h"

#include "level/level_shortcuts.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collider.h"
#include "zones/mission_zone.h"

void CuttingHead::setCuttingSound(bool on) {
  level::player().require<gw::AudioSource>().setEnabled(on);
}

// A piece touched for a single physics step is cut, so contact start cuts too.
void CuttingHead::onCollisionEnter(const gw::Collision& collision) {
  if (isPiece(*collision.gameObject)) {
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
