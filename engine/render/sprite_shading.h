// How the material values the game sets turn into a sprite's look: tint,
// alpha, hit flash, outline, grayscale, dissolve, clipping and texture
// scrolling. Renderers resolve their material and property block through here.
#pragma once

#include "engine/render/material.h"
#include "engine/render/raster.h"

namespace qm {

// Property names the sprite and line drawing reads, and their meaning:
//   _Color            colour (white)      multiplies the renderer's colour
//   _Alpha            float (1)           multiplies alpha
//   _HitEffectColor   colour (white)      flash colour
//   _HitEffectBlend   float (0)           flash strength 0..1
//   _FadeAmount       float (0)           dissolve: 0.1 or less whole, 1 gone
//   _ClipUvDown       float (0)           with CLIPPING_ON: share hidden from the bottom
//   _OutlineColor     colour (white)      outline colour, shown with OUTBASE_ON...
//   _OutlineAlpha     float (1)           ...or whenever this is set above 0
//   _MainTex_ST       vector (1, 1, 0, 0) tiling xy and offset zw; the picture wraps
//   _MainTex          texture             lines: the texture along the line
//   _Offset           float (0)           lines: texture offset along the line
// Keywords: GREYSCALE_ON (grey picture), CLIPPING_ON, OUTBASE_ON.
namespace shader {
inline constexpr int kColor = PropertyToID("_Color");
inline constexpr int kAlpha = PropertyToID("_Alpha");
inline constexpr int kHitEffectColor = PropertyToID("_HitEffectColor");
inline constexpr int kHitEffectBlend = PropertyToID("_HitEffectBlend");
inline constexpr int kFadeAmount = PropertyToID("_FadeAmount");
inline constexpr int kClipUvDown = PropertyToID("_ClipUvDown");
inline constexpr int kOutlineColor = PropertyToID("_OutlineColor");
inline constexpr int kOutlineAlpha = PropertyToID("_OutlineAlpha");
inline constexpr int kMainTexST = PropertyToID("_MainTex_ST");
inline constexpr int kMainTex = PropertyToID("_MainTex");
inline constexpr int kOffset = PropertyToID("_Offset");
inline constexpr const char* kGreyscaleOn = "GREYSCALE_ON";
inline constexpr const char* kClippingOn = "CLIPPING_ON";
inline constexpr const char* kOutlineOn = "OUTBASE_ON";
}  // namespace shader

// A value from the block when set there, else from the material, else the fallback.
struct PropertyLookup {
  const Material* material = nullptr;
  const PropertySheet* block = nullptr;

  float Float(int id, float fallback) const;
  Color ColorOf(int id, const Color& fallback) const;
  Vector4 VectorOf(int id, const Vector4& fallback) const;
  const Texture* TextureOf(int id) const;
  bool HasKeyword(const char* keyword) const { return material && material->IsKeywordEnabled(keyword); }
};

struct SpriteLook {
  QuadShading shading;
  bool outline = false;
  Color outlineColor = Color::White();  // alpha included
  bool scrolled = false;                // _MainTex_ST set to something other than (1, 1, 0, 0)
  Rect uv{0, 0, 1, 1};
};

// `color` is the renderer's own colour.
SpriteLook ResolveSpriteLook(const PropertyLookup& props, const Color& color);

}  // namespace qm
