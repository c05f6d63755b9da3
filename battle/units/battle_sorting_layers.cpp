/*
 * Merges the battle's sorting layers into the renderers' list, after the layers already there.
 */
#include "battle/units/battle_sorting_layers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/renderer_registry.h"
#include "engine/render/sorting_layers.h"

namespace qm::battle {

void InstallSortingLayers() {
  static const char* const kLayers[] = {
      "Ground",    "Obstacle",         "Castle", "ChracterOnBase_Opponent", "Character",
      "CharacterOnBase", "Entity", "SkillProjectile_Opponent", "SkillProjectile", "Effect", "UnitHUD",
  };
  SortingLayers& layers = RendererRegistry::Of(Engine::Get()).sortingLayers();
  // The last battle layer serves as the sign that the list was installed before.
  if (layers.IndexOf("UnitHUD") >= 0) return;
  std::vector<std::string> names;
  // A battle layer already present is left out here and takes its battle position instead:
  // {"Default", "Effect"} keeps only "Default" in front.
  for (const std::string& name : layers.names())
    if (std::find(std::begin(kLayers), std::end(kLayers), name) == std::end(kLayers)) names.push_back(name);
  names.insert(names.end(), std::begin(kLayers), std::end(kLayers));
  layers.Set(std::move(names));
}

}  // namespace qm::battle
