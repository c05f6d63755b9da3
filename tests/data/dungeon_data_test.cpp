/*
 * Checks a castle's health, mana and hand, and the dungeon record that passes per-team calls on to
 * a castle. The fixture loads the tables first, then builds the player's side, and each test makes
 * its castle or record from that side. Construction copies the starting values, so a change to the
 * side's health counts just for castles built afterwards. The last test covers the other path,
 * where a record has no castle or portal to reach and calls must do nothing or read as zero or
 * null.
 */
#include "data/dungeon_data.h"

#include <functional>

#include "dungeon_hand_side.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// A record with one castle, for Mine only, and no portal.
class MineOnlyDungeon : public DungeonData {
 public:
  // The castle's hand keeps a pointer to the side, so the side must outlive this record.
  explicit MineOnlyDungeon(PlayerUserData& side) : castle(side) {}
  using DungeonData::GetCastle;
  DungeonCastleData* GetCastle(eTeamType team) override { return team == eTeamType::Mine ? &castle : nullptr; }
  DungeonCastleData castle;
};

class DungeonRecordTest : public GameDataTest {
 protected:
  // The order matters: the side is built on the loaded game data, and its health must be set
  // before a test constructs a castle from it.
  void SetUp() override {
    TableAsset asset = ProfileTables();
    auto value = [&](const std::string& name, const std::string& v) {
      asset.Row("DefineValue_" + name, "DefineValue", "\"value\": " + v);
    };
    value("CARD_HAND_LIST_COUNT", "8");
    value("MANA_CHARGE_TIME", "2.5");
    value("DUNGEON_PLAYTIME_SECOND", "180");
    LoadTables(asset);
    side = std::make_unique<HandSide>(Data::Game(), DeckOf(6));
    side->castleHP = 1234;
  }
  // Held by pointer because it can be built only once SetUp has loaded the tables.
  std::unique_ptr<HandSide> side;
};

TEST_F(DungeonRecordTest, CastleStartsFullWithoutManaAndWithItsHand) {
  DungeonCastleData castle(*side);
  EXPECT_FLOAT_EQ(castle.GetHP(), 1234);
  EXPECT_FLOAT_EQ(castle.GetHPMax(), 1234);
  EXPECT_FLOAT_EQ(castle.GetMP(), 0);
  EXPECT_FLOAT_EQ(castle.GetMPMax(), 10);
  EXPECT_FLOAT_EQ(castle.GetMPRecoverySecond(), 2.5f);
  EXPECT_EQ(castle.Card.puData, side.get());
  EXPECT_NE(castle.Card.Cards[0], nullptr);
  // Eight keys were queued and two of them dealt.
  EXPECT_EQ(castle.Card.CardKeyList.size(), 6u);
}

TEST_F(DungeonRecordTest, AddKeepsHealthAndManaInRangeAndSetDoesNot) {
  struct Case {
    const char* name;
    std::function<void(DungeonCastleData&)> change;
    float hp, mp;
  };
  // Add clamps the result to the range from zero to the maximum, while Set stores the value as
  // given. For example, mana 3 with -5 added stops at 0, and health 1000 with 500 added stops at
  // 1234, yet SetMP(12) stays at 12 with a maximum of 10.
  const Case cases[] = {
      {"add mana beyond the maximum", [](DungeonCastleData& c) { c.AddMP(100); }, 1234, 10},
      {"add mana below zero", [](DungeonCastleData& c) { c.SetMP(3), c.AddMP(-5); }, 1234, 0},
      {"add mana inside", [](DungeonCastleData& c) { c.SetMP(3), c.AddMP(2.5f); }, 1234, 5.5f},
      {"set mana above the maximum", [](DungeonCastleData& c) { c.SetMP(12); }, 1234, 12},
      {"set mana below zero", [](DungeonCastleData& c) { c.SetMP(-1); }, 1234, -1},
      {"add health beyond the maximum", [](DungeonCastleData& c) { c.SetHP(1000), c.AddHP(500); }, 1234, 0},
      {"add health below zero", [](DungeonCastleData& c) { c.AddHP(-2000); }, 0, 0},
      {"set health above the maximum", [](DungeonCastleData& c) { c.SetHP(5000); }, 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new castle for each case starts at health 1234 and mana 0, which are also the expected
    // values for whichever of the two a case leaves alone.
    DungeonCastleData castle(*side);
    c.change(castle);
    EXPECT_FLOAT_EQ(castle.GetHP(), c.hp);
    EXPECT_FLOAT_EQ(castle.GetMP(), c.mp);
    // Setting a value above the maximum must not raise the maximum.
    EXPECT_FLOAT_EQ(castle.GetHPMax(), 1234);
    EXPECT_FLOAT_EQ(castle.GetMPMax(), 10);
  }
}

TEST_F(DungeonRecordTest, ProgressIsTheShareOfTheMaximumAndZeroWithoutOne) {
  DungeonCastleData castle(*side);
  // 617 is half of 1234, and 2.5 is a quarter of the maximum mana of 10.
  castle.SetHP(617);
  castle.SetMP(2.5f);
  EXPECT_FLOAT_EQ(castle.GetHPProgress(), 0.5f);
  EXPECT_FLOAT_EQ(castle.GetMPProgress(), 0.25f);

  // With a maximum of zero the share would be 0 / 0, so progress must answer zero instead of
  // dividing. Added health is also clamped to that maximum, so 10 more still leaves 0.
  side->castleHP = 0;
  DungeonCastleData empty(*side);
  EXPECT_FLOAT_EQ(empty.GetHPProgress(), 0);
  empty.AddHP(10);
  EXPECT_FLOAT_EQ(empty.GetHP(), 0);
}

TEST_F(DungeonRecordTest, TeamOperationsReachThatTeamsCastle) {
  MineOnlyDungeon record(*side);
  EXPECT_FLOAT_EQ(record.PlayRemainTime, 180);
  EXPECT_EQ(record.BattleType, eDungeonBattleType::Normal);

  const eTeamType mine = eTeamType::Mine;
  record.SetCastleHP(mine, 1000);
  // 1000 + 1000 goes past the maximum, so the clamp of AddHP must show through the record as 1234.
  record.AddCastleHP(mine, 1000);
  EXPECT_FLOAT_EQ(record.GetCastleHP(mine), 1234);
  EXPECT_FLOAT_EQ(record.GetCastleHPMax(mine), 1234);
  record.SetCastleHP(mine, 617);
  EXPECT_FLOAT_EQ(record.GetCastleHPProgress(mine), 0.5f);
  record.AddCastleMP(mine, 50);
  EXPECT_FLOAT_EQ(record.GetCastleMP(mine), 10);
  record.SetCastleMP(mine, 12);
  EXPECT_FLOAT_EQ(record.GetCastleMP(mine), 12);
  EXPECT_FLOAT_EQ(record.GetCastleMPMax(mine), 10);
  // Progress is not capped at one: 12 of 10 reads as 1.2, so a caller that draws a bar has to
  // allow for it.
  EXPECT_FLOAT_EQ(record.GetCastleMPProgress(mine), 1.2f);
  EXPECT_FLOAT_EQ(record.GetCastleMPRecoverySecond(mine), 2.5f);

  // The record hands out the address of the castle's own slots, not a copy, so changes through it
  // reach the hand.
  EXPECT_EQ(record.GetDungeonCards(mine), &record.castle.Card.Cards);
  EXPECT_FLOAT_EQ(record.GetDungeonCardsLength(mine), 2);
  CardData* left = record.GetDungeonCard(mine, 0);
  ASSERT_NE(left, nullptr);
  // The slots are 0 and 1, and an index on either side of them reads as null.
  EXPECT_EQ(record.GetDungeonCard(mine, 2), nullptr);
  EXPECT_EQ(record.GetDungeonCard(mine, -1), nullptr);

  record.OnShotCastleDeck(mine, left);
  EXPECT_EQ(record.GetDungeonCard(mine, 0), nullptr);
  EXPECT_EQ(record.castle.Card.CardKeyList.back(), left->Key);
  record.OnRefreshCastleDeck(mine);
  EXPECT_NE(record.GetDungeonCard(mine, 0), nullptr);
  // Puts a card straight into a slot, replacing what the refresh left there.
  record.SetDungeonCard(mine, 1, left);
  EXPECT_EQ(record.GetDungeonCard(mine, 1), left);
  record.SetDungeonCard(mine, 5, nullptr);  // no such slot: ignored

  record.OnClearCastleDeckAll(mine);
  EXPECT_EQ(record.GetDungeonCard(mine, 0), nullptr);
  EXPECT_TRUE(record.castle.Card.CardKeyList.empty());
  record.OnRefreshCastleCardList(mine);
  // All eight keys are still queued because refilling the list deals none of them to the slots.
  EXPECT_EQ(record.castle.Card.CardKeyList.size(), 8u);
}

TEST_F(DungeonRecordTest, TeamWithoutCastleAndRecordWithoutPortalReadZero) {
  MineOnlyDungeon record(*side);
  const eTeamType enemy = eTeamType::Enemy;
  record.SetCastleHP(enemy, 50);
  record.AddCastleMP(enemy, 5);
  // The enemy calls are given the player's own cards on purpose: if one fell through to the
  // player's castle, a launch would add a seventh key to the queue checked below.
  record.SetDungeonCard(enemy, 0, record.castle.Card.Cards[0]);
  record.OnRefreshCastleDeck(enemy);
  record.OnShotCastleDeck(enemy, record.castle.Card.Cards[0]);
  EXPECT_FLOAT_EQ(record.GetCastleHP(enemy), 0);
  EXPECT_FLOAT_EQ(record.GetCastleHPProgress(enemy), 0);
  EXPECT_FLOAT_EQ(record.GetCastleMP(enemy), 0);
  EXPECT_FLOAT_EQ(record.GetCastleMPMax(enemy), 0);
  EXPECT_EQ(record.GetDungeonCards(enemy), nullptr);
  EXPECT_FLOAT_EQ(record.GetDungeonCardsLength(enemy), 0);
  EXPECT_EQ(record.GetDungeonCard(enemy, 0), nullptr);
  EXPECT_EQ(record.castle.Card.CardKeyList.size(), 6u);  // the player's hand untouched

  // Without a portal the setters have nowhere to store a value, so the getters below must still
  // read zero.
  record.SetPortalHP(10);
  record.AddPortalHP(10);
  record.SetPortalSummonTime(3);
  record.AddPortalSummonTime(3);
  EXPECT_EQ(record.GetPortal(), nullptr);
  EXPECT_FLOAT_EQ(record.GetPortalHP(), 0);
  EXPECT_FLOAT_EQ(record.GetPortalSummonTime(), 0);
  EXPECT_FLOAT_EQ(record.GetPortalSummonTimeMax(), 0);
  EXPECT_FLOAT_EQ(record.GetPortalSummonTimeProgress(), 0);
  EXPECT_EQ(record.GetPortalMonsterData(0), nullptr);
  // The lists come back as null, not as empty lists, so callers must test the pointer before they
  // loop.
  EXPECT_EQ(record.GetPortalMonsterList(), nullptr);
  EXPECT_EQ(record.GetPortalMonsterSpawnList(100), nullptr);
}

}  // namespace
}  // namespace qm::testing
