// The player's PvP tickets, saved in the profile: the count and the start of
// the refill period in progress. The profile's first run and its migration
// fill it; the PvP entry spends from it and charges it over time.
#pragma once

#include "foundation/date_time.h"

namespace qm {

class GameData;

struct PvPTicket {
  SerializeDateTime useTime;  // 0 ticks while full
  int pvpTicket = 0;          // may exceed the maximum

  // The capacity from the tuning constants (the PvP pass adds to it).
  int GetPvPTicketMax(const GameData& game) const;
  // Below the maximum: the count becomes the maximum and the charge clock
  // stops (a full record keeps no refill period).
  void ResetTicketFull(const GameData& game);
  // count += n, also beyond the maximum.
  void AddForceTicket(int n);

  template <class F>
  void Fields(F& f) {
    f("useTime", useTime);
    f("pvpTicket", pvpTicket);
  }
};

}  // namespace qm
