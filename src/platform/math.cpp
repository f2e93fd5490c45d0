/*
 * Rotation maths on quaternions: building them from an axis, Euler angles or a viewing direction,
 * reading the angles back, blending and measuring. euler and eulerAngles must keep the same y * x
 * * z order to undo each other.
 */
#include "platform/math.h"

#include <algorithm>

namespace gw {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  // Quaternions hold half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
  return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) *
         angleAxis(d.z, Vec3::forward());
}

Vec3 Quat::eulerAngles() const {
  // In double: near a pitch of +-90 degrees yaw and roll are ill-conditioned in float.
  double qx = x, qy = y, qz = z, qw = w;
  double m02 = 2 * (qx * qz + qw * qy);
  double m12 = 2 * (qy * qz - qw * qx);
  double m22 = 1 - 2 * (qx * qx + qy * qy);
  double m10 = 2 * (qx * qy + qw * qz);
  double m11 = 1 - 2 * (qx * qx + qz * qz);
  double m00 = 1 - 2 * (qy * qy + qz * qz);
  double m20 = 2 * (qx * qz - qw * qy);
  // Never negative, so pitch stays within +-90 degrees before wrapping.
  double cosPitch = std::hypot(m10, m11);
  double pitch = std::atan2(-m12, cosPitch);
  // At gimbal lock only yaw minus roll is defined: read it as yaw.
  double yaw = cosPitch > 1e-6 ? std::atan2(m02, m22) : std::atan2(-m20, m00);
  // Roll is what remains of the rotation once yaw and pitch are undone, so that the three angles
  // rebuild this rotation even where roll alone is poorly determined.
  double sy = std::sin(yaw / 2), cy = std::cos(yaw / 2);
  double sp = std::sin(pitch / 2), cp = std::cos(pitch / 2);
  double ax = cy * sp, ay = sy * cp, az = -sy * sp, aw = cy * cp;  // yaw * pitch
  // The z and w parts of the inverse of yaw * pitch times this rotation.
  double rz = aw * qz - ax * qy + ay * qx - az * qw;
  double rw = aw * qw + ax * qx + ay * qy + az * qz;
  double roll = 2 * std::atan2(rz, rw);
  constexpr double kToDeg = 180.0 / 3.14159265358979323846;
  // Angles come out in [0, 360), so a pitch of -30 reads as 330.
  return {wrapDegrees(static_cast<float>(pitch * kToDeg)),
          wrapDegrees(static_cast<float>(yaw * kToDeg)),
          wrapDegrees(static_cast<float>(roll * kToDeg))};
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return {};
  return {x / l, y / l, z / l, w / l};
}

Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one takes the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Below about 0.032 radians sin(theta) nears zero as a divisor, so a straight blend, brought
  // back to unit length, replaces it.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angleBetween(Quat a, Quat b) {
  // Rounding can push the dot product past 1, where acos gives NaN, hence the min below.
  float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.f * std::acos(std::min(d, 1.f)) * kRadToDeg;
}

Quat lookRotation(Vec3 dir, Vec3 up) {
  Vec3 f = dir.normalized();
  if (f.lengthSquared() < 1e-12f) return {};
  Vec3 r = cross(up, f).normalized();
  // A direction along `up` leaves no sideways axis, so forward stands in for up.
  if (r.lengthSquared() < 1e-12f) r = cross(Vec3::forward(), f).normalized();
  Vec3 u = cross(f, r);
  // Matrix columns r, u, f to quaternion.
  float m00 = r.x, m11 = u.y, m22 = f.z;
  // Each branch divides by four times a component that is large enough, which keeps s away from
  // zero. No rotation has trace 3, so s = 4 and w = 1.
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.normalized();
}

float wrapDegrees(float degrees) {
  float a = std::fmod(degrees, 360.f);
  if (a < 0) a += 360.f;
  // A tiny negative angle plus 360 rounds to exactly 360, which must become 0.
  if (a >= 360.f) a = 0;
  return a;
}

}  // namespace gw
