// The season passes on screen: the tier-and-stars bar of the arena tab, the
// PvP hub and the pass popups, and the tier rows of a pass popup's list
// (tier number, the free and premium rewards with their claim state, the
// premium lock, the row's availability and the countdown to the next day's
// tiers), with the list's column and timer cells.
#pragma once

#include <string>

#include "data/reward_data.h"
#include "engine/tween/tween.h"
#include "engine/ui/recycling_list.h"
#include "ui/notice_icon.h"
#include "ui/widgets/reward_draws.h"
#include "ui/widgets/shown_goods.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm {

struct BaseBattlePassData;

class UIBattlePassProgress : public UIWidget {
 public:
  Slot<Label> TextTier;
  Slot<Label> TextStarRange;
  Slot<qm::Image> ImageFill;
  Slot<GameObject> GoStar;
  Slot<GameObject> GoMax;
  TweenOf<int> starTweener, pvpStarTweener;

  // Draws a pass from its current values.
  void OnRefresh(const BaseBattlePassData& battlePassData);
  // The arena pass counted up from the tab's shown stars.
  void OnRefresh(UILobbyArenaModel& model);
  // The PvP pass counted up from the hub's shown stars.
  void OnRefresh(UIChallengePvPPopupGoods& goods);

  bool LoadFields(const Fields& fields) override;

 protected:
  void OnDestroy() override;

 private:
  void Marks(const BaseBattlePassData& pass);
  void ShowStars(int stars);
  // The count-up shared by both forms; `shown` is the caller's shown stars.
  TweenOf<int> Count(const BaseBattlePassData& pass, TweenOf<int> tween, int tier, int star, int* shown);
};

class UIBaseBattlePassRewardFrame : public UIWidgetOf<RecyclingCell> {
 public:
  static constexpr std::string_view TimerTireKey = "NextTireTimer";

  qm::RewardData FreeRewardData, PremiumRewardData;  // refilled from the tier's draws
  BaseBattlePassData* BattlePassData = nullptr;
  int num = 0;
  Slot<Label> TextNum;
  Slot<UIRewardSmallCard> FreeRewardCard, PremiumRewardCard;
  Slot<GameObject> GoFreeIndicator, GoPremiumIndicator;
  Slot<GameObject> GoPremiumLock;
  Slot<GameObject> GoTableAvailable, GoTableNotAvailable;
  Slot<UINoticeIcon> NoticeIconFree, NoticeIconPremium;
  Slot<GameObject> GoPrevTierTimeFrame;
  Slot<Label> TextNextTireTime;
  Slot<AnimationPlayer> AnimationCurrent;

  // Fills the row for list index `index` (tier index + 1).
  void OnEnter(BaseBattlePassData* battlePassData, int index);
  void RefreshCellView() override { OnRefresh(); }
  virtual void OnFreeRewardClick() = 0;
  virtual void OnPrimiumRewardClick() = 0;
  virtual void OnRefresh();

  // The countdown's refresh: the time to the game clock's midnight.
  void OnNextTierTimer(double elapsed);
  bool hooked() const { return hooked_; }

  bool LoadFields(const Fields& fields) override;

 protected:
  void OnDisable() override { Unhook(); }
  void OnDestroy() override { Unhook(); }
  virtual ePassKind Kind() const = 0;
  // The toast of a premium press without the premium pass.
  virtual const char* NoPremiumToast() const = 0;
  // Whether a claimable reward also needs its arena reached.
  virtual bool TestsArena() const = 0;
  void FreeClick();
  void PremiumClick();

 private:
  void Unhook();
  void SetUpCard(UIRewardSmallCard* card, qm::RewardData& reward, bool premium);
  bool hooked_ = false;
};

class UIBattlePassRewardFrame : public UIBaseBattlePassRewardFrame {
 public:
  void OnFreeRewardClick() override { FreeClick(); }
  void OnPrimiumRewardClick() override { PremiumClick(); }

 protected:
  ePassKind Kind() const override { return ePassKind::Arena; }
  const char* NoPremiumToast() const override { return "Localize_Toast_22"; }
  bool TestsArena() const override { return true; }
};

class UIPvPBattlePassRewardFrame : public UIBaseBattlePassRewardFrame {
 public:
  Slot<Label> TextSkinScroll;  // optional

  void OnFreeRewardClick() override { FreeClick(); }
  void OnPrimiumRewardClick() override { PremiumClick(); }
  // Also the skin-scroll note on the last tier.
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;

 protected:
  ePassKind Kind() const override { return ePassKind::PvP; }
  const char* NoPremiumToast() const override { return "Localize_Toast_74"; }
  bool TestsArena() const override { return false; }
};

// Cells of the same list whose look is all template.
class UIBattlePassColumnFrame : public RecyclingCell {
 public:
  void OnRefresh() {}
};
class UIBattlePassRewardTimerFrame : public RecyclingCell {};

}  // namespace qm
