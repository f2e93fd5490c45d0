/*
 * Paces frames against real time. On awake it turns vertical sync off, takes the current time as
 * the first deadline and starts an endless sequence. At each frame's end that sequence moves the
 * deadline on by one frame period and holds the thread until it is reached.
 */
#include "level/frame_rate_manager.h"

#include <cmath>
#include <string>

#include "platform/runtime.h"
#include "platform/scene_error.h"
#include "platform/services/device.h"

void FrameRateManager::describe(gw::ClassBuilder<FrameRateManager>& c) {
  c.doc(
       "The frame-rate cap: sets the device's target frame rate to MaxRate and waits at the end "
       "of every frame until 1 / TargetFrameRate has passed in real time.")
      .modes("every scene that places it")
      .player("untouched")
      .ends("never");
  c.field("MaxRate", &FrameRateManager::MaxRate, "the device's target frame rate");
  c.field("TargetFrameRate", &FrameRateManager::TargetFrameRate,
          "the frames per second the cap allows; must be above 0");
  c.field("CurrentFrameTime", &FrameRateManager::CurrentFrameTime, gw::kWallClock,
          "the real time the current frame may end at");
  c.sequence("WaitForNextFrame", &FrameRateManager::WaitForNextFrame);
}
GW_REGISTER(FrameRateManager)

void FrameRateManager::awake() {
  auto& device = gw::Runtime::current().service<gw::Device>();
  device.setVSyncCount(0);
  device.setTargetFrameRate(MaxRate);
  // Must precede the sequence, which only ever adds to this value.
  CurrentFrameTime = static_cast<float>(device.realtimeSinceStartup());
  startSequence(WaitForNextFrame());
}

gw::Task FrameRateManager::WaitForNextFrame() {
  auto& device = gw::Runtime::current().service<gw::Device>();
  for (;;) {
    co_await gw::endOfFrame();
    // A rate of 0 or below would push the deadline to infinity and spin the main thread forever;
    // the error ends the pacing and frames run uncapped.
    if (!(TargetFrameRate > 0) || !std::isfinite(TargetFrameRate)) {
      throw gw::SceneError("FrameRateManager.TargetFrameRate on " + gameObject().path() +
                           " must be a positive frame rate, not " +
                           std::to_string(TargetFrameRate) + "; frames are not paced");
    }
    // Adds to the old deadline, not to the present time, so a late frame is made up by shorter
    // waits afterwards. At 50 frames per second each step is 0.02 s.
    CurrentFrameTime += 1.0f / TargetFrameRate;
    float t = static_cast<float>(device.realtimeSinceStartup());
    // Sleeping stops about 10 ms early, as a sleep can overrun, and the loop below spins out the
    // rest. With 33.3 ms left it sleeps 23 ms, cut down to whole milliseconds.
    float sleepSeconds = CurrentFrameTime - t - 0.01f;
    if (sleepSeconds > 0) device.sleep(std::trunc(sleepSeconds * 1000) / 1000.0);
    while (device.realtimeSinceStartup() < CurrentFrameTime) {
    }
  }
}
