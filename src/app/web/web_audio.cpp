/*
 * Fills one reused buffer with mono samples from the shared mixer at the requested rate.
 */
#include "app/web/web_audio.h"

namespace gw::web {

const float* WebAudio::pull(int frames, int rate) {
  if (frames <= 0) return nullptr;
  mixer_.setOutputRate(rate);
  block_.resize(static_cast<std::size_t>(frames));
  mixer_.mix(block_.data(), frames, 1);
  return block_.data();
}

}  // namespace gw::web
