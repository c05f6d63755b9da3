// The season pass popups: a pass's tiers in a scrolling list (a header row,
// then one row per tier with its free and premium rewards), the season and
// its time left, the tier bar and the premium purchase button. A claim
// grants the tier's kept reward through the reward popup and records the
// tier. One generic popup with an arena and a PvP variant.
#pragma once

#include <string>

#include "data/profile_enums.h"
#include "data/reward_data.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"
#include "foundation/date_time.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "popups/progress/ui_variant_popup_state.h"
#include "ui/widgets/reward_draws.h"
#include "ui/widgets/ui_battle_pass.h"
#include "ui/widgets/widget.h"

namespace qm {

struct BaseBattlePassData;

// The generic model; its values are the arena pass's, which the PvP pass
// overrides.
class UIBaseBattlePassPopupModel : public PopupModel {
 public:
  // The pass shown.
  virtual BaseBattlePassData& BattlePass() const;

  // What tells the two passes apart.
  virtual ePassKind Kind() const { return ePassKind::Arena; }
  virtual std::string_view FreeClaimEvent() const { return "LogEvent_Get_BattlePassFreeReward"; }
  virtual eRewardTiming Timing(bool premium) const {
    return premium ? eRewardTiming::BattlePassPremium : eRewardTiming::BattlePassFree;
  }
  virtual eContentsInfoType InfoType() const { return eContentsInfoType::BattlePass; }
  virtual std::string_view InfoPopupMessage() const;
  // The time left in the pass's own season.
  virtual TimeSpan SeasonRemainTime() const;
  // Whether a reward also needs its arena reached.
  virtual bool TestsArena() const { return true; }

  // What the tier row checked: the track's next tier, reached, open,
  // premium bought for the premium track, its reward's arena reached.
  bool CanClaim(int tier, bool premium) const;
  // The tier's reward as its row shows it (the run's kept draw); empty outside the table.
  RewardData TierReward(int tier, bool premium) const;
};

class UIBattlePassPopupModel : public UIBaseBattlePassPopupModel {};

class UIPvPBattlePassPopupModel : public UIBaseBattlePassPopupModel {
 public:
  BaseBattlePassData& BattlePass() const override;
  ePassKind Kind() const override { return ePassKind::PvP; }
  std::string_view FreeClaimEvent() const override { return "LogEvent_Get_PvPBattlePassFreeReward"; }
  eRewardTiming Timing(bool premium) const override {
    return premium ? eRewardTiming::PvPBattlePassPremium : eRewardTiming::PvPBattlePassFree;
  }
  eContentsInfoType InfoType() const override { return eContentsInfoType::PvPBattlePass; }
  std::string_view InfoPopupMessage() const override;
  // The PvP season's, not the arena's.
  TimeSpan SeasonRemainTime() const override;
  bool TestsArena() const override { return false; }
};

class UIBattlePassPopupViewBase : public UIWidgetOf<UIBasePopupView<UIBaseBattlePassPopupModel>>,
                                  public RecyclingListDataSource {
 public:
  static constexpr std::string_view kSeasonTimer = "SeasonTimer";
  static constexpr float kHeaderSize = 300;

  Slot<RecyclingList> Scroll;
  std::string BattlePassColumnFrame, BattlePassRewardFrame;  // row templates
  Slot<Label> TextSeason, TextSeasonTime;
  Slot<UIBattlePassProgress> BattlePassProgress;
  Slot<GameObject> GoPremiumButton, GoAfterPremiumFrame, OffsetInfoButton;
  float cellSize = 170;
  float headerSize = kHeaderSize;
  Slot<Button> ButtonClose, ButtonInfo, ButtonPremium;
  // The marker the pass tutorial points at: the next free tier's claim.
  Slot<Button> FocusFirstReward;

  void OnEnter(UIBaseBattlePassPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  // The list brings `dataIndex` near its top.
  void JumpTo(int dataIndex);
  void OnPremiumClick();
  void OnInfoClick();
  // The row of tier `tier` on screen; null when it is not drawn.
  UIBaseBattlePassRewardFrame* RowOf(int tier) const;

  int GetNumberOfCells(RecyclingList& list) override;
  float GetCellViewSize(RecyclingList& list, int dataIndex) override;
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

class UIBattlePassPopupView : public UIBattlePassPopupViewBase {};
class UIPvPBattlePassPopupView : public UIBattlePassPopupViewBase {};

template <class TModel, class TView>
class UIBaseBattlePassPopupState : public UIVariantPopupState<UIBaseBattlePassPopupModel, TModel, TView> {
 public:
  using UIVariantPopupState<UIBaseBattlePassPopupModel, TModel, TView>::UIVariantPopupState;
  void OnEvent(EventMessage& msg) override;

 private:
  void OnClaim(const ParamSet& params, bool premium);
  void Refresh();
};

// "OpenBattlePassPopup": no parameters.
class UIBattlePassPopupState : public UIBaseBattlePassPopupState<UIBattlePassPopupModel, UIBattlePassPopupView> {
 public:
  UIBattlePassPopupState() : UIBaseBattlePassPopupState("UIBattlePassPopup") {}

 protected:
  void OnVariantClosed() override;
};

// "OpenPvPBattlePassPopup": no parameters.
class UIPvPBattlePassPopupState : public UIBaseBattlePassPopupState<UIPvPBattlePassPopupModel, UIPvPBattlePassPopupView> {
 public:
  UIPvPBattlePassPopupState() : UIBaseBattlePassPopupState("UIPvPBattlePassPopup") {}

 protected:
  void OnVariantClosed() override;
};

}  // namespace qm
