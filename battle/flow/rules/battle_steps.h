// Battle time counted in fixed steps for the rules' frame routines: a
// routine asks how many steps passed since its last pass, and its waits of
// battle seconds end on a whole number of steps, so timers, mana and waves
// come out the same at any frame rate and in a headless replay.
#pragma once

#include <cstdint>

#include "engine/core/scheduler.h"

namespace qm {

namespace BattleSteps {
// The number of the last fixed step taken (scaled time, so it stands still
// at time scale 0).
int64_t Now();
// Seconds of one step.
double StepSeconds();
// Whole steps that make up `seconds` (rounded up, so a wait never ends early;
// 0 or less for no wait).
int64_t StepsOf(double seconds);
}  // namespace BattleSteps

// Counts the steps each pass of a per-frame routine must account for.
class BattleStepCounter {
 public:
  BattleStepCounter() : last_(BattleSteps::Now()) {}
  // Steps since the previous Take (or the counter's making).
  int Take();
  // The battle time of those steps.
  double TakeSeconds() { return Take() * BattleSteps::StepSeconds(); }

 private:
  int64_t last_;
};

// Waits until the step count reaches `target` (at once when it has).
Wait WaitForStep(int64_t target);
// Waits `seconds` of battle time from now, counted in steps.
Wait WaitBattleSeconds(double seconds);

}  // namespace qm
