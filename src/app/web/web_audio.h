// WebAudio: the game's sound on a browser page, from the shared mixer (sound_mixer.h). The page's
// script (audio.js) owns the AudioContext, which browsers start only at the player's first touch,
// click or key, and which a hidden page suspends; it pulls each block of samples through pull(),
// on the page's one thread, between the loop's passes, so the mixer needs no lock.
#pragma once

#include <vector>

#include "app/client/sound_mixer.h"
#include "platform/math.h"
#include "platform/runtime.h"

namespace gw::web {

class WebAudio {
 public:
  // Matches the mixer's voices to the sources playing now; once a drawn frame.
  void update(Runtime& runtime, Vec3 listener) { mixer_.update(runtime, listener); }
  // The next `frames` mono samples at `rate` Hz; the block stays valid until the next pull.
  const float* pull(int frames, int rate);

 private:
  client::SoundMixer mixer_;
  std::vector<float> block_;
};

}  // namespace gw::web
