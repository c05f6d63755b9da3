/*
 * Start and Update edit one property block and hand it to the sprite renderer, which is looked up
 * on each call; the block carries the scroll offset from frame to frame.
 */
#include "app/cloud_scroller.h"

#include "app/own_renderer.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace qm {
namespace {

constexpr int kMainTex = PropertyToID("_MainTex");
constexpr int kMainTexSt = PropertyToID("_MainTex_ST");

}  // namespace

void CloudScroller::Start() {
  SpriteRenderer* renderer = OwnRenderer(spriteRenderer, *this);
  block.SetTexture(kMainTex, TextureOf(renderer));
  block.SetVector(kMainTexSt, Vector4{1, 1, 0, 0});
  if (renderer) renderer->SetPropertyBlock(block);
}

void CloudScroller::Update() {
  SpriteRenderer* renderer = OwnRenderer(spriteRenderer, *this);
  if (renderer) renderer->GetPropertyBlock(block);
  // x and y scale the texture and z and w shift it, so only the sideways shift grows. At speed
  // 0.05 a frame of 0.02 s adds 0.001.
  Vector4 st = block.GetVector(kMainTexSt, Vector4{1, 1, 0, 0});
  st.z += float(Engine::Get().time().deltaTime) * scrollSpeed;
  block.SetVector(kMainTexSt, st);
  if (renderer) renderer->SetPropertyBlock(block);
}

bool CloudScroller::LoadFields(const Fields& fields) {
  scrollSpeed = fields.Float("scrollSpeed", scrollSpeed);
  return fields.ok();
}

}  // namespace qm
