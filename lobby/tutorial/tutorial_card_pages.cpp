/*
 * Guides the player through a first card upgrade and spotlights the targets of the PvP tutorial.
 * The upgrade page needs the open card tab and its card in the current deck; it tops up copies and
 * gold, then sets the focus on the card's button, and closes the tutorial if a needed piece is
 * missing. The popup pages lift the close lock while they show and move on when the popup closes.
 */
#include "lobby/tutorial/tutorial_card_pages.h"

#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "foundation/event_name.h"
#include "lobby/cards/ui_lobby_card.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "ui/tutorial_focus_object.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_card.h"

namespace qm {

// ---------------------------------------------------------------- card upgrade

void TutorialStatePage_CardUpgrade_04::OnPlay() {
  BaseTutorialPageData::OnPlay();
  if (closed_) return;
  UIStateManager* hub = UIStateManager::IsValid() ? &UIStateManager::Instance() : nullptr;
  state = hub ? hub->GetSubState<UILobbyCardState>() : nullptr;
  if (!state) {
    Log::Warning("Tutorial: the card tab is not open; the card-upgrade tutorial stops");
    OnClose();
    return;
  }
  GameData& game = Data::Game();
  CardData* card = nullptr;
  for (CardData* c : game.CurrentDeckCardList)
    if (c && c->Key == kCard) card = c;
  if (!card) {
    // Without its card in the deck the tutorial has nothing to upgrade: it stops and is offered again.
    Log::Warning("Tutorial: " + std::string(kCard) + " is not in the current deck; the card-upgrade tutorial stops");
    OnClose();
    return;
  }
  // A count of 0 or 1 becomes 3, while 2 or more is left alone, so a player's own copies are never
  // reduced.
  if (card->cardCount <= 1) card->cardCount = kCardCount;
  if (const TableCardLevelData* level = TableData::GetTableCardLevelData(kUpgradeLevel)) {
    UserData& user = Data::User();
    // Gold is raised to the cost of the upgrade, never lowered.
    if (user.gold < level->cost_gold_normal) user.gold = level->cost_gold_normal;
  } else {
    Log::WarnOnce("tutorial.upgradelevel", "Tutorial: no card level row \"" + std::string(kUpgradeLevel) + "\"");
  }
  IUICard* widget = state->View ? state->View->GetUICard(std::string(kCard)) : nullptr;
  Button* button = widget ? widget->gameObject().GetComponentInChildren<Button>() : nullptr;
  UICutsceneFocus* focus = FindTutorialFocus();
  if (!button || !focus) {
    Log::Warning("Tutorial: " + std::string(kCard) + " has no card or button in the card tab; the tutorial stops");
    OnClose();
    return;
  }
  // The card shows its copies and the gold just raised.
  state->View->OnRefresh();
  focus->Initialize();
  focus->OnEnter(button->transform(), int(eTutorialFocusFlag::Button));
}

void TutorialStatePage_CardUpgradeClose::OnPlay() {
  BaseTutorialPageData::OnPlay();
  if (closed_) return;
  // The lock is lifted only while this page shows; OnLeave sets it again however the page is left.
  UIStateManager::Send(EventName::SetLockClosePopup, false);
  // Page 08 drops the focus's message, leaving the popup's closing to move it on; page 07 keeps
  // it.
  if (dropFocusCompletion_)
    if (UICutsceneFocus* focus = FindTutorialFocus()) focus->eventMessage.clear();
}

void TutorialStatePage_CardUpgradeClose::OnEvent(EventMessage& msg) {
  BaseTutorialPageData::OnEvent(msg);
  if (msg.Msg == EventName::ClosePopup) UIStateManager::Send(EventName::OnNextTutorialPage);
}

void TutorialStatePage_CardUpgradeClose::OnLeave() {
  BaseTutorialPageData::OnLeave();
  UIStateManager::Send(EventName::SetLockClosePopup, true);
}

// ---------------------------------------------------------------- PvP

void TutorialStatePage_ChallengePvPSpot::OnPlay() {
  BaseTutorialPageData::OnPlay();
  if (closed_ || !CurrentTableTutorialData) return;
  UICutsceneFocus* focus = FindTutorialFocus();
  if (!focus) return;
  // The finger is switched off before the focus enters. A missing marker is only logged, and the
  // page stays open.
  focus->SetFingerActive(false);
  if (!focus->OnEnter(*CurrentTableTutorialData))
    Log::Info("Tutorial: no marker \"" + CurrentTableTutorialData->focus_object_key + "\" yet; the page shows without it");
}

}  // namespace qm
