// Registers the 2D physics components under the names content files use
// ("CircleCollider2D", "BoxCollider2D", "Rigidbody2D"); called at boot.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace qm
