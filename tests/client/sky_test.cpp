// The sky in a real window under Xvfb: the sky material's rotation turns the whole sky about
// the vertical, and the sky shows only where nothing else is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client_harness.h"

namespace gw::test {
namespace {

// A camera at the origin looking a little upwards (yaw degrees about the vertical, or as far up as
// pitch says), a crate in front of it, and a sky of the given colour and rotation.
std::string skyScene(float yaw, float skyRotation, const std::string& skyColor, float pitch = -15) {
  return R"({
  "assets": [
    {"type": "Material", "name": "Crate", "color": [0.85, 0.45, 0.1, 1]},
    {"type": "Material", "name": "Sky", "color": )" +
         skyColor + R"(,
     "floats": [{"name": "_Rotation", "value": )" +
         std::to_string(skyRotation) + R"(}]}
  ],
  "objects": [
    {"name": "Look", "components": [{"type": "SceneRenderSettings", "skybox": "Sky"}]},
    {"name": "Camera", "position": [0, 2, 0], "rotation": [)" +
         std::to_string(pitch) + ", " + std::to_string(yaw) + R"(, 0],
     "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Crate", "position": [0, 2, 6], "scale": [1.5, 1.5, 1.5],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Crate"}]}
  ]
})";
}

constexpr const char* kBlue = "[0.25, 0.45, 0.85, 1]";

// Mean absolute difference per channel inside a rect of two pictures of one size.
double differenceIn(const client::Picture& a, const client::Picture& b, ScreenRect r) {
  double total = 0;
  std::size_t count = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
      std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      for (int c = 0; c < 3; ++c)
        total += std::abs(a.rgba[i + c] - b.rgba[i + c]);
      count += 3;
    }
  }
  return count ? total / count : 0;
}

// A band of the 1280 x 720 picture above the crate and the horizon: sky only, with its clouds.
constexpr ScreenRect kSkyBand{0, 180, 1280, 240};

TEST_F(ClientTest, TheSkysRotationTurnsTheWholeSkyAboutTheVertical) {
  struct Case {
    float yaw, rotation;
  };
  // Each picture against the one whose camera turned by as much as its sky did.
  for (Case c : {Case{0, 40}, Case{0, 130}, Case{90, -60}}) {
    open(skyScene(c.yaw, c.rotation, kBlue));
    const client::Picture turnedSky = frames(2);
    open(skyScene(c.yaw + c.rotation, 0, kBlue));
    const client::Picture turnedCamera = frames(2);
    open(skyScene(c.yaw, 0, kBlue));
    const client::Picture unturned = frames(2);
    EXPECT_TRUE(client::writePng(shots() / ("sky_turned_" + std::to_string(c.rotation) + ".png"),
                                 turnedSky));
    EXPECT_LT(differenceIn(turnedSky, turnedCamera, kSkyBand), 1.5)
        << "yaw " << c.yaw << ", sky turned " << c.rotation << ": not the same sky";
    EXPECT_GT(differenceIn(turnedSky, unturned, kSkyBand), 4)
        << "yaw " << c.yaw << ", sky turned " << c.rotation << ": the sky did not turn";
  }
}

TEST_F(ClientTest, TheSkyShowsOnlyWhereNothingElseIsDrawn) {
  open(skyScene(0, 0, kBlue));
  const client::Picture blue = frames(2);
  open(skyScene(0, 0, "[0.8, 0.3, 0.5, 1]"));
  const client::Picture pink = frames(2);
  // The crate stands in the lower middle of the picture; it must look the same under either sky.
  EXPECT_LT(differenceIn(blue, pink, {580, 460, 120, 140}), 1)
      << "the sky was drawn over the crate";
  EXPECT_GT(differenceIn(blue, pink, kSkyBand), 20) << "the sky's colour did not show";
}

// The sun stands 53 degrees up, 138 degrees left of +z: looked at, its glow fills the middle of
// the picture, and it turns away with the sky.
TEST_F(ClientTest, TheSunGlowsWhereItStandsAndTurnsWithTheSky) {
  auto brightness = [](const client::Picture& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
    return (p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2]) / 3;
  };
  open(skyScene(-138, 0, kBlue, -53));
  const client::Picture atSun = frames(2);
  EXPECT_TRUE(client::writePng(shots() / "sun.png", atSun));
  EXPECT_GT(brightness(atSun, 640, 360), 240) << "no glow at the sun";
  EXPECT_LT(brightness(atSun, 640, 100), 200) << "the glow spreads too far";
  open(skyScene(-138, 90, kBlue, -53));
  EXPECT_LT(brightness(frames(2), 640, 360), 200) << "the sun did not turn with the sky";
}

}  // namespace
}  // namespace gw::test
