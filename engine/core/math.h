// Vectors, quaternions, colours and rectangles shared by every engine layer and
// the game. Plain value types; angles are in degrees unless a name says radians.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qm {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Length at or below which Normalized treats a vector as having no direction.
inline constexpr float kEpsilon = 1e-5f;

// A 2D point or direction. It converts implicitly to Vector3 with z = 0.
struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Down() { return {0, -1}; }
  static constexpr Vector2 Left() { return {-1, 0}; }
  static constexpr Vector2 Right() { return {1, 0}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison of each component, so results of different calculations may differ by
  // rounding; mathf::Approximately compares single floats with a tolerance.
  constexpr bool operator==(const Vector2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only comparing lengths; compare it with the squared limit, such as
  // 25 for a distance of 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float m = Magnitude();
    // (3, 4) has length 5 and gives (0.6, 0.8). Very short vectors give zero instead of dividing
    // by almost nothing, so the result isn't always of unit length.
    return m > kEpsilon ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // t is held to 0..1, so the result never runs past either end: t = 1.5 gives b.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Unsigned angle between two directions, in degrees.
  static float Angle(Vector2 from, Vector2 to);
  // Signed angle from `from` to `to`, counter-clockwise positive, in degrees.
  static float SignedAngle(Vector2 from, Vector2 to);
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  // z defaults to 0, so a pair of numbers is enough for a point in the 2D plane.
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Lets a Vector2 be passed where a Vector3 is expected, for example to Matrix4x4::MultiplyPoint.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the 2D field
  // Explicit because the way back drops z.
  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr Vector2 xy() const { return {x, y}; }

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float m = Magnitude();
    // Same length limit as in Vector2: too short a vector gives zero, which callers must expect.
    return m > kEpsilon ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The result is perpendicular to both inputs, and swapping them flips its sign: Right cross Up
  // gives Forward, Up cross Right gives its negative.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const = default;
};

// Unit quaternion rotation. Euler angles follow the Z, then X, then Y order of
// the usual 2D-in-3D convention, so a yaw (y) of 180 mirrors a figure.
struct Quaternion {
  // w = 1 makes a default quaternion the identity, which turns nothing.
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);
  // This is the conjugate, which equals the inverse only at unit length; no division by the
  // squared length is made.
  static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

  // Euler angles in degrees, each in [0, 360).
  Vector3 EulerAngles() const;
  // Combines two rotations with the right-hand one applied first: (a * b) * v equals a * (b * v)
  // apart from rounding. The order matters.
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;
  // Compares the four numbers, not the rotation: q and -q turn a vector the same way but compare
  // unequal.
  bool operator==(const Quaternion&) const = default;
};

// Float channels with 1 as full strength, opaque white by default. The operators don't clamp, so
// sums may pass 1; ToRgba8 clamps when packing.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // From 8-bit channels.
  static constexpr Color FromRgba8(int r, int g, int b, int a = 255) {
    // Maps 0..255 to 0..1, so 51 becomes 0.2. Values outside that range are not clamped.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // From "#RRGGBB" or "#RRGGBBAA"; `ok` is false (and white returned) on bad text.
  static Color FromHex(const char* text, bool* ok = nullptr);
  uint32_t ToRgba8() const;  // 0xRRGGBBAA

  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha too, so multiplying by 0.5 also halves the opacity.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Lerp(Color a, Color b, float t) {
    // Holds t to 0..1; alpha is blended along with the colour.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// Axis-aligned rectangle by its lower-left corner and size.
struct Rect {
  // Width and height are expected not to be negative: a negative width puts xMax below xMin, and
  // Contains then fails for every point.
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }
  // The lower and left edges belong to the rectangle, the upper and right ones don't, so a point
  // on the border between two neighbours lies in just one. With x = 0 and width = 10, 0 is inside
  // and 10 is outside.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool Overlaps(const Rect& o) const {
    // Strict comparisons, so rectangles that only share an edge don't overlap.
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Axis-aligned box by centre and extents (half sizes).
struct Bounds {
  Vector3 center;
  Vector3 extents;
  // Extents reach from the centre to a face, so the full size is double: centre 5 and extent 2
  // span 3 to 7, a size of 4.
  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
};

// Column-major 4x4 affine transform.
struct Matrix4x4 {
  // Starts as the identity, which InverseAffine relies on for singular input. Elements 12 to 14
  // hold the translation.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  // Scales first, then rotates, then translates.
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  // Applies `o` first, then this matrix, so a parent's matrix goes on the left of its child's.
  Matrix4x4 operator*(const Matrix4x4& o) const;
  // Includes the translation. The bottom row is ignored and there is no division by w, so
  // projection matrices don't fit here.
  Vector3 MultiplyPoint(Vector3 p) const;
  // Leaves out the translation, as directions and offsets need. Scale still applies, so the length
  // may change.
  Vector3 MultiplyVector(Vector3 v) const;
  // Inverse of an affine matrix; identity when singular.
  Matrix4x4 InverseAffine() const;
};

namespace mathf {
// Expects lo <= hi. NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Arguments must be all int or all float: mixing them, as in Clamp(1.5f, 0, 1), makes the call
// ambiguous.
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Runs on past the ends: from 0 to 10 with t = 1.5 gives 15, where Lerp gives 10.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works for a falling range: from 10 to 0, the value 7.5 gives 0.25. Equal ends give 0
// instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger value, about 0.001 at 1000. Near zero it almost vanishes,
  // so 1e-10 and 0 count as different.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
}
// Moves `current` towards `target` by at most `maxDelta`.
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself stops overshoot and ends on the exact value: from 0 to 10 by 3
  // gives 3, 6, 9, 10.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Angle wrapped into [0, 360).
inline float Repeat360(float deg) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270; 450
  // gives 90.
  float r = std::fmod(deg, 360.0f);
  return r < 0 ? r + 360.0f : r;
}
}  // namespace mathf

}  // namespace qm
