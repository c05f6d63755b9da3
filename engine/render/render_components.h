// Registers the render layer's components under the names templates use:
// "SpriteRenderer", "LineRenderer", "TrailRenderer", "ParticleSystem", "Camera".
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace qm
