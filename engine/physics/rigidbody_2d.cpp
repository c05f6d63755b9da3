/*
 * Splits the state of a 2D body between local fields and the physics world. While physics_ is set,
 * setters store their value and then push it through ApplyBodySettings, and velocity and position
 * are read from the world. Otherwise velocity_ and the transform answer. OnEnable asks the world
 * to take the body in, and OnDisable and the destructor ask it to let go.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_2d.h"

namespace qm {

Rigidbody2D::~Rigidbody2D() {
  if (physics_) physics_->Disable(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type_ == type) return;
  type_ = type;
  // Cleared before the settings are applied; SetVelocity then ignores calls while the type is
  // Static.
  if (type_ == RigidbodyType2D::Static) velocity_ = {};
  if (physics_) physics_->ApplyBodySettings(*this);
}

Vector2 Rigidbody2D::velocity() const { return physics_ ? physics_->BodyVelocity(*this) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (type_ == RigidbodyType2D::Static) return;
  velocity_ = velocity;
  if (physics_) physics_->ApplyBodySettings(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (physics_) physics_->ApplyBodySettings(*this);
}

Vector2 Rigidbody2D::position() const {
  return physics_ ? physics_->BodyPosition(*this) : transform().position().xy();
}

void Rigidbody2D::MovePosition(Vector2 position) {
  if (physics_) physics_->RequestMove(*this, position);
}

bool Rigidbody2D::LoadFields(const Fields& fields) {
  std::string type = fields.String("bodyType", fields.Bool("isKinematic") ? "Kinematic" : "Dynamic");
  if (type == "Dynamic") {
    type_ = RigidbodyType2D::Dynamic;
  } else if (type == "Kinematic") {
    type_ = RigidbodyType2D::Kinematic;
  } else if (type == "Static") {
    type_ = RigidbodyType2D::Static;
  } else {
    fields.Error("bodyType", "unknown body type '" + type + "' (Dynamic, Kinematic or Static)");
  }
  freezeRotation_ = fields.Bool("freezeRotation", false);
  return fields.ok();
}

void Rigidbody2D::OnEnable() {
  Engine* engine = Engine::TryGet();
  // An object in a world other than the engine's gets no physics.
  if (!engine || &engine->world() != &gameObject().world()) return;
  Physics2D::Of(*engine).Enable(*this);
}

void Rigidbody2D::OnDisable() {
  if (physics_) physics_->Disable(*this);
}

}  // namespace qm
