/*
 * Works refills out on demand from the game clock, so the stored count is only as fresh as the
 * last refill step. Reading and spending run that step, which turns the time since useTime into
 * tickets and moves useTime forward. The plain adds do not, so they leave the period in progress
 * alone.
 */
#include "data/pvp_ticket.h"

#include <algorithm>
#include <cmath>

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "foundation/game_clock.h"

namespace qm {

int PvPTicket::GetTicket(const GameData& game) {
  ReflashTicket(game);
  return pvpTicket;
}

int PvPTicket::GetPvPTicketMax(const GameData& game) const {
  int max = TableData::GetDefineInt("DefineValue_PVP_TICKET_MAX_COUNT");
  if (game.IsPvPBattlePassPurchased()) {
    max = SaturateAdd(max, TableData::GetDefineInt("DefineValue_PVP_BATTLEPASS_ADD_TICKET_MAX_COUNT"));
  }
  return max;
}

void PvPTicket::AddTicket(const GameData& game, int n) {
  const int max = GetPvPTicketMax(game);
  // Without this return the min below would cut a count of 8 down to a maximum of 5.
  if (pvpTicket >= max) return;
  pvpTicket = std::min(SaturateAdd(pvpTicket, n), max);
}

void PvPTicket::AddForceTicket(int n) { pvpTicket = SaturateAdd(pvpTicket, n); }

void PvPTicket::SubTicket(const GameData& game, int n) {
  pvpTicket = SaturateSub(pvpTicket, n);
  ReflashTicket(game);
}

void PvPTicket::ResetTicketFull(const GameData& game) {
  const int max = GetPvPTicketMax(game);
  if (pvpTicket >= max) return;
  pvpTicket = max;
  ReflashTicket(game);
}

TimeSpan PvPTicket::GetPvPTicketChargeTime(const GameData& game) const {
  float seconds = TableData::GetDefineValue("DefineValue_PVP_TICKET_CHARGING_TIME_SECOND");
  if (game.IsPvPBattlePassPurchased()) {
    // A rate of 0.25 turns 100 seconds into 75.
    seconds *= 1.f - TableData::GetDefineValue("DefineValue_PVP_BATTLEPASS_SUB_CHARGING_TIME_RATE");
  }
  return TimeSpan::FromSeconds(double(seconds));
}

TimeSpan PvPTicket::GetRemainTime(const GameData& game) const {
  return GetPvPTicketChargeTime(game) - (UtilTime::Now() - useTime);
}

void PvPTicket::ReflashTicket(const GameData& game) {
  if (pvpTicket >= GetPvPTicketMax(game)) {
    useTime = SerializeDateTime();
    return;
  }
  const DateTime now = UtilTime::Now();
  if (useTime.Ticks == 0) {
    useTime = now;
    return;
  }
  const double elapsed = (now - useTime).TotalSeconds();
  const double charge = GetPvPTicketChargeTime(game).TotalSeconds();
  if (elapsed < 0) {
    // The clock went back past the period's start: the period starts again now.
    useTime = now;
    return;
  }
  if (!(charge > 0)) {
    // Without a charge time nothing holds the tickets back.
    AddTicket(game, GetPvPTicketMax(game));
    useTime = now;
    return;
  }
  // With 600 seconds per ticket and 1500.7 elapsed, two tickets are added and useTime becomes now
  // minus 300 seconds, so the started period is kept. A count that has just become full keeps this
  // useTime until the next step clears it.
  AddTicket(game, TruncToInt(elapsed / charge));
  const double remainder = std::trunc(std::fmod(elapsed, charge));
  useTime = now - TimeSpan(int64_t(remainder) * kTicksPerSecond);
}

}  // namespace qm
