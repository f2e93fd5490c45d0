/*
 * Tracks playback by arithmetic on the unscaled clock, with no per-frame update: the position is a
 * stored offset plus the time since the last resume, times the pitch. The end of a clip is noticed
 * only when state() is asked, which then stops the source, so state_ alone may still say Playing
 * after the end. Playing sources are listed with the Audio service until they stop.
 */
#include "platform/media/audio_source.h"

#include <cmath>

#include "platform/log.h"
#include "platform/media/audio.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace gw {
namespace {
constexpr float kMaxPitch = 3;

double unscaledNow() {
  return Runtime::current().clock().unscaledTime();
}
Audio& audio() {
  return Runtime::current().service<Audio>();
}
}  // namespace

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.doc("Plays a clip: play, pause, loop, volume; enabling it with playOnAwake plays it.");
  c.field("clip", &AudioSource::clip_, gw::when("it plays; an unset clip plays nothing"),
          "the clip played");
  c.field("playOnAwake", &AudioSource::playOnAwake_, "play when enabled");
  c.field("loop", &AudioSource::loop_, "start over at the clip's end");
  c.field("volume", &AudioSource::volume_, "0 to 1, times the master volume");
  c.field("pitch", &AudioSource::pitch_, "playback speed");
  c.property("playing", &AudioSource::isPlaying);
  c.property("state", &AudioSource::state);
  c.property("time", &AudioSource::time);
}

void AudioSource::onEnable() {
  if (playOnAwake_) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    Log::warning("AudioSource on " + gameObject().path() + ": cannot play a disabled audio source");
    return;
  }
  // Without a clip, a play that was already under way is ended rather than left running.
  if (!clip()) {
    stop();
    return;
  }
  state_ = State::Playing;
  position_ = 0;
  resumedAt_ = unscaledNow();
  audio().track(*this);
}

void AudioSource::pause() {
  // Asks state() rather than state_, so a clip that has already run out is stopped here instead of
  // paused past its end.
  if (state() != State::Playing) return;
  // Taken while state_ is still Playing, because position adds the running time only then.
  position_ = position(unscaledNow());
  state_ = State::Paused;
}

void AudioSource::unPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  resumedAt_ = unscaledNow();
}

void AudioSource::stop() {
  if (state_ == State::Stopped) return;
  state_ = State::Stopped;
  position_ = 0;
  if (Runtime::exists()) audio().untrack(*this);
}

AudioSource::State AudioSource::state() {
  if (state_ == State::Stopped) return state_;
  const AudioClip* c = clip();
  // A clip played once ends at its length; a clip whose asset is gone ends at once.
  if (!c || (state_ == State::Playing && !loop_ && position(unscaledNow()) >= c->length())) {
    stop();
  }
  return state_;
}

double AudioSource::time() {
  if (state() == State::Stopped) return 0;
  return position(unscaledNow());
}

double AudioSource::position(double now) const {
  double p = position_;
  // With an offset of 2, resumed at 10, now 13 and pitch 2, p is 8; looping a clip of length 5
  // brings it to 3.
  if (state_ == State::Playing) p += (now - resumedAt_) * pitch();
  const AudioClip* c = clip();
  double length = c ? c->length() : 0;
  if (loop_ && length > 0) p = std::fmod(p, length);
  return p;
}

void AudioSource::rebase(double now) {
  if (state() != State::Playing) return;
  position_ = position(now);
  resumedAt_ = now;
}

void AudioSource::setClip(AudioClip* c) {
  if (clip_.tryGet() == c) return;
  stop();
  clip_ = c;
}

void AudioSource::setLoop(bool on) {
  // Rebasing drops the finished rounds: 12 seconds into a loop of 5 is stored as 2, so switching
  // the loop off plays the remaining 3 instead of ending at once.
  if (on == loop_) return;
  // The position so far is measured under the old setting.
  rebase(unscaledNow());
  loop_ = on;
}

float AudioSource::volume() const {
  return clampUnit(volume_);
}

void AudioSource::setVolume(float v) {
  volume_ = clampUnit(v);
}

float AudioSource::pitch() const {
  if (std::isnan(pitch_)) return 1;
  // A negative pitch reads as 0, which holds the position still.
  return pitch_ > 0 ? (pitch_ < kMaxPitch ? pitch_ : kMaxPitch) : 0;
}

void AudioSource::setPitch(float p) {
  // Must come before the change: 4 seconds played at pitch 1 would otherwise be measured at the
  // new pitch, and a change to 2 would jump to 8.
  rebase(unscaledNow());
  pitch_ = p;
}

GW_REGISTER(AudioSource)

}  // namespace gw
