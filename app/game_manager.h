// The persistent game manager placed in "GlobalScene": found rather than
// created, kept for the whole run. On waking it sets the frame rate and
// switches multi-touch off; it holds the curve the battle units sample for
// the speed of a launched unit while it slows down.
#pragma once

#include "engine/tween/curve.h"
#include "foundation/singleton.h"

namespace qm {

class GameManager : public MonoSingletonDontDestory<GameManager> {
 public:
  static constexpr int kTargetFrameRate = 60;

  AnimationCurve SlingCurve;

  // {"SlingCurve": [[time, value], ...]}
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

}  // namespace qm
