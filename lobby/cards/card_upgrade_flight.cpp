/*
 * Sends an experience effect from a card widget to the lobby's level badge, with the message,
 * sound and caller's callback gathered in one arrival lambda so that the animated and the
 * immediate path finish alike.
 */
#include "lobby/cards/card_upgrade_flight.h"

#include <utility>

#include "app/effect_manager.h"
#include "foundation/event_name.h"
#include "ui/ui_manager.h"
#include "ui/ui_scene_views.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_card.h"

namespace qm {

namespace {

Vector3 WorldOf(const Component* component) { return component ? component->transform().position() : Vector3{}; }

}  // namespace

void FlyCardUpgradeExperience(const IUICard* from, std::function<void()> arrived) {
  using F = CardUpgradeFlight;
  auto arrive = [arrived = std::move(arrived)](int) {
    UIStateManager::Send(EventName::OnUserLevel);
    PlayUISound(F::kExpSound);
    if (arrived) arrived();
  };
  if (!from) {
    arrive(F::kExpAmount);
    return;
  }
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  UILobbyView* lobby = manager ? manager->GetUILobbyView() : nullptr;
  // With no lobby or badge the flight is still started, towards a default Vector3, so the arrival
  // lambda is handed over either way.
  Component* badge = lobby ? lobby->UserLevelImage() : nullptr;
  EffectManager::Instance().ShowEffectGoods(F::kExpEffect, WorldOf(from), WorldOf(badge), F::kExpAmount, F::kExpParts,
                                            arrive);
}

}  // namespace qm
