/*
 * Shows the level quests as a recycling list and pays their rewards strictly in level order. The
 * user's levelQuestRewardedNum ties the parts together: the next level to claim is one above it,
 * and it also serves as the list index of that row. The view is the list's data source and fills
 * rows on request. Claims arrive at the state as events, pass CanClaim, are recorded, and then
 * open the reward popup and refresh the list.
 */
#include "popups/progress/ui_level_quest_popup.h"

#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "popups/progress/progression_view.h"
#include "ui/lock_contents_manager.h"
#include "ui/notice_icon.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_level_quest_frame.h"

namespace qm {

// Decides whether a level may be claimed now. With 3 rewarded and the user at level 5, level 4 can
// pass, while 5 fails because it is not next. With the user at level 3, level 4 fails as not yet
// reached.
bool UILevelQuestPopupModel::CanClaim(int level) {
  GameData& game = Data::Game();
  const UserData& user = game.User();
  if (level != user.levelQuestRewardedNum + 1 || level > user.level) return false;
  if (!TableData::GetTableLevelQuestDataWithLevel(level)) return false;
  const RewardData& reward = game.GetLevelQuestReward(level);
  if (reward.rewardType == eRewardType::None) {
    Log::WarnOnce("level_quest.gift." + std::to_string(level), "Level quest " + std::to_string(level) + " has no reward to grant");
    return false;
  }
  return reward.IsRewardArena();
}

bool UILevelQuestPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Scroll", Scroll);
  ReadSlot(fields, "TextCurrentLevel", TextCurrentLevel);
  ReadSlot(fields, "OffsetInfoButton", OffsetInfoButton);
  ReadSlot(fields, "ButtonInfo", ButtonInfo);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  ReadSlot(fields, "FocusFirstReward", FocusFirstReward);
  // An empty name or a size of zero or less leaves the member's existing value in place.
  if (std::string row = fields.String("LevelQuestFrame"); !row.empty()) LevelQuestFrame = row;
  if (float size = fields.Float("cellSize"); size > 0) cellSize = size;
  return UIBasePopupView<UILevelQuestPopupModel>::LoadFields(fields);
}

void UILevelQuestPopupView::Awake() {
  UIBasePopupView<UILevelQuestPopupModel>::Awake();
  ResolveSlots();
  if (Button* info = ButtonInfo.get()) info->onClick().AddListener([this] { OnInfoClick(); });
  if (Button* close = ButtonClose.get()) close->onClick().AddListener([] { UIStateManager::Send(EventName::ClosePopup); });
  // The tutorial's tap on the first unclaimed row is that row's claim.
  if (Button* focus = FocusFirstReward.get())
    focus->onClick().AddListener([this] {
      RecyclingList* list = Scroll.get();
      // A recycling list has cells just for the rows near the visible part. If the row has no live
      // cell the result is null and the tap does nothing.
      auto* row = list ? dynamic_cast<UILevelQuestFrame*>(list->GetCellViewAtDataIndex(Data::User().levelQuestRewardedNum)) : nullptr;
      if (row) row->OnRewardClick();
    });
}

void UILevelQuestPopupView::OnEnter(UILevelQuestPopupModel& model) {
  UIBasePopupView<UILevelQuestPopupModel>::OnEnter(model);
  SetLabel(TextCurrentLevel, std::to_string(Data::User().level));
  if (RecyclingList* list = Scroll.get()) {
    // The source is set before the reload, because the list takes its cell count, sizes and cells
    // from it. The jump comes last, once there are rows to jump to.
    list->SetDataSource(this);
    list->ReloadData(1);
    list->JumpToDataIndex(Data::User().levelQuestRewardedNum);
  }
  OpenHelpOnFirstShow(eContentsInfoType::LevelQuest, gameObject(), [this] { OnInfoClick(); });
}

void UILevelQuestPopupView::OnRefresh() {
  if (RecyclingList* list = Scroll.get()) {
    // Live rows are refreshed in place without a full reload, then the list glides to the next row
    // to claim.
    list->RefreshActiveCellViews();
    list->JumpToDataIndex(Data::User().levelQuestRewardedNum, 0.1f, 0, true, Ease::InExpo, 0.1f);
  }
  SetLabel(TextCurrentLevel, std::to_string(Data::User().level));
}

void UILevelQuestPopupView::OnInfoClick() { SendContentsInfo(eContentsInfoType::LevelQuest, OffsetInfoButton.get()); }

int UILevelQuestPopupView::GetNumberOfCells(RecyclingList&) { return TableData::GetTableLevelQuestCount(); }

float UILevelQuestPopupView::GetCellViewSize(RecyclingList&, int) { return cellSize; }

// Takes a row from the list by its frame name and binds it to the index. A recycled row may still
// show another level, so OnEnter runs on every request.
RecyclingCell* UILevelQuestPopupView::GetCellView(RecyclingList& list, int dataIndex, int) {
  auto* row = dynamic_cast<UILevelQuestFrame*>(list.GetCellView(LevelQuestFrame));
  if (!row) return nullptr;
  // Slots are resolved before OnEnter fills the row, and just once, since the same row object
  // returns for other indices.
  row->ResolveSlotsOnce();
  row->OnEnter(dataIndex);
  return row;
}

void UILevelQuestPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UILevelQuestPopupModel, UILevelQuestPopupView>::OnEvent(msg);
  if (msg.Msg == EventName::OnLevelQuestRewardClick) {
    // The parameters are tested before the cast, so a message of another shape is ignored.
    if (IsType<int>(msg.InParams)) OnClaim(Cast<int>(msg.InParams)->item1);
  } else if (msg.Msg == EventName::OnLevelQuestLockContentsClick) {
    if (!IsType<int, eLockContentsType>(msg.InParams)) return;
    LockContentsManager::Instance().UnlockContents(Cast<int, eLockContentsType>(msg.InParams)->item2, false);
    if (View()) View()->OnRefresh();
  }
}

void UILevelQuestPopupState::OnClaim(int level) {
  // The message may come from anywhere: the row's checks are made again.
  if (!UILevelQuestPopupModel::CanClaim(level)) {
    Log::Info("Level quest " + std::to_string(level) + " cannot be claimed now");
    return;
  }
  GameData& game = Data::Game();
  // The claim is recorded before the reward popup opens and before the refresh, so the rows are
  // redrawn from the updated user data.
  game.User().SetUserLevelQuestReward(level);
  // The timing is set on a clone, which leaves the game's own reward entry for this level
  // unchanged.
  RewardData reward = game.GetLevelQuestReward(level).Clone();
  reward.SetRewardTiming(eRewardTiming::LevelGoal);
  UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward));
  if (View()) View()->OnRefresh();
}

void UILevelQuestPopupState::OnExit() {
  if (UILevelQuestPopupView* view = View())
    if (RecyclingList* list = view->Scroll.get()) list->SetDataSource(nullptr);
  UIPopupSubState<UILevelQuestPopupModel, UILevelQuestPopupView>::OnExit();
  // The marks and the lobby are renewed last, as claims made here may have changed what they show.
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::LevelQuest);
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::ArenaTab);
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

}  // namespace qm
