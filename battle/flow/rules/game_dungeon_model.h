// The rules' own flags for one battle: the developer test mode, the sudden
// death summon speed, the player's side, and how far the battle's end has
// come (stopped, end phase begun, result decided), which the rules read to
// refuse end messages that arrive after the outcome is fixed.
#pragma once

#include <string_view>

#include "app/game_model.h"

namespace qm {

class PlayerUserData;

// What decided the battle, for the outcome a run reports.
enum class eDungeonEndCause : int { None = 0, Portal = 1, Castle = 2, TimeOver = 3, GiveUp = 4 };

class GameDungeonModel : public GameModel {
 public:
  static constexpr std::string_view keyPlayTimer = "DungeonPlayTimer";
  static constexpr std::string_view keyMPIncreaceTimer = "DungeonMPIncreace";
  static constexpr std::string_view SuddenDeathSummonTimeRate = "DefineValue_SUDDEN_DEATH_SUMMON_TIME_RATE";

  bool IsTestMode = false;  // every launch refills the side's mana
  float suddenDeathSpeed = 1;
  qm::PlayerUserData* PlayerUserData = nullptr;  // owned by the game data
  bool isStopDungeon = false;
  // A castle or the portal fell: later deaths start no second end phase.
  bool isEndPhase = false;
  // Clear or failed was decided: later end messages change nothing.
  bool isResultDecided = false;
  eDungeonEndCause EndCause = eDungeonEndCause::None;

  void OnEnter() override;
  void OnStopDungeon() { isStopDungeon = true; }
  bool IsStopDungeon() const { return isStopDungeon; }
};

class GameDungeonArenaModel : public GameDungeonModel {
 public:
  void OnEnter() override;
};

}  // namespace qm
