// Contact events of the 2D physics, told to components that also derive from
// ContactListener2D and sit on the collider's own object. Physics2D sends
// them after each physics step, in a fixed order (see physics_2d.h).
#pragma once

namespace qm {

class Collider2D;

struct Collision2D {
  Collider2D* collider = nullptr;  // ours
  Collider2D* other = nullptr;     // theirs; null in an exit when it was destroyed first
};

class ContactListener2D {
 public:
  virtual ~ContactListener2D() = default;

  virtual void OnTriggerEnter2D(Collider2D& other) {}
  // Every physics step while the trigger overlap lasts, from the step after the enter.
  virtual void OnTriggerStay2D(Collider2D& other) {}
  // `other` is null when that collider was destroyed before the exit was told.
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
};

}  // namespace qm
