/*
 * Runs the popup shown before an arena battle, from preparing the battle to asking for its start.
 * Entering the model sets the battle up in the game data, and the view draws the deck, the
 * portal's monsters and a tip from that same data. A paid redraw takes two steps: a purchase alert
 * whose callback checks the gems, then a message on which the state charges them, has the portal
 * draw again and re-enters the view.
 */
#include "battle/flow/ui/ui_battle_find_invader.h"

#include "app/alert_popup_param.h"
#include "app/localize_manager.h"
#include "battle/flow/dungeon_portal.h"
#include "battle/flow/ui/ui_button_binding.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"
#include "ui/widgets/ui_unit_small_icon.h"

namespace qm {
namespace {

void LockClose(bool lock) { UIStateManager::Send(EventName::SetLockClosePopup, lock); }

}  // namespace

void UIBattleFindInvaderModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  Data::Game().OnEnter_Arena();
}

bool UIBattleFindInvaderView::LoadFields(const Fields& fields) {
  deckPaths_ = fields.StringList("UICharacterSmallIconList");
  monsterPaths_ = fields.StringList("UIMonsterSmallIconList");
  // The order fixes the indices Awake uses: 0 is the tip label, 1 to 4 are the buttons.
  const char* names[5] = {"TextTip", "ButtonStart", "ButtonFrame", "ButtonBg", "ButtonReflash"};
  for (int i = 0; i < 5; ++i) paths_[i] = fields.String(names[i]);
  return UIBasePopupView<UIBattleFindInvaderModel>::LoadFields(fields);
}

void UIBattleFindInvaderView::Awake() {
  UIBasePopupView<UIBattleFindInvaderModel>::Awake();
  UICharacterSmallIconList.clear();
  for (const std::string& path : deckPaths_) UICharacterSmallIconList.push_back(BindPath<UICharacterSmallIcon>(*this, path, "UICharacterSmallIconList"));
  UIMonsterSmallIconList.clear();
  for (const std::string& path : monsterPaths_) UIMonsterSmallIconList.push_back(BindPath<UIMonsterSmallIcon>(*this, path, "UIMonsterSmallIconList"));
  TextTip = BindPath<Label>(*this, paths_[0], "TextTip");
  BindClick(*this, paths_[1], "ButtonStart", [this] { OnStartBattleClick(); });
  BindClick(*this, paths_[2], "ButtonFrame", [this] { OnFrameClick(); });
  BindClick(*this, paths_[3], "ButtonBg", [this] { OnBgButtonClick(); });
  BindClick(*this, paths_[4], "ButtonReflash", [this] { OnReflashMonsterClick(); });
}

void UIBattleFindInvaderView::OnEnter(UIBattleFindInvaderModel& model) {
  UIBasePopupView<UIBattleFindInvaderModel>::OnEnter(model);
  OnRefresh();
}

void UIBattleFindInvaderView::OnRefresh() {
  GameData& game = Data::Game();
  const std::vector<CardData*>& deck = game.CurrentDeckCardList;
  // Card k goes to icon k until the shorter list ends: 8 cards and 6 icons show the first six,
  // while 4 cards leave the last two icons untouched.
  for (size_t k = 0; k < deck.size() && k < UICharacterSmallIconList.size(); ++k) {
    UICharacterSmallIcon* icon = UICharacterSmallIconList[k].Get();
    if (!icon || !deck[k]) continue;
    icon->OnEnter(deck[k]);
    icon->SetTrophyActive(false);
  }
  DungeonData* dungeon = game.GetDungeonData();
  const DungeonData::MonsterList* monsters = dungeon ? dungeon->GetPortalMonsterList() : nullptr;
  // With no dungeon or no list the pointer is null, and testing it first keeps the loop from
  // running.
  for (size_t k = 0; monsters && k < monsters->size() && k < UIMonsterSmallIconList.size(); ++k) {
    UIMonsterSmallIcon* icon = UIMonsterSmallIconList[k].Get();
    if (!icon) continue;
    icon->OnEnter((*monsters)[k].get());
    icon->SetInfoButtonActive(true);
  }
  // The limit itself still counts as beginner: with a limit of 100, 100 trophies get a beginner
  // tip and 101 a general one.
  const bool beginner = Data::User().trophy <= TableData::GetDefineValue("DefineValue_BIGIINER_TIP_APPEAR_TROPHY");
  if (Label* tip = TextTip.Get())
    tip->SetText(std::string(TEXT_TIP) + (beginner ? LocalizeManager::LocalizeRandomBeginnerTip() : LocalizeManager::LocalizeRandomTip()));
}

void UIBattleFindInvaderView::OnStartBattleClick() { UIStateManager::Send(EventName::ArenaScene); }

void UIBattleFindInvaderView::OnFrameClick() {
  if (AnimationPlayer* open = OpenAnimation.Get()) open->SetAnimationFrame(OpenEndFrame);
}

void UIBattleFindInvaderView::OnBgButtonClick() {
  // A tap during the open animation only jumps to its end; a tap once it is over starts the
  // battle.
  if (IsPlaying()) OnFrameClick();
  else OnStartBattleClick();
}

void UIBattleFindInvaderView::OnReflashMonsterClick() {
  AlertPopupParam alert = AlertPopupParam::Create()
                              .SetDescription(Format(LocalizeManager::Localize("Localize_Common_33"), ReflashGemPrice))
                              .SetButtonType({ePopupButtonType::Close, ePopupButtonType::Purchase})
                              .SetPurchase(eCoinType::Gem, float(ReflashGemPrice))
                              .SetPurchaseCallback([] {
                                // Gems are read when the purchase is pressed, not when the alert
                                // opens: 5 are enough, 4 bring the toast. Nothing is charged here,
                                // and the callback captures nothing, so it doesn't depend on the
                                // view still existing.
                                if (Data::User().gem >= ReflashGemPrice)
                                  UIStateManager::Send(EventName::OnBattleInvaderMonsterReflash);
                                else
                                  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize("Localize_Toast_2")));
                              });
  UIStateManager::Send(EventName::OpenAlertPopup, alert);
}

void UIBattleFindInvaderState::OnEnter() {
  UIPopupSubState<UIBattleFindInvaderModel, UIBattleFindInvaderView>::OnEnter();
  LockClose(true);
}

void UIBattleFindInvaderState::OnActive() {
  UIPopupSubState<UIBattleFindInvaderModel, UIBattleFindInvaderView>::OnActive();
  if (!Popup) LockClose(true);
}

void UIBattleFindInvaderState::OnInactive() {
  UIPopupSubState<UIBattleFindInvaderModel, UIBattleFindInvaderView>::OnInactive();
  // The lock message names no popup, so a lock left on could also hold for the one that comes
  // next.
  LockClose(false);
}

void UIBattleFindInvaderState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIBattleFindInvaderModel, UIBattleFindInvaderView>::OnEvent(msg);
  if (msg.Msg != EventName::OnBattleInvaderMonsterReflash) return;
  // Charges without reading the balance again; the sender has to make that check first.
  Data::User().SubGem(UIBattleFindInvaderView::ReflashGemPrice);
  DungeonData* dungeon = Data::Game().GetDungeonData();
  if (DungeonPortal* portal = dungeon ? dungeon->GetPortal() : nullptr) portal->ReflashMonsterList();
  // Comes after the redraw so that the icons show the new monsters. Only the view is re-entered,
  // because entering the model would prepare the battle once more.
  if (UIBattleFindInvaderView* view = View(); view && Model) view->OnEnter(*Model);
}

}  // namespace qm
