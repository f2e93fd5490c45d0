/*
 * Runs a scene that holds just the loading component and checks two results: the quality level
 * chosen from the device memory, and the switch to scene 1 three seconds after the first frame.
 * Both tests go through startSplash, which builds that scene at index 0 and an empty one at index
 * 1, so a change of the active index is the sign of the menu load.
 */
#include "frontend/loading.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/media/render_settings.h"
#include "support/runtime_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// (device memory MB, quality level)
class Splash : public gw::test::RuntimeTest,
               public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void startSplash(int memoryMb) {
    gw::RuntimeOptions options;
    options.deviceMemoryMb = memoryMb;
    start(
        {[](gw::Scene& s) { s.createObject("Splash").addComponent<loading>(); }, [](gw::Scene&) {}},
        options);
  }
};

TEST_P(Splash, PicksTheQualityLevelFromTheDeviceMemory) {
  auto [memoryMb, quality] = GetParam();
  startSplash(memoryMb);
  // Five is none of the expected levels, so a pass proves that the first frame wrote the setting.
  rt().service<gw::RenderSettings>().setQualityLevel(5);
  rt().frame();
  EXPECT_EQ(rt().service<gw::RenderSettings>().qualityLevel(), quality);
}

INSTANTIATE_TEST_SUITE_P(DeviceMemory, Splash,
                         ::testing::Values(std::pair{1024, 1}, std::pair{3072, 1},
                                           std::pair{3073, 2}, std::pair{8192, 2}));

TEST_F(Splash, LoadsTheMenuAtOnceThreeSecondsAfterStart) {
  startSplash(4096);
  rt().frame();
  double started = rt().clock().time();
  // The limit of five seconds ends the loop if the scene never changes.
  while (rt().scenes().activeBuildIndex() == 0 && rt().clock().time() < started + 5)
    rt().frame();
  EXPECT_EQ(rt().scenes().activeBuildIndex(), 1);
  // Seen at the end of the frame the 3 s ran out in, not some frames later in the background.
  EXPECT_GE(rt().clock().time(), started + 3 - 1e-6);
  EXPECT_LT(rt().clock().time(), started + 3 + kFrame - 1e-6);
}

}  // namespace
