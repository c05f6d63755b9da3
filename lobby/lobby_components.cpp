/*
 * Registers the lobby's components with the engine's registry, first through the tutorial, shop,
 * card and town groups and then directly for the main, arena and challenge views and the challenge
 * frames.
 */
#include "lobby/lobby_components.h"

#include "engine/assets/component_registry.h"
#include "lobby/cards/card_components.h"
#include "lobby/shop/shop_components.h"
#include "lobby/town/town_components.h"
#include "lobby/tutorial/tutorial_components.h"
#include "lobby/ui_lobby_arena.h"
#include "lobby/ui_lobby_challenge.h"
#include "lobby/ui_lobby_view.h"

namespace qm {

void RegisterLobbyComponents(ComponentRegistry& registry) {
  RegisterTutorialComponents(registry);
  RegisterShopComponents(registry);
  RegisterCardComponents(registry);
  RegisterTownComponents(registry);
  // The string is the name the class is registered under, so renaming the C++ type does not change
  // it.
  registry.Register<UILobbyMainView>("UILobbyMainView");
  registry.Register<UILobbyArenaView>("UILobbyArenaView");
  registry.Register<UILobbyChallengeView>("UILobbyChallengeView");
  registry.Register<UIChallengePvPFrame>("UIChallengePvPFrame");
  registry.Register<UIBaseChallengeFrame>("UIBaseChallengeFrame");
}

}  // namespace qm
