// A game sub-state bound to a model and a scene view: the model is made on
// the first entry and kept for every later one; the view is looked up in the
// loaded scenes at each entry and let go at exit.
#pragma once

#include <memory>
#include <type_traits>

#include "app/game_model.h"
#include "app/game_state_base.h"
#include "engine/core/engine.h"

namespace qm {

template <class TModel, class TView>
class GameSubState : public GameSubState_Base {
  static_assert(std::is_base_of_v<GameModel, TModel>, "the model is a GameModel");
  static_assert(std::is_base_of_v<IMonoView<TModel>, TView>, "the view shows this model");

 public:
  std::unique_ptr<TModel> Model;

  // The view of this visit, or null (none found, or its object is gone).
  TView* View() const {
    Engine* engine = Engine::TryGet();
    return view_ && engine && engine->world().Resolve(viewObject_) ? view_ : nullptr;
  }

  // The model enters; then the first view found in the scenes enters with it.
  // Without a view in the scenes, entry ends with the model alone.
  void OnEnter() override {
    OnEnterModel();
    if (!View()) {
      view_ = Engine::Get().world().template FindObjectOfType<TView>();
      viewObject_ = view_ ? view_->gameObject().handle() : ObjectHandle{};
    }
    if (TView* view = View()) view->OnEnter(*Model);
  }
  void OnExit() override {
    GameSubState_Base::OnExit();
    if (Model) Model->OnExit();
    if (TView* view = View()) view->OnExit();
    view_ = nullptr;
    viewObject_ = {};
  }
  virtual void OnEnterModel() {
    if (!Model) Model = std::make_unique<TModel>();
    Model->OnEnter();
  }

 private:
  TView* view_ = nullptr;
  ObjectHandle viewObject_;
};

}  // namespace qm
