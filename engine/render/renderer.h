// Base of everything drawn in the world (sprites, lines, trails, particles):
// sorting layer and order, the material and the per-renderer property block.
// Enabled renderers on active objects join the RendererRegistry.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/raster.h"
#include "engine/render/sprite_shading.h"

namespace qm {

class Camera;
class Fields;
class RendererRegistry;

struct RenderContext {
  Framebuffer& framebuffer;
  const Camera& camera;
  Affine2 worldToScreen;  // world units (x, y) to screen pixels
  const Rect* clip;       // the camera's viewport in screen pixels
};

class Renderer : public Component {
 public:
  ~Renderer() override;

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Position of the sorting layer in the registry's list; unknown names sort
  // as "Default" (warned once).
  int sortingLayerIndex() const;

  // The shared material; null draws with the defaults of every property.
  Material* sharedMaterial() const { return shared_; }
  // Drops this renderer's own copy, if any.
  void SetSharedMaterial(Material* material);
  // This renderer's own material, copied from the shared one on first use, so
  // keyword switches touch no other renderer.
  Material& material();
  // Own copy, else shared; null when neither.
  const Material* activeMaterial() const { return own_ ? own_.get() : shared_; }

  // Copies the block's values in (replacing the previous block) or out.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_.CopyFrom(block); }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block.CopyFrom(block_); }
  const PropertySheet& propertyBlock() const { return block_; }
  PropertyLookup properties() const { return PropertyLookup{activeMaterial(), &block_}; }

  // World-space box of what this renderer draws; used for culling.
  virtual Bounds bounds() const = 0;
  virtual void Draw(const RenderContext& context) = 0;
  // True when Draw leaves every pixel of `area` (screen pixels, whole-pixel
  // edges, inside the context's clip) opaque whatever it held before, so a
  // clear beneath would never show.
  virtual bool CoversOpaque(const RenderContext&, const Rect& /*area*/) const { return false; }

  // Template fields shared by every renderer: "sortingLayer", "sortingOrder",
  // "material" (a shared material's name; unknown names add a plain one).
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  Material* shared_ = nullptr;
  std::unique_ptr<Material> own_;
  MaterialPropertyBlock block_;
  RendererRegistry* registry_ = nullptr;
};

// A transform's matrix as a 2D affine map (z ignored).
Affine2 ToAffine2(const Matrix4x4& m);

}  // namespace qm
