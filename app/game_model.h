// The model and view bases of screens and game sub-states: a GameModel holds
// a screen's or sub-state's data; an IMonoView is the scene component that
// shows a model of type TModel. Views are entered with their model and left
// without it.
#pragma once

#include "engine/core/object.h"

namespace qm {

class GameModel {
 public:
  virtual ~GameModel() = default;
  virtual void OnEnter() {}
  virtual void OnExit() {}
};

template <class TModel>
class IMonoView : public Component {
 public:
  virtual void OnEnter(TModel& model) = 0;
  virtual void OnExit() {}
};

}  // namespace qm
