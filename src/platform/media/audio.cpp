/*
 * Holds the master volume and a list of handles to sources that have started, and filters that
 * list down to those sounding in the active scene. Sources enter and leave it themselves as they
 * play and stop, and each query also prunes it.
 */
#include "platform/media/audio.h"
#include "platform/inspect.h"

#include <algorithm>

#include "platform/media/audio_source.h"

namespace gw {

void Audio::describe(ClassBuilder<Audio>& c) {
  c.doc("The master volume.");
  c.property("masterVolume", &Audio::masterVolume);
}

float clampUnit(float v) {
  // NaN fails the first comparison and so ends at 0.
  return v > 0 ? (v < 1 ? v : 1) : 0;
}

void Audio::setMasterVolume(float v) {
  master_ = clampUnit(v);
}

void Audio::track(const AudioSource& s) {
  if (std::find(tracked_.begin(), tracked_.end(), s.handle()) == tracked_.end()) {
    tracked_.push_back(s.handle());
  }
}

void Audio::untrack(const AudioSource& s) {
  std::erase(tracked_, s.handle());
}

void Audio::playingSources(std::vector<AudioSource*>& out) {
  out.clear();
  Scene* active = runtime_.activeScene();
  // Sources whose scene went away are dropped here; a finished one drops itself when asked.
  std::erase_if(tracked_, [](Handle h) { return HandleTable::get(h) == nullptr; });
  for (std::size_t i = 0; i < tracked_.size();) {
    auto* s = static_cast<AudioSource*>(static_cast<Component*>(HandleTable::get(tracked_[i])));
    std::size_t before = tracked_.size();
    bool playing = s->isPlaying();
    // With A, B and C listed and A finished, B moves into A's slot, so i must stay where it is or
    // B would be skipped.
    if (tracked_.size() < before) continue;  // it finished and left the list
    if (playing && &s->scene() == active) out.push_back(s);
    ++i;
  }
}

GW_REGISTER_SERVICE(Audio)

}  // namespace gw
