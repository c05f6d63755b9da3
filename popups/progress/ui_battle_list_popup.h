// The reward roads: every arena (or PvP tier) in order, each followed by the
// rewards earned on the way through it by trophy count. The road centres on
// the first claimable reward, else on the first battle or reward still out
// of reach; a claim marks the reward and grants it through the reward popup.
// One generic popup with an arena and a PvP variant.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/profile_enums.h"
#include "data/reward_data.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "popups/progress/ui_variant_popup_state.h"
#include "ui/widgets/widget.h"

namespace qm {

struct BaseBattleData;
struct BaseBattleRewardData;

class UIBaseBattleListPopupModel : public PopupModel {
 public:
  enum class eCellType { BattleFrame = 0, BattleRewardFrame = 1 };
  struct CellData {
    eCellType cellType = eCellType::BattleFrame;
    int battleIndex = 0;
    int rewardIndex = -1;  // -1 on a battle's row
  };

  std::vector<CellData> CellDataList;
  std::vector<BaseBattleData*> battleList;

  // Rebuilds the rows: each battle's row followed by one row per reward.
  void OnEnter(PopupCallback callback) override;
  // The battles of the road, refilled from the profile when empty (a road of
  // its own has none).
  virtual std::vector<BaseBattleData*>& BattleList() { return battleList; }
  // The row the road centres on; -1 without rows.
  int GetFocusIndex() const;
  // The row of battle `battleIndex`; -1 outside the road.
  int GetFocusIndex(int battleIndex) const;
  // The road's own reward at that address; null for any other pointer.
  BaseBattleRewardData* FindReward(const BaseBattleRewardData* reward) const;

  // What tells the two roads apart.
  static constexpr float kRewardRowSize = 350;
  virtual int PlayerCount() const { return 0; }
  virtual eContentsInfoType InfoType() const { return eContentsInfoType::None; }
  virtual eRewardTiming ClaimTiming() const { return eRewardTiming::None; }
  virtual float BattleRowSize() const { return kRewardRowSize; }

 private:
  std::vector<int> battleRows_;  // the row of each battle
};

class UIArenaListPopupModel : public UIBaseBattleListPopupModel {
 public:
  std::vector<BaseBattleData*>& BattleList() override;
  int PlayerCount() const override;
  eContentsInfoType InfoType() const override { return eContentsInfoType::ArenaTrophy; }
  eRewardTiming ClaimTiming() const override { return eRewardTiming::AchieveTrophy; }
  float BattleRowSize() const override { return 1300; }
};

class UIPvPListPopupModel : public UIBaseBattleListPopupModel {
 public:
  std::vector<BaseBattleData*>& BattleList() override;
  int PlayerCount() const override;
  eContentsInfoType InfoType() const override { return eContentsInfoType::PvPTierTrophy; }
  eRewardTiming ClaimTiming() const override { return eRewardTiming::AchieveCrown; }
  float BattleRowSize() const override { return 800; }
};

// The road's view over either model; the list's rows come from the two row templates.
class UIBattleListPopupViewBase : public UIWidgetOf<UIBasePopupView<UIBaseBattleListPopupModel>>,
                                  public RecyclingListDataSource {
 public:
  static constexpr std::string_view keyBattleListSeasonTimer = "keyBattleListSeasonTimer";

  Slot<RecyclingList> Scroll;
  Slot<Label> TextSeason, TextTrophy, TextSeasonTime;
  std::string BattleFrame, BattleRewardFrame;  // row templates
  // Row heights the templates ask for; 0 keeps the road's own.
  float battleCellSize = 0, rewardCellSize = 0;
  Slot<GameObject> GoPositionButtonUp, GoPositionButtonDown, OffsetInfoButton;
  Slot<Button> ButtonClose, ButtonInfo, ButtonPositionUp, ButtonPositionDown;

  void OnEnter(UIBaseBattleListPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  // Jumps to the focus row (`duration` 0: at once).
  void JumpToFocus(float duration);
  void JumpToBattle(int battleIndex, float duration);
  void OnCurrentPositionClick() { JumpToFocus(0.1f); }
  void OnInfoClick();

  int GetNumberOfCells(RecyclingList& list) override;
  float GetCellViewSize(RecyclingList& list, int dataIndex) override;
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void ShowPositionButtons();
};

class UIArenaListPopupView : public UIBattleListPopupViewBase {};
class UIPvPListPopupView : public UIBattleListPopupViewBase {};

// The generic state over the variant's model and view: a card of a battle
// row opens the card's information; a claim message is checked again.
template <class TModel, class TView>
class UIBaseBattleListPopupState : public UIVariantPopupState<UIBaseBattleListPopupModel, TModel, TView> {
 public:
  using UIVariantPopupState<UIBaseBattleListPopupModel, TModel, TView>::UIVariantPopupState;
  void OnEvent(EventMessage& msg) override;

 protected:
  // Whether the reward is of this road's kind (the arena takes arena rewards only).
  virtual bool IsOwnKind(const BaseBattleRewardData& reward) const = 0;
  virtual std::string_view ScrollMessage() const = 0;
  virtual int CurrentBattleIndex() const = 0;
  // What runs when the claimed reward's popup closes; empty for nothing.
  virtual std::function<void()> RewardCloseAction(int rewardTrophy) const = 0;

 private:
  void OnClaim(BaseBattleRewardData* reward);
};

// "OpenArenaListPopup": no parameters.
class UIArenaListPopupState : public UIBaseBattleListPopupState<UIArenaListPopupModel, UIArenaListPopupView> {
 public:
  UIArenaListPopupState() : UIBaseBattleListPopupState("UIArenaListPopup") {}

 protected:
  bool IsOwnKind(const BaseBattleRewardData& reward) const override;
  std::string_view ScrollMessage() const override;
  int CurrentBattleIndex() const override;
  // The store review prompt, for a reward at or past the stored threshold.
  std::function<void()> RewardCloseAction(int rewardTrophy) const override;
  void OnVariantClosed() override;
};

// "OpenPvPListPopup": no parameters.
class UIPvPListPopupState : public UIBaseBattleListPopupState<UIPvPListPopupModel, UIPvPListPopupView> {
 public:
  UIPvPListPopupState() : UIBaseBattleListPopupState("UIPvPListPopup") {}

 protected:
  bool IsOwnKind(const BaseBattleRewardData& reward) const override;
  std::string_view ScrollMessage() const override;
  int CurrentBattleIndex() const override;
  std::function<void()> RewardCloseAction(int) const override { return {}; }
  void OnVariantClosed() override;
};

}  // namespace qm
