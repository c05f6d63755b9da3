// 2D colliders on scene objects: circles and boxes that physics queries find
// and bodies collide with. A collider belongs to the nearest Rigidbody2D on its
// object or a parent; without one it is static and follows its transform.
// Sizes are in the object's local space and take its world (lossy) scale; a
// collider left without area (zero size, radius or scale) takes part in nothing.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/shape_2d.h"

namespace qm {

class Physics2D;
class Rigidbody2D;
struct ColliderRecord;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Centre of the shape in the object's local space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);

  // World box around the shape, thin in z at the transform's z. Read from the
  // transform as it stands, also while the collider is disabled.
  Bounds bounds() const;
  // The shape in world units as it stands now.
  virtual Shape2D WorldShape() const = 0;
  // The body this collider moves with; null for a static collider.
  Rigidbody2D* attachedRigidbody() const;

  // "enabled", "isTrigger", "offset" and the shape's own fields.
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The shape changed: rebuilt before the next step or query.
  void MarkShapeDirty();

 private:
  friend class Physics2D;
  Physics2D* physics_ = nullptr;    // set while the physics knows this collider
  ColliderRecord* record_ = nullptr;  // while enabled in an active object
  Vector2 offset_;
  bool isTrigger_ = false;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  // Centre and radius in world units; the radius scales by the larger of |x| and |y| world scale.
  Shape2D WorldShape() const override;
  bool LoadFields(const Fields& fields) override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  // The four corners in world units (turned, scaled, and mirrored with the transform).
  Shape2D WorldShape() const override;
  bool LoadFields(const Fields& fields) override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace qm
