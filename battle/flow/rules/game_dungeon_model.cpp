/*
 * Resets the battle flags on entry, so no earlier outcome carries over and refuses the new
 * battle's end messages, and points the arena at its user record.
 */
#include "battle/flow/rules/game_dungeon_model.h"

#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"

namespace qm {

void GameDungeonModel::OnEnter() {
  IsTestMode = false;
  suddenDeathSpeed = 1 + TableData::GetDefineValue(SuddenDeathSummonTimeRate);
  isStopDungeon = false;
  isEndPhase = false;
  isResultDecided = false;
  EndCause = eDungeonEndCause::None;
}

void GameDungeonArenaModel::OnEnter() {
  GameDungeonModel::OnEnter();
  PlayerUserData = Data::Game().ArenaUserData.get();
}

}  // namespace qm
