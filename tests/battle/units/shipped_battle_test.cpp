// The shipped tables and graphs in battle: speeds within their bounds, units
// that find each other, a seeded fight to a death by the graphs that leaves
// nothing behind, and fights that replay exactly from their seed.
#include <gtest/gtest.h>

#include <cmath>

#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/units/battle_state_hash.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_view.h"
#include "battle_fixture.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "data/table_monster.h"
#include "data/table_stat.h"

namespace qm::testing {
namespace {

class ShippedBattleTest : public BattleTest {
 protected:
  // Loads the shipped table file in place of the fixture's tables, so these tests also fail when
  // the content changes in a way that breaks their rules. A load failure stops here with the
  // loader's message.
  void LoadBattleTables() override {
    TableLoadResult result = Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    ASSERT_TRUE(result.ok) << result.message;
  }
};

TEST_F(ShippedBattleTest, EveryUnitsSpeedsAndTheStatusRatesOnThemFitTheBounds) {
  const float atkMin = TableData::GetDefineValue("DefineValue_UNIT_ATKSPEED_MIN");
  const float atkMax = TableData::GetDefineValue("DefineValue_UNIT_ATKSPEED_MAX");
  const float moveMin = TableData::GetDefineValue("DefineValue_UNIT_MOVESPEED_MIN");
  const float moveMax = TableData::GetDefineValue("DefineValue_UNIT_MOVESPEED_MAX");
  // The rates status effects put on a unit's speeds: every rate row, and the
  // recruits' floor of -0.5.
  std::vector<float> atkRates{0, -0.5f}, moveRates{0};
  for (const TableStatData& row : TableData::GetTableStatDictionary()) {
    // Rows without this rate read as 0 and are skipped, since 0 is already in the list.
    if (float r = row.GetValue(eStatType::AtkSpeedRate)) atkRates.push_back(r);
    if (float r = row.GetValue(eStatType::MoveSpeedRate)) moveRates.push_back(r);
  }
  std::vector<const TableStatData*> units;
  for (const TableCardData& card : TableData::GetTableCardDictionary())
    if (card.card_type == eCardType::Character && card.TableStatData) units.push_back(card.TableStatData);
  for (const TableMonsterData& monster : TableData::GetTableMonsterDictionary())
    if (monster.TableStatData) units.push_back(monster.TableStatData);
  // Guards the loops below: with empty tables they would check nothing and pass.
  ASSERT_GT(units.size(), 10u);
  for (const TableStatData* row : units) {
    for (float r : atkRates) {
      // Each rate is tried alone, never added to another. An attack speed of 1 under the recruits'
      // -0.5 becomes 0.5, and that must still lie within the bounds.
      float v = row->GetValue(eStatType::AtkSpeed) * (1 + r);
      EXPECT_TRUE(v >= atkMin && v <= atkMax) << row->Key << " attack speed x (1 + " << r << ") = " << v;
    }
    for (float r : moveRates) {
      float v = row->GetValue(eStatType::MoveSpeed) * (1 + r);
      EXPECT_TRUE(v >= moveMin && v <= moveMax) << row->Key << " move speed x (1 + " << r << ") = " << v;
    }
  }
}

// Most checks ask only that a value be above zero, so amounts can be retuned freely while an
// emptied field fails. The burn's source stat and the split's target mask must match exactly.
TEST_F(ShippedBattleTest, TheFixedRowsHaveWhatTheirEffectsRead) {
  const TableAbnormalData* burn = TableData::GetTableAbnormalData("Abnormal_10006");
  ASSERT_NE(burn, nullptr);
  EXPECT_EQ(burn->sour_stat_type, eStatType::PoisonRate);
  EXPECT_GT(TableData::GetTableStatData("Stat_1020001")->GetValue(eStatType::PoisonRate), 0) << "Fireball";
  EXPECT_GT(TableData::GetTableStatData("Stat_1020003")->GetValue(eStatType::AtkSpeedRate), 0) << "FrostNova slows";
  EXPECT_GT(TableData::GetTableStatData("Stat_2010040")->GetValue(eStatType::EffectDuration), 0) << "the stun ends";
  EXPECT_EQ(TableData::GetTableActionData("Action_21003104")->target_mask, 1) << "the split reaches its monster";
  for (const TableCardData& card : TableData::GetTableCardDictionary())
    if (card.card_type == eCardType::Character && card.TableStatData) {
      EXPECT_GT(card.TableStatData->GetValue(eStatType::AtkSpeedIncreaseRatePerSec), 0) << card.Key << ": the drum";
    }
}

TEST_F(ShippedBattleTest, AMeleeCharacterInRangeOfAMonsterTargetsItAndTheMonsterTargetsBack) {
  UnitCharacter* knight = Character("Card_10001", {0, 0});
  ASSERT_NE(knight, nullptr);
  knight->SetLayer(knight->UnitModel()->MyLayer());
  UnitMonster* grunt = Monster("Monster_10001", {0, 1.5f});
  ASSERT_NE(grunt, nullptr);
  // No frame runs in this test, so the targets come from one direct search by each unit and not
  // from the graphs.
  knight->ReflashTarget(eActionActuationType::Attack);
  grunt->ReflashTarget(eActionActuationType::Attack);
  EXPECT_EQ(knight->Target.Get(), grunt);
  EXPECT_EQ(grunt->Target.Get(), knight);
}

TEST_F(ShippedBattleTest, ASeededFightGoesToADeathByTheGraphsAndLeavesNothingBehind) {
  // Seeded before the units are made, so that their creation and the whole fight draw from the
  // same known stream.
  engine.randoms().SeedBattle(7);
  UnitMonster* grunt = Throw("Monster_10001", {0, 4}, {0, 1, 0});
  UnitCharacter* knight = Shoot("Card_10001", {0, -5}, {0, -5, 0});
  ASSERT_TRUE(grunt && knight);
  Ref<UnitMonster> g(grunt);
  Ref<UnitCharacter> k(knight);
  const float atk = knight->UnitModel()->Ability()->GetStat(eStatType::Atk);
  const float slingAtk = knight->UnitModel()->Ability()->GetStat(eStatType::SlingAtk);
  float last = grunt->UnitModel()->HP();
  int attacks = 0, slings = 0;
  // The limit is 3000 frames, 50 seconds at 60 frames a second, so a fight in which nobody dies
  // fails the test and doesn't hang it.
  for (int frame = 0; frame < 60 * 50 && g->IsAlive() && k->IsAlive(); ++frame) {
    Frames(1);
    float hp = grunt->UnitModel()->HP();
    if (hp < last) {
      float drop = last - hp;
      // Health stops at zero, so the last drop can be smaller than the blow: with 30 left, an
      // attack of 50 shows as 30. A drop to zero therefore counts as an attack whatever its size.
      if (std::fabs(drop - atk) < 1e-3 || std::fabs(hp) < 1e-3) ++attacks;
      else if (std::fabs(drop - slingAtk) < 1e-3) ++slings;
      else ADD_FAILURE() << "a drop of " << drop << " is neither the attack " << atk << " nor the slide's " << slingAtk;
      last = hp;
    }
  }
  EXPECT_FALSE(g->IsAlive() && k->IsAlive()) << "one of them died";
  EXPECT_GT(attacks, 0) << "the graph attacked";
  // Gives the dead unit time to leave the field before the survivors are counted.
  Run(1);
  EXPECT_TRUE(actors().UnitDict.size() <= 1u);
  // The units and the actions are stopped first and then given a second to wind down. Only after
  // that do an empty pool, empty lists and no running task prove that nothing was left behind.
  actors().Clear();
  ActionManager::Instance().Stop();
  Run(1);
  Pool& pool = *PoolManager::ActorPool();
  for (const char* name : {"Character", "CharacterView", "Monster", "MonsterView"})
    EXPECT_FALSE(pool.IsSpawned(std::string_view(name))) << name;
  EXPECT_TRUE(actors().UnitDict.empty());
  EXPECT_TRUE(actors().MonsterDict.empty());
  EXPECT_TRUE(ActionManager::Instance().actionList.empty());
  EXPECT_EQ(engine.tasks().runningCount(), 0u) << "no task of a unit or an action is left";
}


// Eight units of every slide kind on both sides, scripted from one seed, in
// a world of its own (engine, tables, pool, field), as a battle starts.
class ReplayFight : public ShippedBattleTest {
 public:
  // The test base class leaves this method pure virtual. The empty body lets the class be created
  // as an ordinary object, outside the test runner.
  void TestBody() override {}
  // SetUp and TearDown are protected and are called by the runner only for its own tests, so this
  // class opens them to FreshFight.
  void Prepare() { SetUp(); }
  void Finish() { TearDown(); }
  uint64_t Fight(uint64_t seed) {
    // Every stream from the seed: the records' ids still come from the game stream.
    engine.randoms().SetSeed(seed);
    const char* cards[] = {"Card_10001", "Card_10002", "Card_10004", "Card_10011"};
    const char* monsters[] = {"Monster_10001", "Monster_10040", "Monster_10031", "Monster_10024"};
    for (int i = 0; i < 4; ++i) {
      float x = -3 + 2 * float(i);
      Random& stream = engine.random(RandomStream::Battle);
      // The throw directions come from the battle stream, so they follow the seed as well. The
      // angle is measured from straight up, and sine and cosine times 3 keep the pull at length 3.
      float angle = stream.Range(-0.6f, 0.6f);
      Throw(monsters[i], {x, 4.5f}, {std::sin(angle) * 3, std::cos(angle) * 3, 0});
      Shoot(cards[i], {x, -5}, {-x * 0.3f, -6, 0});
    }
    std::vector<uint64_t> samples;
    for (int second = 0; second < 12; ++second) {
      Run(1);
      // A sample every second catches fights that part ways in the middle even if they end in the
      // same state.
      samples.push_back(BattleStateHash());
    }
    uint64_t h = 0;
    // Multiplying before adding makes the order of the samples count. Overflow only wraps round,
    // as it does for unsigned numbers, and does so alike on each run.
    for (uint64_t s : samples) h = h * 31 + s;
    actors().Clear();
    ActionManager::Instance().Stop();
    Run(0.5f);
    return h;
  }
};

uint64_t FreshFight(uint64_t seed) {
  // Each fight gets a world of its own, so the second can't inherit units, pooled copies or random
  // state from the first. The runner doesn't manage this object, so Prepare and Finish must
  // enclose the fight.
  ReplayFight world;
  world.Prepare();
  uint64_t h = world.Fight(seed);
  world.Finish();
  return h;
}

TEST(BattleReplayTest, OneSeedReplaysTheSameFightAndAnotherSeedDoesNot) {
  uint64_t first = FreshFight(11);
  uint64_t second = FreshFight(11);
  // A different seed has to give a different result, or a hash that ignores the fight would pass
  // the replay check.
  uint64_t other = FreshFight(12);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
}

}  // namespace
}  // namespace qm::testing
