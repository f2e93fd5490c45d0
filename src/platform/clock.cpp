/*
 * Advances game time by one fixed frame per beginFrame() and tells the caller how many physics
 * steps that frame runs. Scaled time is measured from the last scale change, and physics steps are
 * counted from a base in scaled time, so slowing the game slows physics with it.
 */
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace gw {
namespace {
constexpr double kVirtualReadQuantum = 1e-6;
}  // namespace

// A frame time that is not above zero falls back to 1/60 s. Headless, a 0.5 s frame needs 0.5 /
// 0.02 = 25 steps, so the cap rises from 8 to 25; the tolerance keeps rounding from making it 26.
Clock::Clock(double frameDt, bool realTime)
    : frameDt_(frameDt > 0 ? frameDt : 1.0 / 60.0),
      realTime_(realTime),
      maxPhysicsSteps_(realTime ? kMaxPhysicsStepsPerFrame
                                : std::max(kMaxPhysicsStepsPerFrame,
                                           static_cast<int>(std::ceil(frameDt_ / kFixedDeltaTime -
                                                                      kTimeTolerance)))) {
  startWall_ = std::chrono::steady_clock::now();
}

int Clock::beginFrame() {
  ++frame_;
  double previous = unscaledTime_;
  unscaledTime_ = static_cast<double>(frame_) * frameDt_;
  unscaledDeltaTime_ = unscaledTime_ - previous;
  double before = time_;
  time_ = segmentTime_ + (unscaledTime_ - segmentStart_) * timeScale_;
  deltaTime_ = time_ - before;

  // At 1/60 s frames and scale 1, the first frame ends at 0.0167 and runs no step; the second, at
  // 0.0333, runs the one due at 0.02.
  auto nextStepDue = [this] {
    return isDue(physicsBase_ + static_cast<double>(physicsSteps_ + 1) * kFixedDeltaTime, time_);
  };
  int steps = 0;
  while (steps < maxPhysicsSteps_ && nextStepDue()) {
    ++physicsSteps_;
    ++steps;
  }
  if (steps == maxPhysicsSteps_ && nextStepDue()) {
    // Too far behind: drop the backlog rather than let one slow frame snowball.
    physicsBase_ = time_;
    physicsSteps_ = 0;
  }
  return steps;
}

void Clock::setTimeScale(float scale) {
  double s = std::max(0.0, static_cast<double>(scale));
  // Starts a new segment at the present moment, so the new scale applies only to later frames and
  // time() does not jump.
  segmentTime_ = time_;
  segmentStart_ = unscaledTime_;
  timeScale_ = s;
}

double Clock::realtimeSinceStartup() {
  if (realTime_) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count();
  }
  virtualRealExtra_ += kVirtualReadQuantum;
  return static_cast<double>(frame_) * frameDt_ + virtualRealExtra_;
}

void Clock::sleepFor(double seconds) {
  if (!(seconds > 0)) return;
  if (realTime_) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  } else {
    virtualRealExtra_ += seconds;
  }
}

}  // namespace gw
