// FramePacer: keeps the game's frames in step with the wall clock. The client runs the runtime on
// the same fixed frame time as a headless run, so a script takes the same game time in a window
// as without one; the pacer says how many of those frames are due at each pass of the loop and
// when the next one is. A slow drawing pass is made up with extra frames that are not drawn, up
// to kMaxFramesPerPass; a longer stall is dropped rather than raced through afterwards.
#pragma once

#include <cstdint>

namespace gw::client {

class FramePacer {
 public:
  static constexpr int kMaxFramesPerPass = 8;

  explicit FramePacer(double frameDt) : frameDt_(frameDt) {}

  // The frames to run now, at wall time `now` in seconds: at least one. The first call starts
  // the schedule.
  int framesDue(double now);
  // Wall time at which the next frame falls due.
  double nextDue() const { return base_ + static_cast<double>(frames_) * frameDt_; }

 private:
  double frameDt_;
  bool started_ = false;
  double base_ = 0;      // when frame 0 of the schedule fell due
  uint64_t frames_ = 0;  // frames run since base_
};

}  // namespace gw::client
