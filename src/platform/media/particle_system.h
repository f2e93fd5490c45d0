// ParticleSystem: a particle effect's state. The client draws its sprites while it plays; the
// game only plays and stops it. Like the engine's, an effect set to play on awake starts each
// time its object becomes active, and stops when the object or the component is switched off.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace gw {

class ParticleSystem : public Component {
 public:
  static void describe(ClassBuilder<ParticleSystem>& c);

  void onEnable() override;
  void onDisable() override;

  // No effect while the object is inactive or the component disabled.
  void play();
  void stop();
  bool isPlaying() const { return playing_; }

  Color color() const { return color_; }
  float rate() const { return rate_; }          // particles per second
  float size() const { return size_; }          // metres
  float lifetime() const { return lifetime_; }  // seconds
  bool playOnAwake() const { return playOnAwake_; }
  // Scaled time at which the current play began, for the client's emission.
  double playStartTime() const { return playStart_; }

 private:
  Color color_ = Color::white();
  float rate_ = 20;
  float size_ = 0.3f;
  float lifetime_ = 2;
  bool playOnAwake_ = true;
  bool playing_ = false;
  double playStart_ = 0;
};

}  // namespace gw
