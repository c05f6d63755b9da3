// The reward summary: after the reward popup revealed two or more items it
// lays them all out as small cards, dealt one by one, and for the wood,
// bronze and silver boxes may offer a gold bonus for a rewarded video within
// a short real-time window. It grants nothing itself (the bonus goes through
// a new reward popup); it runs the opener's confirm once when the player is
// done, or hands it to the bonus reward popup.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/backend_service.h"
#include "data/reward_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "services/log_data.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UIBaseRewardCard;

class UIGetRewardSummaryPopupModel : public PopupModel {
 public:
  std::vector<RewardData> RewardList;
  bool isAnimation = false;
  float AdsGold = 0;
  float AdsGoldRate = 0;
  float AdsCurTime = 0;
  float AdsMaxCool = 5;
  bool IsSpecialAdsGold = false;
  bool IsPossibleClose = false;
  std::unique_ptr<LogData> LogGoldMultiData;
  eRewardTiming rewardTiming = eRewardTiming::None;
  eRewardType rewardType = eRewardType::None;  // the box the offer counts against
  // Set once the popup has ended itself (OnEnd or the bonus): a video result
  // that comes later is not this popup's any more.
  bool isEnded = false;
  // Replaced at every opening; answers that outlive their opening find it gone.
  std::shared_ptr<int> opening;

  using PopupModel::OnEnter;
  void OnEnter(RewardData& reward, const LogData* logGoldMultiData, PopupCallback callback);
  // The offer's draws and limits for the reward the popup was opened with.
  void OnEnterAds(const RewardData& reward);
  bool IsAds() const;
  void OnAds() {}
  // A copy of the first gold entry as the bonus (amount AdsGold, timing
  // CardPackGoldBonus); the box's daily counter rises. None without gold.
  std::optional<RewardData> GetAdsGoldRewardData();
  // The close action once, the card caches rebuilt, the list emptied.
  void OnExit() override;

  // The extra gold on top of `gold` at `rate`: ceil(gold x rate) - gold.
  static int BonusGold(float gold, float rate);
};

class UIGetRewardSummaryPopupView : public UIBasePopupView<UIGetRewardSummaryPopupModel> {
 public:
  static constexpr std::string_view AppearAnimKey = "AppearAnim";
  static constexpr std::string_view AdsAnimKey = "AdsAnim";
  static constexpr float kDealSeconds = 0.2f;

  std::vector<Ref<UIBaseRewardCard>> RewardCardList;
  Ref<Transform> GoButtonPanel, GoSkipButton, GoAdsButton, GoAdsNormal, GoAdsSpecial;
  Ref<Transform> GoAdsOffer;  // optional: the offer's whole block, its words and bar
  Ref<Image> SliderCool;
  Ref<Label> TextAdsNormal, TextAdsSpecial, TextTouch;
  Ref<Button> ButtonConfirm, ButtonSkip, ButtonAds;

  void OnEnter(UIGetRewardSummaryPopupModel& model) override;
  void OnRefresh() override;
  void OnExit() override;
  // During the dealing: every card at once; after it: the end, unless an offer runs.
  void OnConfirmClick();
  // Pauses the window and plays the video; a success opens the bonus.
  void OnAdsClick();
  // The confirm action once, then the popup closes.
  void OnEnd();
  void CompleteAnim();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void StartCountdown();
  void OnAdsResult(eResult result);
  std::vector<std::string> cardPaths_;
  std::vector<std::string> paths_;
};

class UIGetRewardSummaryPopupState
    : public UIPopupSubState<UIGetRewardSummaryPopupModel, UIGetRewardSummaryPopupView> {
 public:
  std::string_view PopupName() const override { return "UIGetRewardSummaryPopup"; }
  void OnEnterModel() override;
  void OnEnter() override;
  void OnExit() override;
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
};

}  // namespace qm
