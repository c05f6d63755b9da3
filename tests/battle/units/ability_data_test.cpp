/*
 * Checks how a unit's stat block turns stored values, bonus rates and speed bounds into the
 * numbers gameplay reads. The fixture loads a small stat table before each test, and a test then
 * builds a block from that row or starts from an empty one. Current values and maxima sit in two
 * separate maps, while bonus rates are filed by stat and by source key. A read scales the stored
 * value by the rates and, for the two speeds, clamps it to bounds looked up in the loaded table.
 * The life-cycle test at the end covers the difference between Reset, which leaves a usable block,
 * and Dispose, which ends it.
 */
#include "battle/units/ability_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/table_data.h"
#include "table_fixture.h"
#include "units_fixture.h"

namespace qm::testing {
namespace {

// One bonus write of a case. The key is a borrowed pointer; string literals fill it here, so it
// outlives the case tables.
struct Rate {
  const char* key;
  float rate;
};

class AbilityDataTest : public TableTest {
 protected:
  void SetUp() override {
    TableAsset asset;
    AddSpeedBounds(asset);  // attack speed 0.5 to 2, move speed 1 to 4
    // Both speeds start strictly inside their bounds, so an unmodified block reads them unclamped.
    // Ghost is negative to cover sign handling.
    asset.Row("Stat_1", "Stat", R"("Hp": 100, "Atk": 100, "AtkSpeed": 1, "MoveSpeed": 2, "Ghost": -1)");
    Load(asset);
  }
  // Dereferences the lookup without a check, so Stat_1 must be in the loaded table. Tests that
  // load another table build their block first.
  const TableStatData& Row() { return *TableData::GetTableStatData("Stat_1"); }
};

TEST_F(AbilityDataTest, ABlockFromARowStartsEveryStoredStatAtItsMaximum) {
  AbilityData ability(Row());
  for (eStatType type : {eStatType::Hp, eStatType::Atk, eStatType::AtkSpeed, eStatType::MoveSpeed, eStatType::Ghost}) {
    SCOPED_TRACE(int(type));
    EXPECT_EQ(ability.GetStatDict()->Get(type), Row().GetValue(type));
    EXPECT_EQ(ability.GetStatMax(type), Row().GetValue(type));
  }
  EXPECT_EQ(ability.GetStat(eStatType::Sight), 0);
  EXPECT_EQ(ability.GetStatMax(eStatType::Sight), 0);
  // The counts come after the reads of Sight, which the row lacks, so they also show that reading
  // an absent stat does not insert it.
  EXPECT_EQ(ability.GetStatDict()->Count(), 5);
  EXPECT_EQ(ability.GetStatMaxDict()->Count(), 5);
}

TEST_F(AbilityDataTest, RatesOfDifferentSourcesMultiply) {
  struct Case {
    const char* name;
    std::vector<Rate> rates;
    // Expected reading with the rates applied. As the base is 100, dividing it by 100 gives the
    // combined factor checked below.
    float atk;  // of Atk 100
  };
  // Each source contributes a factor of 1 + rate, and the factors are multiplied: 100 x 1.2 x 0.5
  // = 60 and 100 x 1.1 x 1.1 = 121. Nothing stops the factor at zero, so a rate of -1.5 gives 100
  // x -0.5 = -50.
  const Case cases[] = {
      {"no source", {}, 100},
      {"+20 % and -50 %", {{"a", 0.2f}, {"b", -0.5f}}, 60},
      {"two +10 % compound, not 120", {{"a", 0.1f}, {"b", 0.1f}}, 121},
      {"-100 % gives 0", {{"a", -1}}, 0},
      {"below -100 % goes negative", {{"a", -1.5f}}, -50},
      {"a source at 0 changes nothing", {{"a", 0}, {"b", 0.5f}}, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityData ability(Row());
    for (const Rate& r : c.rates) ability.SetStatBonusRate(eStatType::Atk, r.key, r.rate);
    EXPECT_NEAR(ability.GetStat(eStatType::Atk), c.atk, 1e-4);
    EXPECT_NEAR(ability.GetStatBonusRate(eStatType::Atk), c.atk / 100, 1e-6);
    EXPECT_EQ(ability.GetStatMax(eStatType::Atk), 100);  // the maximum takes no rates
  }
}

TEST_F(AbilityDataTest, AttackAndMoveSpeedStayInsideTheirTunedBounds) {
  struct Case {
    const char* name;
    eStatType type;
    float rate;
    float value;
  };
  // The clamp acts on the scaled value, not on the rate. Attack speed starts at 1: a rate of 5
  // gives 6, cut to 2, and -0.9 gives 0.1, raised to 0.5. Move speed starts at 2: a rate of 3
  // gives 8, cut to 4, and -0.8 gives 0.4, raised to 1. Ghost reads -1 x 2 = -2, so no floor at
  // zero applies to it.
  const Case cases[] = {
      {"attack speed inside", eStatType::AtkSpeed, 0.5f, 1.5f},
      {"attack speed above", eStatType::AtkSpeed, 5, 2},
      {"attack speed below", eStatType::AtkSpeed, -0.9f, 0.5f},
      {"attack speed at -100 %", eStatType::AtkSpeed, -1, 0.5f},
      {"move speed inside", eStatType::MoveSpeed, 0.5f, 3},
      {"move speed above", eStatType::MoveSpeed, 3, 4},
      {"move speed below", eStatType::MoveSpeed, -0.8f, 1},
      {"other stats are not clamped", eStatType::Atk, 9, 1000},
      {"a negative unclamped stat", eStatType::Ghost, 1, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityData ability(Row());
    ability.SetStatBonusRate(c.type, "Abnormal_1", c.rate);
    EXPECT_FLOAT_EQ(ability.GetStat(c.type), c.value);
  }
}

TEST_F(AbilityDataTest, AnAbsentSpeedReadsZeroNotTheLowerBound) {
  AbilityData empty;
  EXPECT_EQ(empty.GetStat(eStatType::AtkSpeed), 0);
  EXPECT_EQ(empty.GetStat(eStatType::MoveSpeed), 0);
}

TEST_F(AbilityDataTest, TheSpeedBoundsAreReadAtEveryCall) {
  AbilityData ability(Row());
  // The scaled value is 1 x 6 = 6, above each maximum used below, so every reading shows the bound
  // in force at that moment.
  ability.SetStatBonusRate(eStatType::AtkSpeed, "Abnormal_1", 5);
  EXPECT_EQ(ability.GetStat(eStatType::AtkSpeed), 2);
  Load(TableAsset().Row("DefineValue_UNIT_ATKSPEED_MAX", "DefineValue", R"("value": 3)"));
  EXPECT_EQ(ability.GetStat(eStatType::AtkSpeed), 3);
  // The block keeps its own numbers across a table load: Atk still reads 100 although the new
  // table has no Stat_1 row.
  Load(TableAsset());  // without bounds both read 0
  EXPECT_EQ(ability.GetStat(eStatType::AtkSpeed), 0);
  EXPECT_EQ(ability.GetStat(eStatType::Atk), 100);
}

// The content check holds an out-of-range bound in place after start-up has
// read stats: the stats follow the held value, not the one first read.
TEST_F(AbilityDataTest, ABoundHeldInPlaceAfterAReadIsTheOneUsed) {
  AbilityData ability(Row());
  // 2 x 6 = 12 lies above both the old and the new maximum, so the reading is the bound itself. A
  // bound cached at the first read would still give 4 at the end.
  ability.SetStatBonusRate(eStatType::MoveSpeed, "Abnormal_1", 5);
  ASSERT_EQ(ability.GetStat(eStatType::MoveSpeed), 4);
  TableData::Current().TableDefineValueDictionaryGetter().FindMutable("DefineValue_UNIT_MOVESPEED_MAX")->value = 6;
  EXPECT_EQ(ability.GetStat(eStatType::MoveSpeed), 6);
}

// With the flag set, a maximum moves only away from zero on its own side: 100 rises to 150, and -2
// falls to -5 but stays when the value is -1. A maximum of 0 has no side, so neither 5 nor -5
// moves it. An absent maximum is created from the value whether or not the flag is set.
TEST_F(AbilityDataTest, TheMaximumFollowsTheValueOnlyOutward) {
  struct Case {
    const char* name;
    bool present;  // else the stat is absent from both blocks
    float current, max;
    float value;
    bool isMaxSet;
    float currentAfter, maxAfter;
  };
  const Case cases[] = {
      {"lower without the flag", true, 100, 100, 50, false, 50, 100},
      {"higher without the flag", true, 100, 100, 150, false, 150, 100},
      {"higher with the flag", true, 100, 100, 150, true, 150, 150},
      {"lower with the flag", true, 150, 150, 80, true, 80, 150},
      {"a negative maximum grows downward", true, -2, -2, -5, true, -5, -5},
      {"a negative maximum never shrinks", true, -2, -2, -1, true, -1, -2},
      {"a positive maximum ignores a negative value", true, 10, 10, -5, true, -5, 10},
      {"a zero maximum stays up", true, 0, 0, 5, true, 5, 0},
      {"a zero maximum stays down", true, 0, 0, -5, true, -5, 0},
      {"an absent maximum is created", false, 0, 0, 7, false, 7, 7},
      {"an absent negative maximum is created", false, 0, 0, -3, true, -3, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityData ability;
    if (c.present) {
      // The maximum goes in first. SetStat on an empty block would otherwise create a maximum from
      // the current value, even without the flag.
      ability.SetStatMax(eStatType::Atk, c.max);
      ability.SetStat(eStatType::Atk, c.current, false);
    }
    ability.SetStat(eStatType::Atk, c.value, c.isMaxSet);
    EXPECT_EQ(ability.GetStat(eStatType::Atk), c.currentAfter);
    EXPECT_EQ(ability.GetStatMax(eStatType::Atk), c.maxAfter);
  }
}

TEST_F(AbilityDataTest, AnHPRateReplacesTheCurrentHPByTheRaisedMaximum) {
  struct Case {
    const char* name;
    // A max of -1 marks a case whose block gets no HP stat.
    float hp, max;
    std::vector<float> rates;
    float hpAfter, maxAfter;
  };
  // The new HP is computed from the maximum, not from the current HP: 70 of 100 with a rate of 0.1
  // becomes 110 of 110, not 77. A second rate builds on the raised maximum, 100 to 110 to 132.
  // With -0.5 the HP becomes 100 x 0.5 = 50, while the maximum stays at 100.
  const Case cases[] = {
      {"a wounded unit is healed", 70, 100, {0.1f}, 110, 110},
      {"two rates compound", 100, 100, {0.1f, 0.2f}, 132, 132},
      {"a negative rate lowers HP, not the maximum", 100, 100, {-0.5f}, 50, 100},
      {"no HP stat gives 0 / 0", -1, -1, {0.5f}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityData ability;
    if (c.max >= 0) {
      ability.SetStatMax(eStatType::Hp, c.max);
      ability.SetStat(eStatType::Hp, c.hp, false);
    }
    for (float rate : c.rates) ability.AddHPStatRate(rate);
    EXPECT_NEAR(ability.GetStat(eStatType::Hp), c.hpAfter, 1e-4);
    EXPECT_NEAR(ability.GetStatMax(eStatType::Hp), c.maxAfter, 1e-4);
  }
}

TEST_F(AbilityDataTest, BonusWritersFileRatesBySource) {
  enum Op { Set, Add, Sub, Pow };
  struct Write {
    Op op;
    float rate;
  };
  struct Case {
    const char* name;
    std::vector<Write> writes;
    float rate;
  };
  // Add and sub work on the plain rate, and an absent source counts as 0. Pow combines factors
  // when the source is above 0: 1.1 x 1.1 x 1.1 - 1 = 0.331 and 1.5 x 0.8 - 1 = 0.2. At 0 or below
  // it drops the old rate, so -0.2 followed by 0.3 gives 0.3, not 1.04 - 1 + 0.
  const Case cases[] = {
      {"set inserts", {{Set, 0.2f}}, 0.2f},
      {"set overwrites", {{Set, 0.2f}, {Set, -0.1f}}, -0.1f},
      {"add inserts", {{Add, 0.2f}}, 0.2f},
      {"add adds", {{Add, 0.2f}, {Add, 0.3f}}, 0.5f},
      {"sub of an absent source inserts the negative", {{Sub, 0.2f}}, -0.2f},
      {"sub subtracts", {{Set, 0.5f}, {Sub, 0.2f}}, 0.3f},
      {"pow inserts", {{Pow, 0.1f}}, 0.1f},
      {"pow compounds", {{Pow, 0.1f}, {Pow, 0.1f}, {Pow, 0.1f}}, 0.331f},
      {"pow compounds a loss", {{Set, 0.5f}, {Pow, -0.2f}}, 0.2f},
      {"pow replaces a negative source", {{Set, -0.2f}, {Pow, 0.3f}}, 0.3f},
      {"pow replaces a source at 0", {{Set, 0}, {Pow, 0.3f}}, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityData ability(Row());
    ability.SetStatBonusRate(eStatType::Atk, "Other", 1);  // another source is left alone
    for (const Write& w : c.writes) {
      if (w.op == Set) ability.SetStatBonusRate(eStatType::Atk, "Source", w.rate);
      if (w.op == Add) ability.AddStatBonusRate(eStatType::Atk, "Source", w.rate);
      if (w.op == Sub) ability.SubStatBonusRate(eStatType::Atk, "Source", w.rate);
      if (w.op == Pow) ability.AddPowStatBonusRate(eStatType::Atk, "Source", w.rate);
    }
    // With a source key the getter returns that source's raw rate, with 0 for none. Without a key
    // it returns the product of the factors, where 1 means no change.
    EXPECT_NEAR(ability.GetStatBonusRate(eStatType::Atk, "Source"), c.rate, 1e-6);
    EXPECT_EQ(ability.GetStatBonusRate(eStatType::Atk, "Other"), 1);
    EXPECT_EQ(ability.GetStatBonusRate(eStatType::Hp, "Source"), 0);  // filed per stat
    // Repeated writes reuse the entry of their key, so the stat holds just the two sources.
    EXPECT_EQ(ability.GetStatBonusSources(eStatType::Atk)->size(), 2u);
  }
}

TEST_F(AbilityDataTest, BonusWritesForAnAbsentStatAreDropped) {
  using Writer = void (AbilityData::*)(eStatType, std::string_view, float);
  // The four writers share one signature, so a single loop puts the same demand on each: no rate
  // is filed for a stat the block lacks.
  const Writer writers[] = {&AbilityData::SetStatBonusRate, &AbilityData::AddStatBonusRate,
                            &AbilityData::SubStatBonusRate, &AbilityData::AddPowStatBonusRate};
  for (Writer write : writers) {
    AbilityData ability;
    (ability.*write)(eStatType::MoveSpeed, "Abnormal_Frost", 0.5f);
    EXPECT_EQ(ability.GetStatBonusSources(eStatType::MoveSpeed), nullptr);
    EXPECT_EQ(ability.GetStatBonusRate(eStatType::MoveSpeed, "Abnormal_Frost"), 0);
    EXPECT_EQ(ability.GetStatBonusRate(eStatType::MoveSpeed), 1);
    // Once the stat exists the same write takes effect, so the earlier one was dropped for want of
    // the stat. The check is for non-zero because the subtracting writer files -0.5 where the
    // others file 0.5.
    ability.SetStat(eStatType::MoveSpeed, 2, true);
    (ability.*write)(eStatType::MoveSpeed, "Abnormal_Frost", 0.5f);
    EXPECT_NE(ability.GetStatBonusRate(eStatType::MoveSpeed, "Abnormal_Frost"), 0);
  }
}

// Stats are examined one by one and their rates are not summed. One rate above zero under the key
// is enough, even if the same source lowers another stat.
TEST_F(AbilityDataTest, ASourceCountsAsABonusOnlyAboveZero) {
  struct Case {
    const char* name;
    std::vector<Rate> atkRates;
    std::vector<Rate> hpRates;
    bool isBonus;  // of "Rune"
  };
  const Case cases[] = {
      {"no rates at all", {}, {}, false},
      {"a rate at 0", {{"Rune", 0}}, {}, false},
      {"a negative rate", {{"Rune", -0.1f}}, {}, false},
      {"another key", {{"Skin_1", 0.5f}}, {}, false},
      {"a positive rate", {{"Rune", 0.1f}}, {}, true},
      {"a positive rate on a second stat", {{"Rune", -0.1f}}, {{"Rune", 0.2f}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AbilityData ability(Row());
    for (const Rate& r : c.atkRates) ability.SetStatBonusRate(eStatType::Atk, r.key, r.rate);
    for (const Rate& r : c.hpRates) ability.SetStatBonusRate(eStatType::Hp, r.key, r.rate);
    EXPECT_EQ(ability.IsStatBonusRate("Rune"), c.isBonus);
  }
}

TEST_F(AbilityDataTest, ResetEmptiesEverythingAndDisposeEndsTheBlock) {
  AbilityData fresh;  // never had a bonus rate
  fresh.Reset();
  fresh.Dispose();
  EXPECT_TRUE(fresh.IsDisposed());

  AbilityData ability(Row());
  ability.SetStatBonusRate(eStatType::Atk, "Rune", 0.5f);
  ability.Reset();
  EXPECT_TRUE(ability.GetStatDict()->Empty());
  EXPECT_TRUE(ability.GetStatMaxDict()->Empty());
  EXPECT_FALSE(ability.IsStatBonusRate("Rune"));
  // Reset leaves the block usable. Had the rate of 0.5 survived, this value would read 15.
  ability.SetStat(eStatType::Atk, 10, true);
  EXPECT_EQ(ability.GetStat(eStatType::Atk), 10);  // the old rate is gone

  ability.SetStatBonusRate(eStatType::Atk, "Rune", 0.5f);
  // From here the maps are gone, so reads give their neutral results, 0 for a value and 1 for the
  // combined factor, and the writes that follow are ignored rather than bringing the block back.
  ability.Dispose();
  EXPECT_EQ(ability.GetStatDict(), nullptr);
  EXPECT_EQ(ability.GetStatMaxDict(), nullptr);
  EXPECT_EQ(ability.GetStat(eStatType::Atk), 0);
  EXPECT_EQ(ability.GetStatBonusRate(eStatType::Atk), 1);
  ability.SetStat(eStatType::Atk, 10, true);
  ability.SetStatMax(eStatType::Atk, 10);
  ability.SetStatBonusRate(eStatType::Atk, "Rune", 0.5f);
  EXPECT_EQ(ability.GetStat(eStatType::Atk), 0);
  EXPECT_EQ(ability.GetStatMax(eStatType::Atk), 0);
  EXPECT_FALSE(ability.IsStatBonusRate("Rune"));
  // A second disposal must be accepted and leave the block disposed.
  ability.Dispose();
  EXPECT_TRUE(ability.IsDisposed());
}

}  // namespace
}  // namespace qm::testing
