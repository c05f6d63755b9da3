/*
 * Registers a factory that turns a side kind into a newly built battle side owned by the caller.
 * The lambda captures nothing and works on the GameData passed to each call.
 */
#include "battle/flow/battle_sides.h"

#include "battle/flow/arena_user_data.h"
#include "battle/flow/pvp_enemy_user_data.h"
#include "battle/flow/pvp_mine_user_data.h"
#include "data/game_data.h"

namespace qm {

void InstallPlayerUserDataFactory(GameData& game) {
  game.PlayerUserDataFactory = [](GameData& game, ePlayerUserKind kind) -> std::unique_ptr<PlayerUserData> {
    switch (kind) {
      case ePlayerUserKind::Arena: return std::make_unique<ArenaUserData>(game);
      case ePlayerUserKind::PvPMine: return std::make_unique<PvPMineUserData>(game);
      case ePlayerUserKind::PvPEnemy: return std::make_unique<PvPEnemyUserData>(game);
    }
    // Reached only by a kind outside the three cases.
    return nullptr;
  };
}

}  // namespace qm
