/*
 * Ties the town tab's widget classes to the names their templates use, once for each registry.
 */
#include "lobby/town/town_components.h"

#include "engine/assets/component_registry.h"
#include "lobby/town/tavrendel_building.h"
#include "lobby/town/tavrendel_citizen.h"
#include "lobby/town/ui_lobby_tavrendel.h"

namespace qm {

void RegisterTownComponents(ComponentRegistry& registry) {
  // The view's name is registered last below, so finding it means the other five are already in
  // and a repeated call changes nothing.
  if (registry.HasComponent("UILobbyTavrendelView")) return;
  registry.Register<UITavrendelBuildingCastle>("UITavrendelBuildingCastle");
  registry.Register<UITavrendelBuildingNormal>("UITavrendelBuildingNormal");
  registry.Register<UITavrendelCitizenZone>("UITavrendelCitizenZone");
  registry.Register<UITavrendelCitizen>("UITavrendelCitizen");
  registry.Register<UICitizenGoldEffect>("UICitizenGoldEffect");
  registry.Register<UILobbyTavrendelView>("UILobbyTavrendelView");
}

}  // namespace qm
