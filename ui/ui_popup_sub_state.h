// The state of a popup triad: on entering it makes its model once (kept with
// this state object, so a popup opened again on the same owner gets the same
// model back), hands the model the opener's PopupCallback, takes its view by
// the template name and enters it; on leaving, its own popups close, the
// model's close action runs once, and the view goes back. A popup whose
// template is missing stands in its chain without a view and still works.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/ref.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_manager.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_view_source.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

template <class TModel, class TView>
class UIPopupSubState : public UISubState_Base {
  static_assert(std::is_base_of_v<PopupModel, TModel>, "the model is a PopupModel");
  static_assert(std::is_base_of_v<UIBasePopupView<TModel>, TView>, "the view shows this model");

 public:
  std::unique_ptr<TModel> Model;
  // While open; null without a view (or once its object is gone).
  TView* View() const { return view_.Get(); }

  void SetParams(ParamSet stateParams) override { UISubState_Base::SetParams(std::move(stateParams)); }

  void OnEnter() override {
    UISubState_Base::OnEnter();
    OnEnterModel();
    if (!View()) {
      UIBasePopupView<>* taken = PopupViewSource::Take(PopupName(), Root());
      TView* typed = dynamic_cast<TView*>(taken);
      if (taken && !typed) PopupViewSource::Give(*taken);
      view_ = Ref<TView>(typed);
    }
    if (TView* view = View()) view->OnEnter(*Model);
  }

  void OnExit() override {
    UISubState_Base::OnExit();
    if (Model) Model->OnExit();
    if (TView* view = View()) {
      view->OnExit();
      view->Model = nullptr;
      PopupViewSource::Give(*view);
    }
    view_.Reset();
  }

  // The template name: the state's class name without "State".
  virtual std::string_view PopupName() const = 0;
  // Where the view is placed: the current scene's popup root.
  virtual Transform* Root() const { return UIManager::PopupRootOrNull(); }

  // Makes the model once; it enters with the opener's PopupCallback when the
  // parameters are exactly one, else with empty actions.
  virtual void OnEnterModel() {
    if (!Model) Model = std::make_unique<TModel>();
    PopupCallback callback;
    if (IsType<PopupCallback>(StateParams)) callback = Cast<PopupCallback>(StateParams)->item1;
    Model->OnEnter(std::move(callback));
  }

 private:
  Ref<TView> view_;
};

}  // namespace qm
