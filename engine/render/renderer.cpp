/*
 * Keeps a renderer's place in the engine's RendererRegistry in step with its enabled state and
 * settles which material and sorting layer it draws with. registry_ is non-null exactly while the
 * renderer is enrolled, so enabling, disabling and destruction all test it. A private material
 * copy hides the shared one until a shared material is set again.
 */
#include "engine/render/renderer.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer_registry.h"

namespace qm {

// The registry holds plain pointers, so a renderer destroyed while still enrolled has to leave.
Renderer::~Renderer() {
  if (registry_) registry_->Remove(this);
}

int Renderer::sortingLayerIndex() const {
  Engine* engine = Engine::TryGet();
  if (!engine) return 0;
  const SortingLayers& layers = RendererRegistry::Of(*engine).sortingLayers();
  int index = layers.IndexOf(sortingLayerName_);
  if (index >= 0) return index;
  Log::WarnOnce("sorting-layer:" + sortingLayerName_,
                "Unknown sorting layer \"" + sortingLayerName_ + "\" (object \"" + gameObject().name() + "\"); drawn as Default");
  return layers.IndexOf("Default");
}

// Ends the life of the private copy, so a reference from material() must not be kept across this
// call.
void Renderer::SetSharedMaterial(Material* material) {
  shared_ = material;
  own_.reset();
}

Material& Renderer::material() {
  if (!own_) {
    own_ = shared_ ? std::make_unique<Material>(*shared_) : std::make_unique<Material>();
    own_->SetName(own_->name() + " (Instance)");
  }
  return *own_;
}

bool Renderer::LoadFields(const Fields& fields) {
  if (fields.Has("sortingLayer")) sortingLayerName_ = fields.String("sortingLayer", "Default");
  // The current order is the fallback, so a template without the field changes nothing.
  sortingOrder_ = fields.Int("sortingOrder", sortingOrder_);
  if (fields.Has("material")) {
    std::string name = fields.String("material");
    Engine* engine = Engine::TryGet();
    if (engine) {
      // Templates may name materials the library does not hold yet: they
      // start with every property at its default.
      MaterialLibrary& library = engine->Service<MaterialLibrary>();
      Material* m = library.Find(name);
      SetSharedMaterial(m ? m : &library.Add(Material(name)));
    }
  }
  return fields.ok();
}

void Renderer::OnEnable() {
  if (registry_) return;
  if (Engine* engine = Engine::TryGet()) {
    registry_ = &RendererRegistry::Of(*engine);
    registry_->Add(this);
  }
}

void Renderer::OnDisable() {
  if (registry_) registry_->Remove(this);
  registry_ = nullptr;
}

Affine2 ToAffine2(const Matrix4x4& m) { return Affine2{m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }

}  // namespace qm
