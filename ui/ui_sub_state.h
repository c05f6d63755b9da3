// The state of a sub-screen whose view already stands in the scene (the
// battle displays): the model is made once and kept with the state object;
// the first view of its type found in the loaded scenes is entered at each
// entering and forgotten at each exit (never created or destroyed here).
#pragma once

#include <memory>
#include <type_traits>

#include "app/game_model.h"
#include "engine/core/engine.h"
#include "ui/ui_model.h"
#include "ui/ui_model_view_sub_state.h"

namespace qm {

template <class TModel, class TView>
class UISubState : public UIModelViewSubState<TModel, TView> {
  static_assert(std::is_base_of_v<UIModel, TModel>, "the model is a UIModel");
  static_assert(std::is_base_of_v<IMonoView<TModel>, TView>, "the view shows this model");

 public:
  void OnEnterModel() override {
    if (!this->Model) this->Model = std::make_unique<TModel>();
    this->Model->OnEnter();
  }

 protected:
  TView* TakeView() override { return Engine::Get().world().template FindObjectOfType<TView>(); }
};

}  // namespace qm
