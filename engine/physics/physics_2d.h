// The 2D physics of one Engine: the colliders and bodies of the scene, the
// layer collision matrix, contact events, and the queries game code asks
// (overlaps, circle and box casts, rays). Steps in the fixed update.
//
// Queries see every enabled collider of an active object, triggers included,
// at its transform's current place (moved transforms are picked up by the
// next query or step). Results never depend on insertion into Box2D's tree:
//   - overlaps list colliders in the order the colliders were created;
//   - casts list hits by distance, ties in creation order;
//   - contact events come after each step as trigger enters, stays, exits,
//     then collision enters, exits, each in creation order of the pair.
//
// Cast precision: a cast involving a circle runs on Box2D's shape cast
// (conservative advancement), which stops once the shapes are within
// kCastTolerance (0.0025 world units, half of Box2D's linear slop). At a
// reported hit the shapes are 0 to kCastTolerance apart, never overlapping;
// the distance is short of the exact contact by that gap over the cosine
// between the path and the normal (so more for glancing hits), and a path
// that clears a collider by less than kCastTolerance may be reported as a
// grazing hit. Clearances beyond that are never hits. Box2D's polygon skin
// (0.01) is taken out, so boxes are met at their drawn outline; only when the
// two radii sum below 0.01 does a cast stop up to (0.01 - that sum) early.
// Box against box is swept exactly (separating axes), without tolerance.
// Overlap, ray and point tests are exact up to float rounding; touching counts.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace qm {

class Collider2D;
class Rigidbody2D;
class Transform;

inline constexpr int32_t kAllLayers = -1;
inline constexpr float kCastTolerance = 0.0025f;
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // null: nothing was hit
  Vector2 point;     // the contact on the collider's surface
  Vector2 normal;    // the surface normal there, pointing back at the cast
  Vector2 centroid;  // centre of the cast shape at contact (the point, for rays)
  float distance = 0;  // travelled along the direction, world units
  float fraction = 0;  // distance / the distance asked for; 0 for unlimited casts
  Transform* transform() const;
  explicit operator bool() const { return collider != nullptr; }
};

struct RaycastHit3D {
  Collider2D* collider = nullptr;
  Vector3 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D : public EngineSystem {
 public:
  Physics2D();  // for the current engine
  explicit Physics2D(Engine& engine);
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // The engine's physics, added on first use.
  static Physics2D& Of(Engine& engine);
  static Physics2D& Get() { return Of(Engine::Get()); }

  // Layer pairs that neither collide nor trigger (symmetric). Queries ignore
  // the matrix: they filter by their own mask.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // World units per second squared; none by default (the field is seen from above).
  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);

  // Colliders touching the circle, in creation order.
  std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int32_t layerMask = kAllLayers);
  // The same into `out` (emptied first), for callers asking every step.
  void OverlapCircleAll(Vector2 point, float radius, int32_t layerMask, std::vector<Collider2D*>& out);
  // The first of those, or null.
  Collider2D* OverlapCircle(Vector2 point, float radius, int32_t layerMask = kAllLayers);
  // Colliders touching the box (`angle` in degrees), in creation order.
  std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle, int32_t layerMask = kAllLayers);

  // Every collider a circle meets moving from `origin` along `direction` (any
  // length) for `distance`, nearest first. Colliders it starts in are hits at
  // distance 0 with the normal that separates them; a distance of 0 gives only those.
  std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                          float distance = kUnlimited, int32_t layerMask = kAllLayers);
  // The first hit of CircleCastAll.
  RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = kUnlimited,
                          int32_t layerMask = kAllLayers);
  // The first collider a box (turned by `angle` degrees) meets; the point is on that collider.
  RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance = kUnlimited,
                       int32_t layerMask = kAllLayers);
  // The first collider a ray meets. A ray starting inside a collider hits it at
  // distance 0 with the normal against the direction.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kUnlimited,
                       int32_t layerMask = kAllLayers);
  // A 3D ray against the colliders, each a flat shape at its transform's z
  // (pointer picking, developer tools). The nearest one, or none.
  RaycastHit3D Raycast3D(Vector3 origin, Vector3 direction, float maxDistance = kUnlimited,
                         int32_t layerMask = kAllLayers);

  // Brings Box2D in line with the transforms; queries and steps call it.
  void SyncTransforms();
  // One physics step of `seconds`: motion, write-back to transforms, contact events.
  void Simulate(float seconds);
  void OnFixedUpdate(Engine& engine) override;

 private:
  struct Impl;
  friend class Collider2D;
  friend class Rigidbody2D;
  void Enable(Collider2D& collider);
  void Disable(Collider2D& collider);
  void Forget(Collider2D& collider);
  void MarkDirty(Collider2D& collider);
  void Enable(Rigidbody2D& body);
  void Disable(Rigidbody2D& body);
  void ApplyBodySettings(Rigidbody2D& body);
  Vector2 BodyVelocity(const Rigidbody2D& body) const;
  Vector2 BodyPosition(const Rigidbody2D& body) const;
  void RequestMove(Rigidbody2D& body, Vector2 position);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm
