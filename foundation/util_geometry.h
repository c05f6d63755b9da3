// Util's geometry: nearest and farthest search over components, quadratic
// curves, angles on the full circle, rotations, offsets in an object's own
// frame and free spawn arcs around a unit. Angles are in degrees.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace qm::Util {

inline constexpr float kDegToRad = 0.017453292f;

namespace detail {
// best = none; each item passing match whose distance is below (nearest) or
// above (farthest) the best so far becomes best. Ties keep the earlier item,
// and a farthest search never picks distance 0.
template <class T, class Items, class Match, class Distance>
T* Search(const Transform* trans, const Items& items, const Match& match, Distance distance, bool farthest) {
  if (!trans) return nullptr;
  Vector3 from = trans->position();
  T* best = nullptr;
  float bestDistance = farthest ? 0.0f : std::numeric_limits<float>::max();
  for (T* item : items) {
    if (!item) continue;
    if constexpr (!std::is_same_v<Match, std::nullptr_t>)
      if (!match(item)) continue;
    float d = distance(from, item->transform().position());
    if (farthest ? d > bestDistance : d < bestDistance) {
      best = item;
      bestDistance = d;
    }
  }
  return best;
}
inline float Distance3(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }
inline float DistanceX(Vector3 a, Vector3 b) { return std::fabs(a.x - b.x); }
inline float DistanceY(Vector3 a, Vector3 b) { return std::fabs(a.y - b.y); }
}  // namespace detail

// items: a range of T* (components); match may be omitted (nullptr).
template <class T, class Items, class Match = std::nullptr_t>
T* GetNear(const Transform* trans, const Items& items, Match match = nullptr) {
  return detail::Search<T>(trans, items, match, detail::Distance3, false);
}
template <class T, class Items, class Match = std::nullptr_t>
T* GetFar(const Transform* trans, const Items& items, Match match = nullptr) {
  return detail::Search<T>(trans, items, match, detail::Distance3, true);
}
template <class T, class Items, class Match = std::nullptr_t>
T* GetNearX(const Transform* trans, const Items& items, Match match = nullptr) {
  return detail::Search<T>(trans, items, match, detail::DistanceX, false);
}
template <class T, class Items, class Match = std::nullptr_t>
T* GetFarX(const Transform* trans, const Items& items, Match match = nullptr) {
  return detail::Search<T>(trans, items, match, detail::DistanceX, true);
}
template <class T, class Items, class Match = std::nullptr_t>
T* GetNearY(const Transform* trans, const Items& items, Match match = nullptr) {
  return detail::Search<T>(trans, items, match, detail::DistanceY, false);
}
template <class T, class Items, class Match = std::nullptr_t>
T* GetFarY(const Transform* trans, const Items& items, Match match = nullptr) {
  return detail::Search<T>(trans, items, match, detail::DistanceY, true);
}

// (1 - t)^2 start + 2 (1 - t) t curve + t^2 arrive, in that order of float steps.
Vector3 GetBezier(Vector3 start, Vector3 curve, Vector3 arrive, float t);
Vector2 GetBezier(Vector2 start, Vector2 curve, Vector2 arrive, float t);
// x and y only.
float DistanceSqr(Vector3 a, Vector3 b);
Vector3 GetAddVector(Vector3 v, float x, float y, float z);
// A displacement in the object's own frame: right x offset.x + up x offset.y + forward x offset.z.
Vector3 GetOffset(const Transform& transform, Vector3 offset);
Vector3 GetOffset(const GameObject& object, Vector3 offset);
// The same in a frame facing away from the main camera on the ground plane;
// the plain offset when there is no camera.
Vector3 GetScreenOffset(const Transform& transform, Vector3 offset);
// 1, -1 or 0: the sign of (fwd x targetDir) . up.
int AngleDir(Vector3 fwd, Vector3 targetDir, Vector3 up);
// The angle from forward to direction in [0, 360), counter-clockwise in the
// x-y plane as the viewer sees it.
float Vector3AngleWith360(Vector3 forward, Vector3 direction);
bool IsFront(Vector3 p1, Vector3 p2);
Vector3 RotateX(Vector3 v, float angle);
Vector3 RotateY(Vector3 v, float angle);
Vector3 RotateZ(Vector3 v, float angle);

// A 3D ray cast: true when something on `mask` lies within maxDistance of
// origin along direction. The caller supplies it (the physics layer's).
using RayCast3D = std::function<bool(Vector3 origin, Vector3 direction, float maxDistance, int mask)>;
// The free arcs (start degree, end degree) around the hero, degree by degree
// from 1 to 360 about the up axis from its facing; empty for an absent hero.
std::vector<Vector2> GetPossibleMobSpawnDegree(const Transform* hero, float radius, int layerMask, const RayCast3D& rayCast);
// A random free spot radius x 0.01 away from the hero, drawn from the battle
// stream (a spawn spot is gameplay); zero for an absent hero or when no arc
// is free.
Vector3 GetRandomSpawnPosition(const Transform* hero, float radius, int layerMask, const RayCast3D& rayCast);

}  // namespace qm::Util

namespace qm {

namespace Vector2Extensions {
inline Vector2 AddX(Vector2 v, float d) { return {v.x + d, v.y}; }
inline Vector2 AddY(Vector2 v, float d) { return {v.x, v.y + d}; }
inline Vector2 SetX(Vector2 v, float value) { return {value, v.y}; }
inline Vector2 SetY(Vector2 v, float value) { return {v.x, value}; }
}  // namespace Vector2Extensions

// What Radius needs of a 2D collider; the physics layer fills it in.
struct Collider2DShape {
  bool isCircle = false;
  float radius = 0;          // circles
  Vector3 boundsExtents;     // other shapes: the world bounds' half sizes
  Vector3 lossyScale{1, 1, 1};
};

namespace Vector3Extensions {
inline Vector3 AddX(Vector3 v, float d) { return {v.x + d, v.y, v.z}; }
inline Vector3 AddY(Vector3 v, float d) { return {v.x, v.y + d, v.z}; }
inline Vector3 AddZ(Vector3 v, float d) { return {v.x, v.y, v.z + d}; }
inline Vector3 SetX(Vector3 v, float value) { return {value, v.y, v.z}; }
inline Vector3 SetY(Vector3 v, float value) { return {v.x, value, v.z}; }
inline Vector3 SetZ(Vector3 v, float value) { return {v.x, v.y, value}; }
// (x, y, 0) normalised; zero when that is at most 0.00001 long.
inline Vector3 NormalizeXY(Vector3 v) { return Vector3{v.x, v.y, 0}.Normalized(); }
inline Vector3 ToXY(Vector3 v) { return {v.x, v.y, 0}; }
inline Vector3 ToXZ(Vector3 v) { return {v.x, 0, v.z}; }
// 0 for no collider; a circle's radius x scale.x; otherwise scale.x x the
// larger extent of x and z x 0.5.
float Radius(const Collider2DShape* collider);
}  // namespace Vector3Extensions

// Plain records for vectors and integer ranges in saved data.
struct SerializeVector2 {
  float x = 0, y = 0;
  SerializeVector2() = default;
  SerializeVector2(Vector2 v) : x(v.x), y(v.y) {}          // NOLINT
  SerializeVector2(Vector3 v) : x(v.x), y(v.y) {}          // NOLINT: z dropped
  operator Vector2() const { return {x, y}; }              // NOLINT
  operator Vector3() const { return {x, y, 0}; }           // NOLINT
};
struct SerializeVector2Int {
  int x = 0, y = 0;
};
struct SerializeVector3 {
  float x = 0, y = 0, z = 0;
  SerializeVector3() = default;
  SerializeVector3(Vector3 v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT
  operator Vector3() const { return {x, y, z}; }           // NOLINT
};
struct SerializeVector3Int {
  int x = 0, y = 0, z = 0;
};
struct SerializeRengeInt {
  int start = 0;
  int langth = 0;
};

}  // namespace qm
