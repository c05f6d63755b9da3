/*
 * Turns a fill method, origin and amount into shader values in one property block, which Apply
 * hands to the renderer after each change. Start clears the block and picks maxFill before it
 * writes the geometry, so the amount has to be set through SetFill(fill) after Start for its arc
 * to be kept.
 */
#include "app/sprite_renderer_fill.h"

#include "app/own_renderer.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace qm {
namespace {

constexpr int kMainTex = PropertyToID("_MainTex");
constexpr int kAngle = PropertyToID("_Angle");
constexpr int kArc1 = PropertyToID("_Arc1");
constexpr int kCoord = PropertyToID("_Coord");

}  // namespace

SpriteRenderer* SpriteRendererFill::Renderer() { return OwnRenderer(spriteRenderer, *this); }

void SpriteRendererFill::Start() {
  block.Clear();
  maxFill = fillMethod == FillMethod::Radial180 ? 180.0f : 360.0f;
  SetFill();
}

void SpriteRendererFill::SetFill() {
  float angle = 0;
  // The full circle keeps these limits and varies only the angle; a half circle replaces them
  // according to its origin.
  Vector4 coord{-1, 1, -1, 1};
  if (fillMethod == FillMethod::Radial180) {
    switch (fillOrigin) {
      case FillOrigin::Bottom: angle = 0; coord = {-1, 1, 0, -1}; break;
      case FillOrigin::Left: angle = 90; coord = {0, 1, -1, 1}; break;
      case FillOrigin::Top: angle = 0; coord = {-1, 1, -1, 0}; break;
      case FillOrigin::Right: angle = 90; coord = {1, 0, -1, 1}; break;
    }
  } else {
    switch (fillOrigin) {
      case FillOrigin::Bottom: angle = 270; break;
      case FillOrigin::Left: angle = 180; break;
      case FillOrigin::Top: angle = 90; break;
      case FillOrigin::Right: angle = 0; break;
    }
  }
  block.SetFloat(kAngle, angle);
  block.SetVector(kCoord, coord);
  block.SetTexture(kMainTex, TextureOf(Renderer()));
  Apply();
}

void SpriteRendererFill::SetFill(float fill) {
  fillAmount = fill;
  // The hidden part in degrees: with maxFill 180 and fill 0.25 it is 180 - 45 = 135.
  block.SetFloat(kArc1, maxFill - maxFill * fill);
  Apply();
}

void SpriteRendererFill::Apply() {
  SpriteRenderer* renderer = Renderer();
  if (!renderer) return;
  renderer->SetPropertyBlock(block);
  // A half circle reaches the renderer through the block alone. For the full circle the origin is
  // mapped case by case, since the nested enums hide the engine's enums of the same names.
  if (fillMethod == FillMethod::Radial360) {
    FillSettings fill;
    fill.method = qm::FillMethod::Radial360;
    fill.amount = mathf::Clamp01(fillAmount);
    switch (fillOrigin) {
      case FillOrigin::Bottom: fill.origin = qm::FillOrigin::Bottom; break;
      case FillOrigin::Left: fill.origin = qm::FillOrigin::Left; break;
      case FillOrigin::Top: fill.origin = qm::FillOrigin::Top; break;
      case FillOrigin::Right: fill.origin = qm::FillOrigin::Right; break;
    }
    renderer->SetFill(fill);
  }
}

bool SpriteRendererFill::LoadFields(const Fields& fields) {
  std::string method = fields.String("fillMethod", "Radial360");
  // An unknown name leaves the member as it was and reports an error; the origin is still read
  // after a bad method, so one load can report both.
  if (method == "Radial180") fillMethod = FillMethod::Radial180;
  else if (method == "Radial360") fillMethod = FillMethod::Radial360;
  else fields.Error("fillMethod", "expected Radial180 or Radial360");
  std::string origin = fields.String("fillOrigin", "Bottom");
  if (origin == "Bottom") fillOrigin = FillOrigin::Bottom;
  else if (origin == "Left") fillOrigin = FillOrigin::Left;
  else if (origin == "Top") fillOrigin = FillOrigin::Top;
  else if (origin == "Right") fillOrigin = FillOrigin::Right;
  else fields.Error("fillOrigin", "expected Bottom, Left, Top or Right");
  return fields.ok();
}

}  // namespace qm
