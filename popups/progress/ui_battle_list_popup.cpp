/*
 * Turns battle records into a flat list of rows, shows them in a recycling list and handles
 * claims. The model's OnEnter builds CellDataList and battleRows_ together, and the focus search,
 * row heights and row contents all rely on the two agreeing. The view serves as the list's data
 * source from OnEnter until OnExit. Clicks reach the state as messages; it looks the reward up in
 * the model, marks and grants it, then refreshes the view, which scrolls to the new focus. The
 * arena and PvP variants supply the records, the scroll message and the closing steps.
 */
#include "popups/progress/ui_battle_list_popup.h"

#include "app/localize_manager.h"
#include "app/timer_manager.h"
#include "data/arena_data.h"
#include "data/arena_reward_data.h"
#include "data/base_battle_data.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/pvp_data.h"
#include "data/pvp_reward_data.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "popups/progress/progression_view.h"
#include "ui/notice_icon.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_battle_list.h"
#include "ui/widgets/ui_card.h"

namespace qm {

// --- the model ---

void UIBaseBattleListPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // All three containers are emptied first: BattleList() of the variants refills only an empty
  // list, so a leftover battleList would keep the pointers of an earlier opening.
  CellDataList.clear();
  battleRows_.clear();
  battleList.clear();
  const std::vector<BaseBattleData*>& battles = BattleList();
  for (int i = 0; i < int(battles.size()); ++i) {
    // The battle's row number is noted before its row is added, so it equals the index the row is
    // about to get. Battles with 2 and 3 rewards give rows 0 to 6 and battleRows_ {0, 3}.
    battleRows_.push_back(int(CellDataList.size()));
    CellDataList.push_back({eCellType::BattleFrame, i, -1});
    const int rewards = int(battles[size_t(i)]->GetRewardDataList().size());
    for (int j = 0; j < rewards; ++j) CellDataList.push_back({eCellType::BattleRewardFrame, i, j});
  }
}

int UIBaseBattleListPopupModel::GetFocusIndex(int battleIndex) const {
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  if (battleIndex < 0 || size_t(battleIndex) >= battleRows_.size()) return -1;
  return battleRows_[size_t(battleIndex)];
}

// Searches in two passes, so a claimable reward far along the road wins over an unreached one near
// its start. Both passes read battleList and battleRows_ as OnEnter left them and stop at the
// shorter of the two.
int UIBaseBattleListPopupModel::GetFocusIndex() const {
  // The 1 skips the battle's own row. With battleRows_ {0, 3}, reward 2 of battle 1 is on row 3 +
  // 1 + 2 = 6.
  auto rewardRow = [this](size_t battle, size_t reward) { return battleRows_[battle] + 1 + int(reward); };
  // The first claimable reward.
  for (size_t b = 0; b < battleList.size() && b < battleRows_.size(); ++b) {
    const BattleRewardList& rewards = battleList[b]->GetRewardDataList();
    for (size_t j = 0; j < rewards.size(); ++j)
      if (rewards[j]->IsReward()) return rewardRow(b, j);
  }
  // Else the first battle short of its first reward, or the first reward out of reach.
  for (size_t b = 0; b < battleList.size() && b < battleRows_.size(); ++b) {
    const BattleRewardList& rewards = battleList[b]->GetRewardDataList();
    if (rewards.empty()) continue;  // a battle without rewards has nothing to reach
    // Being short of the very first reward centres the battle's row, not the reward's. With
    // rewards at 100, 200 and 300, a count of 50 returns the battle's row, while 250 passes this
    // test and the loop below returns the row of the 300 reward.
    if (rewards[0]->rewardTrophy() > rewards[0]->trophy()) return battleRows_[b];
    for (size_t j = 0; j < rewards.size(); ++j)
      if (rewards[j]->rewardTrophy() > rewards[j]->trophy()) return rewardRow(b, j);
  }
  // Nothing is claimable or out of reach, so the road opens on its first battle; without rows this
  // gives -1, which JumpToFocus takes as no jump.
  return GetFocusIndex(0);
}

// Compares addresses only and never reads through the given pointer, so a pointer that does not
// belong to this road is rejected without being dereferenced.
BaseBattleRewardData* UIBaseBattleListPopupModel::FindReward(const BaseBattleRewardData* reward) const {
  if (!reward) return nullptr;
  for (BaseBattleData* battle : battleList)
    for (BaseBattleRewardData* own : battle->GetRewardDataList())
      if (own == reward) return own;
  return nullptr;
}

namespace {

// Collects plain pointers to records that the profile's unique_ptrs own; the list must not delete
// them and must not be used after the profile drops them. A list that already has entries is
// returned unchanged, so repeated calls add no duplicates.
template <class T>
std::vector<BaseBattleData*>& FillFrom(std::vector<BaseBattleData*>& list, const std::vector<std::unique_ptr<T>>& records) {
  if (list.empty())
    for (const auto& record : records) list.push_back(record.get());
  return list;
}

}  // namespace

std::vector<BaseBattleData*>& UIArenaListPopupModel::BattleList() { return FillFrom(battleList, Data::User().arenaList); }
int UIArenaListPopupModel::PlayerCount() const { return Data::User().trophy; }
std::vector<BaseBattleData*>& UIPvPListPopupModel::BattleList() { return FillFrom(battleList, Data::User().pvpList); }
int UIPvPListPopupModel::PlayerCount() const { return Data::User().pvpTrophy; }

// --- the view ---

bool UIBattleListPopupViewBase::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Scroll", Scroll);
  ReadSlot(fields, "TextSeason", TextSeason);
  ReadSlot(fields, "TextTrophy", TextTrophy);
  ReadSlot(fields, "TextSeasonTime", TextSeasonTime);
  ReadSlot(fields, "GoPositionButtonUp", GoPositionButtonUp);
  ReadSlot(fields, "GoPositionButtonDown", GoPositionButtonDown);
  ReadSlot(fields, "OffsetInfoButton", OffsetInfoButton);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  ReadSlot(fields, "ButtonInfo", ButtonInfo);
  ReadSlot(fields, "ButtonPositionUp", ButtonPositionUp);
  ReadSlot(fields, "ButtonPositionDown", ButtonPositionDown);
  // The two row templates are kept as names, not slots, because GetCellView asks the list for a
  // row by template name.
  BattleFrame = fields.String("BattleFrame");
  BattleRewardFrame = fields.String("BattleRewardFrame");
  battleCellSize = fields.Float("battleCellSize");
  rewardCellSize = fields.Float("rewardCellSize");
  return UIBasePopupView<UIBaseBattleListPopupModel>::LoadFields(fields);
}

void UIBattleListPopupViewBase::Awake() {
  UIBasePopupView<UIBaseBattleListPopupModel>::Awake();
  // The slots have to be resolved before the buttons are fetched below; a button that is missing
  // is left without a listener.
  ResolveSlots();
  if (Button* b = ButtonClose.get()) b->onClick().AddListener([] { UIStateManager::Send(EventName::ClosePopup); });
  if (Button* b = ButtonInfo.get()) b->onClick().AddListener([this] { OnInfoClick(); });
  // Both arrows share one handler: the focus row decides the direction of the jump, not the button
  // pressed.
  for (Button* b : {ButtonPositionUp.get(), ButtonPositionDown.get()})
    if (b) b->onClick().AddListener([this] { OnCurrentPositionClick(); });
}

void UIBattleListPopupViewBase::OnEnter(UIBaseBattleListPopupModel& model) {
  UIBasePopupView<UIBaseBattleListPopupModel>::OnEnter(model);
  const UserData& user = Data::User();
  SetLabel(TextSeason, Format(LocalizeManager::Localize("Localize_Common_34") + " {0}", user.season));
  StartSeasonCountdown(keyBattleListSeasonTimer, TextSeasonTime, [] { return Data::User().GetSeasonRemainTime(); });
  // The order matters: the list needs its data source before it can ask for the rows, and the rows
  // before it can jump to one. The base OnEnter comes earlier still, since the data source answers
  // from Model.
  if (RecyclingList* list = Scroll.get()) {
    list->SetDataSource(this);
    list->ReloadData(1);
    JumpToFocus(0);
  }
  OpenHelpOnFirstShow(model.InfoType(), gameObject(), [this] { OnInfoClick(); });
  SetLabel(TextTrophy, std::to_string(model.PlayerCount()));
}

void UIBattleListPopupViewBase::OnExit() {
  // The countdown and the list both refer to this view's parts, so they are detached before the
  // base class leaves.
  TimerManager::Instance().StopTimer(keyBattleListSeasonTimer);
  if (RecyclingList* list = Scroll.get()) list->SetDataSource(nullptr);
  UIBasePopupView<UIBaseBattleListPopupModel>::OnExit();
}

void UIBattleListPopupViewBase::OnRefresh() {
  if (!Model) return;
  // Only the rows on display are filled again; CellDataList is not rebuilt. That suits a claim,
  // which changes a reward's state but not the number of rows.
  if (RecyclingList* list = Scroll.get()) list->RefreshActiveCellViews();
  JumpToFocus(0.1f);
  SetLabel(TextTrophy, std::to_string(Model->PlayerCount()));
}

void UIBattleListPopupViewBase::JumpToFocus(float duration) {
  RecyclingList* list = Scroll.get();
  const int focus = Model ? Model->GetFocusIndex() : -1;
  // A duration of 0 jumps at once with linear easing, as on entry; a positive one, such as the 0.1
  // of a refresh, animates. The arrows are updated below even when there was no row to jump to.
  if (list && focus >= 0) list->JumpToDataIndex(focus, 0, 0, true, duration > 0 ? Ease::InExpo : Ease::Linear, duration);
  ShowPositionButtons();
}

// Goes to a battle's own row, whatever the focus row is. The arrows are not updated here;
// GetCellView does that as rows are requested on the way.
void UIBattleListPopupViewBase::JumpToBattle(int battleIndex, float duration) {
  RecyclingList* list = Scroll.get();
  const int row = Model ? Model->GetFocusIndex(battleIndex) : -1;
  if (list && row >= 0) list->JumpToDataIndex(row, 0, 0, true, Ease::InExpo, duration);
}

void UIBattleListPopupViewBase::OnInfoClick() {
  if (Model) SendContentsInfo(Model->InfoType(), OffsetInfoButton.get());
}

int UIBattleListPopupViewBase::GetNumberOfCells(RecyclingList&) { return Model ? int(Model->CellDataList.size()) : 0; }

// Heights have to match the row type, since the list lays rows out by them. A positive size from
// the template wins; with 0 an arena row is 1300 high, a PvP battle row 800 and a reward row 350
// on both roads.
float UIBattleListPopupViewBase::GetCellViewSize(RecyclingList&, int dataIndex) {
  if (!Model || dataIndex < 0 || size_t(dataIndex) >= Model->CellDataList.size()) return 0;
  if (Model->CellDataList[size_t(dataIndex)].cellType == UIBaseBattleListPopupModel::eCellType::BattleFrame)
    return battleCellSize > 0 ? battleCellSize : Model->BattleRowSize();
  return rewardCellSize > 0 ? rewardCellSize : UIBaseBattleListPopupModel::kRewardRowSize;
}

RecyclingCell* UIBattleListPopupViewBase::GetCellView(RecyclingList& list, int dataIndex, int) {
  if (!Model || dataIndex < 0 || size_t(dataIndex) >= Model->CellDataList.size()) return nullptr;
  const UIBaseBattleListPopupModel::CellData& cell = Model->CellDataList[size_t(dataIndex)];
  // The battle may be null when battleList is shorter than the rows expect; the row's OnEnter is
  // then handed null instead of an index past the end.
  BaseBattleData* battle = size_t(cell.battleIndex) < Model->battleList.size() ? Model->battleList[size_t(cell.battleIndex)] : nullptr;
  RecyclingCell* made = nullptr;
  if (cell.cellType == UIBaseBattleListPopupModel::eCellType::BattleFrame) {
    if (auto* row = dynamic_cast<UIBaseBattleListFrame*>(list.GetCellView(BattleFrame))) {
      // Rows are recycled and come back for other data, so slots are resolved once per row while
      // the contents are set on each request.
      row->ResolveSlotsOnce();
      row->OnEnter(battle);
      made = row;
    }
  } else if (auto* row = dynamic_cast<UIBaseBattleListRewardFrame*>(list.GetCellView(BattleRewardFrame))) {
    row->ResolveSlotsOnce();
    row->OnEnter(battle ? battle->GetRewardData(cell.rewardIndex) : nullptr);
    made = row;
  }
  // The list asks for rows as it scrolls, which makes this the place where the arrows follow the
  // visible range.
  ShowPositionButtons();
  return made;
}

// Shows an arrow only while the focus row is outside the visible range. With rows 3 to 7 visible,
// a focus on 9 shows the up button, a focus on 1 the down button, and a focus on 5 neither. A
// negative end of the range keeps its button hidden.
void UIBattleListPopupViewBase::ShowPositionButtons() {
  RecyclingList* list = Scroll.get();
  if (!Model || !list) return;
  const int focus = Model->GetFocusIndex();
  const int first = list->startDataIndex(), last = list->endDataIndex();
  GoPositionButtonUp.SetActive(last >= 0 && focus > last);
  GoPositionButtonDown.SetActive(first >= 0 && focus < first);
}

// --- the states ---

template <class TModel, class TView>
void UIBaseBattleListPopupState<TModel, TView>::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIBaseBattleListPopupModel, TView>::OnEvent(msg);
  if (msg.Msg == EventName::OnCardSelect) {
    // The parameter's type is tested before the cast, since a message can carry anything; a wrong
    // type becomes null, and then no card popup opens.
    UICardSmall* card = IsType<UICardSmall*>(msg.InParams) ? Cast<UICardSmall*>(msg.InParams)->item1 : nullptr;
    if (CardData* data = card ? dynamic_cast<CardData*>(card->GetBaseCardData()) : nullptr)
      UIStateManager::Send(EventName::OpenCardInfoPopup, data);
  } else if (msg.Msg == EventName::OnBattleRewardClick) {
    OnClaim(IsType<BaseBattleRewardData*>(msg.InParams) ? Cast<BaseBattleRewardData*>(msg.InParams)->item1 : nullptr);
  } else if (msg.Msg == ScrollMessage()) {
    if (TView* view = this->View()) view->JumpToBattle(CurrentBattleIndex(), 0.3f);
  }
}

template <class TModel, class TView>
void UIBaseBattleListPopupState<TModel, TView>::OnClaim(BaseBattleRewardData* sent) {
  // The message may come from anywhere: only this road's rewards, with the row's checks.
  BaseBattleRewardData* reward = this->Model ? this->Model->FindReward(sent) : nullptr;
  // The null test has to come first, as the other tests read the reward. FindReward has by now
  // replaced the sent pointer with the road's own record.
  if (!reward || !IsOwnKind(*reward) || !reward->IsReward() || reward->IsPrevReward()) {
    Log::Info("A road reward that cannot be claimed now is ignored");
    return;
  }
  // Tested before SetReward, so a reward with nothing to give is not marked as claimed.
  if (reward->GetRewardData().rewardType == eRewardType::None) {
    Log::WarnOnce("battle_list.gift." + reward->Key, "Road reward " + reward->Key + " has no gift to grant");
    return;
  }
  reward->SetReward();
  // This is a reference into the reward's own record, so the timing is stored there too; the
  // reward popup gets a clone and does not share the record.
  RewardData& granted = reward->GetRewardData();
  granted.SetRewardTiming(this->Model->ClaimTiming());
  const int rewardTrophy = reward->rewardTrophy();
  PopupCallback callback;
  // An empty action, as the PvP road returns, leaves the close callback unset.
  if (std::function<void()> action = RewardCloseAction(rewardTrophy)) callback.SetCloseCallback(std::move(action));
  UIStateManager::Send(EventName::OpenRewardPopup, granted.Clone(), std::move(callback));
  // Refreshing after the claim redraws the row in its new state and moves the road to the next
  // focus.
  if (TView* view = this->View()) view->OnRefresh();
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

bool UIArenaListPopupState::IsOwnKind(const BaseBattleRewardData& reward) const {
  return dynamic_cast<const ArenaRewardData*>(&reward) != nullptr;
}
std::string_view UIArenaListPopupState::ScrollMessage() const { return EventName::OnArenaListCurrentArenaScroll; }
int UIArenaListPopupState::CurrentBattleIndex() const { return Data::Game().GetCurrentArenaIndex(); }

std::function<void()> UIArenaListPopupState::RewardCloseAction(int rewardTrophy) const {
  // Captures only the number, so the action does not depend on this popup still existing, and it
  // reads the profile when the reward popup closes. With a stored threshold of 1000, a reward at
  // 1000 opens the review prompt and one at 900 does not.
  return [rewardTrophy] {
    const UserData& user = Data::User();
    if (user.reviewState != eReviewState::Never && rewardTrophy >= user.reviewTrophy)
      UIStateManager::Send(EventName::OpenReviewPopup);
  };
}

// Claims made on the road can change what the notice marks should show, so they are renewed once
// it closes.
void UIArenaListPopupState::OnVariantClosed() {
  NoticeIconManager& marks = NoticeIconManager::Instance();
  marks.OnRenewalNotice(eNoticeIconType::ArenaReward);
  marks.OnRenewalNotice(eNoticeIconType::ArenaTab);
}

bool UIPvPListPopupState::IsOwnKind(const BaseBattleRewardData& reward) const {
  return dynamic_cast<const PvPRewardData*>(&reward) != nullptr;
}
std::string_view UIPvPListPopupState::ScrollMessage() const { return EventName::OnPvPListCurrentTierScroll; }
int UIPvPListPopupState::CurrentBattleIndex() const { return Data::Game().GetCurrentPvPIndex(); }

void UIPvPListPopupState::OnVariantClosed() {
  NoticeIconManager& marks = NoticeIconManager::Instance();
  for (eNoticeIconType type : {eNoticeIconType::PvPTierReward, eNoticeIconType::PvP, eNoticeIconType::PvP2,
                               eNoticeIconType::ChallangeTab, eNoticeIconType::ArenaTab})
    marks.OnRenewalNotice(type);
  UIStateManager::Send(EventName::OnRefreshPvPPopup);
}

// The template's members are defined in this source file, so each variant has to be instantiated
// here for other sources to link; a new road needs its own line.
template class UIBaseBattleListPopupState<UIArenaListPopupModel, UIArenaListPopupView>;
template class UIBaseBattleListPopupState<UIPvPListPopupModel, UIPvPListPopupView>;

}  // namespace qm
