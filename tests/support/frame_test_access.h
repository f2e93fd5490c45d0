// The test access point to the frame phases that only the runtime calls: tests and benchmarks
// that drive a scene's frame by hand, phase by phase, go through here.
#pragma once

#include <cstdint>

#include "platform/internal/sequencer.h"
#include "platform/scene.h"

namespace gw {

class FrameTestAccess {
 public:
  static void awakeAll(Scene& s) { s.awakeAll(); }
  static void beginFrame(Scene& s, uint64_t frame, double now) { s.beginFrame(frame, now); }
  static void runFixedUpdate(Scene& s, double dt) { s.runFixedUpdate(dt); }
  static void resumeDueSequences(Scene& s) { s.sequencer().resumeDue(); }
};

}  // namespace gw
