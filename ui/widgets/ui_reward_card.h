// Reward cards: one RewardData drawn as a full-size face (the item's own card
// face, a building, or an icon on a tinted square) or as the small card of
// every reward row and list, which can show that the reward was received, a
// notice dot and a booster mark, and explains by a toast why a press cannot
// take it.
#pragma once

#include <functional>
#include <string_view>

#include "app/animation_player.h"
#include "engine/ui/ui_color_effect.h"
#include "ui/notice_icon.h"
#include "ui/reward_card_face.h"
#include "ui/widgets/ui_artifact.h"
#include "ui/widgets/ui_booster.h"
#include "ui/widgets/ui_building.h"
#include "ui/widgets/ui_card.h"
#include "ui/widgets/ui_skin.h"

namespace qm {

struct RewardData;

class UIBaseRewardCard : public UIWidget {
 public:
  using Callback = std::function<void(UIBaseRewardCard&)>;

  qm::RewardData* RewardData = nullptr;  // the caller's record; not owned
  Callback onClickCallback;  // replaces "OnRewardCardClick" of a small card
  Callback onPressCallback;  // takes every press of a small card
  Slot<AnimationPlayer> OpenAnimation;

  virtual void OnEnter(qm::RewardData* rewardData) = 0;
  // Plays the appearing animation; nothing without one.
  virtual void OnPlayOpen();
  void SetClickCallback(Callback callback) { onClickCallback = std::move(callback); }
  void SetPressCallback(Callback callback) { onPressCallback = std::move(callback); }

  bool LoadFields(const Fields& fields) override;
};

class UIRewardItemCard : public UIBaseRewardCard {
 public:
  Slot<UICard> Card;
  Slot<UIArtifact> Rune;
  Slot<UIBuilding> Building;
  Slot<UISkin> Skin;
  Slot<UIBuff> Buff;
  Slot<GameObject> GoGoods;
  Slot<qm::Image> ImageIcon, ImageBG, ImageOutline;

  void OnEnter(qm::RewardData* rewardData) override;
  // An item the profile lacks shows the icon face instead of stale content.
  virtual void OnRefresh();

  bool LoadFields(const Fields& fields) override;

 private:
  void ShowGoods();
};

class UIRewardItemCardWithCount : public UIRewardItemCard {
 public:
  Slot<Label> TextCount;
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;
};

class UIRewardSmallCard : public UIBaseRewardCard, public IRewardCardFace {
 public:
  Slot<UiColorEffect> EffectIcon;  // optional
  Slot<qm::Image> ImageIcon, ImageBG, ImageOutline;
  Slot<Label> TextCount;
  Slot<GameObject> GoRewarded;  // optional
  bool isRewardedActive = false;
  bool isNoticeIconActive = false;
  bool isButtonEnable = false;
  Slot<UINoticeIcon> NoticeIcon;  // optional
  Slot<UIBoosterIndicator> BoosterIndicator;  // optional

  // Clears both callbacks and enables the button; the received and notice
  // flags stay as they were.
  void OnEnter(qm::RewardData* rewardData) override;
  virtual void OnRefresh();
  void OnRefreshRewarded();
  void SetButtonEnable(bool enable) { isButtonEnable = enable; }
  void SetRewardedActive(bool active);
  void SetNoticeIconActive(bool active);
  void SetTextCountActive(bool active) { SetShown(TextCount.get(), active); }
  void SetActiveBooster(eRewardType type);
  void OnRewardCardClick();

  // The amount text: "x{0}" of the floored amount; empty for boosters and NoAds.
  static std::string CountText(const qm::RewardData& reward);

  // As a popover's card.
  void ShowReward(qm::RewardData& reward) override { OnEnter(&reward); }
  void SetReceivedShown(bool shown) override { SetRewardedActive(shown); }
  void SetCountShown(bool shown) override { SetTextCountActive(shown); }
  void SetCountText(const std::string& text) override;
  void SetPressEnabled(bool enabled) override { SetButtonEnable(enabled); }

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  // Background and outline sprites with their tints.
  void SetFrame(std::string_view bgSprite, Color bgColor, std::string_view outlineSprite, Color outlineColor);
  Slot<qm::Button> Button;
};

}  // namespace qm
