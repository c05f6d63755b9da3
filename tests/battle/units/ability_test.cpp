/*
 * Checks the plain stat block and the map beneath it, which holds values by stat type and tells an
 * absent stat from a stored one. The map tests cover its key range and walking order, then which
 * columns of a table row reach a block. The block tests write to present and absent stats and
 * follow the block through Reset and Dispose.
 */
#include "battle/units/ability.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/table_data.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using Entries = std::vector<std::pair<eStatType, float>>;

// Keeps the order of the walk, so comparing the result with a list checks order as well as
// content.
Entries EntriesOf(const StatMap& map) {
  Entries out;
  for (auto entry : map) out.push_back(entry);
  return out;
}

TEST(StatMapTest, HoldsEveryMemberAndWalksInNumberOrder) {
  // The keys go in from highest to lowest, so a map that walked in insertion order would fail.
  // None is an ordinary key here and counts as an entry, while the two keys outside the
  // enumeration are dropped, leaving three.
  StatMap map;
  map.Set(eStatType::Max, 53);  // the highest bit
  map.Set(eStatType::Hp, 3);
  map.Set(eStatType::None, 0.5f);
  map.Set(eStatType(54), 9);  // outside the enumeration
  map.Set(eStatType(-1), 9);
  EXPECT_EQ(map.Count(), 3);
  EXPECT_EQ(EntriesOf(map), (Entries{{eStatType::None, 0.5f}, {eStatType::Hp, 3}, {eStatType::Max, 53}}));
  EXPECT_FALSE(map.Has(eStatType(54)));
  EXPECT_EQ(map.Get(eStatType(54)), 0);
  map.Clear();
  EXPECT_TRUE(map.Empty());
  // A cleared map must give an empty range, or a loop over it would visit stale entries.
  EXPECT_EQ(map.begin(), map.end());
}

class AbilityRowTest : public TableTest {};

TEST_F(AbilityRowTest, ABlockFromAStatRowHoldsOnlyTheStoredColumns) {
  Load(TableAsset().Row("Stat_1", "Stat", R"("Hp": 100, "Atk": 0, "Radius": 0.5, "Invincible": 1)"));
  Ability block(*TableData::GetTableStatData("Stat_1"));
  EXPECT_EQ(EntriesOf(*block.GetStatDict()),
            (Entries{{eStatType::Hp, 100}, {eStatType::Radius, 0.5f}, {eStatType::Invincible, 1}}));
  EXPECT_FALSE(block.IsStat(eStatType::Atk));  // a zero column is not stored
  EXPECT_EQ(block.GetStat(eStatType::Atk), 0);
}

TEST(AbilityTest, WritesOnPresentAndAbsentStats) {
  enum Op { Set, Add, Sub };
  struct Case {
    const char* name;
    bool present;  // Atk holds 10 before the write
    Op op;
    float value;
    bool presentAfter;
    float after;
  };
  // Add treats an absent stat as 0 and creates it, but sub leaves it absent instead of storing -4.
  // A present stat has no floor: 10 - 15 = -5.
  const Case cases[] = {
      {"set inserts", false, Set, 4, true, 4},          {"set overwrites", true, Set, 4, true, 4},
      {"add inserts", false, Add, 4, true, 4},          {"add adds", true, Add, 4, true, 14},
      {"sub of an absent stat does nothing", false, Sub, 4, false, 0},
      {"sub subtracts", true, Sub, 4, true, 6},         {"sub may go below zero", true, Sub, 15, true, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ability block;
    if (c.present) block.SetStat(eStatType::Atk, 10);
    if (c.op == Set) block.SetStat(eStatType::Atk, c.value);
    if (c.op == Add) block.AddStat(eStatType::Atk, c.value);
    if (c.op == Sub) block.SubStat(eStatType::Atk, c.value);
    // Presence is checked apart from the value, since an absent stat also reads 0.
    EXPECT_EQ(block.IsStat(eStatType::Atk), c.presentAfter);
    EXPECT_FLOAT_EQ(block.GetStat(eStatType::Atk), c.after);
  }
}

TEST(AbilityTest, ResetEmptiesAndDisposeEndsTheBlock) {
  Ability block;
  block.SetStat(eStatType::Hp, 100);
  block.Reset();
  EXPECT_FALSE(block.IsStat(eStatType::Hp));
  block.SetStat(eStatType::Hp, 50);  // still usable after a reset
  EXPECT_EQ(block.GetStat(eStatType::Hp), 50);

  block.Dispose();
  EXPECT_TRUE(block.IsDisposed());
  EXPECT_EQ(block.GetStatDict(), nullptr);
  EXPECT_FALSE(block.IsStat(eStatType::Hp));
  // Writes after disposal are dropped without an error, for a stat the block once held and for a
  // new one alike.
  block.SetStat(eStatType::Hp, 1);
  block.AddStat(eStatType::Atk, 1);
  EXPECT_EQ(block.GetStat(eStatType::Hp), 0);
  EXPECT_EQ(block.GetStat(eStatType::Atk), 0);
  block.Dispose();  // a second disposal is harmless
  EXPECT_TRUE(block.IsDisposed());
}

}  // namespace
}  // namespace qm::testing
