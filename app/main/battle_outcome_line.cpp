#include "app/main/battle_outcome_line.h"

#include <algorithm>

#include "app/game_state_manager.h"
#include "battle/flow/rules/game_dungeon_arena_state.h"
#include "battle/flow/rules/game_dungeon_pvp_state.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/core/log.h"

namespace qm {
namespace {

std::string Signed(int n) { return (n >= 0 ? "+" : "") + std::to_string(n); }

const char* CauseName(eDungeonEndCause cause) {
  switch (cause) {
    case eDungeonEndCause::Portal: return "portal";
    case eDungeonEndCause::Castle: return "castle";
    case eDungeonEndCause::TimeOver: return "time over";
    case eDungeonEndCause::GiveUp: return "give-up";
    default: return "unknown";
  }
}

template <class TRules>
eDungeonEndCause EndCause() {
  if (GameStateManager* hub = GameStateManager::Registered())
    if (auto* rules = hub->GetSubState<TRules>(); rules && rules->Model) return rules->Model->EndCause;
  return eDungeonEndCause::None;
}

}  // namespace

std::string BattleOutcomeLine::ArenaLine() {
  GameData& game = Data::Game();
  eDungeonEndCause cause = EndCause<GameDungeonArenaState>();
  bool clear = game.ArenaResultType == eDungeonResultType::Clear;
  int trophies = game.ArenaTropy, cardTrophies = game.ArenaCardTropy;
  if (!clear) {
    // What confirming the loss takes: the fail trophies less the card bonus
    // from the player, the whole of them from each deck card.
    int fail = TableData::GetDefineInt(GameDungeonArenaState::FailTrophy);
    trophies = -std::max(0, fail - game.GetCardTrophyBonusCount());
    cardTrophies = -fail;
  }
  return std::string(kPrefix) + "Arena " + (clear ? "Clear" : "Failed") + " by " + CauseName(cause) + " stars " +
         std::to_string(clear ? game.ArenaStar : 0) + " trophies " + Signed(trophies) + " card trophies " +
         Signed(cardTrophies);
}

std::string BattleOutcomeLine::PvPLine() {
  GameData& game = Data::Game();
  bool clear = game.PvPResultType == eDungeonResultType::Clear;
  // A win's crowns, and a written loss's change, are already in the data; an
  // unwritten loss takes the fail crowns, no more than the player holds.
  int crowns = game.PvPTropy;
  if (!clear && crowns >= 0)
    crowns = -std::min(TableData::GetDefineInt("DefineValue_PVP_FAIL_CROWN"), std::max(Data::User().pvpTrophy, 0));
  return std::string(kPrefix) + "PvP " + (clear ? "Clear" : "Failed") + " by " +
         CauseName(EndCause<GameDungeonPvPState>()) + " stars " + std::to_string(clear ? game.PvPStar : 0) +
         " crowns " + Signed(crowns);
}

void BattleOutcomeLine::OnLateUpdate(Engine&) {
  GameData& game = Data::Game();
  bool pvp = game.DungeonType == eDungeonType::PvP;
  bool decided = (pvp ? game.PvPResultType : game.ArenaResultType) != eDungeonResultType::None;
  if (decided && !reported_) Log::Info(pvp ? PvPLine() : ArenaLine());
  reported_ = decided;
}

}  // namespace qm
