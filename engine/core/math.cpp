/*
 * Does the longer vector, quaternion, colour and matrix arithmetic. AngleAxis builds the rotations
 * that Euler combines, and TRS turns the three axes by a quaternion to get its matrix columns.
 * Matrix element (row, c) sits at m[c * 4 + row], and in both quaternion and matrix products the
 * right-hand factor applies first. Quaternions are taken to be of unit length and are not
 * renormalised here.
 */
#include "engine/core/math.h"

#include <cstdlib>
#include <cstring>

namespace qm {

float Vector2::Angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  // A zero vector has no direction; returning 0 avoids dividing by zero.
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  float d = mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * kRad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  float unsignedAngle = Angle(from, to);
  // The sign of the 2D cross product tells the side: (1, 0) to (0, 1) gives 1, so +90. Opposite
  // vectors give 0 and count as +180.
  float sign = (from.x * to.y - from.y * to.x) >= 0 ? 1.0f : -1.0f;
  return unsignedAngle * sign;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.Normalized();
  // A quaternion stores half the angle: 90 degrees about z becomes roughly (0, 0, 0.707, 0.707).
  float half = deg * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied to a vector: z first, then x, then y.
  Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
  Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
  Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
  return qy * qx * qz;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  // Expanded form of q * v * inverse(q), which needs two cross products instead of two quaternion
  // products. It holds for unit quaternions only.
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler() for the Y * X * Z order.
  float sinX = 2.0f * (w * x - y * z);
  float ex, ey, ez;
  // Within about 0.26 degrees of x = ±90, y and z turn about the same axis and can't be told
  // apart, so z is set to 0 and y takes the whole turn.
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(kPi / 2, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  auto fix = [](float rad) {
    float d = mathf::Repeat360(rad * kRad2Deg);
    // Rounding can turn a zero angle into a tiny negative one, which wraps to almost 360; this
    // brings it back to 0.
    if (d > 359.9995f) d = 0;
    return d;
  };
  return {fix(ex), fix(ey), fix(ez)};
}

Color Color::FromHex(const char* text, bool* ok) {
  if (ok) *ok = false;
  if (!text || text[0] != '#') return White();
  size_t len = std::strlen(text + 1);
  if (len != 6 && len != 8) return White();
  // strtoul would accept a sign or leading spaces and stop at a bad character, so each digit is
  // checked first.
  for (size_t i = 1; i <= len; ++i) {
    char c = text[i];
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return White();
  }
  unsigned long v = std::strtoul(text + 1, nullptr, 16);
  // Six digits carry no alpha, so an opaque one is appended: FF0000 becomes FF0000FF.
  if (len == 6) v = (v << 8) | 0xFF;
  if (ok) *ok = true;
  return FromRgba8(int((v >> 24) & 0xFF), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
}

uint32_t Color::ToRgba8() const {
  // Clamping keeps a channel within its 8 bits so it can't spill into its neighbour; 0.5 rounds to
  // 128.
  auto ch = [](float c) { return uint32_t(std::lround(mathf::Clamp01(c) * 255.0f)); };
  return (ch(r) << 24) | (ch(g) << 16) | (ch(b) << 8) | ch(a);
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
  Matrix4x4 r;
  Vector3 ax = q * Vector3{1, 0, 0} * s.x;
  Vector3 ay = q * Vector3{0, 1, 0} * s.y;
  Vector3 az = q * Vector3{0, 0, 1} * s.z;
  r.m[0] = ax.x; r.m[1] = ax.y; r.m[2] = ax.z; r.m[3] = 0;
  r.m[4] = ay.x; r.m[5] = ay.y; r.m[6] = ay.z; r.m[7] = 0;
  r.m[8] = az.x; r.m[9] = az.y; r.m[10] = az.z; r.m[11] = 0;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
  // Invert the 3x3 part, then the translation.
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Matrix4x4 r;
  // r still holds the identity here. A uniform scale of 0.00005 has a determinant of 1.25e-13 and
  // already counts as singular.
  if (std::fabs(det) < 1e-12f) return r;
  float inv = 1.0f / det;
  r.m[0] = (e * i - f * h) * inv;
  r.m[4] = (c * h - b * i) * inv;
  r.m[8] = (b * f - c * e) * inv;
  r.m[1] = (f * g - d * i) * inv;
  r.m[5] = (a * i - c * g) * inv;
  r.m[9] = (c * d - a * f) * inv;
  r.m[2] = (d * h - e * g) * inv;
  r.m[6] = (b * g - a * h) * inv;
  r.m[10] = (a * e - b * d) * inv;
  Vector3 t{m[12], m[13], m[14]};
  // Undoing p' = A * p + t gives p = A⁻¹ * p' - A⁻¹ * t, so the inverted 3x3 part must be filled
  // in first. With scale 2 and translation 6 the result is -3.
  Vector3 it = r.MultiplyVector(t);
  r.m[12] = -it.x; r.m[13] = -it.y; r.m[14] = -it.z;
  return r;
}

}  // namespace qm
