// Materials, property blocks and keywords as game code reads them back.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/sprite_shading.h"
#include "render_fixture.h"

namespace qm::test {
namespace {

// Checks what a material, a property block and the library give back after being written, then how
// renderers share or split a material. The plain tests need no scene; the fixture-based ones add
// sprites and draw a frame, so a keyword's effect can be seen in pixels. Ownership is the common
// thread: the library keeps one object per name, a renderer copies it when its own material is
// asked for, and blocks are passed by value.
TEST(MaterialTest, PropertiesReadBackByNameOrIdWithFallbacksWhenAbsent) {
  // These hold at compile time, so names can be turned into ids in constant expressions.
  static_assert(PropertyToID("_Color") == shader::kColor);
  static_assert(PropertyToID("_Color") != PropertyToID("_Alpha"));
  Material m("Unit");
  m.SetFloat("_FadeAmount", 0.4f);
  m.SetColor(PropertyToID("_OutlineColor"), Color{0.1f, 0.2f, 0.3f, 1});
  m.SetVector("_MainTex_ST", Vector4{1, 1, 0.25f, 0});
  Texture tex("t", 1, 1);
  m.SetTexture("_MainTex", &tex);
  EXPECT_FLOAT_EQ(m.GetFloat("_FadeAmount"), 0.4f);
  EXPECT_EQ(m.GetColor("_OutlineColor"), (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(m.GetVector("_MainTex_ST"), (Vector4{1, 1, 0.25f, 0}));
  EXPECT_EQ(m.GetTexture("_MainTex"), &tex);
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7), 7);
  // A property asked for as the wrong type counts as absent: a float read as a texture gives null,
  // and a texture read as a float gives the fallback.
  EXPECT_EQ(m.GetTexture("_FadeAmount"), nullptr);
  EXPECT_FLOAT_EQ(m.GetFloat("_MainTex", -1), -1);
  EXPECT_TRUE(m.HasProperty("_FadeAmount"));
  EXPECT_FALSE(m.HasProperty("_Missing"));
}

TEST(MaterialTest, KeywordsSwitchOnceAndOff) {
  Material m;
  m.EnableKeyword("GREYSCALE_ON");
  // Enabling a keyword twice stores it once, so a single DisableKeyword is enough to switch it
  // off.
  m.EnableKeyword("GREYSCALE_ON");
  m.SetKeyword("CLIPPING_ON", true);
  EXPECT_EQ(m.keywords().size(), 2u);
  m.DisableKeyword("GREYSCALE_ON");
  EXPECT_FALSE(m.IsKeywordEnabled("GREYSCALE_ON"));
  EXPECT_TRUE(m.IsKeywordEnabled("CLIPPING_ON"));
  m.SetKeyword("CLIPPING_ON", false);
  EXPECT_TRUE(m.keywords().empty());
}

TEST(MaterialTest, LibraryHoldsThePresetsAndSharesByName) {
  MaterialLibrary lib;
  ASSERT_NE(lib.Find("Default"), nullptr);
  ASSERT_NE(lib.Find("Grayscale"), nullptr);
  EXPECT_TRUE(lib.Find("Grayscale")->IsKeywordEnabled(shader::kGreyscaleOn));
  EXPECT_EQ(lib.Find("Nope"), nullptr);
  Material* unit = &lib.Add(Material("Unit"));
  Material changed("Unit");
  changed.SetFloat("_Alpha", 0.5f);
  EXPECT_EQ(&lib.Add(changed), unit);  // replacing keeps the object renderers point at
  EXPECT_FLOAT_EQ(unit->GetFloat("_Alpha"), 0.5f);
}

using RendererMaterialTest = RenderFixture;

TEST_F(RendererMaterialTest, OwnMaterialIsACopySoKeywordsTouchOneRenderer) {
  MaterialLibrary& lib = engine.Service<MaterialLibrary>();
  Material& shared = lib.Add(Material("UnitShared"));
  shared.SetFloat("_FadeAmount", 0.1f);
  SpriteRenderer& a = AddSprite("Red", {-1, 0, 0});
  SpriteRenderer& b = AddSprite("Red", {1, 0, 0});
  a.SetSharedMaterial(&shared);
  b.SetSharedMaterial(&shared);
  // Calling material() is what gives a its own copy, made with the 0.1 already set on the shared
  // one. That is why b is checked through activeMaterial() instead.
  a.material().EnableKeyword(shader::kGreyscaleOn);
  EXPECT_NE(&a.material(), &shared);
  EXPECT_FLOAT_EQ(a.material().GetFloat("_FadeAmount"), 0.1f);
  EXPECT_FALSE(shared.IsKeywordEnabled(shader::kGreyscaleOn));
  EXPECT_EQ(b.activeMaterial(), &shared);
  Frame();
  // The keyword turns pure red into grey 76, about 0.3 of 255, while b keeps its red.
  EXPECT_EQ(AtWorld({-1, 0}), (Rgba8{76, 76, 76, 255}));
  EXPECT_EQ(AtWorld({1, 0}), kRed);
  a.SetSharedMaterial(&shared);  // drops the copy
  EXPECT_EQ(a.activeMaterial(), &shared);
}

TEST_F(RendererMaterialTest, PropertyBlockIsCopiedInAndOut) {
  SpriteRenderer& sr = AddSprite("Red", {0, 0, 0});
  MaterialPropertyBlock block;
  block.SetFloat("_HitEffectBlend", 0.75f);
  block.SetColor("_HitEffectColor", Color::Blue());
  sr.SetPropertyBlock(block);
  block.SetFloat("_HitEffectBlend", 0);  // later edits stay in the caller's block
  MaterialPropertyBlock back;
  sr.GetPropertyBlock(back);
  EXPECT_FLOAT_EQ(back.GetFloat("_HitEffectBlend"), 0.75f);
  EXPECT_EQ(back.GetColor("_HitEffectColor"), Color::Blue());
  sr.SetPropertyBlock(MaterialPropertyBlock{});
  // At this point back still holds the two earlier values, so reading an empty block must replace
  // its contents and not merge into them.
  sr.GetPropertyBlock(back);
  EXPECT_TRUE(back.isEmpty());
}

}  // namespace
}  // namespace qm::test
