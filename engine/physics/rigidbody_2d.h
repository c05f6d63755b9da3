// A 2D body that moves the colliders on its object and its children. Kinematic
// bodies move only by velocity and MovePosition; dynamic ones are also pushed
// by collisions. Physics2D writes the body's motion back to the transform
// after each step; moving the transform by hand places the body there.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

class Physics2D;
struct BodyRecord;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  // Kinematic when true, dynamic when false.
  void SetKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  // World units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  // Dynamic bodies do not turn when set.
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // The body's position: the transform's (x, y) until the first physics step.
  Vector2 position() const;
  // Moves the body to `position` during the next physics step, as motion (so
  // it meets what lies on the way) rather than a jump. The last call wins.
  void MovePosition(Vector2 position);

  // "bodyType" ("Dynamic", "Kinematic", "Static"), "isKinematic", "freezeRotation".
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;
  Physics2D* physics_ = nullptr;
  BodyRecord* record_ = nullptr;  // while enabled in an active object
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  Vector2 velocity_;  // kept while there is no body
  bool freezeRotation_ = false;
};

}  // namespace qm
