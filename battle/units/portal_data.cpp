/*
 * Chooses the arena's monster kinds on the first call and keeps them in the record; later calls
 * return that list even for another arena or group. The arena's own rows are drawn first, and rows
 * of lower arenas fill the gap. Both draws use the battle's random stream, so their order matters
 * to whatever else draws from it.
 */
#include "battle/units/portal_data.h"

#include "data/data.h"
#include "data/table_data.h"
#include "foundation/collection_extensions.h"

namespace qm {

namespace {

constexpr int kMonsterKindCount = 6;
// Under the early-rush rule, how many non-rush kinds may still take part.
constexpr int kForcedRushOtherCount = 4;

bool InGroup(const TableMonsterData& row, int group) { return group == 0 || row.group == group; }

}  // namespace

PortalData::PortalData(eTeamType teamType) : ActorData("", teamType) { Ability = std::make_shared<AbilityData>(); }

const std::vector<const TableMonsterData*>& PortalData::GetMonsterList(int arenaNum, int group) {
  if (!monsterList.empty()) return monsterList;
  // The limit is inclusive: a player whose trophies equal it still gets the rush rule.
  const bool forceRush =
      arenaNum <= 1 &&
      TableData::GetDefineValue("DefineValue_FORCE_RUSH_MONSTER_TROPHY_LIMIT") >= float(Data::User().trophy);
  const auto& table = TableData::GetTableMonsterDictionary();

  std::vector<const TableMonsterData*> own;
  int find = 0;
  int findRush = 0;
  for (const TableMonsterData& row : table) {
    if (row.apper_arena != arenaNum || !InGroup(row, group)) continue;
    const bool rush = row.monster_type == eMonsterType::Rush;
    // find - findRush is the number of other kinds taken so far. With seven other rows and two
    // rush rows, the first four others in table order and both rush rows go into the draw.
    if (forceRush && find - findRush >= kForcedRushOtherCount && !rush) continue;
    ++find;
    if (rush) ++findRush;
    own.push_back(&row);
  }
  ListExtensions::RandomRange(RandomStream::Battle, own, kMonsterKindCount);
  monsterList.insert(monsterList.end(), own.begin(), own.end());
  if (int(monsterList.size()) >= kMonsterKindCount) return monsterList;

  // Four own rows leave a shortfall of two. If the lower arenas have fewer rows than that, the
  // list stays shorter than six.
  const int shortfall = kMonsterKindCount - int(monsterList.size());
  std::vector<const TableMonsterData*> earlier;
  for (const TableMonsterData& row : table) {
    if (row.apper_arena < arenaNum && InGroup(row, group)) earlier.push_back(&row);
  }
  ListExtensions::RandomRange(RandomStream::Battle, earlier, shortfall);
  monsterList.insert(monsterList.begin(), earlier.begin(), earlier.end());
  return monsterList;
}

}  // namespace qm
