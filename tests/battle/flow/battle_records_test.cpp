#include "battle/flow/battle_records.h"

#include "battle_records_fixture.h"

namespace qm::testing {
namespace {

TEST_F(RecordsTest, EachBattleKindGetsItsRecordOncePerBattle) {
  EXPECT_EQ(game().GetDungeonData(), nullptr);  // no battle entered
  EXPECT_EQ(MakeDungeonData(game(), eDungeonType::None), nullptr);

  DungeonArenaData* arena = EnterArena();
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(game().GetDungeonData(), arena);
  EXPECT_EQ(arena->GetCastle(eTeamType::Mine)->Card.puData, game().ArenaUserData.get());

  DungeonPvPData* pvp = EnterPvP();
  ASSERT_NE(pvp, nullptr);
  EXPECT_EQ(game().GetDungeonData(), pvp);
  EXPECT_EQ(pvp->CastleMine->Card.puData, game().PVPUserMineData.get());
  EXPECT_EQ(pvp->CastleEnemy->Card.puData, game().PVPUserEnemyData.get());

  // A second entry of the same kind drops the first record.
  DungeonPvPData* again = EnterPvP();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(game().GetDungeonData(), again);
  EXPECT_NE(dynamic_cast<DungeonArenaData*>(EnterArena()), nullptr);
}

TEST_F(RecordsTest, BattleResultsReadThePlayersCastleHealth) {
  CompleteBattleTutorial();
  DungeonArenaData* arena = EnterArena();
  ASSERT_NE(arena, nullptr);
  arena->SetCastleHP(eTeamType::Mine, arena->GetCastleHPMax(eTeamType::Mine) / 4);
  const DungeonData* record = game().GetDungeonData();
  EXPECT_FLOAT_EQ(record->GetCastleHPProgress(eTeamType::Mine), 0.25f);
}

}  // namespace
}  // namespace qm::testing
