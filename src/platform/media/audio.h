// Audio: the process-wide sound state the client reads: the master volume, the listener, and the
// sources of the active scene that are sounding now.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/transform.h"

namespace gw {

class AudioSource;

class Audio : public Service {
 public:
  static void describe(ClassBuilder<Audio>& c);

  explicit Audio(Runtime& runtime) : runtime_(runtime) {}

  float masterVolume() const { return master_; }
  void setMasterVolume(float v);
  // Where sounds are heard from; nullptr when unset or gone (the client then uses its camera).
  Transform* listener() const { return listener_.tryGet(); }
  void setListener(Transform* t) { listener_ = t; }

  // The playing sources of the active scene, in the order they started; out is cleared first.
  void playingSources(std::vector<AudioSource*>& out);

 private:
  friend class AudioSource;
  void track(const AudioSource& s);
  void untrack(const AudioSource& s);

  Runtime& runtime_;
  float master_ = 1;
  Ref<Transform> listener_;
  std::vector<Handle> tracked_;  // sources that are playing or paused
};

// Clamps to 0..1; NaN reads as 0.
float clampUnit(float v);

}  // namespace gw
