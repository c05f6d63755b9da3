/*
 * Binds each render component class to a string key in the registry it is handed; templates look
 * classes up by these strings, so changing one breaks any template that uses it.
 */
#include "engine/render/render_components.h"

#include "engine/assets/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace qm {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<LineRenderer>("LineRenderer");
  registry.Register<TrailRenderer>("TrailRenderer");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<Camera>("Camera");
}

}  // namespace qm
