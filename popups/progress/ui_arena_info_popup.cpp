/*
 * Shows what one arena offers: its number, possible rewards, experience and monsters. The state
 * takes the arena from the opening parameters and hands it to the model, which picks the gift row
 * and builds the reward data. The view then draws from the model and sends popover events when a
 * card is pressed. The model has to be filled before the view refreshes, because the cards are
 * given pointers to the model's rewards.
 */
#include "popups/progress/ui_arena_info_popup.h"

#include "app/localize_manager.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/localize_names.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/table_shop.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "popups/progress/progression_view.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"

namespace qm {

void UIArenaInfoPopupModel::OnEnter(qm::ArenaData* arenaData, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  ArenaData = arenaData;
  GameData& game = Data::Game();
  // The booster selects another gift row, which may change both the kinds and their chances; the
  // experience booster below scales a number instead.
  TableGiftData = TableData::GetTableGiftData(game.HasReward(eRewardType::CardPackBooster) ? "Gift_GameClear_2" : "Gift_GameClear_1");
  const TableArenaData* row = arenaData ? arenaData->TableArenaData() : nullptr;
  // Also reached with a null arena, in which case the warning key ends after the dot. The popup
  // still opens, with an empty title, no experience and no monsters.
  if (!row) Log::WarnOnce("arena_info." + (arenaData ? arenaData->Key : std::string()), "Arena info: an arena without its row");
  float exp = row ? float(row->reward_exp) : 0.f;
  // Multiplies the row's value: with 100 in the row and a rate of 1.5, the card would show 150.
  if (game.HasReward(eRewardType::ExpBooster)) exp *= TableData::GetDefineValue("DefineValue_GROWTH_EXP_BOOSTER_RATE");
  RewardExp.amount = exp;
  // The model may be entered again, so the last arena's rewards are dropped even when no gift row
  // is found.
  Rewards.clear();
  if (TableGiftData)
    for (eRewardType type : TableGiftData->reward_type_list) Rewards.emplace_back(type, 1.f, "", eRewardCondition::Arena);
}

float UIArenaInfoPopupModel::GetRewardProbability(eRewardType type) const {
  if (!TableGiftData || !TableGiftData->reward_probability_list) return 0;
  const std::vector<eRewardType>& types = TableGiftData->reward_type_list;
  const std::vector<float>& chances = *TableGiftData->reward_probability_list;
  // The two lists are paired by index and may differ in length: with three kinds and two chances,
  // the third kind answers 0. A kind listed twice answers with its first chance.
  for (size_t i = 0; i < types.size() && i < chances.size(); ++i)
    if (types[i] == type) return chances[i];
  return 0;
}

bool UIArenaInfoPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextTitle", TextTitle);
  ReadSlots(fields, "RewardSmallCards", RewardSmallCards);
  ReadSlot(fields, "RewardSmallCardExp", RewardSmallCardExp);
  ReadSlots(fields, "MonsterSmallIcons", MonsterSmallIcons);
  ReadSlot(fields, "GoNoticeText", GoNoticeText);
  ReadSlot(fields, "GoNotCardText", GoNotCardText);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  return UIBasePopupView<UIArenaInfoPopupModel>::LoadFields(fields);
}

void UIArenaInfoPopupView::Awake() {
  UIBasePopupView<UIArenaInfoPopupModel>::Awake();
  ResolveSlots();
  if (Button* close = ButtonClose.get()) close->onClick().AddListener([] { UIStateManager::Send(EventName::ClosePopup); });
}

void UIArenaInfoPopupView::OnEnter(UIArenaInfoPopupModel& model) {
  UIBasePopupView<UIArenaInfoPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIArenaInfoPopupView::OnRefresh() {
  if (!Model) return;
  const TableArenaData* row = Model->ArenaData ? Model->ArenaData->TableArenaData() : nullptr;
  const int arenaNum = row ? row->arena_num : 0;
  SetLabel(TextTitle, row ? Format(LocalizeManager::Localize("Localize_Common_4") + " {0}", arenaNum) : std::string());

  for (size_t i = 0; i < RewardSmallCards.size(); ++i) {
    UIRewardSmallCard* card = RewardSmallCards[i].get();
    if (!card) continue;
    // Slots beyond the rewards are hidden; rewards beyond the slots get no card.
    const bool shown = i < Model->Rewards.size();
    SetShown(card, shown);
    if (!shown) continue;
    card->OnEnter(&Model->Rewards[i]);
    card->SetRewardedActive(false);
    card->SetButtonEnable(false);
    card->SetActiveBooster(eRewardType::CardPackBooster);
    // The press callback keeps this raw pointer and looks the chance up at press time, so the
    // model must live as long as the card can be pressed.
    UIArenaInfoPopupModel* model = Model;
    card->SetPressCallback([model, arenaNum](UIBaseRewardCard& pressed) {
      if (!pressed.RewardData) return;
      const float chance = model->GetRewardProbability(pressed.RewardData->rewardType);
      UIStateManager::Send(EventName::OnPopover,
                           PopoverRewardInfoParam::Create(*pressed.RewardData, pressed.transform().position(), arenaNum, chance));
    });
  }
  if (UIRewardSmallCard* exp = RewardSmallCardExp.get()) {
    const bool shown = Model->RewardExp.amount > 0;
    SetShown(exp, shown);
    if (shown) {
      exp->OnEnter(&Model->RewardExp);
      exp->SetRewardedActive(false);
      exp->SetButtonEnable(false);
      exp->SetActiveBooster(eRewardType::ExpBooster);
      // Experience has no chance to show, so its popover carries just the localized name.
      exp->SetPressCallback([](UIBaseRewardCard& pressed) {
        if (pressed.RewardData)
          UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeNames::LocalizeName(*pressed.RewardData)));
      });
    }
  }
  // A static empty list lets the reference below bind without copying the row's list or pointing
  // at a temporary.
  static const std::vector<std::string> kNone;
  const std::vector<std::string>& monsters = row ? row->monster_key_list : kNone;
  for (size_t i = 0; i < MonsterSmallIcons.size(); ++i) {
    UIMonsterSmallIcon* icon = MonsterSmallIcons[i].get();
    if (!icon) continue;
    const bool shown = i < monsters.size();
    SetShown(icon, shown);
    if (!shown) continue;
    icon->OnEnter(monsters[i]);
    icon->SetLevelActive(false);
  }
  // Exactly one of the two texts shows, depending on whether the arena lists monsters; a missing
  // row counts as none.
  GoNoticeText.SetActive(!monsters.empty());
  GoNotCardText.SetActive(monsters.empty());
}

void UIArenaInfoPopupState::OnEnterModel() {
  UIPopupSubState<UIArenaInfoPopupModel, UIArenaInfoPopupView>::OnEnterModel();
  // The type is checked before the cast. A null arena pointer of the right type still enters the
  // model, which copes with it.
  if (IsType<ArenaData*>(StateParams)) Model->OnEnter(Cast<ArenaData*>(StateParams)->item1, PopupCallback());
}

}  // namespace qm
