// Column-major 4x4 matrices for the client's drawing: object poses, the camera's view and
// projection. The scene is left-handed (x right, y up, z forward); the view matrix flips z into
// OpenGL's right-handed eye space.
#pragma once

#include "platform/math.h"

namespace gw::client {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k)
          s += at(row, k) * o.at(k, c);
        r.at(row, c) = s;
      }
    }
    return r;
  }
  Vec3 transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  Vec3 column(int c) const { return {at(0, c), at(1, c), at(2, c)}; }

  // Translation, then rotation, then scale, applied to a point right to left.
  static Mat4 pose(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 r;
    Vec3 x = rotation.rotate({1, 0, 0}) * scale.x;
    Vec3 y = rotation.rotate({0, 1, 0}) * scale.y;
    Vec3 z = rotation.rotate({0, 0, 1}) * scale.z;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    r.m[12] = position.x, r.m[13] = position.y, r.m[14] = position.z;
    return r;
  }

  // The view of an eye at `position` looking along its rotated +z, in OpenGL eye space.
  static Mat4 view(Vec3 position, Quat rotation) {
    Quat inv = rotation.inverse();
    Mat4 r;
    Vec3 x = inv.rotate({1, 0, 0});
    Vec3 y = inv.rotate({0, 1, 0});
    Vec3 z = inv.rotate({0, 0, 1});
    Vec3 t = inv.rotate(-position);
    // The inverse pose with its z row negated, so the eye faces -z.
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = -x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = -y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = -z.z;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = -t.z;
    return r;
  }

  // Vertical field of view in degrees.
  static Mat4 perspective(float fovDegrees, float aspect, float nearZ, float farZ) {
    float f = 1.0f / std::tan(fovDegrees * kDegToRad * 0.5f);
    Mat4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farZ + nearZ) / (nearZ - farZ);
    r.m[11] = -1;
    r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    r.m[15] = 0;
    return r;
  }
};

}  // namespace gw::client
