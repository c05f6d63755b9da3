/*
 * Enters a PvP battle and checks the record it creates: one castle per side with its own health
 * and mana, and a portal interface that ignores writes and answers with zero or null.
 */
#include "battle/flow/dungeon_pvp_data.h"

#include "battle_records_fixture.h"

namespace qm::testing {
namespace {

TEST_F(RecordsTest, PvPRecordHasACastlePerSideAtStartManaAndNoPortal) {
  DungeonPvPData* record = EnterPvP();
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->CastleMine, nullptr);
  ASSERT_NE(record->CastleEnemy, nullptr);
  EXPECT_FLOAT_EQ(record->PlayRemainTime, 180);
  EXPECT_EQ(record->GetCastle(eTeamType::Mine), record->CastleMine.get());
  // A team of None resolves to the player's castle, so a lookup without a side still gets a
  // castle.
  EXPECT_EQ(record->GetCastle(eTeamType::None), record->CastleMine.get());
  EXPECT_EQ(record->GetCastle(eTeamType::Enemy), record->CastleEnemy.get());
  EXPECT_FLOAT_EQ(record->GetCastleMP(eTeamType::Mine), 5);
  EXPECT_FLOAT_EQ(record->GetCastleMP(eTeamType::Enemy), 5);
  EXPECT_FLOAT_EQ(record->GetCastleHPMax(eTeamType::Mine), float(game().PVPUserMineData->castleHP));
  EXPECT_FLOAT_EQ(record->GetCastleHPMax(eTeamType::Enemy), float(game().PVPUserEnemyData->castleHP));
  EXPECT_FLOAT_EQ(record->GetCastleMPRecoverySecond(eTeamType::Enemy), 2.5f);

  // Damage is passed as a negative amount. The player's castle must stay at its maximum, since
  // each side keeps its own health.
  record->AddCastleHP(eTeamType::Enemy, -100);
  EXPECT_FLOAT_EQ(record->GetCastleHP(eTeamType::Enemy), record->GetCastleHPMax(eTeamType::Enemy) - 100);
  EXPECT_FLOAT_EQ(record->GetCastleHP(eTeamType::Mine), record->GetCastleHPMax(eTeamType::Mine));

  // Both setters are given non-zero values on purpose: the zeros below then show that the writes
  // were dropped.
  record->SetPortalHP(100);
  record->SetPortalSummonTime(3);
  EXPECT_EQ(record->GetPortal(), nullptr);
  EXPECT_FLOAT_EQ(record->GetPortalHP(), 0);
  EXPECT_FLOAT_EQ(record->GetPortalSummonTime(), 0);
  EXPECT_EQ(record->GetPortalMonsterSpawnList(10), nullptr);
}

}  // namespace
}  // namespace qm::testing
