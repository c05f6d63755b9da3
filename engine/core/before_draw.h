// Work a drawn frame needs first and an undrawn one may skip (a picture posed
// for its frame): components owe it here, and the renderer settles what is
// owed right before it draws, so headless frames nobody looks at never pay.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"

namespace qm {

class BeforeDraw {
 public:
  // `component.PrepareToDraw()` runs before the next drawn frame, unless its
  // object is gone by then. Owing twice prepares twice: the owner keeps count.
  template <class T>
  void Owe(T& component) {
    if (owed_.size() >= pruneAt_) Prune();
    owed_.push_back({Ref<Component>(&component), [](Component& c) { static_cast<T&>(c).PrepareToDraw(); }});
  }
  // Prepares every owed component still alive, in the order owed.
  void Run();
  size_t owed() const { return owed_.size(); }

 private:
  struct Debt {
    Ref<Component> component;
    void (*prepare)(Component&);
  };
  // Drops the debts of components gone, so a run that never draws stays small.
  void Prune();

  std::vector<Debt> owed_, running_;
  size_t pruneAt_ = kMinPrune;
  static constexpr size_t kMinPrune = 256;
};

}  // namespace qm
