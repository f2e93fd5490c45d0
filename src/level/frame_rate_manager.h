// FrameRateManager: caps the frame rate by blocking the main thread until each frame's deadline.
// Deadlines advance by a fixed step from the previous deadline, so after a stall frames run
// without waiting until the deadlines catch up with real time. Headless runs block against the
// headless clock and never sleep for real.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

class FrameRateManager : public gw::Component {
 private:
  int32_t MaxRate = 9999;

 public:
  float TargetFrameRate = 150;

 private:
  float CurrentFrameTime = 0;

 public:
  static void describe(gw::ClassBuilder<FrameRateManager>& c);
  void awake() override;

 private:
  gw::Task WaitForNextFrame();
};
