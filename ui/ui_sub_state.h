// The state of a sub-screen whose view already stands in the scene (the
// battle displays): the model is made once and kept with the state object;
// the first view of its type found in the loaded scenes is entered at each
// entering and forgotten at each exit (never created or destroyed here).
#pragma once

#include <memory>
#include <type_traits>

#include "app/game_model.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "ui/ui_model.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

template <class TModel, class TView>
class UISubState : public UISubState_Base {
  static_assert(std::is_base_of_v<UIModel, TModel>, "the model is a UIModel");
  static_assert(std::is_base_of_v<IMonoView<TModel>, TView>, "the view shows this model");

 public:
  std::unique_ptr<TModel> Model;
  TView* View() const { return view_.Get(); }

  void SetParams(ParamSet stateParams) override { UISubState_Base::SetParams(std::move(stateParams)); }

  void OnEnter() override {
    UISubState_Base::OnEnter();
    OnEnterModel();
    if (!View()) view_ = Ref<TView>(Engine::Get().world().template FindObjectOfType<TView>());
    if (TView* view = View()) view->OnEnter(*Model);
  }

  void OnExit() override {
    UISubState_Base::OnExit();
    if (Model) Model->OnExit();
    if (TView* view = View()) view->OnExit();
    view_.Reset();
  }

  virtual void OnEnterModel() {
    if (!Model) Model = std::make_unique<TModel>();
    Model->OnEnter();
  }

 private:
  Ref<TView> view_;
};

}  // namespace qm
