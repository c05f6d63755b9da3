// The player's PvP tickets, saved in the profile: the count and the start of
// the refill period in progress. Every PvP battle costs one; below the
// maximum one comes back per charge period of the game clock. The PvP entry
// spends them, rewards add them (also beyond the maximum), the profile's
// first run and its migration fill them.
#pragma once

#include "foundation/date_time.h"

namespace qm {

class GameData;

struct PvPTicket {
  SerializeDateTime useTime;  // 0 ticks while full
  int pvpTicket = 0;          // may exceed the maximum

  // The count after the refill step.
  int GetTicket(const GameData& game);
  // The capacity from the tuning constants (the PvP pass adds to it).
  int GetPvPTicketMax(const GameData& game) const;
  bool IsMaxPvPTicket(const GameData& game) const { return pvpTicket >= GetPvPTicketMax(game); }
  // Up to the maximum; a count already above it stays.
  void AddTicket(const GameData& game, int n);
  // count += n, also beyond the maximum, without the refill step.
  void AddForceTicket(int n);
  // count -= n with no floor (callers spend only what GetTicket shows), then
  // the refill step: spending from full starts the clock now.
  void SubTicket(const GameData& game, int n);
  // Below the maximum: the count becomes the maximum, then the refill step
  // (which stops the clock).
  void ResetTicketFull(const GameData& game);
  // One charge period (the PvP pass shortens it).
  TimeSpan GetPvPTicketChargeTime(const GameData& game) const;
  // Until the next ticket; negative when a refill is due. Meaningful only
  // below the maximum.
  TimeSpan GetRemainTime(const GameData& game) const;
  // The refill step: full stops the clock; a stopped clock starts now;
  // otherwise one ticket per whole period since useTime, and the period in
  // progress continues (its fraction of a second is dropped).
  void ReflashTicket(const GameData& game);

  template <class F>
  void Fields(F& f) {
    f("useTime", useTime);
    f("pvpTicket", pvpTicket);
  }
};

}  // namespace qm
