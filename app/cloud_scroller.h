// Scrolls a sprite's texture sideways at a constant speed for drifting
// clouds: "_MainTex_ST"'s offset grows by scaled time x scrollSpeed.
#pragma once

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace qm {

class SpriteRenderer;

class CloudScroller : public Component {
 public:
  float scrollSpeed = 0.05f;                 // texture widths per second
  SpriteRenderer* spriteRenderer = nullptr;  // the object's own when not set
  MaterialPropertyBlock block;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace qm
