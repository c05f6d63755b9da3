#include "engine/core/before_draw.h"

#include <algorithm>
#include <utility>

namespace qm {

void BeforeDraw::Run() {
  // What a preparation owes anew waits for the frame after.
  std::swap(owed_, running_);
  for (Debt& debt : running_)
    if (Component* component = debt.component.Get()) debt.prepare(*component);
  running_.clear();
}

void BeforeDraw::Prune() {
  owed_.erase(std::remove_if(owed_.begin(), owed_.end(), [](const Debt& d) { return !d.component; }), owed_.end());
  pruneAt_ = std::max(kMinPrune, 2 * owed_.size());
}

}  // namespace qm
