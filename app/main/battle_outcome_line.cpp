#include "app/main/battle_outcome_line.h"

#include <algorithm>

#include "app/game_state_manager.h"
#include "battle/flow/rules/game_dungeon_arena_state.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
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

}  // namespace

std::string BattleOutcomeLine::ArenaLine() {
  GameData& game = Data::Game();
  eDungeonEndCause cause = eDungeonEndCause::None;
  if (GameStateManager* hub = GameStateManager::Registered())
    if (auto* rules = hub->GetSubState<GameDungeonArenaState>(); rules && rules->Model) cause = rules->Model->EndCause;
  bool clear = game.ArenaResultType == eDungeonResultType::Clear;
  int trophies = game.ArenaTropy, cardTrophies = game.ArenaCardTropy;
  if (!clear) {
    // What confirming the loss takes: the fail trophies less the card bonus
    // from the player, the whole of them from each deck card.
    int fail = int(TableData::GetDefineValue(GameDungeonArenaState::FailTrophy));
    trophies = -std::max(0, fail - game.GetCardTrophyBonusCount());
    cardTrophies = -fail;
  }
  return std::string(kPrefix) + "Arena " + (clear ? "Clear" : "Failed") + " by " + CauseName(cause) + " stars " +
         std::to_string(clear ? game.ArenaStar : 0) + " trophies " + Signed(trophies) + " card trophies " +
         Signed(cardTrophies);
}

void BattleOutcomeLine::OnLateUpdate(Engine&) {
  bool decided = Data::Game().ArenaResultType != eDungeonResultType::None;
  if (decided && !reported_) Log::Info(ArenaLine());
  reported_ = decided;
}

}  // namespace qm
