/*
 * Ties three component types to string keys in the caller's registry; changing a key breaks
 * content that still uses the old one.
 */
#include "engine/physics/physics_components.h"

#include "engine/assets/component_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace qm {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<CircleCollider2D>("CircleCollider2D");
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<Rigidbody2D>("Rigidbody2D");
}

}  // namespace qm
