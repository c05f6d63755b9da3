// The battle ladders on screen: the current arena's banner; the rows of the
// arena and PvP tier lists (a rung with the cards it unlocks) and of their
// milestones (threshold, reward, claim button, done mark), as cells of a
// recycling list; and the milestone bar between the current rung's
// thresholds, with a bobbing bubble over the next reward to claim.
#pragma once

#include <vector>

#include "data/profile_enums.h"
#include "engine/core/scheduler.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/ui_shine.h"
#include "ui/notice_icon.h"
#include "ui/widgets/ui_card.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm {

struct ArenaData;
struct PvPData;
struct BaseBattleData;
struct BaseBattleRewardData;

using UIWidgetCell = UIWidgetOf<RecyclingCell>;

class UIArenaFrame : public UIWidget {
 public:
  Slot<Label> TextName;
  Slot<qm::Image> ImageBG;

  void OnEnter(const ArenaData& arenaData);
  void OnFrameClick() {}
  bool LoadFields(const Fields& fields) override;
};

class UIBaseBattleListFrame : public UIWidgetCell {
 public:
  void RefreshCellView() override { OnRefresh(); }
  virtual BaseBattleData* BattleData() const = 0;
  virtual void OnEnter(BaseBattleData* battleData) = 0;
  virtual void OnRefresh() {}
  // Opens the rung's info popup.
  virtual void OnInfoClick() = 0;

  // "InfoButton".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Slot<qm::Button> InfoButton;
};

class UIArenaListFrame : public UIBaseBattleListFrame {
 public:
  qm::ArenaData* ArenaData = nullptr;
  Slot<Label> TextArenaTitle, TextArenaName;
  Slot<qm::Image> ImageArena;
  Slot<Label> TextTrophy;
  std::vector<Slot<UIBaseCard>> Cards;
  Slot<GameObject> GoNotCardText;

  BaseBattleData* BattleData() const override;
  void OnEnter(BaseBattleData* battleData) override;
  void OnRefresh() override;
  // Sends "OpenArenaInfoPopup" with the arena.
  void OnInfoClick() override;

  // Also "Cards": a list of paths.
  bool LoadFields(const Fields& fields) override;
};

class UIPvPListFrame : public UIBaseBattleListFrame {
 public:
  qm::PvPData* PvPData = nullptr;
  Slot<Label> TextTrophy;
  Slot<qm::Image> ImageTire;
  Slot<Label> TextTire;

  BaseBattleData* BattleData() const override;
  void OnEnter(BaseBattleData* battleData) override;
  void OnRefresh() override;
  // Sends "OpenPvPTierInfoPopup" with the tier.
  void OnInfoClick() override;

  bool LoadFields(const Fields& fields) override;
};

class UIBaseBattleListRewardFrame : public UIWidgetCell {
 public:
  Slot<Label> TextTrophy;
  Slot<UIRewardSmallCard> RewardCard;
  Slot<GameObject> GoRewardButton;
  Slot<qm::Image> ImageButton;
  Slot<Label> TextButton;
  Slot<GameObject> GoDone;
  Slot<UINoticeIcon> NoticeIcon;

  void RefreshCellView() override { OnRefresh(); }
  virtual BaseBattleRewardData* BattleRewardData() const = 0;
  virtual void OnEnter(BaseBattleRewardData* battleRewardData) = 0;
  virtual void OnRefresh();
  // Claims in order: "OnBattleRewardClick", else a toast saying why not.
  virtual void OnRewardClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // The toast of a milestone that cannot be claimed now.
  virtual const char* NotReachedToast() const = 0;

 private:
  Slot<qm::Button> RewardButton;
};

class UIArenaListRewardFrame : public UIBaseBattleListRewardFrame {
 public:
  BaseBattleRewardData* ArenaRewardData = nullptr;
  BaseBattleRewardData* BattleRewardData() const override { return ArenaRewardData; }
  void OnEnter(BaseBattleRewardData* data) override;

 protected:
  const char* NotReachedToast() const override { return "Localize_Toast_17"; }
};

class UIPvPListRewardFrame : public UIBaseBattleListRewardFrame {
 public:
  BaseBattleRewardData* PvPRewardData = nullptr;
  BaseBattleRewardData* BattleRewardData() const override { return PvPRewardData; }
  void OnEnter(BaseBattleRewardData* data) override;

 protected:
  const char* NotReachedToast() const override { return "Localize_Toast_67"; }
};

class UIBaseBattleProgress : public UIWidget {
 public:
  BaseBattleData* BattleData = nullptr;
  Slot<qm::Image> ImageFill;
  std::vector<Slot<GameObject>> GoDivides;
  Slot<GameObject> GoLastBubbleOffset;
  Slot<GameObject> GoNextArenaBubbleOffset;
  Slot<GameObject> GoBubbleReward;
  Slot<RectTransform> OffsetBubbleReward;
  Slot<qm::Image> ImageReward;
  Slot<UINoticeIcon> NoticeIcon;
  Slot<HorizontalLayoutGroup> LayoutGroup;
  std::vector<Slot<qm::Image>> ListImageRewardBox;
  Slot<UiShine> EffectRewardBox;

  virtual BaseBattleData* GetBattleData(int num) const = 0;
  virtual BaseBattleData* GetPrevBattleData() const = 0;
  virtual BaseBattleRewardData* GetCurrentRewardData() const = 0;
  virtual eNoticeIconType NoticeIconType() const = 0;
  // The player's count on this ladder, for a bar with no milestone left to read it from.
  virtual int PlayerCount() const = 0;
  // Draws the bar; the bubble follows two frames later, once the dividers are laid out.
  virtual void OnEnter(BaseBattleData* battleData);
  virtual void OnRefresh() {}

  // Share of the way from lower to upper at count c; equal bounds give 1
  // once reached and 0 before.
  static float Rate(float c, float lower, float upper);
  // The divider the bubble sits on: floor(rate x segments), never below 0;
  // count (or more) means the end of the bar.
  static int BubbleIndex(float rate, int segments);
  float rate() const { return rate_; }
  int bubbleIndex() const { return bubbleIndex_; }
  bool bubblePending() const;

  // Also "GoDivides" and "ListImageRewardBox": lists of paths.
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnDisable() override;

 private:
  void BubbleStep();
  float rate_ = 0;
  int count_ = 0;
  int bubbleIndex_ = -1;
  TaskHandle bubble_;
};

class UIArenaProgress : public UIBaseBattleProgress {
 public:
  Slot<Label> TextCurArenaNum, TextNextArenaNum;

  BaseBattleData* GetBattleData(int num) const override;
  BaseBattleData* GetPrevBattleData() const override;
  BaseBattleRewardData* GetCurrentRewardData() const override;
  eNoticeIconType NoticeIconType() const override { return eNoticeIconType::ArenaReward; }
  int PlayerCount() const override;
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;
};

class UIPvPProgress : public UIBaseBattleProgress {
 public:
  Slot<qm::Image> ImageCurrentPvPTire, ImageNextPvPTire;

  BaseBattleData* GetBattleData(int num) const override;
  BaseBattleData* GetPrevBattleData() const override;
  BaseBattleRewardData* GetCurrentRewardData() const override;
  eNoticeIconType NoticeIconType() const override { return eNoticeIconType::PvPTierReward; }
  int PlayerCount() const override;
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
