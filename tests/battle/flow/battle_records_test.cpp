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

// What a PvP entry drew: the record's seed, the generated opponent and both
// hands' queues.
struct PvPDraws {
  uint64_t seed = 0;
  std::string nickName;
  int trophy = 0;
  float angle = 0;
  std::vector<std::string> enemyCards, mineQueue, enemyQueue;
  bool operator==(const PvPDraws&) const = default;
};

TEST_F(RecordsTest, APvPBattleReplaysFromItsSeedWhateverWasDrawnForOtherPurposes) {
  // Each run: the same game stream at entry, then draws for effects (and,
  // after entry, for the game) that must not reach the battle.
  auto enter = [&](int cosmeticDraws, int gameDrawsAfterEntry) {
    engine.random(RandomStream::Game).SetSeed(404);
    for (int i = 0; i < cosmeticDraws; ++i) engine.random(RandomStream::Cosmetic).NextU64();
    game().OnEnter_PvP();
    for (int i = 0; i < gameDrawsAfterEntry; ++i) engine.random(RandomStream::Game).NextU64();
    for (int i = 0; i < cosmeticDraws; ++i) engine.random(RandomStream::Cosmetic).NextU64();
    PvPDraws d;
    auto* pvp = dynamic_cast<DungeonPvPData*>(game().GetDungeonData());
    if (!pvp || !pvp->CastleMine || !pvp->CastleEnemy) return d;
    pvp->OnRefreshCastleCardList(eTeamType::Mine);
    pvp->OnRefreshCastleCardList(eTeamType::Enemy);
    const auto* enemy = dynamic_cast<const PvPEnemyUserData*>(game().PVPUserEnemyData.get());
    d.seed = pvp->Seed;
    d.nickName = enemy ? enemy->nickName : "";
    d.trophy = enemy ? enemy->pvpTrophy : -1;
    d.angle = enemy ? enemy->randomAngle : -1;
    if (enemy) d.enemyCards = CardKeys(*enemy);
    d.mineQueue = pvp->CastleMine->Card.CardKeyList;
    d.enemyQueue = pvp->CastleEnemy->Card.CardKeyList;
    return d;
  };
  const PvPDraws first = enter(0, 0);
  ASSERT_NE(first.seed, 0u);
  EXPECT_EQ(first.seed, game().BattleSeed) << "the record keeps the seed of its entry";
  EXPECT_FALSE(first.enemyCards.empty());
  EXPECT_FALSE(first.mineQueue.empty());
  for (auto [cosmetic, gameAfter] : {std::pair{1, 0}, {250, 0}, {0, 7}, {33, 33}}) {
    EXPECT_EQ(enter(cosmetic, gameAfter), first) << cosmetic << " effect draws, " << gameAfter << " game draws";
  }

  // Another game stream at entry: another battle seed, another draw.
  engine.random(RandomStream::Game).SetSeed(405);
  game().OnEnter_PvP();
  EXPECT_NE(game().GetDungeonData()->Seed, first.seed);

  // The battle stream alone, reseeded from the record's seed, makes the same
  // opponent whatever the game stream holds.
  engine.random(RandomStream::Game).SetSeed(999);
  engine.randoms().SeedBattle(first.seed);
  PvPEnemyUserData again(game());
  EXPECT_EQ(again.nickName, first.nickName);
  EXPECT_EQ(again.pvpTrophy, first.trophy);
  EXPECT_EQ(CardKeys(again), first.enemyCards);
}

}  // namespace
}  // namespace qm::testing
