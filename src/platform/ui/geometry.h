// Screen geometry of the interface: 2D points and sizes, and screen rectangles. Screen coordinates
// are pixels from the top-left corner of the window, x to the right and y downwards, the way the
// client draws and scripts click.
#pragma once

namespace gw {

struct Vec2 {
  float x = 0, y = 0;
  constexpr bool operator==(const Vec2&) const = default;
};

struct ScreenSize {
  float width = 0, height = 0;
};

struct ScreenRect {
  float x = 0, y = 0;  // top-left corner
  float width = 0, height = 0;

  constexpr float right() const { return x + width; }
  constexpr float bottom() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  // Edges included, so a point on the border of two widgets hits the one on top.
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom();
  }
  constexpr bool operator==(const ScreenRect&) const = default;
};

}  // namespace gw
