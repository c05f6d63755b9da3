/*
 * Builds monsters from in-memory table rows and checks the stats they start with. The fixture
 * fills a table set, loads it and starts a new profile, and a test then constructs MonsterData
 * from a key, a team and a level and reads the stats back from the monster or its Ability block.
 * Rune bonuses are read from the shared game data at construction, so a test that wants them must
 * own the runes before it builds the monster. The last test covers keys whose rows cannot be
 * resolved.
 */
#include "battle/units/monster_data.h"

#include "data/artifact_data.h"
#include "foundation/global_data.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// Monster_1: Stat Hp 100, Atk 20, growth Hp +10 and Atk +2 a level;
// Monster_Flat: Stat without growth; Monster_NoStat: a row naming no Stat
// row. The monster runes are worth -0.25 (Hp) and 0.3 (Atk) at every level.
class MonsterDataTest : public GameDataTest {
 protected:
  void SetUp() override {
    // Artifact values count only while the town tab is open.
    GlobalData::Data().IsContentLock = false;
    TableAsset asset = ProfileTables();
    asset.Row("Stat_M1", "Stat", R"("Hp": 100, "Atk": 20)");
    asset.Row("StatIncrease_M1", "StatIncrease",
              R"("type1": "Hp", "value1_init": 10, "value1_multiple": 1, "type2": "Atk", "value2_init": 2,)"
              R"( "value2_multiple": 1)");
    asset.Row("Monster_1", "Monster", R"("stat_key": "Stat_M1", "stat_increase_key": "StatIncrease_M1", "cost": 2)");
    asset.Row("Monster_Flat", "Monster", R"("stat_key": "Stat_M1", "cost": 2)");
    asset.Row("Monster_NoStat", "Monster", R"("stat_key": "Stat_Missing", "cost": 2)");
    asset.Row("Rune_MonsterHP", "Rune",
              R"("default_value": -0.25, "incrace_value": 0, "unlock_artifact_level": 1, "sort_index": 31)");
    asset.Row("Rune_MonsterAtk", "Rune",
              R"("default_value": 0.3, "incrace_value": 0, "unlock_artifact_level": 1, "sort_index": 32)");
    LoadTables(asset);
    StartNewProfile(Data::Game());
  }
  // ASSERT_NE leaves only this helper when the key is unknown; the calling test runs on. Level 1
  // is enough here because the runes' increase per level is 0.
  void Own(const char* key) {
    ArtifactData* rune = Data::Game().GetArtifactData(key);
    ASSERT_NE(rune, nullptr) << key;
    rune->SetIsExist(true);
    rune->SetLevel(1);
  }
};

TEST_F(MonsterDataTest, StatsFollowTheRowAtTheLevel) {
  struct Case {
    const char* key;
    int level;
    float hp, atk;
  };
  // Growth counts the levels above the first: at level 4 Monster_1 has 100 + 3 * 10 = 130 Hp and
  // 20 + 3 * 2 = 26 Atk. Monster_Flat names no growth row, so level 4 changes nothing.
  const Case cases[] = {
      {"Monster_1", 1, 100, 20},
      {"Monster_1", 4, 130, 26},
      {"Monster_Flat", 4, 100, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.level));
    MonsterData monster(c.key, eTeamType::Enemy, c.level);
    EXPECT_EQ(monster.level, c.level);
    EXPECT_EQ(monster.TeamType, eTeamType::Enemy);
    ASSERT_NE(monster.TableMonsterData(), nullptr);
    EXPECT_FLOAT_EQ(monster.GetStat(eStatType::Hp), c.hp);
    EXPECT_FLOAT_EQ(monster.Ability->GetStat(eStatType::Hp), c.hp);
    EXPECT_FLOAT_EQ(monster.Ability->GetStatMax(eStatType::Hp), c.hp);
    EXPECT_FLOAT_EQ(monster.Ability->GetStat(eStatType::Atk), c.atk);
  }
}

TEST_F(MonsterDataTest, MonsterRunesScaleCurrentHealthAndAttack) {
  Own("Rune_MonsterHP");
  Own("Rune_MonsterAtk");
  MonsterData monster("Monster_1", eTeamType::Enemy, 4);
  // The Hp rune lowers only the current value, to 97.5, while the maximum stays 130. The monster
  // therefore starts below its own maximum.
  EXPECT_FLOAT_EQ(monster.Ability->GetStat(eStatType::Hp), 130 * 0.75f);
  EXPECT_FLOAT_EQ(monster.Ability->GetStatMax(eStatType::Hp), 130);
  // The Atk rune works differently: it is filed as a bonus rate under its own key and raises the
  // stat through it, 26 * 1.3 = 33.8.
  EXPECT_FLOAT_EQ(monster.Ability->GetStatBonusRate(eStatType::Atk, "Rune_MonsterAtk"), 0.3f);
  EXPECT_FLOAT_EQ(monster.Ability->GetStat(eStatType::Atk), 26 * 1.3f);
}

TEST_F(MonsterDataTest, WithoutRunesNothingIsScaled) {
  MonsterData monster("Monster_1", eTeamType::Enemy, 1);
  EXPECT_FLOAT_EQ(monster.Ability->GetStat(eStatType::Hp), 100);
  EXPECT_FLOAT_EQ(monster.Ability->GetStatBonusRate(eStatType::Atk, "Rune_MonsterAtk"), 0);
}

TEST_F(MonsterDataTest, MissingRowsGiveAnEmptyBlock) {
  // Two different gaps lead to the same result: a Monster row whose Stat row does not exist, and a
  // key with no Monster row. The level is kept in both cases.
  for (const char* key : {"Monster_NoStat", "Monster_Unknown"}) {
    SCOPED_TRACE(key);
    MonsterData monster(key, eTeamType::Enemy, 3);
    ASSERT_NE(monster.Ability, nullptr);
    EXPECT_FLOAT_EQ(monster.Ability->GetStat(eStatType::Hp), 0);
    EXPECT_EQ(monster.level, 3);
  }
  // A null row must not stop GetStat from answering 0, since callers can reach it on such a
  // monster.
  EXPECT_EQ(MonsterData("Monster_Unknown", eTeamType::Enemy, 1).TableMonsterData(), nullptr);
  EXPECT_FLOAT_EQ(MonsterData("Monster_Unknown", eTeamType::Enemy, 1).GetStat(eStatType::Hp), 0);
}

}  // namespace
}  // namespace qm::testing
