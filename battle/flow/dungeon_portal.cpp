/*
 * Sets up the enemy portal of the current arena and draws its waves. OnEnterStagePortal creates
 * the portal record and timer, ReflashMonsterList fills ArenaMonsterList with levelled monsters,
 * and GetMonsterSpawnList buys from that list within a budget. Level flags and wave picks both
 * draw from the Battle random stream, so changing the number or order of draws changes later
 * results.
 */
#include "battle/flow/dungeon_portal.h"

#include <array>
#include <cmath>

#include "data/arena_data.h"
#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "foundation/collection_extensions.h"

namespace qm {

namespace {

constexpr size_t kLevelFlagCount = 6;

const TableArenaData* CurrentArenaRow(const GameData& game) {
  const ArenaData* current = game.GetCurrentArenaData();
  return current ? current->TableArenaData() : nullptr;
}

}  // namespace

// The order is required: ReflashMonsterList returns at once without the PortalData that
// OnEnterStagePortal creates.
DungeonPortal::DungeonPortal(GameData& game) : game_(game) {
  OnEnterStagePortal();
  ReflashMonsterList();
}

void DungeonPortal::OnEnterStagePortal() {
  const TableArenaData* arena = CurrentArenaRow(game_);
  if (!arena) return;
  PortalData = std::make_unique<qm::PortalData>(eTeamType::Enemy);
  const TableArenaLevelData* level = TableData::GetTableArenaLevelData(*arena, game_.User().trophy);
  // A portal without a level row gets 1 health.
  const int baseHP = level ? TruncToInt(level->portal_hp) : 1;
  AbilityData& ability = *PortalData->Ability;
  ability.SetStatMax(eStatType::Hp, float(baseHP));
  ability.SetStat(eStatType::Hp, float(baseHP), false);
  if (game_.IsArtifactAbility("Rune_EnemyHP")) {
    ability.SetStat(eStatType::Hp, float(baseHP) * (1 + game_.GetArtifactValue("Rune_EnemyHP")), false);
  }
  // The timer counts up to its maximum, so the initial cooldown is what remains: a maximum of 10
  // and an initial 3 start it at 7.
  SummonTime = arena->summon_cooltime_max - arena->init_summon_cooltime;
  SummonTimeMax = arena->summon_cooltime_max;
}

void DungeonPortal::ReflashMonsterList() {
  const TableArenaData* arena = CurrentArenaRow(game_);
  if (!arena || !PortalData) return;
  PortalData->monsterList.clear();
  const std::vector<const TableMonsterData*>& rows = PortalData->GetMonsterList(arena->arena_num, arena->group);

  const float level = game_.GetMonsterLevel();
  const float fraction = level - std::floor(level);
  // The number of raised kinds is the fraction times the row count, rounded up by the loop below.
  // Level 5.5 with 6 rows gives 3 raised kinds; level 5.25 gives 1.5, so 2.
  const float raised = fraction * float(rows.size());
  std::array<int, kLevelFlagCount> flags{};
  for (size_t i = 0; i < flags.size() && float(i) < raised; ++i) flags[i] = 1;
  ListExtensions::Shuffle(RandomStream::Battle, std::span<int>(flags));

  // Destroys the old monsters, so pointers taken from this list earlier must not be used
  // afterwards.
  ArenaMonsterList.clear();
  const int baseLevel = TruncToInt(level);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int flag = i < flags.size() ? flags[i] : 0;
    ArenaMonsterList.push_back(std::make_unique<MonsterData>(rows[i]->Key, eTeamType::Enemy, baseLevel + flag));
  }
}

// The result is the member list itself, valid in content until the next call. With a budget of 10
// and kinds costing 3 and 4, one possible wave is 4, 3, 3, which leaves 0.
const std::vector<MonsterData*>& DungeonPortal::GetMonsterSpawnList(float cost) {
  ArenaMonsterSpawnList.clear();
  float left = cost;
  std::vector<MonsterData*> affordable;
  while (true) {
    affordable.clear();
    for (const auto& kind : ArenaMonsterList) {
      const TableMonsterData* row = kind->TableMonsterData();
      // A kind that costs nothing would never use up the budget.
      if (!row || !(row->cost > 0) || row->cost > left) continue;
      if (row->appear_type == eMonsterAppearType::Collabo && ArenaMonsterSpawnList.empty()) continue;
      affordable.push_back(kind.get());
    }
    if (affordable.empty()) return ArenaMonsterSpawnList;
    MonsterData* pick = ListExtensions::Random(RandomStream::Battle, affordable);
    ArenaMonsterSpawnList.push_back(pick);
    left -= pick->TableMonsterData()->cost;
  }
}

}  // namespace qm
