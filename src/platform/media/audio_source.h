// AudioSource: a sound a scene object plays. The client sounds the sources the Audio service
// lists; headless runs keep the state only. As with the engine, enabling a source that plays on
// awake starts it, disabling it stops it, and a clip played once falls silent after its length
// (scaled by the pitch) in unscaled time, whatever the game's time scale.
#pragma once

#include <utility>

#include "platform/component.h"
#include "platform/media/audio_clip.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {

enum class AudioState { Stopped, Playing, Paused };

template <>
struct EnumTraits<AudioState> {
  static constexpr std::pair<const char*, AudioState> values[] = {
      {"stopped", AudioState::Stopped},
      {"playing", AudioState::Playing},
      {"paused", AudioState::Paused},
  };
};

class AudioSource : public Component {
 public:
  using State = AudioState;

  static void describe(ClassBuilder<AudioSource>& c);

  void onEnable() override;
  void onDisable() override;

  // From the start of the clip. Without a clip, or on a disabled source (warned about, as the
  // engine does), nothing plays.
  void play();
  void pause();
  void unPause();
  void stop();
  bool isPlaying() { return state() == State::Playing; }
  State state();
  // Seconds into the clip.
  double time();

  // nullptr when none is set or it is gone. Changing the clip stops the source.
  AudioClip* clip() const { return clip_.tryGet(); }
  void setClip(AudioClip* c);
  bool loop() const { return loop_; }
  void setLoop(bool on);
  // 0..1; scene values outside are clamped too.
  float volume() const;
  void setVolume(float v);
  // Playback speed, 0..3 (1: as recorded).
  float pitch() const;
  void setPitch(float p);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

 private:
  double position(double now) const;
  void rebase(double now);

  Ref<AudioClip> clip_;
  bool playOnAwake_ = true;
  bool loop_ = false;
  float volume_ = 1;
  float pitch_ = 1;

  State state_ = State::Stopped;
  double position_ = 0;   // seconds into the clip at resumedAt_
  double resumedAt_ = 0;  // unscaled time
};

}  // namespace gw
