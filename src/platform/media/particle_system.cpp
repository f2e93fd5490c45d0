/*
 * Keeps whether a particle effect is playing and the scaled time it began, with enabling and
 * disabling routed through the same play() and stop() that callers use.
 */
#include "platform/media/particle_system.h"

#include "platform/runtime.h"

namespace gw {

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
  c.doc("A particle effect: play, stop, playing.");
  c.field("color", &ParticleSystem::color_, "the particles' colour");
  c.field("rate", &ParticleSystem::rate_, "particles a second");
  c.field("size", &ParticleSystem::size_, "a particle's size");
  c.field("lifetime", &ParticleSystem::lifetime_, "seconds a particle lives");
  c.field("playOnAwake", &ParticleSystem::playOnAwake_, "play when its object is first active");
  c.property("playing", &ParticleSystem::isPlaying);
}

void ParticleSystem::onEnable() {
  if (playOnAwake_) play();
}

void ParticleSystem::onDisable() {
  stop();
}

void ParticleSystem::play() {
  // A second play() while playing keeps the first start time; after stop(), a new one is taken.
  if (playing_ || !isActiveAndEnabled()) return;
  playing_ = true;
  playStart_ = Runtime::current().clock().time();
}

void ParticleSystem::stop() {
  playing_ = false;
}

GW_REGISTER(ParticleSystem)

}  // namespace gw
