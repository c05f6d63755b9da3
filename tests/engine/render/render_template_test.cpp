// Render components built from template files by their registered names.
#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "render_fixture.h"

namespace qm::test {
namespace {

// Turns JSON text into live objects and checks that the fields arrive in the components. The base
// fixture sets up the engine, catalogue and camera first; this constructor then registers the
// render components and installs Resources, which must happen before a template can name them.
// Build parses, validates and instantiates in that order and returns the new object, or null when
// instantiation is refused. The template is local to Build, so the object has to live on without
// it.
class RenderTemplateTest : public RenderFixture {
 protected:
  RenderTemplateTest() {
    RegisterRenderComponents(engine.Service<ComponentRegistry>());
    resources = &InstallResources(engine);
  }
  GameObject* Build(const char* json) {
    JsonParseResult parsed = ParseJson(json);
    EXPECT_TRUE(parsed.ok) << parsed.error.ToString();
    ObjectTemplate tpl("Test/Thing", "test.json", parsed.value);
    std::string error;
    // Validation is expected to pass for each template used here, even the one with a bad enum
    // value, so such a value shows up as a null result from Instantiate.
    EXPECT_TRUE(tpl.Validate(engine, error)) << error;
    return resources->Instantiate(tpl);
  }
  Resources* resources = nullptr;
};

TEST_F(RenderTemplateTest, SpriteRendererFieldsLoadAndDraw) {
  // The layers must be known before the template names one; Character comes second, hence index 1
  // below.
  RendererRegistry::Of(engine).sortingLayers().Set({"Default", "Character"});
  GameObject* obj = Build(R"({"name":"Unit","position":[1,1,0],"components":[
      {"type":"SpriteRenderer","sprite":"Blue","color":"#FF00FFFF","flipX":true,
       "sortingLayer":"Character","sortingOrder":7,"material":"UnitMaterial",
       "fillMethod":"Radial360","fillAmount":0.5,"fillOrigin":"Top"}]})");
  ASSERT_NE(obj, nullptr);
  SpriteRenderer* sr = obj->GetComponent<SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->sprite(), catalogue->Find("Blue"));
  EXPECT_TRUE(sr->flipX());
  EXPECT_EQ(sr->sortingLayerName(), "Character");
  EXPECT_EQ(sr->sortingLayerIndex(), 1);
  EXPECT_EQ(sr->sortingOrder(), 7);
  // The test never adds UnitMaterial itself, yet naming it must give the renderer a material of
  // that name.
  ASSERT_NE(sr->sharedMaterial(), nullptr);
  EXPECT_EQ(sr->sharedMaterial()->name(), "UnitMaterial");
  EXPECT_EQ(sr->fill().method, FillMethod::Radial360);
  Frame();
  // The fill belongs to the picture: its clockwise right half, mirrored, shows on the left.
  EXPECT_EQ(AtWorld({0.75f, 1.25f}), kBlue);
  EXPECT_EQ(AtWorld({1.25f, 1.25f}), kBlack);
}

TEST_F(RenderTemplateTest, BadEnumValuesRejectTheTemplateWithTheField) {
  // The refusal is expected, so echoing is turned off around Build and back on before the check,
  // leaving later tests their log output.
  Log::SetEcho(false);
  GameObject* obj = Build(R"({"name":"Bad","components":[{"type":"SpriteRenderer","drawMode":"Tiled"}]})");
  Log::SetEcho(true);
  EXPECT_EQ(obj, nullptr);
}

TEST_F(RenderTemplateTest, LinesParticlesAndCamerasLoadTheirFields) {
  // The rope names a texture that the test does not provide, and the object must still be built.
  GameObject* obj = Build(R"({"name":"Fx","children":[
      {"name":"Rope","components":[{"type":"LineRenderer","positions":[[0,0,0],[1,2,0]],"startWidth":0.2,
        "endWidth":0.1,"textureMode":"Tile","texture":"NoSuchAtlas"}]},
      {"name":"Dust","components":[{"type":"ParticleSystem","loop":false,"startLifetime":[0.2,0.4],
        "bursts":[{"time":0,"count":3}],"colorOverLifetime":[[0,"#FFFFFFFF"],[1,"#FFFFFF00"]],"playOnAwake":false}]},
      {"name":"Cam","components":[{"type":"Camera","orthographicSize":11,"depth":2,"clearFlags":"Nothing"}]}]})");
  ASSERT_NE(obj, nullptr);
  LineRenderer* line = obj->transform().Find("Rope")->gameObject().GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 0}));
  EXPECT_EQ(line->textureMode(), LineTextureMode::Tile);
  ParticleSystem* ps = obj->transform().Find("Dust")->gameObject().GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->settings().loop);
  // A two-number array becomes a range, so 0.4 is its upper end.
  EXPECT_FLOAT_EQ(ps->settings().startLifetime.max, 0.4f);
  ASSERT_EQ(ps->settings().bursts.size(), 1u);
  EXPECT_EQ(ps->settings().colorOverLifetime.keys.size(), 2u);
  Camera* cam = obj->transform().Find("Cam")->gameObject().GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 11);
  EXPECT_EQ(cam->clearFlags(), CameraClearFlags::Nothing);
}

}  // namespace
}  // namespace qm::test
