/*
 * Checks the arena record's starting values and the castle and portal operations it offers. Most
 * cases enter a real arena battle and compare the record's accessors with the castle and portal
 * behind them. The tutorial state must be set before entry, because an unfinished battle tutorial
 * gives another hand, portal health and timer. The last case builds a record with no current
 * arena, where the same calls must cope with a missing castle and portal.
 */
#include "battle/flow/dungeon_arena_data.h"

#include "battle_records_fixture.h"

namespace qm::testing {
namespace {

TEST_F(RecordsTest, ArenaRecordStartsTheCastleAtWaveManaAndThePortalOnItsTimer) {
  CompleteBattleTutorial();
  DungeonArenaData* record = EnterArena();
  ASSERT_NE(record, nullptr);
  EXPECT_FLOAT_EQ(record->PlayRemainTime, 180);
  EXPECT_EQ(record->BattleType, eDungeonBattleType::Normal);
  ASSERT_NE(record->Castle, nullptr);
  ASSERT_NE(record->Portal, nullptr);
  EXPECT_FLOAT_EQ(record->GetCastleMP(eTeamType::Mine), 4);
  EXPECT_FLOAT_EQ(record->GetCastleMPRecoverySecond(eTeamType::Mine), 2.5f);
  EXPECT_FLOAT_EQ(record->GetCastleHP(eTeamType::Mine), float(game().ArenaUserData->castleHP));
  // The arena has one castle: every team reaches it.
  for (eTeamType team : {eTeamType::Mine, eTeamType::Enemy, eTeamType::None})
    EXPECT_EQ(record->GetCastle(team), record->Castle.get());

  EXPECT_EQ(record->GetPortal(), record->Portal.get());
  // The level row's 300.9 loses its fraction. The timer starts at 10 - 4 = 6, which is 0.6 of the
  // way to its maximum.
  EXPECT_FLOAT_EQ(record->GetPortalHP(), 300);
  EXPECT_FLOAT_EQ(record->GetPortalSummonTime(), 6);
  EXPECT_FLOAT_EQ(record->GetPortalSummonTimeMax(), 10);
  EXPECT_FLOAT_EQ(record->GetPortalSummonTimeProgress(), 0.6f);
  // The default deck of two keys: four copies queued, two dealt.
  EXPECT_EQ(record->Castle->Card.CardKeyList.size(), 6u);
}

// The rune is worth 0.2, so the 2.5 seconds of mana charge become 2.5 x 1.2 = 3. It is owned
// before the entry that builds the record.
TEST_F(RecordsTest, ManaRuneLengthensTheRecoveryTime) {
  CompleteBattleTutorial();
  OwnRune("Rune_UserMPTime");
  DungeonArenaData* record = EnterArena();
  ASSERT_NE(record, nullptr);
  EXPECT_FLOAT_EQ(record->GetCastleMPRecoverySecond(eTeamType::Mine), 2.5f * 1.2f);
}

TEST_F(RecordsTest, PortalOperationsActOnThePortal) {
  CompleteBattleTutorial();
  DungeonArenaData* record = EnterArena();
  ASSERT_NE(record, nullptr);
  const AbilityData& ability = *record->Portal->PortalData->Ability;

  record->SetPortalHP(1000);  // no clamp, the maximum stays
  EXPECT_FLOAT_EQ(record->GetPortalHP(), 1000);
  EXPECT_FLOAT_EQ(ability.GetStatMax(eStatType::Hp), 300);
  // Adding clamps where setting does not: 1000 + 1 falls back to the maximum of 300, 300 - 50.5
  // gives 249.5, and taking 1000 more stops at 0.
  record->AddPortalHP(1);
  EXPECT_FLOAT_EQ(record->GetPortalHP(), 300);
  record->AddPortalHP(-50.5f);
  EXPECT_FLOAT_EQ(record->GetPortalHP(), 249.5f);
  record->AddPortalHP(-1000);
  EXPECT_FLOAT_EQ(record->GetPortalHP(), 0);

  record->SetPortalSummonTime(2);
  record->AddPortalSummonTime(0.5f);
  EXPECT_FLOAT_EQ(record->GetPortalSummonTime(), 2.5f);
  EXPECT_FLOAT_EQ(record->GetPortalSummonTimeProgress(), 0.25f);

  ASSERT_EQ(record->GetPortalMonsterList(), &record->Portal->ArenaMonsterList);
  EXPECT_EQ(record->GetPortalMonsterList()->size(), 4u);
  EXPECT_EQ(record->GetPortalMonsterData(3), record->Portal->ArenaMonsterList[3].get());
  EXPECT_EQ(record->GetPortalMonsterData(4), nullptr);
  EXPECT_EQ(record->GetPortalMonsterData(-1), nullptr);
  // The returned list is the portal's own, not a copy, so a later draw changes what this pointer
  // shows.
  const DungeonData::MonsterSpawnList* wave = record->GetPortalMonsterSpawnList(7);
  EXPECT_EQ(wave, &record->Portal->ArenaMonsterSpawnList);
  EXPECT_FALSE(wave->empty());
}

TEST_F(RecordsTest, UnfinishedBattleTutorialFixesTheFirstHandAndAWeakPortal) {
  OwnRune("Rune_EnemyHP");
  // The tutorial is left unfinished on purpose. Ten seeds show that the two dealt cards do not
  // depend on the battle stream, while the queue still holds six keys.
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    engine.random(RandomStream::Battle).SetSeed(seed);
    DungeonArenaData* record = EnterArena();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->GetDungeonCard(eTeamType::Mine, 0), nullptr);
    ASSERT_NE(record->GetDungeonCard(eTeamType::Mine, 1), nullptr);
    EXPECT_EQ(record->GetDungeonCard(eTeamType::Mine, 0)->Key, "Card_10002");
    EXPECT_EQ(record->GetDungeonCard(eTeamType::Mine, 1)->Key, "Card_10001");
    EXPECT_EQ(record->Castle->Card.CardKeyList.size(), 6u);
    // Current and maximum health are both 150, half of the usual 300, so the owned rune, which
    // otherwise lifts current health above the maximum, has no effect here. The timer starts at 8
    // where a finished tutorial gives 6.
    EXPECT_FLOAT_EQ(record->GetPortalHP(), 150);
    EXPECT_FLOAT_EQ(record->Portal->PortalData->Ability->GetStatMax(eStatType::Hp), 150);
    EXPECT_FLOAT_EQ(record->GetPortalSummonTime(), 8);
    EXPECT_FLOAT_EQ(record->GetCastleMP(eTeamType::Mine), 4);
  }
}

TEST_F(RecordsTest, ArenaRecordWithoutCurrentArenaHasNoPortalAndNoCastle) {
  game().OnEnter_Arena();
  // The list is emptied after the entry, and a separate record is then made directly, so this one
  // finds no current arena. The play time is still set; adding does nothing, and the getters
  // answer 0 or null.
  game().User().arenaList.clear();
  auto record = MakeDungeonData(game(), eDungeonType::Arena);
  ASSERT_NE(record, nullptr);
  EXPECT_FLOAT_EQ(record->PlayRemainTime, 180);
  EXPECT_EQ(record->GetPortal(), nullptr);
  EXPECT_EQ(record->GetCastle(eTeamType::Mine), nullptr);
  record->AddPortalHP(5);
  record->AddPortalSummonTime(5);
  record->AddCastleMP(eTeamType::Mine, 5);
  EXPECT_FLOAT_EQ(record->GetPortalHP(), 0);
  EXPECT_FLOAT_EQ(record->GetPortalSummonTimeProgress(), 0);
  EXPECT_FLOAT_EQ(record->GetCastleMP(eTeamType::Mine), 0);
  EXPECT_EQ(record->GetPortalMonsterList(), nullptr);
  EXPECT_EQ(record->GetPortalMonsterSpawnList(10), nullptr);
}

}  // namespace
}  // namespace qm::testing
