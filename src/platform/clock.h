// The clock: scaled game time, unscaled time, real time, the frame time and the fixed physics
// step. Every frame advances by the fixed frame time, headless and in a window alike, so the same
// frames see the same game time (the desktop client paces frames to the wall clock itself).
// Headless runs never wait for real: sleeping and reading real time run against a virtual
// real-time clock. Times are derived from frame counts, not summed, so an hour of frames does not
// drift.
#pragma once

#include <chrono>
#include <cstdint>

namespace gw {

// Times this close count as the same moment. Frame times are sums of frame lengths that binary
// fractions do not hold exactly: a 2 s wait at 1/60 s frames is due on frame 120 whatever the
// rounding of 120 x (1/60). Waits, delayed calls, physics steps and scripts all use it.
inline constexpr double kTimeTolerance = 1e-9;

// Whether something due at `due` is due by `now`.
constexpr bool isDue(double due, double now) {
  return due <= now + kTimeTolerance;
}

class Clock {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  // A frame runs at most this many physics steps and drops the rest, so one stalled frame
  // cannot snowball; a headless frame longer than that many steps may run all of its own.
  static constexpr int kMaxPhysicsStepsPerFrame = 8;

  // frameDt: the frame time; realTime: real time and sleeping are the wall clock's (desktop
  // client).
  explicit Clock(double frameDt = 1.0 / 60.0, bool realTime = false);

  // Starts the next frame; returns how many physics steps it runs.
  int beginFrame();

  uint64_t frameCount() const { return frame_; }
  double time() const { return time_; }                  // scaled seconds since app start
  double unscaledTime() const { return unscaledTime_; }  // unscaled seconds since app start
  float deltaTime() const { return static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  double fixedDeltaTime() const { return kFixedDeltaTime; }
  float timeScale() const { return static_cast<float>(timeScale_); }
  void setTimeScale(float scale);
  double frameDt() const { return frameDt_; }
  int maxPhysicsStepsPerFrame() const { return maxPhysicsSteps_; }
  bool isRealTime() const { return realTime_; }

  // Real seconds since app start. Headless: the virtual real time, which advances with frames and
  // sleeps, and by a microsecond per read so that a busy wait on it ends.
  double realtimeSinceStartup();
  // Blocks the main thread (headless: advances the virtual real time).
  void sleepFor(double seconds);

 private:
  double frameDt_;
  bool realTime_;
  int maxPhysicsSteps_;
  uint64_t frame_ = 0;
  double timeScale_ = 1;
  // Scaled time is piecewise linear in the unscaled time: segmentTime_ at segmentStart_.
  double segmentStart_ = 0;
  double segmentTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  uint64_t physicsSteps_ = 0;    // steps run since the physics time was last re-based
  double physicsBase_ = 0;       // scaled time that physics step 0 began at
  double virtualRealExtra_ = 0;  // headless: time slept and read beyond the frames
  std::chrono::steady_clock::time_point startWall_;
};

}  // namespace gw
