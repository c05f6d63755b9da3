/*
 * Computes curves, offsets, angles and rotations from plain vectors and transforms, and finds a
 * free place around a unit. The spawn search runs in two steps: rays at whole degrees are gathered
 * into free arcs, then one random degree is picked across those arcs and turned into a position.
 * Only that pick draws a random number.
 */
#include "foundation/util_geometry.h"

#include <cmath>

#include "engine/render/camera.h"
#include "foundation/util_chance.h"
#include "engine/core/random.h"

namespace qm::Util {

Vector3 GetBezier(Vector3 start, Vector3 curve, Vector3 arrive, float t) {
  float u = 1 - t;
  return ((start * u) * u + ((curve * 2.0f) * u) * t) + (arrive * t) * t;
}

Vector2 GetBezier(Vector2 start, Vector2 curve, Vector2 arrive, float t) {
  float u = 1 - t;
  return ((start * u) * u + ((curve * 2.0f) * u) * t) + (arrive * t) * t;
}

float DistanceSqr(Vector3 a, Vector3 b) {
  float dy = a.y - b.y, dx = a.x - b.x;
  return dy * dy + dx * dx;
}

Vector3 GetAddVector(Vector3 v, float x, float y, float z) { return v + Vector3{x, y, z}; }

Vector3 GetOffset(const Transform& t, Vector3 offset) {
  return t.right() * offset.x + t.up() * offset.y + t.forward() * offset.z;
}
Vector3 GetOffset(const GameObject& object, Vector3 offset) { return GetOffset(object.transform(), offset); }

Vector3 GetScreenOffset(const Transform& transform, Vector3 offset) {
  Camera* camera = Camera::main();
  if (!camera) return offset;
  Vector3 position = transform.position();
  Vector3 cameraPosition = camera->transform().position();
  // Height is dropped, so the camera's pitch does not tilt the frame. Straight above or below the
  // camera this is zero, side is zero with it, and only offset.y still counts.
  Vector3 flat = Vector3{position.x - cameraPosition.x, 0, position.z - cameraPosition.z}.Normalized();
  Vector3 up = Vector3::Up();
  Vector3 side = Vector3::Cross(flat, up).Normalized();
  return side * offset.x + up * offset.y + flat * offset.z;
}

int AngleDir(Vector3 fwd, Vector3 targetDir, Vector3 up) {
  float dir = Vector3::Dot(Vector3::Cross(fwd, targetDir), up);
  if (dir > 0) return 1;
  if (dir < 0) return -1;
  return 0;
}

float Vector3AngleWith360(Vector3 forward, Vector3 direction) {
  float denominator = std::sqrt(forward.SqrMagnitude() * direction.SqrMagnitude());
  float angle = 0;
  // A zero vector has no angle and would divide by zero, so it stays at 0. The clamp keeps
  // rounding from pushing the cosine outside what acos accepts.
  if (denominator >= 1e-15f) {
    float cosine = std::clamp(Vector3::Dot(forward, direction) / denominator, -1.0f, 1.0f);
    angle = std::acos(cosine) * 57.29578f;
  }
  // acos answers only 0 to 180, so the sign of the turn picks the half circle: from (1, 0, 0) to
  // (0, -1, 0) it gives 90, which becomes 270.
  if (AngleDir(forward, direction, Vector3::Forward()) == -1) {
    angle = 360 - angle;
    if (angle > 359.9999f) angle -= 360;
  }
  return angle;
}

bool IsFront(Vector3 p1, Vector3 p2) { return Vector3AngleWith360(p1, p2) <= 90; }

Vector3 RotateX(Vector3 v, float angle) {
  float s = std::sin(angle * kDegToRad), c = std::cos(angle * kDegToRad);
  return {v.x, c * v.y - s * v.z, c * v.z + s * v.y};
}
// Turns forward towards right: (0, 0, 1) by 90 gives (1, 0, 0). The spawn rays follow the same
// sense.
Vector3 RotateY(Vector3 v, float angle) {
  float s = std::sin(angle * kDegToRad), c = std::cos(angle * kDegToRad);
  return {c * v.x + s * v.z, v.y, c * v.z - s * v.x};
}
Vector3 RotateZ(Vector3 v, float angle) {
  float s = std::sin(angle * kDegToRad), c = std::cos(angle * kDegToRad);
  return {c * v.x - s * v.y, c * v.y + s * v.x, v.z};
}

std::vector<Vector2> GetPossibleMobSpawnDegree(const Transform* hero, float radius, int layerMask,
                                               const RayCast3D& rayCast) {
  std::vector<Vector2> arcs;
  if (!hero) return arcs;
  float yaw = hero->eulerAngles().y;
  Vector3 origin = hero->position() + Vector3{0, 1, 0};
  int open = -1;
  for (int i = 1; i <= 360; ++i) {
    // The 270 degree shift makes this equal to RotateY of (0, 0, 1) by yaw + i. At yaw 0 and i =
    // 90, a is 0 and the ray runs along (1, 0, 0).
    float a = std::fmod(yaw + float(i) + 270.0f, 360.0f) * kDegToRad;
    Vector3 direction{std::cos(a), 0, -std::sin(a)};
    // An empty rayCast counts as no hit, which leaves one arc from 1 to 360.
    bool hit = rayCast && rayCast(origin, direction, radius, layerMask);
    if (open < 0 && !hit) {
      open = i;
    } else if (open >= 0 && hit) {
      // The end is the first blocked degree, so it lies outside the arc. A hit at 90 alone gives
      // (1, 90) and (91, 360).
      arcs.push_back({float(open), float(i)});
      open = -1;
    }
  }
  if (open >= 0) arcs.push_back({float(open), 360.0f});
  return arcs;
}

Vector3 GetRandomSpawnPosition(const Transform* hero, float radius, int layerMask, const RayCast3D& rayCast) {
  if (!hero) return {};
  float r = radius * 0.01f;
  std::vector<Vector2> arcs = GetPossibleMobSpawnDegree(hero, r, layerMask, rayCast);
  if (arcs.empty()) return {};
  int total = 0;
  for (Vector2 arc : arcs) total += int(arc.y - arc.x);
  // Each arc weighs by its length in degrees. The maximum is excluded, so d falls inside an arc
  // whenever total is above 0.
  int d = total > 0 ? Rng(RandomStream::Battle).Range(0, total) : 0;
  for (Vector2 arc : arcs) {
    int length = int(arc.y - arc.x);
    if (d < length) {
      // With arcs (1, 90) and (91, 360), a draw of 100 loses the first length, 89, and becomes 11
      // + 91 = 102.
      d += int(arc.x);
      break;
    }
    d -= length;
  }
  return hero->position() + RotateY(Vector3{0, 0, r}, hero->localEulerAngles().y + float(d));
}

}  // namespace qm::Util

namespace qm::Vector3Extensions {

float Radius(const Collider2DShape* collider) {
  if (!collider) return 0;
  if (collider->isCircle) return collider->radius * collider->lossyScale.x;
  return collider->lossyScale.x * std::max(collider->boundsExtents.x, collider->boundsExtents.z) * 0.5f;
}

}  // namespace qm::Vector3Extensions
