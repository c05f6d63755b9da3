// The battle's sorting layers: in place as soon as a battle picture stands in
// the world (before its actor enters), the castle drawn above the ground and
// the obstacles and below the units.
#include <gtest/gtest.h>

#include <string>

#include "bases_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/renderer_registry.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"

namespace qm::testing {
namespace {

using BattleSortingLayersTest = BasesTest;

TEST_F(BattleSortingLayersTest, TheCastlesPictureDrawsOnTheCastleLayerBeforeTheCastleEnters) {
  Log::ResetOnce();  // an earlier test's warning would keep this one quiet
  std::vector<std::string> warnings;
  const int listener = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning) warnings.emplace_back(text);
  });
  GameObject* castle = engine.FindService<Resources>()->Instantiate("Prefab/Actor/Castle");
  ASSERT_NE(castle, nullptr);
  Transform* picture = castle->transform().Find("Sprite");
  ASSERT_NE(picture, nullptr);
  auto* renderer = picture->gameObject().GetComponent<SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);

  const SortingLayers& layers = RendererRegistry::Of(engine).sortingLayers();
  EXPECT_EQ(renderer->sortingLayerIndex(), layers.IndexOf("Castle"));
  Log::RemoveCallback(listener);
  EXPECT_TRUE(warnings.empty()) << warnings.front();

  const char* const backToFront[] = {"Ground", "Obstacle", "Castle", "ChracterOnBase_Opponent", "Character",
                                     "CharacterOnBase", "UnitHUD"};
  for (size_t i = 1; i < std::size(backToFront); ++i)
    EXPECT_LT(layers.IndexOf(backToFront[i - 1]), layers.IndexOf(backToFront[i]))
        << backToFront[i - 1] << " draws behind " << backToFront[i];
}

}  // namespace
}  // namespace qm::testing
