#include "app/client/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace gw::client {

int FramePacer::framesDue(double now) {
  if (!started_) {
    started_ = true;
    base_ = now;
  }
  // Frame k falls due at base_ + k * frameDt_; a hair of slack keeps an exact due time due.
  const double due = std::floor((now - base_) / frameDt_ + 1e-9) + 1 - static_cast<double>(frames_);
  int n = static_cast<int>(std::clamp(due, 1.0, static_cast<double>(kMaxFramesPerPass)));
  if (due > kMaxFramesPerPass) {
    // Behind by more than a pass can make up: the last frame run now counts as due now.
    base_ = now - static_cast<double>(frames_ + static_cast<uint64_t>(n) - 1) * frameDt_;
  }
  frames_ += static_cast<uint64_t>(n);
  return n;
}

}  // namespace gw::client
