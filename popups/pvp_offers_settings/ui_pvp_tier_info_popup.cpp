/*
 * Shows one tier's name beside a gold reward card. The state passes the tier from its parameters
 * to the model, which turns the tier's row into a gold amount, and the view draws both in
 * OnRefresh.
 */
#include "popups/pvp_offers_settings/ui_pvp_tier_info_popup.h"

#include "app/localize_manager.h"
#include "data/pvp_data.h"
#include "data/table_ladder.h"
#include "foundation/event_param.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm {

void UIPvPTierInfoPopupModel::OnEnter(qm::PvPData* tier) {
  PvPData = tier;
  // Created once and then only given a new amount, so the pointer handed to the card stays the
  // same from one opening to the next.
  if (!RewardGold) RewardGold = std::make_unique<RewardData>(eRewardType::Gold, 0.f, "", eRewardCondition::Arena);
  const TablePvPTierData* row = tier ? tier->TablePvPTierData() : nullptr;
  // A missing row sets 0, so the gold of the previous tier does not linger.
  RewardGold->amount = row ? float(row->reward_gold) : 0.f;
}

void UIPvPTierInfoPopupState::OnEnterModel() {
  UIPopupSubState<UIPvPTierInfoPopupModel, UIPvPTierInfoPopupView>::OnEnterModel();
  // Model is used here without a check, so it must exist by the time the base call above returns.
  if (IsType<PvPData*>(StateParams))
    if (PvPData* tier = Cast<PvPData*>(StateParams)->item1) Model->OnEnter(tier);
}

bool UIPvPTierInfoPopupView::LoadFields(const Fields& fields) {
  fields_.Read(fields, {"TextTier", "RewardCard"});
  return UIBasePopupView<UIPvPTierInfoPopupModel>::LoadFields(fields);
}

void UIPvPTierInfoPopupView::Awake() {
  UIBasePopupView<UIPvPTierInfoPopupModel>::Awake();
  TextTier = fields_.Bind<Label>(*this, "TextTier");
  RewardCard = fields_.Bind<UIRewardSmallCard>(*this, "RewardCard");
}

void UIPvPTierInfoPopupView::OnEnter(UIPvPTierInfoPopupModel& model) {
  UIBasePopupView<UIPvPTierInfoPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIPvPTierInfoPopupView::OnRefresh() {
  if (!Model) return;
  const TablePvPTierData* row = Model->PvPData ? Model->PvPData->TablePvPTierData() : nullptr;
  // Without a row the old name stays, while the card is still drawn from RewardGold.
  if (Label* text = TextTier.Get(); text && row) text->SetText(LocalizeManager::Localize(row->name_key));
  if (UIRewardSmallCard* card = RewardCard.Get(); card && Model->RewardGold) card->OnEnter(Model->RewardGold.get());
}

}  // namespace qm
