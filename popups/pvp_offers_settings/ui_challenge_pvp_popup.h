// The PvP hub: the player's tier, crowns, PvP pass, season, win streak, the
// castle's PvP figures, the day's deck and the tickets with the time to the
// next one. Play spends a ticket and goes to the opponent search. Opened
// after a PvP battle it plays the result (crowns and stars flying in, a new
// tier, or the season's end with its gift and the next season's start);
// while that plays it refuses to close, for at most 10 s of real time.
#pragma once

#include <string_view>
#include <vector>

#include "data/reward_data.h"
#include "engine/core/scheduler.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/notice_icon.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/shown_goods.h"

namespace qm {

class UIBattlePassProgress;
class UIPvPProgress;
class UICardSmall;

class UIChallengePvPPopupModel : public PopupModel {
 public:
  UIChallengePvPPopupGoods* Goods = nullptr;  // the run's record

  // Takes the record; the first opening ever starts the player's PvP season.
  void OnEnter(PopupCallback callback) override;
};

class UIChallengePvPPopupView : public UIBasePopupView<UIChallengePvPPopupModel> {
 public:
  static constexpr std::string_view TicketTimerKey = "PvPTicketTimer";

  Ref<Transform> GoInfoButton, GoPvPBestTier, GoContinueWin;
  Ref<Label> TextSeason, TextTrophy, TextPvPTire, TextCastleHP, TextTurretAtk, TextPvPTicket, TextPvPTicketTimer;
  Ref<Label> TextContinueWin, TextContinueWinBonus;
  Ref<Transform> ImageTrophy, ImageBattlePassStar;
  Ref<Image> ImagePvPTire;
  Ref<UIBattlePassProgress> BattlePassProgress;
  Ref<UIPvPProgress> PvPProgress;
  std::vector<Ref<UICardSmall>> CardSmalls;
  Ref<UINoticeButton> NoticePvPButtonBattlePass;
  Ref<Button> ButtonPvP, ButtonDeck, ButtonPvPTicket, ButtonPvPTire, ButtonBattlePass, ButtonUserInfo,
      ButtonPvPLeaderboard, ButtonPvPInfo, ButtonPvPDeckInfo, ButtonClose;
  TweenOf<int> trophyTweener;

  void OnEnter(UIChallengePvPPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  // The crown counter from the shown crowns to the record's.
  void OnRefreshTropy();
  // The pass counter from the shown stars to the record's.
  void OnRefreshStar();

  void OnPvPClick();
  void OnDeckClick();
  void OnPvPTicketClick();
  void OnPvPTireClick();
  void OnBattlePassClick();
  void OnUserInfoClick();
  void OnPvPLeaderboardClick();
  void OnPvPInfoClick();
  void OnPvPDeckInfoClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RefreshTicketTimer();
  PvPViewFields fields_;
};

class UIChallengePvPPopupState : public UIPopupSubState<UIChallengePvPPopupModel, UIChallengePvPPopupView> {
 public:
  // The longest the hub stays shut while a result plays.
  static constexpr float kCloseLockBoundSeconds = 10.f;

  std::string_view PopupName() const override { return "UIChallengePvPPopup"; }
  void OnEnter() override;
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;
  bool IsPossibleClose() override;

  // The steps of a result, each as the hub runs it.
  void CheckResult();
  // True when a new tier was announced (no flights then).
  bool CheckNewTier();
  void ShowTrophyEffect();
  void ShowStarEffect();

 private:
  void StopTasks();
  // The lock's bound: counters that never ran are set to what the profile holds.
  void ReleaseCloseLock();
  TaskHandle resultCheck_, resultWait_, lockBound_;
  bool lockReleased_ = false;
};

// The season's end as the hub plays it, the gift drawn once and granted
// with the season reset in one save.
namespace PvPSeasonHandOver {
// The gift of the tier held now, its timing set.
RewardData DrawGift();
// Reset and grant, then the reward reveal and the season start popup.
void Run(const RewardData& gift);
}  // namespace PvPSeasonHandOver

}  // namespace qm
