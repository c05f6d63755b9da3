#include "data/pvp_ticket.h"

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"

namespace qm {

int PvPTicket::GetPvPTicketMax(const GameData& game) const {
  int max = int(TableData::GetDefineValue("DefineValue_PVP_TICKET_MAX_COUNT"));
  if (game.IsPvPBattlePassPurchased()) {
    max = SaturateAdd(max, int(TableData::GetDefineValue("DefineValue_PVP_BATTLEPASS_ADD_TICKET_MAX_COUNT")));
  }
  return max;
}

void PvPTicket::ResetTicketFull(const GameData& game) {
  const int max = GetPvPTicketMax(game);
  if (pvpTicket >= max) return;
  pvpTicket = max;
  // At the maximum the refill step stops the clock.
  useTime = SerializeDateTime();
}

void PvPTicket::AddForceTicket(int n) { pvpTicket = SaturateAdd(pvpTicket, n); }

}  // namespace qm
