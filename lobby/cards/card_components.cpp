/*
 * Ties each card list component's type to its template name in the registry, which must happen
 * before templates using those names are loaded.
 */
#include "lobby/cards/card_components.h"

#include "engine/assets/component_registry.h"
#include "lobby/cards/card_frames.h"
#include "lobby/cards/card_selector.h"
#include "lobby/cards/ui_lobby_card.h"

namespace qm {

void RegisterCardComponents(ComponentRegistry& registry) {
  // This name is registered last, so finding it means the whole set is in and a repeated call adds
  // nothing.
  if (registry.HasComponent("UILobbyCardView")) return;
  registry.Register<UIDeckTab>("UIDeckTab");
  registry.Register<UICardDeckFrame>("UICardDeckFrame");
  registry.Register<UICardChangeFrame>("UICardChangeFrame");
  registry.Register<UICardInvenFrame>("UICardInvenFrame");
  registry.Register<UICardLineFrame>("UICardLineFrame");
  registry.Register<UICardMiddleFrame>("UICardMiddleFrame");
  registry.Register<CardSelector>("CardSelector");
  registry.Register<UILobbyCardView>("UILobbyCardView");
}

}  // namespace qm
