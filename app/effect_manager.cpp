/*
 * Splits an amount at random into parts and sends one pooled mover per part, each with its own
 * copy of the callback and its own share.
 */
#include "app/effect_manager.h"

#include "engine/core/log.h"
#include "foundation/util_chance.h"

namespace qm {

void EffectManager::ShowEffectGoods(std::string_view name, Vector3 start, Vector3 target, int count, int divisionCount,
                                    std::function<void(int)> complete, int completeIndex) {
  // Nothing to fly, so nothing is reported either.
  if (count <= 0) return;
  std::vector<int> parts = Util::ProbabilityDivision(RandomStream::Cosmetic, float(count), float(divisionCount));
  for (size_t i = 0; i < parts.size(); ++i) {
    int part = parts[i];
    BaseEffectMover* mover = ShowEffectMove<BaseEffectMover>(name, start, target);
    if (!mover) {
      Log::WarnOnce("EffectManager.Goods:" + std::string(name),
                    "EffectManager: no goods template '" + std::string(name) + "'; the amounts arrive without a flight");
      if (complete) complete(part);
      continue;
    }
    // The pop point is computed from the start point, which ShowEffectMove has already set. Part 0
    // has no delay and plays within this call; part 3 waits 0.3 s.
    mover->SetStartMove(1.5f, 0.5f, 0.5f)
        .SetScale(1, 1)
        .OnComplete(
            [complete, part] {
              if (complete) complete(part);
            },
            true)
        .OnPlay(float(i) * 0.1f);
  }
}

}  // namespace qm
