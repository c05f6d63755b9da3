// Fills a world sprite radially, half or full circle, for gauges drawn in
// the battle: the fill shader's values go into the renderer's property
// block ("_Arc1" hides that many degrees of the arc), and a full-circle fill
// also drives the renderer's own radial fill so the software renderer draws it.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace qm {

class SpriteRenderer;

class SpriteRendererFill : public Component {
 public:
  enum class FillMethod { Radial180 = 0, Radial360 = 1 };
  enum class FillOrigin { Bottom = 0, Left = 1, Top = 2, Right = 3 };

  SpriteRenderer* spriteRenderer = nullptr;  // the object's own when not set
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = FillOrigin::Bottom;
  float fillAmount = 0;
  MaterialPropertyBlock block;
  float maxFill = 360;

  // Writes the fill geometry for the method and origin.
  void SetFill();
  // 0 to 1 of the arc shown.
  void SetFill(float fill);

  // {"fillMethod": "Radial180"|"Radial360", "fillOrigin": "Bottom"|"Left"|"Top"|"Right"}
  bool LoadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  SpriteRenderer* Renderer();
  void Apply();
};

}  // namespace qm
