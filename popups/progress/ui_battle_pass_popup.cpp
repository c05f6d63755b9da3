/*
 * Serves both season passes with one set of code: the models say which pass, season clock and
 * messages apply, the view draws the tiers as a recycled list, and the state turns incoming
 * messages into redraws and claims. A claim message leads to a fresh check, then the tier is
 * recorded on the pass, and only then does the reward go to the reward popup. The claimed-tier
 * numbers kept on the pass are the shared state: the claim check, the tutorial tap and the jumps
 * all read them. In the list, index 0 is the header, so a tier's number is also its data index.
 */
#include "popups/progress/ui_battle_pass_popup.h"

#include <memory>

#include "app/localize_manager.h"
#include "app/popup_callback.h"
#include "app/timer_manager.h"
#include "data/battle_pass_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "popups/progress/progression_view.h"
#include "services/log_data.h"
#include "ui/notice_icon.h"
#include "ui/ui_state_manager.h"

namespace qm {

// --- the models ---

bool UIBaseBattlePassPopupModel::CanClaim(int tier, bool premium) const {
  BaseBattlePassData& pass = BattlePass();
  if (tier < 1 || tier > pass.GetBattlePassCount()) return false;
  const int claimed = premium ? pass.rewardPrimiumTier : pass.rewardFreeTier;
  // Each track is claimed strictly in order. With rewardFreeTier at 4, only free tier 5 can pass:
  // 4 would be a repeat and 6 a skip.
  if (tier != claimed + 1 || !pass.IsRewardTier(tier)) return false;
  if (premium && !pass.IsPremiumIsPurchased()) return false;
  // Without premium the tier must also be open. A bought premium lifts this test for the free
  // track as well.
  if (!pass.IsPremiumIsPurchased() && !pass.IsOpenTier(tier)) return false;
  const RewardData reward = TierReward(tier, premium);
  if (reward.rewardType == eRewardType::None) {
    // Refusing here, before OnClaim records anything, keeps an empty reward from using up the
    // tier. The warning key carries the tier number, so different tiers warn separately.
    Log::WarnOnce("battle_pass.gift." + std::to_string(tier), "Pass tier " + std::to_string(tier) + " has no reward to grant");
    return false;
  }
  return !TestsArena() || reward.IsRewardArena();
}

// Hands out a clone, so OnClaim can stamp its timing on the result while the kept draw stays as it
// was. CanClaim judges the reward through this same method, which keeps the check and the grant on
// one draw.
RewardData UIBaseBattlePassPopupModel::TierReward(int tier, bool premium) const {
  BaseBattlePassData& pass = BattlePass();
  if (tier < 1 || tier > pass.GetBattlePassCount()) return RewardData();
  const BattlePassRewardInfo info = pass.GetBattlePassRewardInfo(tier);
  return premium ? RewardDraws::Pass(Kind(), tier, true, info.premiumGiftKey, info.premiumAmount).Clone()
                 : RewardDraws::Pass(Kind(), tier, false, info.freeGiftKey, info.freeAmount).Clone();
}

// These three answers belong together: a new pass variant must override the pass, the purchase
// message and the season time, or it will mix in the arena pass's values.
BaseBattlePassData& UIBaseBattlePassPopupModel::BattlePass() const { return Data::BattlePass(); }
std::string_view UIBaseBattlePassPopupModel::InfoPopupMessage() const { return EventName::OpenBattlePassInfoPopup; }
TimeSpan UIBaseBattlePassPopupModel::SeasonRemainTime() const { return Data::User().GetSeasonRemainTime(); }

BaseBattlePassData& UIPvPBattlePassPopupModel::BattlePass() const { return Data::PvPBattlePass(); }
std::string_view UIPvPBattlePassPopupModel::InfoPopupMessage() const { return EventName::OpenPvPBattlePassInfoPopup; }
TimeSpan UIPvPBattlePassPopupModel::SeasonRemainTime() const { return Data::User().GetPvPSeasonRemainTime(); }

// --- the view ---

bool UIBattlePassPopupViewBase::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Scroll", Scroll);
  BattlePassColumnFrame = fields.String("BattlePassColumnFrame");
  BattlePassRewardFrame = fields.String("BattlePassRewardFrame");
  ReadSlot(fields, "TextSeason", TextSeason);
  ReadSlot(fields, "TextSeasonTime", TextSeasonTime);
  ReadSlot(fields, "BattlePassProgress", BattlePassProgress);
  ReadSlot(fields, "GoPremiumButton", GoPremiumButton);
  ReadSlot(fields, "GoAfterPremiumFrame", GoAfterPremiumFrame);
  ReadSlot(fields, "OffsetInfoButton", OffsetInfoButton);
  // Only a positive size replaces the default, so a zero leaves 170 for a tier row and 300 for the
  // header.
  if (float size = fields.Float("cellSize"); size > 0) cellSize = size;
  if (float size = fields.Float("headerSize"); size > 0) headerSize = size;
  ReadSlot(fields, "ButtonClose", ButtonClose);
  ReadSlot(fields, "ButtonInfo", ButtonInfo);
  ReadSlot(fields, "ButtonPremium", ButtonPremium);
  ReadSlot(fields, "FocusFirstReward", FocusFirstReward);
  return UIBasePopupView<UIBaseBattlePassPopupModel>::LoadFields(fields);
}

void UIBattlePassPopupViewBase::Awake() {
  UIBasePopupView<UIBaseBattlePassPopupModel>::Awake();
  // Slots are resolved before the listeners are added below; a button that is still null there is
  // skipped and gets no handler.
  ResolveSlots();
  if (Button* b = ButtonClose.get()) b->onClick().AddListener([] { UIStateManager::Send(EventName::ClosePopup); });
  if (Button* b = ButtonInfo.get()) b->onClick().AddListener([this] { OnInfoClick(); });
  if (Button* b = ButtonPremium.get()) b->onClick().AddListener([this] { OnPremiumClick(); });
  // The tutorial's tap on the first free reward is the next free tier's claim.
  if (Button* b = FocusFirstReward.get())
    b->onClick().AddListener([this] {
      if (!Model) return;
      // With rewardFreeTier at 4 this looks for the row of tier 5. The tap does nothing when that
      // row is not drawn.
      if (UIBaseBattlePassRewardFrame* row = RowOf(Model->BattlePass().rewardFreeTier + 1)) row->OnFreeRewardClick();
    });
}

void UIBattlePassPopupViewBase::OnEnter(UIBaseBattlePassPopupModel& model) {
  UIBasePopupView<UIBaseBattlePassPopupModel>::OnEnter(model);
  if (RecyclingList* list = Scroll.get()) {
    // The source is set before the reload because the reload works from this view's row count,
    // sizes and cells. The base OnEnter runs earlier still, since the count is 0 while Model is
    // null.
    list->SetDataSource(this);
    list->ReloadData(0);
  }
  OnRefresh();
  OpenHelpOnFirstShow(model.InfoType(), gameObject(), [this] { OnInfoClick(); });
}

// Undoes OnEnter before the base exit: the season timer's callback holds a raw model pointer and
// the list holds a pointer to this view, so neither may outlive the popup's use of them.
void UIBattlePassPopupViewBase::OnExit() {
  TimerManager& timers = TimerManager::Instance();
  timers.StopTimer(kSeasonTimer);
  timers.StopTimer(UIBaseBattlePassRewardFrame::TimerTireKey);
  if (RecyclingList* list = Scroll.get()) list->SetDataSource(nullptr);
  UIBasePopupView<UIBaseBattlePassPopupModel>::OnExit();
}

void UIBattlePassPopupViewBase::OnRefresh() {
  if (!Model) return;
  BaseBattlePassData& pass = Model->BattlePass();
  // Every refresh scrolls as well as redraws, so a caller that wants another row on top must call
  // JumpTo after OnRefresh.
  JumpTo(pass.GetRewardTireMinIndex());
  SetLabel(TextSeason, Format(LocalizeManager::Localize("Localize_Common_34") + " {0}", Data::User().season));
  const UIBaseBattlePassPopupModel* model = Model;
  // The callback captures the model rather than the view, and the virtual call picks the season of
  // the pass being shown.
  StartSeasonCountdown(kSeasonTimer, TextSeasonTime, [model] { return model->SeasonRemainTime(); });
  const bool premium = pass.IsPremiumIsPurchased();
  GoPremiumButton.SetActive(!premium);
  GoAfterPremiumFrame.SetActive(premium);
  if (UIBattlePassProgress* bar = BattlePassProgress.get()) bar->OnRefresh(pass);
  if (RecyclingList* list = Scroll.get()) list->RefreshActiveCellViews();
}

void UIBattlePassPopupViewBase::JumpTo(int dataIndex) {
  if (RecyclingList* list = Scroll.get()) list->JumpToDataIndex(dataIndex, 0.1f, 0, true, Ease::InExpo, 0.1f);
}

// The confirm action only sends a message. The state's OnEvent answers it with a refresh, which
// swaps the premium button for the after-purchase frame.
void UIBattlePassPopupViewBase::OnPremiumClick() {
  if (Model)
    UIStateManager::Send(Model->InfoPopupMessage(),
                         PopupCallback().SetConfirmCallback([] { UIStateManager::Send(EventName::OnBattlePassReflash); }));
}

void UIBattlePassPopupViewBase::OnInfoClick() {
  if (Model) SendContentsInfo(Model->InfoType(), OffsetInfoButton.get());
}

UIBaseBattlePassRewardFrame* UIBattlePassPopupViewBase::RowOf(int tier) const {
  RecyclingList* list = Scroll.get();
  // The tier is used directly as the data index because the header takes index 0. The cast gives
  // null for a row of another type as well as for one that is not drawn.
  return list ? dynamic_cast<UIBaseBattlePassRewardFrame*>(list->GetCellViewAtDataIndex(tier)) : nullptr;
}

int UIBattlePassPopupViewBase::GetNumberOfCells(RecyclingList&) {
  // One extra cell for the header: a pass of 30 tiers gives 31 cells, with indexes 0 to 30.
  return Model ? Model->BattlePass().GetBattlePassCount() + 1 : 0;
}

float UIBattlePassPopupViewBase::GetCellViewSize(RecyclingList&, int dataIndex) {
  return dataIndex == 0 ? headerSize : cellSize;
}

RecyclingCell* UIBattlePassPopupViewBase::GetCellView(RecyclingList& list, int dataIndex, int) {
  if (!Model) return nullptr;
  if (dataIndex == 0) return list.GetCellView(BattlePassColumnFrame);
  auto* row = dynamic_cast<UIBaseBattlePassRewardFrame*>(list.GetCellView(BattlePassRewardFrame));
  if (!row) return nullptr;
  // Cells are recycled, so one row object can serve several tiers in turn. Its slots need
  // resolving once, while OnEnter must run each time to bind it to the new tier.
  row->ResolveSlotsOnce();
  row->OnEnter(&Model->BattlePass(), dataIndex - 1);  // the row of tier k takes k - 1
  return row;
}

// --- the states ---

template <class TModel, class TView>
void UIBaseBattlePassPopupState<TModel, TView>::Refresh() {
  if (TView* view = this->View()) view->OnRefresh();
}

template <class TModel, class TView>
void UIBaseBattlePassPopupState<TModel, TView>::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIBaseBattlePassPopupModel, TView>::OnEvent(msg);
  const std::string_view m = msg.Msg;
  // These messages can change what is claimable or how much time is left without a claim made
  // here, so a redraw is enough.
  if (m == EventName::OnNewDay || m == EventName::OnTrophy || m == EventName::OnBattlePassReflash) {
    Refresh();
  } else if (m == EventName::OnBattlePassPrevRewardFree || m == EventName::OnBattlePassPrevRewardPremium) {
    Refresh();
    if (TView* view = this->View(); view && this->Model) {
      const BaseBattlePassData& pass = this->Model->BattlePass();
      // Refresh has just asked for its own scroll position, so this jump has to come second. It
      // aims at the row of the last claimed tier on the message's track.
      view->JumpTo(m == EventName::OnBattlePassPrevRewardFree ? pass.rewardFreeTier : pass.rewardPrimiumTier);
    }
  } else if (m == EventName::OnBattlePassRewardFree || m == EventName::OnBattlePassRewardPremium) {
    OnClaim(msg.InParams, m == EventName::OnBattlePassRewardPremium);
  }
}

template <class TModel, class TView>
void UIBaseBattlePassPopupState<TModel, TView>::OnClaim(const ParamSet& params, bool premium) {
  // The parameter type is tested before the cast because the cast's result is dereferenced at
  // once.
  if (!this->Model || !IsType<RewardData*, int>(params)) return;
  const int tier = Cast<RewardData*, int>(params)->item2;
  // The message may come from anywhere: the row's checks are made again, and
  // the grant is the tier's own kept draw, not the message's record.
  if (!this->Model->CanClaim(tier, premium)) {
    Log::Info("Pass tier " + std::to_string(tier) + " cannot be claimed now");
    return;
  }
  BaseBattlePassData& pass = this->Model->BattlePass();
  if (!premium) SendNumberEvent(this->Model->FreeClaimEvent(), tier);
  RewardData reward = this->Model->TierReward(tier, premium);
  // The timing marks which pass and which track the reward came from.
  reward.SetRewardTiming(this->Model->Timing(premium));
  // The claim is recorded first, so the reward popup's save holds it with the grant.
  premium ? pass.SetRewardPremium(tier) : pass.SetRewardFree(tier);
  // Both tracks of both passes hand the reward popup this same log event. The reward and the
  // record are moved into the message, so neither may be used after it.
  std::shared_ptr<LogData> record = LogData::Create("LogEvent_Watch_AD_RV_GoldMultiply_BattlePass");
  UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward), std::move(record));
  // Runs after the claim is recorded, so the rows and the scroll position already count this tier
  // as taken.
  Refresh();
}

// Claims change what the notice marks outside the popup should show, so they are worked out again
// on closing, before the lobby is told to redraw.
void UIBattlePassPopupState::OnVariantClosed() {
  NoticeIconManager& marks = NoticeIconManager::Instance();
  marks.OnRenewalNotice(eNoticeIconType::BattlePass);
  marks.OnRenewalNotice(eNoticeIconType::ArenaTab);
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

void UIPvPBattlePassPopupState::OnVariantClosed() {
  NoticeIconManager& marks = NoticeIconManager::Instance();
  // The PvP pass is reached through more screens, so the marks of those are renewed along with its
  // own.
  for (eNoticeIconType type : {eNoticeIconType::PvPBattlePass, eNoticeIconType::PvP, eNoticeIconType::ChallangeTab,
                               eNoticeIconType::ArenaTab})
    marks.OnRenewalNotice(type);
  UIStateManager::Send(EventName::OnRefreshPvPPopup);
}

// The state's template members are defined in this source file, so they must be instantiated here
// for other files to link. A new variant needs its own line.
template class UIBaseBattlePassPopupState<UIBattlePassPopupModel, UIBattlePassPopupView>;
template class UIBaseBattlePassPopupState<UIPvPBattlePassPopupModel, UIPvPBattlePassPopupView>;

}  // namespace qm
