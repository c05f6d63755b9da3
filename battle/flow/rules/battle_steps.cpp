/*
 * Turns the engine's fixed clock into whole step numbers and builds waits on them. A wait stores
 * an absolute target step, so a late frame does not push its end back.
 */
#include "battle/flow/rules/battle_steps.h"

#include <cmath>

#include "engine/core/engine.h"

namespace qm {

namespace BattleSteps {

int64_t Now() {
  const Time& t = Engine::Get().time();
  // Rounding instead of truncating makes a quotient such as 49.9999 step 50, not 49.
  return t.fixedDeltaTime > 0 ? std::llround(t.fixedTime / t.fixedDeltaTime) : 0;
}

double StepSeconds() { return Engine::Get().time().fixedDeltaTime; }

int64_t StepsOf(double seconds) {
  double step = StepSeconds();
  if (!(seconds > 0) || !(step > 0)) return 0;
  // The tolerance keeps 1 s at 0.02 s a step at 50 steps despite rounding.
  return int64_t(std::ceil(seconds / step - 1e-6));
}

}  // namespace BattleSteps

// Moving last_ on with each call keeps a step from being counted twice.
int BattleStepCounter::Take() {
  int64_t now = BattleSteps::Now();
  int steps = int(now - last_);
  last_ = now;
  return steps > 0 ? steps : 0;
}

Wait WaitForStep(int64_t target) {
  return Wait::Until([target] { return BattleSteps::Now() >= target; });
}

Wait WaitBattleSeconds(double seconds) { return WaitForStep(BattleSteps::Now() + BattleSteps::StepsOf(seconds)); }

}  // namespace qm
