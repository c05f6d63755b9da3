// The arena and PvP variants of one generic popup: the state is generic over
// the variant's model and view, takes the variant's popup name, makes the
// variant's model at entry (under the generic model's type) and runs the
// variant's own close step at exit.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "popups/progress/progression_view.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

template <class TGenericModel, class TModel, class TView>
class UIVariantPopupState : public UIPopupSubState<TGenericModel, TView> {
  static_assert(std::is_base_of_v<TGenericModel, TModel>, "a variant's model is one of the generic model's");

 public:
  using Generic = UIPopupSubState<TGenericModel, TView>;

  explicit UIVariantPopupState(std::string name) : popupName(std::move(name)) {}

  std::string popupName;
  std::string_view PopupName() const override { return popupName; }

  void OnEnterModel() override { EnterVariantModel<TModel>(this->Model, this->StateParams); }
  void OnExit() override {
    Generic::OnExit();
    OnVariantClosed();
  }

 protected:
  // What the variant does once its popup has closed.
  virtual void OnVariantClosed() = 0;
};

}  // namespace qm
