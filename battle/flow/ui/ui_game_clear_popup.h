// The win popup of an arena battle, and its generic half that the PvP win
// popup shares: it freezes the battle, reveals the win step by step on real
// time (the banner with its stars, the trophies won, the deck cards with the
// card trophy bonus, the reward box, the buttons), offers the day's reward
// box and the booster purchase, and its confirm leads to the lobby. The back
// key never closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/animation_player.h"
#include "battle/flow/ui/ui_result_popup_state.h"
#include "battle/flow/ui/ui_result_reveal.h"
#include "data/reward_data.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/widgets/ui_icon_and_text.h"
#include "ui/widgets/ui_unit_small_icon.h"

namespace qm {

class UIRewardSmallCard;
class UIBoosterIndicator;

class UIBaseGameClearPopupModel : public PopupModel {
 public:
  enum class eAnimationState : int {
    None = 0, Castle = 1, Trophy = 2, DeckTrophy = 3, BonusTrophy = 4, RewardBox = 5, Complete = 6
  };
  // Not reset by an entry: every battle makes a fresh popup machine and model.
  eAnimationState AnimaionState = eAnimationState::None;
  std::vector<RewardData> RewardDataList;

  virtual int Star() const = 0;
  virtual int Trophy() const = 0;
  virtual bool IsReward() const = 0;
  bool IsAtMost(eAnimationState state) const { return int(AnimaionState) <= int(state); }
  // The first card box of the rewards; null without one.
  RewardData* FirstCardBox();
};

template <class TModel, class TView>
class UIBaseGameClearPopupState : public UIResultPopupState<TModel, TView> {};

// The parts and steps every win popup shares; not a template, so the arena
// and PvP views share one body.
class UIBaseGameClearPopupParts {
 public:
  // Where the banner rests once it has moved up.
  static constexpr Vector2 BannerTop{0, 650};
  using State = UIBaseGameClearPopupModel::eAnimationState;

  Ref<RectTransform> RTClearEffectFrame;
  Ref<AnimationPlayer> AnimationPanelFrame, AnimationTropyFrame, AnimationRewardFrame, AnimationButtonFrame;
  Ref<Transform> GoRewardEnableFrame, GoRewardDisableFrame, GoConfirmButton, GoOpenBoxButton;
  Ref<AnimationPlayer> AnimationStar;
  Ref<UIIconAndText> UIITTropy;
  std::vector<Ref<UIRewardSmallCard>> RewardCards;
  Ref<Label> TextClear;
  TaskHandle reveal;

  void Load(const Fields& fields);
  void Bind(const Component& owner);
  // The entry's steps 2 to 6 for `model` (the banner, stars, title, rows, cards).
  void Enter(UIBaseGameClearPopupModel& model);
  void Refresh(UIBaseGameClearPopupModel& model);

  void CorCastle(Routine& r, UIBaseGameClearPopupModel& model);
  void CorTrophy(Routine& r, UIBaseGameClearPopupModel& model, std::string paperClipName);
  void CorRewardBox(Routine& r, UIBaseGameClearPopupModel& model, std::string paperClipName);
  void CorComplete(Routine& r, UIBaseGameClearPopupModel& model);
  void SkipCastle();
  void SkipTrophy(UIBaseGameClearPopupModel& model);
  void SkipRewardBox(std::string_view paperClipName);
  void SkipComplete(UIBaseGameClearPopupModel& model, GameObject& owner);

  // The open-box button: the first card box goes to the reward popup, whose
  // chain ends in `confirm`; without a box the button leads on by `confirm`.
  static void OpenBox(UIBaseGameClearPopupModel& model, std::function<void()> confirm);

 private:
  std::vector<std::string> paths_;
  std::vector<std::string> cardPaths_;
};

template <class T>
class UIBaseGameClearPopupView : public UIBasePopupView<T> {
 public:
  UIBaseGameClearPopupParts Parts;

  void OnEnter(T& model) override {
    UIBasePopupView<T>::OnEnter(model);
    Parts.Enter(model);
    ResultReveal::Stop(Parts.reveal);
    Parts.reveal = ResultReveal::Start(Cor_Anim(), this->gameObject());
  }
  void OnExit() override { ResultReveal::Stop(Parts.reveal); }
  void OnRefresh() override {
    if (this->Model) Parts.Refresh(*this->Model);
  }
  virtual Routine Cor_Anim() = 0;
  virtual void OnSkipClick() = 0;
  virtual void OnConfirmClick() = 0;
  virtual void OnOpenBoxClick() {
    if (!this->Model) return;
    Ref<UIBaseGameClearPopupView<T>> self(this);
    UIBaseGameClearPopupParts::OpenBox(*this->Model, [self] {
      if (auto* view = self.Get()) view->OnConfirmClick();
    });
  }

  bool LoadFields(const Fields& fields) override {
    Parts.Load(fields);
    return UIBasePopupView<T>::LoadFields(fields);
  }

 protected:
  void Awake() override {
    UIBasePopupView<T>::Awake();
    Parts.Bind(*this);
  }
};

class UIGameClearPopupModel : public UIBaseGameClearPopupModel {
 public:
  static constexpr std::string_view GiftNormal = "Gift_GameClear_1";
  static constexpr std::string_view GiftBooster = "Gift_GameClear_2";

  void OnEnter(PopupCallback callback) override;
  int Star() const override;
  int Trophy() const override;
  // The box is offered for the day's first LIMIT wins (this one counted).
  bool IsReward() const override;
  // The box: the booster's gift when the card-pack booster is owned.
  void UpdateRewardData();
};

class UIGameClearPopupView : public UIBaseGameClearPopupView<UIGameClearPopupModel> {
 public:
  std::string keyAnimationPaperName_1 = "UIGameClearPopupPaperPanel_1";
  std::string keyAnimationPaperName_2 = "UIGameClearPopupPaperPanel_2";
  std::string keyAnimationPaperName_3 = "UIGameClearPopupPaperPanel_3";
  Ref<AnimationPlayer> AnimationCardFrame;
  ResultReveal::DeckIcons CharacterSmallIcons;
  Ref<UIBoosterIndicator> TrophyBoosterBadge;

  void OnEnter(UIGameClearPopupModel& model) override;
  Routine Cor_Anim() override;
  void OnSkipClick() override;
  // Sends the UI "LobbyScene".
  void OnConfirmClick() override;
  // The card trophy bonus: each deck card's count rises by the win's
  // trophies; the bonus cards' trophies fly to the total, which rises by the bonus.
  void AniBonusTrophy();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string cardFramePath_, badgePath_;
  std::vector<std::string> iconPaths_;
  std::string buttonPaths_[3];
};

class UIGameClearPopupState : public UIBaseGameClearPopupState<UIGameClearPopupModel, UIGameClearPopupView> {
 public:
  std::string popupName = "UIGameClearPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
