// The freeze count of the battle's popups: a freezing popup (pause, results,
// monster information, waiting) stops the battle while it is open. Each one
// counts in on entry and out on exit; the time scale is 0 while any is open
// and goes back to 1 only when the last one closes, so closing one popup
// over another never runs the battle under the one still open.
#pragma once

namespace qm {

class BattleFreeze {
 public:
  // Counts a popup in: the slots stop taking touches and the time stands still.
  static void Enter();
  // Counts it out; the last one out sets the time scale back to 1.
  static void Exit();
  static int Count();
  // Whether a freezing popup is open now.
  static bool IsFrozen() { return Count() > 0; }

  int count = 0;
};

}  // namespace qm
