// What the screen and popup sub-states share: a model made once and kept with
// the state object, and a view held while the state is entered. The kinds
// differ only in where the view comes from and where it goes at the exit.
#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

template <class TModel, class TView>
class UIModelViewSubState : public UISubState_Base {
 public:
  std::unique_ptr<TModel> Model;
  // While entered; null without a view (or once its object is gone).
  TView* View() const { return view_.Get(); }

  void SetParams(ParamSet stateParams) override { UISubState_Base::SetParams(std::move(stateParams)); }

  void OnEnter() override {
    UISubState_Base::OnEnter();
    OnEnterModel();
    if (!View()) view_ = Ref<TView>(TakeView());
    if (TView* view = View()) view->OnEnter(*Model);
  }

  void OnExit() override {
    UISubState_Base::OnExit();
    if (Model) Model->OnExit();
    if (TView* view = View()) ReleaseView(*view);
    view_.Reset();
  }

  // Makes the model once and enters it.
  virtual void OnEnterModel() = 0;

 protected:
  // The view to enter when none is held; null when there is none.
  virtual TView* TakeView() = 0;
  // The view at the exit: it leaves, and the kind puts it back where it came from.
  virtual void ReleaseView(TView& view) { view.OnExit(); }

 private:
  Ref<TView> view_;
};

}  // namespace qm
