// The defeat popup of an arena battle, and its generic half that the PvP
// defeat popup shares: it freezes the battle, reveals the loss step by step
// on real time (the banner, the trophies lost, the deck cards with their
// losses, the card trophy bonus that softens it, the button) and its button
// runs the opener's confirm action once. The back key never closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/animation_player.h"
#include "battle/flow/ui/ui_result_popup_state.h"
#include "battle/flow/ui/ui_result_reveal.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/ui/rect_transform.h"
#include "foundation/number_format.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/ui_path.h"
#include "ui/widgets/ui_icon_and_text.h"
#include "ui/widgets/ui_unit_small_icon.h"

namespace qm {

class UIBaseGameFailedPopupModel : public PopupModel {
 public:
  enum class eAnimationState : int { None = 0, Castle = 1, Trophy = 2, DeckTrophy = 3, BonusTrophy = 4, Complete = 5 };
  eAnimationState AnimaionState = eAnimationState::None;

  void OnEnter(PopupCallback callback) override {
    PopupModel::OnEnter(std::move(callback));
    AnimaionState = eAnimationState::None;
  }
  virtual int Trophy() const = 0;
  // The trophies the defeat takes, shown as a loss.
  virtual int SubTrophy() const = 0;
  // The loss the trophy step counts down to.
  virtual int ShownSubTrophy() const { return SubTrophy(); }
  // The opener's confirm action, handed out once.
  std::function<void()> TakeConfirm() {
    std::function<void()> confirm = std::move(Callback.onConfirmCallback);
    Callback.onConfirmCallback = nullptr;
    return confirm;
  }
  bool IsAtMost(eAnimationState state) const { return int(AnimaionState) <= int(state); }
};

template <class TModel, class TView>
class UIBaseGameFailedPopupState : public UIResultPopupState<TModel, TView> {};

// The parts and steps every defeat popup shares.
template <class T>
class UIBaseGameFailedPopupView : public UIBasePopupView<T> {
 public:
  // Where the banner rests once it has moved up.
  static constexpr Vector2 BannerTop{0, 545};

  Ref<RectTransform> RTEffectFrame;
  Ref<AnimationPlayer> AnimationPanelFrame, AnimationTropyFrame, AnimationButtonFrame;
  Ref<UIIconAndText> UIITTropy;
  TaskHandle reveal;

  void OnEnter(T& model) override {
    UIBasePopupView<T>::OnEnter(model);
    SetShown(RTEffectFrame, true);
    ResultReveal::HideRow(AnimationPanelFrame);
    ResultReveal::HideRow(AnimationTropyFrame);
    ResultReveal::HideRow(AnimationButtonFrame);
    OnRefresh();
    ResultReveal::Stop(reveal);
    reveal = ResultReveal::Start(Cor_Anim(), this->gameObject());
  }
  void OnExit() override { ResultReveal::Stop(reveal); }
  void OnRefresh() override {
    if (UIIconAndText* trophy = UIITTropy.Get(); trophy && this->Model)
      trophy->SetText(std::to_string(this->Model->ShownSubTrophy()));
  }
  virtual Routine Cor_Anim() = 0;
  virtual void OnSkipClick() = 0;

  // The button: the opener's confirm action, at most once.
  void OnCloseClick() {
    if (!this->Model) return;
    if (std::function<void()> confirm = this->Model->TakeConfirm()) confirm();
  }

  bool LoadFields(const Fields& fields) override {
    const char* names[5] = {"RTEffectFrame", "AnimationPanelFrame", "AnimationTropyFrame", "AnimationButtonFrame",
                            "UIITTropy"};
    for (int i = 0; i < 5; ++i) basePaths_[i] = fields.String(names[i]);
    return UIBasePopupView<T>::LoadFields(fields);
  }

 protected:
  using State = UIBaseGameFailedPopupModel::eAnimationState;

  void Awake() override {
    UIBasePopupView<T>::Awake();
    RTEffectFrame = BindPath<RectTransform>(*this, basePaths_[0], "RTEffectFrame");
    AnimationPanelFrame = BindPath<AnimationPlayer>(*this, basePaths_[1], "AnimationPanelFrame");
    AnimationTropyFrame = BindPath<AnimationPlayer>(*this, basePaths_[2], "AnimationTropyFrame");
    AnimationButtonFrame = BindPath<AnimationPlayer>(*this, basePaths_[3], "AnimationButtonFrame");
    UIITTropy = BindPath<UIIconAndText>(*this, basePaths_[4], "UIITTropy");
  }
  void SetState(State state) {
    if (this->Model) this->Model->AnimaionState = state;
  }

  // The banner shows, holds 1.5 s, moves up in 0.5 s and holds 0.5 s.
  void CorCastle(Routine& r) {
    r.Do([this] { ResultReveal::SlideBanner(RTEffectFrame, {0, 0}, 0); })
        .WaitSeconds(1.5)
        .Do([this] { ResultReveal::SlideBanner(RTEffectFrame, BannerTop, 0.5f); })
        .WaitSeconds(0.5)  // the move
        .WaitSeconds(0.5)
        .Do([this] { SetState(State::Castle); });
  }
  // The trophies lost count down from 0.
  void CorTrophy(Routine& r, std::string paperClipName) {
    r.Do([this, paperClipName] {
       ResultReveal::PlayPanel(AnimationPanelFrame, paperClipName);
       ResultReveal::PlayRow(AnimationTropyFrame);
       if (UIIconAndText* trophy = UIITTropy.Get(); trophy && this->Model)
         trophy->Dramatic(0, float(-this->Model->ShownSubTrophy()), "N0", TaskSegment::Unscaled);
       SetState(State::Trophy);
     }).WaitSeconds(1);
  }
  void CorComplete(Routine& r) {
    r.Do([this] {
       ResultReveal::PlayRow(AnimationButtonFrame);
       SetState(State::Complete);
     }).WaitFrames(1);
  }
  void SkipCastle() { ResultReveal::SlideBanner(RTEffectFrame, BannerTop, 0); }
  void SkipTrophy(std::string_view paperClipName) {
    SetShown(AnimationTropyFrame, true);
    if (UIIconAndText* trophy = UIITTropy.Get(); trophy && this->Model)
      trophy->SetText(Format("{0:N0}", -this->Model->ShownSubTrophy()));
    ResultReveal::PlayPanel(AnimationPanelFrame, paperClipName);
  }
  void SkipComplete(bool showButtonLater) {
    if (showButtonLater) {
      Ref<AnimationPlayer> row = AnimationButtonFrame;
      ResultReveal::After(this->gameObject(), 1, [row] { ResultReveal::PlayRow(row); });
    }
    SetState(State::Complete);
  }

 private:
  std::string basePaths_[5];
};

class UIGameFailedPopupModel : public UIBaseGameFailedPopupModel {
 public:
  int Trophy() const override;
  int SubTrophy() const override;
  // The profile keeps no count below 0, so a defeat shows no more than the
  // player holds.
  int ShownSubTrophy() const override;
  // The change the loss made to the player's trophies with the deck's card
  // bonus: the loss softened, never into a gain nor below 0.
  int TrophyChange(int bonus) const;
  // The deck's bonus trophies that softened the loss.
  int CardTrophyBonus() const;
};

class UIGameFailedPopupView : public UIBaseGameFailedPopupView<UIGameFailedPopupModel> {
 public:
  std::string keyGameClearPopupPaperPanel_1 = "UIGameClearPopupPaperPanel_1";
  std::string keyGameClearPopupPaperPanel_2 = "UIGameClearPopupPaperPanel_2";
  Ref<AnimationPlayer> AnimationCardFrame;
  std::vector<Ref<UICharacterSmallIcon>> CharacterSmallIcons;

  void OnEnter(UIGameFailedPopupModel& model) override;
  Routine Cor_Anim() override;
  void OnSkipClick() override;
  // The card trophy bonus: each deck card's count falls, the bonus cards'
  // trophies fly to the total, which rises by the bonus up to no loss at all.
  void AniBonusTrophy();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void CorDeckTrophy(Routine& r, std::string paperClipName);
  void CorBonusTrophy(Routine& r);
  void SkipDeckTrophy(std::string_view paperClipName);
  void SkipBonusTrophy() { AniBonusTrophy(); }
  std::string cardFramePath_, skipPath_, buttonPath_;
  std::vector<std::string> iconPaths_;
};

class UIGameFailedPopupState : public UIBaseGameFailedPopupState<UIGameFailedPopupModel, UIGameFailedPopupView> {
 public:
  std::string popupName = "UIGameFailedPopup";
  std::string_view PopupName() const override { return popupName; }
};

}  // namespace qm
