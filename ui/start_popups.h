// The three popups the title may open before the lobby exists, in their
// plain form: the terms, which refuse to close until the player accepts
// them and then run the opener's confirm action; the tracking-consent
// popup, which embeds the consent page and runs the opener's close action
// when it closes; and the prologue, which records that it was seen and, when
// its page ends, fades the music out and sends "OnGotoScene" once.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/label.h"
#include "ui/popup_contents.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/zv_button.h"

namespace qm {

// A popup view whose one button does the popup's one thing.
template <class TModel>
class UIOneButtonPopupView : public UIBasePopupView<TModel> {
 public:
  Ref<ButtonEx> Button;
  void OnEnter(TModel& model) override {
    UIBasePopupView<TModel>::OnEnter(model);
    this->OnRefresh();
  }
  void OnRefresh() override {}
  virtual void OnButtonClick() = 0;
  // "Button": path to the button, plus the popup view's fields.
  bool LoadFields(const Fields& fields) override {
    buttonPath_ = fields.String("Button");
    return UIBasePopupView<TModel>::LoadFields(fields);
  }

 protected:
  void Awake() override {
    UIBasePopupView<TModel>::Awake();
    Button = BindPath<ButtonEx>(*this, buttonPath_, "Button");
    // The button is in this view's own tree and dies with it.
    if (ButtonEx* button = Button.Get()) button->onClick().AddListener([this] { OnButtonClick(); });
  }

 private:
  std::string buttonPath_;
};

class UITermsPopupModel : public PopupModel {
 public:
  bool IsAccepted = false;
  std::function<void()> CloseSelf;
  void OnEnter(PopupCallback callback) override {
    PopupModel::OnEnter(std::move(callback));
    IsAccepted = false;
  }
  // The confirm action, then the popup may close and closes.
  void Accept();
};

class UITermsPopupView : public UIOneButtonPopupView<UITermsPopupModel> {
 public:
  void OnButtonClick() override {
    if (Model) Model->Accept();
  }
};

class UITermsPopupState : public UIPopupSubState<UITermsPopupModel, UITermsPopupView> {
 public:
  std::string_view PopupName() const override { return "UITermsPopup"; }
  bool IsPossibleClose() override { return Model && Model->IsAccepted; }
  void OnEnterModel() override;
};

class UIATTPopupModel : public PopupModel {
 public:
  // Made once, with the page's six texts.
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

class UIProloguePopupModel : public PopupModel {
 public:
  bool IsSent = false;
  void OnEnter(PopupCallback callback) override {
    PopupModel::OnEnter(std::move(callback));
    IsSent = false;
  }
  // The page ended: the music fades out over 1 s and "OnGotoScene" goes to
  // the game-state hub, once per opening.
  void OnPageEnd();
};

class UIProloguePopupView : public UIOneButtonPopupView<UIProloguePopupModel> {
 public:
  void OnButtonClick() override {
    if (Model) Model->OnPageEnd();
  }
};

class UIProloguePopupState : public UIPopupSubState<UIProloguePopupModel, UIProloguePopupView> {
 public:
  std::string_view PopupName() const override { return "UIProloguePopup"; }
  // Records the preference "Prologue" as 1 as it opens.
  void OnEnter() override;
};

}  // namespace qm
