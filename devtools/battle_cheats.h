// The cheats on the battle in progress: the stage won or lost, the test stage
// (an empty field that summons nothing, a standing clock, endless health and
// mana), single monsters spawned from the portal, the clock, the speed-up and
// an enemy character launched. Outside a battle each says so and does
// nothing; the battle's own draws come from its seeded stream, so a seeded
// run with the same lines replays.
#pragma once

#include <string>

namespace qm {
class GameDungeonArenaState;
}

namespace qm::BattleCheats {

inline constexpr const char* kDefaultMonster = "Monster_10007";
inline constexpr const char* kShortcutMonster = "Monster_10001";
inline constexpr float kEndlessHP = 1'000'000;
inline constexpr float kEndlessMP = 100'000;

// The arena battle's rules while they run (exactly that state); else null.
GameDungeonArenaState* ArenaBattle();

void ClearStage();
void FaileStage();
void TestStageMode();
void MonsterSpawn(const std::string& arg);
void MonsterClear();
void MonsterStop();
void CharacterClear();
void CastleHP(const std::string& arg);
void PortalHP(const std::string& arg);
void StopPlayTime();
void PlayTime(const std::string& arg);
void SuddenDeath(const std::string& arg);
// The developer speed-up: the game runs at 1 + n times normal speed.
void TimeScale(const std::string& arg);
void PShotEnemyCharacter();
void ShowMediationDebugger();

}  // namespace qm::BattleCheats
