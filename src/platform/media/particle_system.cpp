/*
 * Keeps a playing flag and the scaled time at which play began; enabling may start the effect and
 * disabling stops it.
 */
#include "platform/media/particle_system.h"

#include "platform/runtime.h"

namespace gw {

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
  c.field("color", &ParticleSystem::color_);
  c.field("rate", &ParticleSystem::rate_);
  c.field("size", &ParticleSystem::size_);
  c.field("lifetime", &ParticleSystem::lifetime_);
  c.field("playOnAwake", &ParticleSystem::playOnAwake_);
  c.property("playing", &ParticleSystem::isPlaying);
}

void ParticleSystem::onEnable() {
  if (playOnAwake_) play();
}

void ParticleSystem::onDisable() {
  stop();
}

void ParticleSystem::play() {
  // Playing again while already playing keeps the original start time; only a stop in between
  // gives a new one.
  if (playing_ || !isActiveAndEnabled()) return;
  playing_ = true;
  playStart_ = Runtime::current().clock().time();
}

void ParticleSystem::stop() {
  playing_ = false;
}

GW_REGISTER(ParticleSystem)

}  // namespace gw
