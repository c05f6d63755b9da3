/*
 * Ties collider components to the physics and works out their world shapes from the transform.
 * OnEnable registers the collider with Physics2D, which fills in physics_; while that pointer is
 * null, the setters, OnDisable and OnDestroy change the component alone. A setter queues a rebuild
 * through MarkShapeDirty, and the next sync calls WorldShape to read the shape as it then stands.
 */
#include "engine/physics/collider_2d.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace qm {

Collider2D::~Collider2D() {
  if (physics_) physics_->Forget(*this);
}

void Collider2D::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  MarkShapeDirty();
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  MarkShapeDirty();
}

void Collider2D::MarkShapeDirty() {
  if (physics_) physics_->MarkDirty(*this);
}

Bounds Collider2D::bounds() const {
  Shape2D s = WorldShape();
  Vector3 at = transform().position();
  if (!s.valid) return {at, {}};
  Vector2 lo = s.aabbMin(), hi = s.aabbMax();
  // Half sums and half differences: corners (1, 2) and (5, 4) give centre (3, 3) and half extents
  // (2, 1).
  return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, at.z}, {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, 0}};
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // A disabled body is passed over, so one further up the parents can take its place.
  for (Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

bool Collider2D::LoadFields(const Fields& fields) {
  SetEnabled(fields.Bool("enabled", true));
  isTrigger_ = fields.Bool("isTrigger", false);
  offset_ = fields.Vec2("offset");
  return fields.ok();
}

void Collider2D::OnEnable() {
  Engine* engine = Engine::TryGet();
  // An object in a world other than the engine's stays unregistered, with physics_ null.
  if (!engine || &engine->world() != &gameObject().world()) return;
  Physics2D::Of(*engine).Enable(*this);
}

void Collider2D::OnDisable() {
  if (physics_) physics_->Disable(*this);
}

void Collider2D::OnDestroy() {
  // Forget clears physics_, so the destructor has nothing left to undo.
  if (physics_) physics_->Forget(*this);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeDirty();
}

Shape2D CircleCollider2D::WorldShape() const {
  const Transform& t = transform();
  Vector3 c = t.TransformPoint({offset().x, offset().y, 0});
  Vector3 s = t.lossyScale();
  // Radius 0.5 under scale (2, -3) becomes 1.5; fabs keeps a mirrored scale from turning it
  // negative.
  Shape2D shape = Shape2D::Circle(c.xy(), radius_ * std::max(std::fabs(s.x), std::fabs(s.y)));
  if (!(shape.radius > 0)) shape.valid = false;  // no area: takes part in nothing, like a flat box
  return shape;
}

bool CircleCollider2D::LoadFields(const Fields& fields) {
  Collider2D::LoadFields(fields);
  radius_ = fields.Float("radius", 0.5f);
  if (radius_ < 0) fields.Error("radius", "must not be negative");
  return fields.ok();
}

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  MarkShapeDirty();
}

Shape2D BoxCollider2D::WorldShape() const {
  const Transform& t = transform();
  Vector2 o = offset();
  float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
  auto corner = [&](float x, float y) { return t.TransformPoint({o.x + x, o.y + y, 0}).xy(); };
  return Shape2D::Quad({corner(-hx, -hy), corner(hx, -hy), corner(hx, hy), corner(-hx, hy)});
}

bool BoxCollider2D::LoadFields(const Fields& fields) {
  Collider2D::LoadFields(fields);
  size_ = fields.Vec2("size", {1, 1});
  if (size_.x < 0 || size_.y < 0) fields.Error("size", "must not be negative");
  return fields.ok();
}

}  // namespace qm
