#include "machines/cutting_head.h"

#include "level/game_master.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collider.h"

void CuttingHead::describe(gw::ClassBuilder<CuttingHead>& c) {
  c.field("effect", &CuttingHead::effect, gw::kRequired, "the sparks shown while a piece is cut");
  c.field("otherEffect", &CuttingHead::otherEffect, gw::kRequired,
          "a second effect hidden when the contact ends");
}

void CuttingHead::setCuttingSound(bool on) {
  GameMaster::instance->player->require<gw::AudioSource>().setEnabled(on);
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
