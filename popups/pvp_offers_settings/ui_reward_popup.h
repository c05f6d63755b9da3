// The reward popup, the one road by which a grant reaches the player: it
// takes one reward, expands a box or bundle into what it holds (nested boxes
// drawn once, in place), commits the whole list before any view exists,
// then reveals the items one click at a time in the single or the box view.
// Two or more items end in the reward summary, which carries the opener's
// callbacks on; one item runs the close action, last of everything, once.
// A reward already committed (GrantedReward) is revealed without a grant.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/animation_player.h"
#include "app/popup_callback.h"
#include "data/reward_data.h"
#include "engine/core/scheduler.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "services/log_data.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

struct CardData;
class UIBaseRewardCard;
class UICardProgress;
class Button;

class UIRewardPopupModel : public PopupModel {
 public:
  // The popup's own copy of the reward it was opened with; a box or bundle
  // holds the contents that were granted, as they are revealed.
  qm::RewardData RewardData;
  int currentIndex = 0;
  std::vector<qm::RewardData> rewardList;
  bool IsPossibleClose = false;
  bool IsLockClose = false;
  std::shared_ptr<LogData> LogGoldMultiData;

  // The commit, in order: callbacks, the copy set up, contents drawn once
  // (nested ones in place, kinds nothing grants left out), the tutorial's
  // gift, then one grant of the list unless it was granted before.
  void OnEnter(const qm::RewardData& reward, std::shared_ptr<LogData> logGoldMultiData, PopupCallback callback,
               bool alreadyGranted);
  // The card caches rebuilt and the list emptied; the close action is the state's.
  void OnExit() override;

  bool IsSingle() const { return rewardList.size() < 2; }
  bool IsBundle() const { return RewardData.IsBundle(); }
  qm::RewardData* GetCurrentRewardData();
  bool IsFirstReward() const { return currentIndex == 0; }
  bool IsLegend();
  bool IsNextRewardData() const { return currentIndex + 1 < int(rewardList.size()); }
  int GetRewardListCount() const { return int(rewardList.size()); }
  int GetRemainRewardCount() const { return GetRewardListCount() - 1 - currentIndex; }
  // The player's card of the item on show while it is marked new; else null.
  CardData* GetNewCardData();

  // Whether a kind reaches the profile through a grant, or is handed out by
  // its package (boosters, no-ads) and so is shown as well.
  static bool IsRevealed(eRewardType type);
};

class UIRewardPopupView : public UIBasePopupView<UIRewardPopupModel> {
 public:
  static constexpr std::string_view CorEffectName = "RewardPopupEffect";
  static constexpr std::string_view CorEffectGoodsName = "RewardPopupGoodsEffect";
  // Seconds the holding counts up from the old to the new amount.
  static constexpr float kCountSeconds = 0.5f;

  Ref<UIBaseRewardCard> RewardCard;
  Ref<Label> TextName, TextSubName, TextCount, TextGoods;
  Ref<Transform> GoGoods;
  Ref<Image> ImageGoods;
  Ref<UICardProgress> CardProgress;
  Ref<AnimationPlayer> AnimationPlayerItem;
  Ref<Button> ButtonFrame;

  void OnEnter(UIRewardPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override {}
  // The player of an item's opening.
  AnimationPlayer* AnimationItemOpen() const { return AnimationPlayerItem.Get(); }
  // Reveals the item at the model's index.
  virtual void OnOpenItem();
  // The item frame: during an opening it runs ten times faster, after it the
  // view's click message goes to the UI.
  void OnFrameClick();
  virtual std::string_view FrameClickMessage() const = 0;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // The goods routine: once the opening ended the card stack and the holding
  // count up to what the grant made, on real time.
  void CorEffect();
  std::vector<std::string> paths_;
};

class UIRewardSinglePopupView : public UIRewardPopupView {
 public:
  std::string_view FrameClickMessage() const override;
};

class UIRewardBoxPopupView : public UIRewardPopupView {
 public:
  Ref<Label> TextBoxItemCount;
  Ref<Image> ImageCardPackUp, ImageCardPackDown;

  void OnEnter(UIRewardPopupModel& model) override;
  void OnOpenItem() override;
  std::string_view FrameClickMessage() const override;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string boxPaths_[3];
};

class UIRewardPopupState : public UISubState_Base {
 public:
  static constexpr std::string_view SinglePopupName = "UIRewardSinglePopup";
  static constexpr std::string_view BoxPopupName = "UIRewardBoxPopup";

  // A new model for every opening: a close action that opens the next
  // reward popup never shares this one's list or view.
  std::unique_ptr<UIRewardPopupModel> Model;
  UIRewardPopupView* View() const { return view_.Get(); }

  void SetParams(ParamSet stateParams) override;
  void OnEnter() override;
  void OnExit() override;
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose && !Model->IsLockClose; }
  void OnEvent(EventMessage& msg) override;

 private:
  void OnFrameClick();
  Ref<UIRewardPopupView> view_;
  int opening_ = 0;  // counts entries and exits, so late work can tell it is stale
};

}  // namespace qm
