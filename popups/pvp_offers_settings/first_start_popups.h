// The popups of a first start, opened by the title: the terms, which refuse
// to close until accepted and link to the privacy policy; the tracking-consent
// explanation, which releases the start-up once however it closes; and the
// prologue, a few animated story pages with a skip, which ends once and then
// sends the start-up on to the first scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/animation_player.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"
#include "ui/popup_contents.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/zv_button.h"

namespace qm {

class ComponentRegistry;
class UIPopupRegistry;

// ---- Terms ----

class UITermsPopupModel : public PopupModel {
 public:
  // False from the opening until the player accepts.
  bool IsPossibleClose = false;
  void OnEnter(PopupCallback callback) override {
    PopupModel::OnEnter(std::move(callback));
    IsPossibleClose = false;
  }
};

class UITermsPopupView : public UIBasePopupView<UITermsPopupModel> {
 public:
  static constexpr std::string_view kDetailsFormat = "<u>{0}</u>";
  Ref<Label> TextDetails;
  Ref<ButtonEx> ButtonDetails;  // the link's touch area
  Ref<ButtonEx> ButtonConfirm;
  void OnEnter(UITermsPopupModel& model) override;
  void OnRefresh() override;
  // Opens the privacy policy, as often as asked.
  void OnDetailClick();
  void OnConfirmClick();
  // "TextDetails", "ButtonDetails", "ButtonConfirm": paths, plus the popup view's fields.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[3];
};

class UITermsPopupState : public UIPopupSubState<UITermsPopupModel, UITermsPopupView> {
 public:
  std::string_view PopupName() const override { return "UITermsPopup"; }
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
};

// ---- Tracking consent ----

class UIATTPopupModel : public PopupModel {
 public:
  // Made at the first opening, with the page's six texts, and kept.
  std::unique_ptr<Zorvant::UIATTPopupContentsModel> ContentsModel;
  void OnEnter(PopupCallback callback) override;
};

class UIATTPopupView : public UIBasePopupView<UIATTPopupModel> {
 public:
  Ref<Zorvant::UIATTPopupContents> Contents;
  void OnEnter(UIATTPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  // "Contents": path to the consent page, plus the popup view's fields.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string contentsPath_;
};

class UIATTPopupState : public UIPopupSubState<UIATTPopupModel, UIATTPopupView> {
 public:
  std::string_view PopupName() const override { return "UIATTPopup"; }
  void OnEnterModel() override;
};

// ---- Prologue ----

class UIProloguePopupModel : public PopupModel {
 public:
  int pageIndex = 0;
  bool IsEnd = false;
  bool IsSkip = false;
  // Resets the pages and records "Prologue" := 1 at once, so the prologue is
  // offered once even when the game stops during it.
  void OnEnter(PopupCallback callback) override;
  // Once per opening: the skip or finish event, the music fading out over
  // 1 s and "OnGotoScene" to the game-state hub.
  void OnEnd();
};

class UIProloguePopupView : public UIBasePopupView<UIProloguePopupModel> {
 public:
  // One per page, in playing order.
  std::vector<Ref<AnimationPlayer>> AnimationPages;
  Ref<ButtonEx> ButtonSkip;
  void OnEnter(UIProloguePopupModel& model) override;
  void OnExit() override;
  // Plays the current page, or ends when there is none left.
  void OnRefresh() override;
  void OnSkipClick();
  // "Pages" (a list of paths to the pages' players), "ButtonSkip", plus the popup view's fields.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::vector<std::string> pagePaths_;
  std::string skipPath_;
};

class UIProloguePopupState : public UIPopupSubState<UIProloguePopupModel, UIProloguePopupView> {
 public:
  static constexpr std::string_view kMusic = "Sound_BGM_Prologue_1";
  std::string_view PopupName() const override { return "UIProloguePopup"; }
  // The model enters, then its music starts before the first page, so a
  // prologue that ends at once also fades it.
  void OnEnterModel() override;
  // Closed before its end (the back key), it counts as a skip, so the
  // start-up still goes on.
  void OnExit() override;
};

// Under their state names, which the title opens them by.
void RegisterFirstStartPopups(UIPopupRegistry& registry);
void RegisterFirstStartPopupComponents(ComponentRegistry& registry);

}  // namespace qm
