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

#include "ui/ui_base_popup_view.h"
#include "ui/ui_manager.h"
#include "ui/ui_model.h"
#include "ui/ui_model_view_sub_state.h"
#include "ui/ui_popup_view_source.h"

namespace qm {

template <class TModel, class TView>
class UIPopupSubState : public UIModelViewSubState<TModel, TView> {
  static_assert(std::is_base_of_v<PopupModel, TModel>, "the model is a PopupModel");
  static_assert(std::is_base_of_v<UIBasePopupView<TModel>, TView>, "the view shows this model");

 public:
  // The template name: the state's class name without "State".
  virtual std::string_view PopupName() const = 0;
  // Where the view is placed: the current scene's popup root.
  virtual Transform* Root() const { return UIManager::PopupRootOrNull(); }

  // Makes the model once; it enters with the opener's PopupCallback when the
  // parameters are exactly one, else with empty actions.
  void OnEnterModel() override {
    if (!this->Model) this->Model = std::make_unique<TModel>();
    PopupCallback callback;
    if (IsType<PopupCallback>(this->StateParams)) callback = Cast<PopupCallback>(this->StateParams)->item1;
    this->Model->OnEnter(std::move(callback));
  }

 protected:
  TView* TakeView() override {
    UIBasePopupView<>* taken = PopupViewSource::Take(PopupName(), Root());
    TView* typed = dynamic_cast<TView*>(taken);
    if (taken && !typed) PopupViewSource::Give(*taken);
    return typed;
  }
  void ReleaseView(TView& view) override {
    view.OnExit();
    view.Model = nullptr;
    PopupViewSource::Give(view);
  }
};

}  // namespace qm
