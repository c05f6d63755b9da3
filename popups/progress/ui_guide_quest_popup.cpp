/*
 * Drives the popup for the current goal of a guide chain, from drawing its progress to granting
 * its reward. The model copies the current goal and its reward out of the game data, the view
 * draws from that model, and its buttons answer by sending events. The claim event comes back to
 * the state, which checks it again, moves the chain on and opens the reward popup. When that popup
 * closes, its callback reloads the model or ends the chain, after testing that the same opening is
 * still on screen.
 */
#include "popups/progress/ui_guide_quest_popup.h"

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/guide_data.h"
#include "data/localize_names.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "data/table_shop.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "popups/progress/progression_view.h"
#include "ui/notice_icon.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {
namespace {

// One bundle anywhere in the gift's reward list is enough. A goal whose gift row is missing counts
// as not legendary.
bool IsLegendGoal(const TableGuideData& row) {
  const TableGiftData* gift = TableData::GetTableGiftData(row.gift_key);
  if (!gift) return false;
  for (eRewardType type : gift->reward_type_list)
    if (type == eRewardType::LegendCardBundle) return true;
  return false;
}

}  // namespace

void UIGuideQuestPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // The flag is cleared at entry so that a claim left open by an earlier showing does not block
  // this one.
  isClaiming = false;
  OnReflashData();
}

// Points the model at the game's current goal and builds that goal's reward. With no goal left it
// returns early and RewardData keeps its last content, so readers test GuideData first.
void UIGuideQuestPopupModel::OnReflashData() {
  GuideData = Data::Game().CurrentGuideData();
  if (!GuideData) return;
  const TableGuideData* row = GuideData->TableGuideData();
  const TableGiftData* gift = row ? TableData::GetTableGiftData(row->gift_key) : nullptr;
  if (!gift) {
    Log::WarnOnce("guide.gift." + GuideData->Key, "Guide quest " + GuideData->Key + ": no gift row to show or grant");
    // The reward is replaced by a default one, so the previous goal's reward does not stay on show
    // under the new goal.
    RewardData = qm::RewardData();
    return;
  }
  RewardData = qm::RewardData(*gift, row->amount(), eRewardCondition::Arena);
  RewardData.SetRewardTiming(eRewardTiming::GuideQuest);
}

int UIGuideQuestPopupModel::GetCurrentNum() const {
  const TableGuideData* row = GuideData ? GuideData->TableGuideData() : nullptr;
  return row ? row->index : 0;
}

// Walks the table in its own order and stops at the first row past the current goal, so it relies
// on rows sorted by rising index. With bundles at 10 and 20, goal 14 gives 10, while goal 5 gives
// 1 because row 6 ends the walk.
int UIGuideQuestPopupModel::GetStartLegendNum() const {
  const int current = GetCurrentNum();
  for (const TableGuideData& row : TableData::GetTableGuideDictionary()) {
    if (row.index > current) return 1;
    if (IsLegendGoal(row)) return row.index;
  }
  return 1;
}

// The search includes startNum itself: when the current goal carries a bundle its own index comes
// back, which OnRefresh takes as nothing remaining.
int UIGuideQuestPopupModel::GetEndLegendNum(int startNum) const {
  for (const TableGuideData& row : TableData::GetTableGuideDictionary()) {
    if (row.index < startNum) continue;
    if (IsLegendGoal(row)) return row.index;
  }
  return 0;
}

bool UIGuideQuestPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextDesc", TextDesc);
  ReadSlot(fields, "RewardCard", RewardCard);
  ReadSlot(fields, "ImageProgress", ImageProgress);
  ReadSlot(fields, "TextProgress", TextProgress);
  ReadSlot(fields, "GoTransitionButton", GoTransitionButton);
  ReadSlot(fields, "GoRewardButton", GoRewardButton);
  ReadSlot(fields, "GoLegendRemain", GoLegendRemain);
  ReadSlot(fields, "TextLegendRemainCount", TextLegendRemainCount);
  ReadSlot(fields, "ImageLegendRemainProgress", ImageLegendRemainProgress);
  ReadSlot(fields, "goPopup", goPopup);
  ReadSlot(fields, "ButtonReward", ButtonReward);
  ReadSlot(fields, "ButtonTransition", ButtonTransition);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  return UIBasePopupView<UIGuideQuestPopupModel>::LoadFields(fields);
}

void UIGuideQuestPopupView::Awake() {
  UIBasePopupView<UIGuideQuestPopupModel>::Awake();
  // The slots are resolved before the listeners are added, since the buttons are reached through
  // them. A button absent from the layout is skipped.
  ResolveSlots();
  if (Button* claim = ButtonReward.get()) claim->onClick().AddListener([this] { OnRewardClick(); });
  if (Button* go = ButtonTransition.get()) go->onClick().AddListener([this] { OnTransitionClick(); });
  if (Button* close = ButtonClose.get()) close->onClick().AddListener([] { UIStateManager::Send(EventName::ClosePopup); });
}

void UIGuideQuestPopupView::OnEnter(UIGuideQuestPopupModel& model) {
  UIBasePopupView<UIGuideQuestPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIGuideQuestPopupView::OnRefresh() {
  if (!Model) return;
  const GuideData* guide = Model->GuideData;
  const TableGuideData* row = guide ? guide->TableGuideData() : nullptr;
  SetLabel(TextDesc, row ? Format(LocalizeManager::Localize(row->local_key), guide->GetAchieveCount()) : std::string());
  if (UIRewardSmallCard* card = RewardCard.get()) {
    card->SetRewardedActive(false);
    card->OnEnter(&Model->RewardData);
    card->SetButtonEnable(false);
    // The callback captures nothing and reads the reward from the pressed card, so it holds no
    // pointer to this view or its model.
    card->SetPressCallback([](UIBaseRewardCard& pressed) {
      if (pressed.RewardData)
        UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeNames::LocalizeName(*pressed.RewardData)));
    });
  }
  // Completion is asked of the game data, not the model. With a goal row exactly one of the two
  // button groups shows, and without a row neither does.
  const bool complete = Data::Game().IsGuideComplete();
  GoRewardButton.SetActive(row && complete);
  GoTransitionButton.SetActive(row && !complete);
  if (qm::Image* fill = ImageProgress.get()) fill->SetFillAmount(guide ? guide->GetProgress() : 0.f);
  SetLabel(TextProgress, guide ? Format("{0}/{1}", guide->GetProgressCount(), guide->GetAchieveCount()) : std::string());

  // The bar runs from bundle goal s to bundle goal e. With c = 14, s = 10 and e = 20 it fills to 4
  // / 10 = 0.4 and the label reads 6. It is hidden when no bundle lies ahead (e is 0) or when the
  // current goal is the bundle (c equals e).
  const int c = Model->GetCurrentNum(), s = Model->GetStartLegendNum(), e = Model->GetEndLegendNum(c);
  const bool legend = row && e > 0 && c != e;
  GoLegendRemain.SetActive(legend);
  // Both positions are written, so the body also moves back when a refresh hides the bar.
  if (GameObject* body = goPopup.get()) body->transform().SetLocalPosition(legend ? Vector3{0, 212, 0} : Vector3{0, 0, 0});
  if (legend) {
    if (qm::Image* fill = ImageLegendRemainProgress.get()) fill->SetFillAmount(e > s ? float(c - s) / float(e - s) : 0.f);
    SetLabel(TextLegendRemainCount, std::to_string(e - c));
  }
}

void UIGuideQuestPopupView::OnRewardClick() { UIStateManager::Send(EventName::OnGuideQuestRewardClick); }

void UIGuideQuestPopupView::OnTransitionClick() {
  // The row is looked up before the close is sent, so nothing after that point needs the model.
  const TableGuideData* row = Model && Model->GuideData ? Model->GuideData->TableGuideData() : nullptr;
  // Closing goes first: sent after the switch, it could close the destination popup instead of
  // this one.
  UIStateManager::Send(EventName::ClosePopup);
  if (!row) return;
  switch (row->guide_type) {
    case eGuideType::BattleWin: UIStateManager::Send(EventName::OnArenaTab); break;
    case eGuideType::CardLevelUp: UIStateManager::Send(EventName::OnCardTab); break;
    case eGuideType::UserLevel: UIStateManager::Send(EventName::OpenLevelQuestPopup); break;
    case eGuideType::Arena: UIStateManager::Send(EventName::OpenArenaListPopup); break;
    case eGuideType::PvPPlay:
      // Without a nickname the name popup comes first, and its confirm callback leads on to the
      // challenge popup.
      if (Data::User().nickName.empty())
        UIStateManager::Send(EventName::OpenNickNamePopup,
                             PopupCallback().SetConfirmCallback([] { UIStateManager::Send(EventName::OpenChallengePvPPopup); }));
      else
        UIStateManager::Send(EventName::OpenChallengePvPPopup);
      break;
    case eGuideType::ArtifactExistence:
    case eGuideType::ArtifactLevelUp:
    case eGuideType::SkinBuilding:
    case eGuideType::SkinBuy:
    case eGuideType::SkinLevelUp:
    case eGuideType::TrophyTrade:
    case eGuideType::TrophyShopBuilding: UIStateManager::Send(EventName::OnTavrendelTab); break;
    // A type with no destination still gets the toast below.
    default: break;
  }
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(row->translation_local_key)));
}

void UIGuideQuestPopupState::OnEnter() {
  // A new number for this opening makes a reward callback from an earlier one fail its comparison.
  ++*opening_;
  UIPopupSubState<UIGuideQuestPopupModel, UIGuideQuestPopupView>::OnEnter();
}

void UIGuideQuestPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIGuideQuestPopupModel, UIGuideQuestPopupView>::OnEvent(msg);
  if (msg.Msg == EventName::OnGuideQuestReflash) {
    // While a claimed reward is on show the reload is held back; the close callback in OnClaim
    // does it instead.
    if (Model && !Model->isClaiming) Model->OnReflashData();
    if (View()) View()->OnRefresh();
  } else if (msg.Msg == EventName::OnGuideQuestRewardClick) {
    OnClaim();
  }
}

void UIGuideQuestPopupState::OnClaim() {
  GameData& game = Data::Game();
  // The message may come from anywhere: the button's checks are made again.
  if (!Model || Model->isClaiming || !Model->GuideData || Model->GuideData != game.CurrentGuideData() ||
      Model->GuideData->isRewarded || !game.IsGuideComplete() || Model->RewardData.rewardType == eRewardType::None)
    return;
  const TableGuideData* row = Model->GuideData->TableGuideData();
  GameData::SendEvent("LogEvent_Clear_GuideQuest", row ? row->num : -1);
  // The reward is copied before the chain moves on, because the model's own is rebuilt for the
  // next goal.
  RewardData reward = Model->RewardData;
  // The chain moves on with the grant, in the same save: a second claim or a
  // stop before the reward closes finds this goal paid.
  game.OnRewardGuide();
  // After the last goal this becomes null, which the view draws as an empty popup.
  Model->GuideData = game.CurrentGuideData();
  Model->isClaiming = true;
  // The weak pointer tells whether the state still exists, the number whether it is the same
  // showing. The first opening is 1; leaving makes it 2, so a reward closing after that finds 2
  // against 1 and leaves the popup alone.
  std::weak_ptr<int> alive = opening_;
  const int opening = *opening_;
  UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward), PopupCallback().SetCloseCallback([this, alive, opening] {
    const std::shared_ptr<int> now = alive.lock();
    // The order of the tests matters: View() and Model belong to this state, so they are read only
    // once the lock has shown that it is alive.
    const bool open = now && *now == opening && View() && Model;
    if (open) {
      Model->isClaiming = false;
      Model->OnReflashData();
    }
    // The game data is asked here because the popup may be gone. If the chain has ended, the
    // finishing tutorial starts whether or not the popup is still open.
    if (Data::Game().CurrentGuideData()) {
      if (open) View()->OnRefresh();
      return;
    }
    if (open) UIStateManager::Send(EventName::ClosePopup);
    UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::GuideQuestFinish);
  }));
}

void UIGuideQuestPopupState::OnExit() {
  // Leaving changes the number too, so a reward that closes later treats this popup as closed.
  ++*opening_;
  UIPopupSubState<UIGuideQuestPopupModel, UIGuideQuestPopupView>::OnExit();
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::GuideQuest);
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::ArenaTab);
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

}  // namespace qm
