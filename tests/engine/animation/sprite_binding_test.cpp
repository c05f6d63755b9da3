// Clips reach sprite renderers: colour channels and frame lists by name.
#include <gtest/gtest.h>

#include "engine/animation/clip_player.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/animation/animation_fixture.h"

namespace qm::testing {
namespace {

// Checks that a playing clip reaches a SpriteRenderer on a child object, both by swapping sprites
// by name and by changing single colour components. The sprite catalogue is filled and built
// first, then the clip table is loaded, and stepping the engine carries the sampled values to the
// renderer.
class SpriteBindingTest : public AnimationTest {};

TEST_F(SpriteBindingTest, ClipsDriveSpriteColourAndFrames) {
  auto& catalogue = engine.AddService(std::make_unique<SpriteCatalogue>());
  JsonValue sprites = ParseJson(R"({"atlases": [{"name": "Test", "sprites": [
      {"name": "Eye_Open", "shape": "circle", "size": [8, 8], "fill": "#FFFFFF"},
      {"name": "Eye_Shut", "shape": "rect", "size": [8, 2], "fill": "#000000"}]}]})").value;
  ASSERT_TRUE(catalogue.Add(sprites, "test sprites").ok);
  ASSERT_TRUE(catalogue.Build().ok);
  ASSERT_TRUE(animation.library().LoadText(R"({"clips": [{"name": "Blink", "length": 0.4, "channels": [
      {"path": "Body", "property": "sprite", "keys": [[0, "Eye_Open"], [0.2, "Eye_Shut"]]},
      {"path": "Body", "property": "color.a", "keys": [[0, 1], [0.4, 0]]},
      {"path": "Body", "property": "color.g", "keys": [[0, 0.5], [0.4, 0.5]]}]}]})",
                                           "blink"));
  // The renderer goes on the child because the channels name the path Body relative to the
  // player's object.
  auto& renderer = body.gameObject().AddComponent<SpriteRenderer>();
  auto& player = object.AddComponent<ClipPlayer>();
  player.AddClip("Blink");
  player.Play();
  engine.StepFrames(6);  // 0.1 s
  ASSERT_TRUE(renderer.sprite());
  EXPECT_EQ(renderer.sprite()->name, "Eye_Open");
  // Alpha falls from 1 to 0 over 0.4 s, so 0.1 s leaves 0.75. Six more frames reach 0.2 s, where
  // alpha is 0.5 and the second sprite key takes over.
  EXPECT_NEAR(renderer.color().a, 0.75f, 1e-4f);
  EXPECT_NEAR(renderer.color().g, 0.5f, 1e-6f);
  EXPECT_EQ(renderer.color().r, 1) << "channels the clip lacks stay";
  engine.StepFrames(6);
  EXPECT_EQ(renderer.sprite()->name, "Eye_Shut");
  EXPECT_NEAR(renderer.color().a, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace qm::testing
