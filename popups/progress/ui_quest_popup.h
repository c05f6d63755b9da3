// The daily quest popup: the day's tasks with progress and rewards, the
// three daily chests (the second from 12:00, the third from 18:00 of the
// game clock) and the time to the daily reset. A finished task is claimed
// (its item through the reward popup, its experience at once, flown to the
// level badge when the reward closes); a task may be changed (the day's
// first change free, then gems) and a claimed one re-rolled (video or gems).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/animation_player.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/notice_icon.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_reward_card.h"
#include "ui/widgets/widget.h"

namespace qm {

struct QuestData;
struct QuestTaskData;

class UIQuestPopupModel : public PopupModel {
 public:
  void OnEnter(PopupCallback callback) override;
  // The task of today's list at that address; null for any other pointer.
  static QuestTaskData* FindTask(const QuestTaskData* task);
  // Whether a task of another row is open to replace `task`.
  static bool HasOtherTask(const QuestTaskData& task);
};

class UIQuestTaskFrame : public UIWidget {
 public:
  qm::QuestTaskData* QuestTaskData = nullptr;
  Slot<GameObject> GoQuestFrame, GoReflashNotAvailable, GoReflashButtonAds, GoReflashButtonGem;
  Slot<Label> TextQuestDesc, TextProgress, TextRewardExpAmount, TextRewardAmount, TextImmediateReflashPrice;
  Slot<qm::Image> ImageProgress, ImageButton, ImageRewardExpIcon, ImageRewardItemIcon;
  Slot<UINoticeIcon> NoticeIcon;
  Slot<AnimationPlayer> AnimationDone;
  Slot<Button> ButtonReward, ButtonChange, ButtonReflashAds, ButtonReflashGem;

  void OnEnter(qm::QuestTaskData* task);
  void OnRefresh();
  void OnRewardClick();
  void OnTaskChangeClick();
  void OnTaskReflashClick();
  void PlayDone();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

class UIQuestPopupView : public UIWidgetOf<UIBasePopupView<UIQuestPopupModel>> {
 public:
  static constexpr std::string_view kQuestTimer = "QuestTimer";
  static constexpr std::string_view kDailyReward2 = "QuestDailyReward2";
  static constexpr std::string_view kDailyReward3 = "QuestDailyReward3";

  std::vector<Slot<UIRewardSmallCard>> CardRewards;
  std::vector<Slot<GameObject>> GoLocks;
  std::vector<Slot<Label>> TextLockRemainTimes;
  std::vector<Slot<UIQuestTaskFrame>> TaskFrames;
  Slot<Label> TextTimer;
  Slot<GameObject> OffsetInfoButton;
  Slot<Button> ButtonInfo, ButtonClose;

  void OnEnter(UIQuestPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  void OnInfoClick();
  UIQuestTaskFrame* FrameOf(const QuestTaskData* task) const;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void StartLockTimer(size_t lock, std::string_view key, int hoursBeforeMidnight);
};

// "OpenQuestPopup": no parameters.
class UIQuestPopupState : public UIPopupSubState<UIQuestPopupModel, UIQuestPopupView> {
 public:
  std::string popupName = "UIQuestPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEnter() override;
  void OnEvent(EventMessage& msg) override;
  void OnExit() override;

 private:
  void OnTaskReward(QuestTaskData& task);
  void OnChestReward(const RewardData* reward);
  void Refresh();
  std::shared_ptr<int> opening_ = std::make_shared<int>(0);
};

}  // namespace qm
