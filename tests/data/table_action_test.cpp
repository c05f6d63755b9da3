/*
 * Checks how action, abnormal and PvP action rows turn text and number columns into enums, layer
 * masks and lists of actions per condition. The mask mapping is first tested as a static call that
 * needs no tables, then again through loaded rows. The fixture tests write a small asset, load it,
 * and fetch rows by key, so the load has to come before any lookup. Several cases share one asset,
 * and the key or bits streamed into an expectation tell which case failed.
 */
#include <gtest/gtest.h>

#include "data/table_data.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

using TableActionTest = TableTest;

// Bit 1 picks the team's own units, 2 its own boss, 4 the opposing units and 8 the opposing boss.
// The same bits therefore swap sides with the team: 4 gives the enemy layer for Mine and the mine
// layer for Enemy.
TEST(TableActionMaskTest, TargetBitsMapToLayersRelativeToTheTeam) {
  // The layer bits start at 1 << 8 so that they never coincide with the input bits 1 to 8. A
  // function that returned its input unchanged would fail the non-zero cases.
  const TargetLayerMasks layers{.mine = 1 << 8, .mineBoss = 1 << 9, .enemy = 1 << 10, .enemyBoss = 1 << 11};
  struct Case {
    int bits;
    eTeamType team;
    int mask;
  };
  // Bits 5 and 10 name both sides at once and give the same mask for either team, so the
  // single-bit cases are the ones that prove the swap. Team None and the cast value 3 give 0 even
  // with bits set.
  const Case cases[] = {
      {5, eTeamType::Mine, layers.mine | layers.enemy},
      {5, eTeamType::Enemy, layers.enemy | layers.mine},
      {5, eTeamType::None, 0},
      {10, eTeamType::Mine, layers.mineBoss | layers.enemyBoss},
      {4, eTeamType::Mine, layers.enemy},
      {4, eTeamType::Enemy, layers.mine},
      {8, eTeamType::Enemy, layers.mineBoss},
      {2, eTeamType::Enemy, layers.enemyBoss},
      {15, eTeamType(3), 0},
      {0, eTeamType::Mine, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TableActionData::GetTargetMask(c.team, c.bits, layers), c.mask) << c.bits << " " << int(c.team);
  }
}

TEST_F(TableActionTest, RowsReadTheirMasksAndApplyTypes) {
  // The rows cover the ways an apply type can be written: empty, a member name, the literal None,
  // and a name that matches nothing.
  Load(TableAsset()
           .Row("Action_1", "Action", R"("target_mask": 4, "sling_target_mask": 12, "target_apply_type": "")")
           .Row("Action_2", "Action", R"("target_apply_type": "Attack", "area_type": "circle")")
           .Row("Action_3", "Action", R"("target_apply_type": "Abnormal", "sound_play_type": "Actuation")")
           .Row("Action_4", "Action", R"("target_apply_type": "None", "radius_stat_type": "SplashEffectRange")")
           .Row("Action_5", "Action", R"("target_apply_type": "Everything")"));
  // With these layers a mask read for Mine equals its raw number, as 12 gives 4 | 8. The Enemy
  // lookup is what shows that the team is applied, since its raw 4 has to become 1.
  const TargetLayerMasks layers{1, 2, 4, 8};
  const TableActionData* any = TableData::GetTableActionData("Action_1");
  EXPECT_EQ(any->GetTargetMask(eTeamType::Enemy, layers), layers.mine);
  EXPECT_EQ(any->GetSlingTargetMask(eTeamType::Mine, layers), layers.enemy | layers.enemyBoss);
  // An empty apply type means All here, not None, so a row that leaves the text blank reaches
  // every kind of target.
  EXPECT_EQ(any->target_apply_type, eTargetApplyType::All);

  // The four flags are the expected answers to the four queries on one row. A row of type All
  // answers yes even to None, while a row of type None answers no to everything, including None
  // itself.
  struct Case {
    const char* key;
    bool attack, abnormal, all, none;
  };
  const Case cases[] = {
      {"Action_1", true, true, true, true},     {"Action_2", true, false, false, false},
      {"Action_3", false, true, false, false},  {"Action_4", false, false, false, false},
      {"Action_5", false, false, false, false},  // names no member: None
  };
  for (const Case& c : cases) {
    const TableActionData* row = TableData::GetTableActionData(c.key);
    EXPECT_EQ(row->IsTargetApplyType(eTargetApplyType::Attack), c.attack) << c.key;
    EXPECT_EQ(row->IsTargetApplyType(eTargetApplyType::Abnormal), c.abnormal) << c.key;
    EXPECT_EQ(row->IsTargetApplyType(eTargetApplyType::All), c.all) << c.key;
    EXPECT_EQ(row->IsTargetApplyType(eTargetApplyType::None), c.none) << c.key;
  }
  // The row writes "circle" in lower case, so this also shows that enum names are matched without
  // regard to case.
  EXPECT_EQ(TableData::GetTableActionData("Action_2")->area_type, eAreaType::Circle);
  EXPECT_EQ(TableData::GetTableActionData("Action_3")->sound_play_type, eActionPlayType::Actuation);
  EXPECT_EQ(TableData::GetTableActionData("Action_4")->radius_stat_type, eStatType::SplashEffectRange);
}

TEST_F(TableActionTest, StatusEffectsParseTheirDurationStatOnlyWhenWritten) {
  Load(TableAsset()
           .Row("Abnormal_30001", "Abnormal",
                R"("abnormal_type": "CrowdControl", "crowd_control_type": "Frost", "duration_stat_type": "",)"
                R"( "actuation_type": "Duration", "effect_point_type": "Floor")")
           .Row("Abnormal_2", "Abnormal", R"("duration_stat_type": "EffectDuration", "dest_stat_type": "MoveSpeed")"));
  const TableAbnormalData* frost = TableData::GetTableAbnormalData("Abnormal_30001");
  EXPECT_EQ(frost->crowd_control_type, eCrowdControlType::Frost);
  // An empty duration stat reads as None, unlike an empty apply type on an action, which reads as
  // All. The default belongs to the column, not to the parsing of empty text.
  EXPECT_EQ(frost->duration_stat_type, eStatType::None);
  EXPECT_EQ(frost->actuation_type, eAbnormalActuationType::Duration);
  EXPECT_EQ(frost->effect_point_type, eActorPointType::Floor);
  EXPECT_EQ(TableData::GetTableAbnormalData("Abnormal_2")->duration_stat_type, eStatType::EffectDuration);
}

TEST_F(TableActionTest, BehaviourSetsListTheActionsOfEachCondition) {
  // The columns mix a list, plain texts, an empty text and a lower-case name, because a condition
  // accepts either a list or a single action.
  Load(TableAsset()
           .Row("PvPAction_1", "PvPAction",
                R"("EnemyUnit_Exist": ["EnemyCastle", "", "MineUnit_Random"], "EnemyUnit_None": "Castle",)"
                R"( "MineUnit_Exist": "", "EnemyUnit_Count_3": "enemyunit_random",)"
                R"( "MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent": "MineUnit_MaxHP")")
           .Row("PvPAction_2", "PvPAction", R"("EnemyCastle_HPFull_And_Timer": "EnemyCastle")"));
  const auto& one = TableData::GetTablePvPActionData("PvPAction_1")->action_dict;
  // The match allows no extra pairs, so MineUnit_Exist, written as empty text, must be absent
  // rather than present with no action. Of the EnemyUnit_Exist list only the entry before the
  // empty one is expected.
  EXPECT_THAT(one, UnorderedElementsAre(
                       Pair(eAIPvPConditionType::EnemyUnit_Exist, ElementsAre(eAIPvPActionType::EnemyCastle)),
                       // A name that is no action leaves its condition with no action.
                       Pair(eAIPvPConditionType::EnemyUnit_None, ElementsAre()),
                       Pair(eAIPvPConditionType::EnemyUnit_Count_3, ElementsAre(eAIPvPActionType::EnemyUnit_Random)),
                       Pair(eAIPvPConditionType::MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent,
                            ElementsAre(eAIPvPActionType::MineUnit_MaxHP))));
  // Without the list column the row reads as having no list.
  const auto& two = TableData::GetTablePvPActionData("PvPAction_2")->action_dict;
  // The single pair also proves that no EnemyUnit_Exist entry is made up for a row that never
  // writes that column.
  EXPECT_THAT(two, UnorderedElementsAre(Pair(eAIPvPConditionType::EnemyCastle_HPFull_And_Timer,
                                             ElementsAre(eAIPvPActionType::EnemyCastle))));
}

}  // namespace
}  // namespace qm::testing
