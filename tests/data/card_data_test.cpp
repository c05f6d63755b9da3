/*
 * Checks how a player's cards behave over the life of a profile: creation with default decks,
 * levels, prices, trophies, deck changes, sorting, skins, and what comes back from a save. Each
 * test starts from a GameData holding a new profile, changes its user data directly or through
 * GameData, and reads the cards back by key. The current deck and inventory lists are derived from
 * the deck's key list, so a test that edits keyList calls SetCardDeck or ReflashCardData before
 * looking at them. The save tests write the profile as JSON, read it into a second GameData and
 * run OnStart before checking it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/profile_json.h"
#include "engine/record/char_array_record.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

// Reduces card pointers to their keys, in list order, so that a failed comparison prints readable
// keys instead of addresses. The pointers must not be null.
std::vector<std::string> KeysOf(const std::vector<CardData*>& cards) {
  std::vector<std::string> keys;
  for (const CardData* card : cards) keys.push_back(card->Key);
  return keys;
}

class CardDataTest : public GameDataTest {
 protected:
  void SetUp() override {
    // gtest calls the most derived SetUp, so the base one has to be called by hand, and before the
    // profile is started.
    GameDataTest::SetUp();
    StartNewProfile(game);
  }
  GameData game;
};

TEST_F(CardDataTest, ANewProfileOwnsTheDefaultCardsInFiveEqualDecks) {
  const UserData& user = game.User();
  ASSERT_EQ(user.deckCardDataList.size(), 5u);
  for (const DeckData& deck : user.deckCardDataList) EXPECT_THAT(deck.keyList, ElementsAre("Card_10001", "Card_10002"));
  EXPECT_TRUE(game.GetCardData("Card_10001")->isExist);
  // A card the player does not own still has an entry in the profile. It is found by key with
  // isExist false, and it is listed in the inventory.
  EXPECT_FALSE(game.GetCardData("Card_10003")->isExist);
  EXPECT_THAT(KeysOf(game.CurrentDeckCardList), ElementsAre("Card_10001", "Card_10002"));
  EXPECT_THAT(KeysOf(game.CurrentInvenCardList), ElementsAre("Card_10003"));
  // Side cards are found but are no profile cards.
  EXPECT_NE(game.GetCardData("Card_20001"), nullptr);
  EXPECT_EQ(user.cardDataList.size(), 3u);
  EXPECT_EQ(game.GetCardData("Card_99999"), nullptr);
}

TEST_F(CardDataTest, LevelsFollowTheCardLevelRowsOfTheGrade) {
  struct Case {
    const char* key;
    int start;
    int nextCost;
  };
  // Naming Case on the first entry is enough: the list's element type is deduced from it, and the
  // plain braces after it convert.
  for (Case c : {Case{"Card_10001", 1, 2}, {"Card_10002", 2, 2}, {"Card_10003", 3, 2}}) {
    SCOPED_TRACE(c.key);
    const CardData* card = game.GetCardData(c.key);
    EXPECT_EQ(card->GetGradeLevel(), c.start);
    EXPECT_EQ(card->level, c.start);
    EXPECT_EQ(card->GetMaxLevel(), 5);
    EXPECT_EQ(card->GetNextLevelData()->CostCard(), c.nextCost);
  }
  CardData* normal = game.GetCardData("Card_10001");
  EXPECT_EQ(normal->GetLevelData(2)->CostGoods(), 20);
  EXPECT_FLOAT_EQ(normal->GetLevelData(3)->Reward(), 10);
  EXPECT_EQ(normal->GetLevelData(6), nullptr);
  // Level 1 plus 10 would be 11, but the level is held at the maximum of 5. At that level there is
  // no next row, so GetNextLevelData answers null.
  normal->AddLevel(10);
  EXPECT_EQ(normal->level, 5);
  EXPECT_EQ(normal->GetNextLevelData(), nullptr);
  EXPECT_EQ(normal->ClonePrevCardData()->level, 4);
}

TEST_F(CardDataTest, CopiesArePricedAsGoldByGrade) {
  CardData* normal = game.GetCardData("Card_10001");
  EXPECT_FLOAT_EQ(normal->GetUSD(0), 0);
  // Three copies at 10 gold each are priced as 30 gold. The two cards below cost 100 and 1000 gold
  // a copy, giving 300 and 3000.
  EXPECT_FLOAT_EQ(normal->GetUSD(3), GameData::GetUSD(ePriceType::Gold, 30));
  EXPECT_FLOAT_EQ(game.GetCardData("Card_10002")->GetUSD(3), GameData::GetUSD(ePriceType::Gold, 300));
  EXPECT_FLOAT_EQ(game.GetCardData("Card_10003")->GetUSD(3), GameData::GetUSD(ePriceType::Gold, 3000));
  // Without an argument the count comes from accuCardCount: 5 copies at 10 gold make 50.
  normal->accuCardCount = 5;
  EXPECT_FLOAT_EQ(normal->GetUSD(), GameData::GetUSD(ePriceType::Gold, 50));
  EXPECT_FLOAT_EQ(game.GetCardData("Card_20001")->GetUSD(0), 0);
}

TEST_F(CardDataTest, TrophiesUseCountsAndFavourites) {
  CardData* knight = game.GetCardData("Card_10001");
  CardData* archer = game.GetCardData("Card_10002");
  EXPECT_EQ(game.GetFavoritesCardData(), nullptr);
  EXPECT_EQ(game.GetCardTrophyBonusCount(), 4);  // two deck cards below the bonus limit of 30
  // Thirty trophies bring both deck cards to the bonus limit, so the bonus falls from 4 to 0.
  game.AddCardDeckTrophy(30);
  EXPECT_EQ(game.GetCardTrophyBonusCount(), 0);
  // Taking 45 from 30 stops at 0 instead of leaving -15.
  game.SubCardDeckTrophy(45);
  EXPECT_EQ(knight->trophy, 0);
  game.AddDeckCardUseCount();
  EXPECT_EQ(game.GetFavoritesCardData(), knight);  // a tie goes to the earlier card
  archer->AddUseCount();
  EXPECT_EQ(game.GetFavoritesCardData(), archer);
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].key, "LogEvent_Play_UseCard");
  EXPECT_EQ(analytics.events[1].name, "Archer");
  knight->trophy = 9;
  game.StartSeasonCard();
  EXPECT_EQ(knight->trophy, 0);
}

TEST_F(CardDataTest, DeckAverageAndDeckChanges) {
  game.GetCardData("Card_10001")->level = 3;
  game.GetCardData("Card_10002")->level = 5;
  EXPECT_FLOAT_EQ(game.GetCardDeckAverageLevel(), 4);
  // A reference into the live profile: edits through it change deck 1 itself, but the card lists
  // follow only after SetCardDeck or ReflashCardData.
  DeckData& second = game.User().deckCardDataList[1];
  second.keyList = {"Card_10003"};
  game.SetCardDeck(1);
  EXPECT_THAT(KeysOf(game.CurrentDeckCardList), ElementsAre("Card_10003"));
  EXPECT_THAT(KeysOf(game.CurrentInvenCardList), ElementsAre("Card_10001", "Card_10002"));
  EXPECT_TRUE(game.GetCardData("Card_10003")->IsEquip());
  EXPECT_FALSE(game.GetCardData("Card_10001")->IsEquip());
  game.SetCardDeck(7);  // no such deck: the selection stays
  EXPECT_EQ(game.User().deckCardIndex, 1);
  second.keyList.clear();
  game.ReflashCardData();
  EXPECT_FLOAT_EQ(game.GetCardDeckAverageLevel(), 0);  // an empty deck averages 0, not 0/0
  // An index outside the deck, below 0 or past its end, answers an empty key.
  EXPECT_EQ(second.Item(-1), "");
  EXPECT_EQ(second.Item(0), "");
  second.AddCardKey("Card_10001");
  // The swap puts the second key in the place of the first. The next call names a first key that
  // is not in the deck, so nothing changes and one key remains.
  second.SwapCardKey("Card_10001", "Card_10002");
  second.SwapCardKey("Card_Absent", "Card_10003");
  EXPECT_THAT(second.keyList, ElementsAre("Card_10002"));
}

TEST_F(CardDataTest, ALoadedProfileWithBrokenDecksIsRepaired) {
  UserData& user = game.User();
  // Three faults are planted: three of five decks missing, an unknown key inside deck 0, and a
  // selected index past the end. The repair refills the missing decks with the default cards,
  // drops the unknown key without reordering the others, and selects deck 0.
  user.deckCardDataList.resize(2);
  user.deckCardDataList[0].keyList = {"Card_10002", "Card_Gone", "Card_10001"};
  user.deckCardIndex = 9;
  const std::string text = WriteProfileJson(user);
  GameData loaded;
  ASSERT_TRUE(ReadProfileJson(ParseJson(text).value, loaded.User()));
  loaded.OnStart();
  const UserData& repaired = loaded.User();
  ASSERT_EQ(repaired.deckCardDataList.size(), 5u);
  EXPECT_EQ(repaired.deckCardIndex, 0);
  EXPECT_THAT(repaired.deckCardDataList[0].keyList, ElementsAre("Card_10002", "Card_10001"));
  EXPECT_THAT(repaired.deckCardDataList[4].keyList, ElementsAre("Card_10001", "Card_10002"));
  EXPECT_THAT(KeysOf(loaded.CurrentDeckCardList), ElementsAre("Card_10002", "Card_10001"));
}

struct SortCase {
  eCardSortType type;
  std::vector<std::string> order;
};

TEST_F(CardDataTest, InventoryOrderTable) {
  // Everything in the inventory: owned first, then by the sort type, then sort index.
  game.User().deckCardDataList[0].keyList.clear();
  game.ReflashCardData();
  game.GetCardData("Card_10001")->level = 4;
  game.GetCardData("Card_10002")->level = 2;
  game.GetCardData("Card_10003")->level = 5;  // not owned: counts as level 0
  const SortCase cases[] = {
      {eCardSortType::Level, {"Card_10001", "Card_10002", "Card_10003"}},
      {eCardSortType::Grade, {"Card_10002", "Card_10001", "Card_10003"}},
      {eCardSortType::Mana, {"Card_10002", "Card_10001", "Card_10003"}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(int(c.type));
    game.User().cardSortType = c.type;
    game.SortCardInven();
    EXPECT_EQ(KeysOf(game.CurrentInvenCardList), c.order);
  }
  // The loop ended on Mana, so this toggle shows the wrap back to the start of the cycle.
  game.ToggleCardSort();
  EXPECT_EQ(game.User().cardSortType, eCardSortType::Level);  // Mana -> Level
  EXPECT_EQ(GameData::CompareCardInven(*game.GetCardData("Card_10001"), *game.GetCardData("Card_10001"),
                                       eCardSortType(7)),
            0);
}

TEST_F(CardDataTest, CardsWhoseRowLeftTheTableSortLastAndBreakNothing) {
  auto stale = std::make_unique<CardData>();
  stale->Key = "Card_Gone";
  stale->isExist = true;
  stale->level = 9;
  stale->Bind(game);
  // Inserted at the front, so that ending up last can only come from the sort. Being owned and at
  // level 9 would otherwise place it first.
  game.User().cardDataList.insert(game.User().cardDataList.begin(), std::move(stale));
  game.User().deckCardDataList[0].keyList.clear();
  game.ReflashCardData();
  game.SortCardInven();
  EXPECT_EQ(game.CurrentInvenCardList.back()->Key, "Card_Gone");
  const CardData& gone = *game.CurrentInvenCardList.back();
  EXPECT_EQ(gone.SpriteName(), "");
  EXPECT_FALSE(gone.IsLockArena());
  EXPECT_FLOAT_EQ(gone.GetStat(eStatType::Atk), 0);
  EXPECT_EQ(game.GetCardLevelUpCount(), 0);  // its level-ups cannot be told without a row
}

TEST_F(CardDataTest, SkinsArePicturesOfTheirCard) {
  CardData* knight = game.GetCardData("Card_10001");
  EXPECT_TRUE(knight->IsSkin());
  EXPECT_EQ(knight->SpriteName(), "Img_Knight");
  ASSERT_EQ(knight->GetSkinDataList().size(), 1u);
  SkinData* gold = knight->GetSkinDataList()[0];
  // Equipping writes the skin's key into the card, and the card's sprite name then comes from the
  // skin instead of its own row.
  gold->Equip();
  EXPECT_EQ(knight->skinKey, "Skin_1001");
  EXPECT_TRUE(gold->IsEquip());
  EXPECT_EQ(knight->SpriteName(), "Img_Knight_Gold");
  gold->UnEquip();
  EXPECT_EQ(knight->GetSkinData(), nullptr);
  EXPECT_TRUE(game.GetCardData("Card_10003")->IsLockArena());  // gained from arena 2
}

TEST_F(CardDataTest, RowsAddedAfterASaveAreAppendedAndCountersKept) {
  CardData* knight = game.GetCardData("Card_10001");
  knight->level = 4;
  knight->cardCount = 7;
  knight->useCount = 12;
  game.GetArtifactData("Rune_UserHP")->SetExist();
  game.User().tavrendelData.castleData->level = 2;
  // The save is taken before the tables are reloaded, so it knows nothing of the rows added below.
  const std::string saved = WriteProfileJson(game.User());

  LoadTables(ProfileTables()
                 .Row("Card_10004", "Card", R"("card_type": "Character", "grade_type": "Normal", "is_default_deck": true)")
                 .Row("Rune_New", "Rune", R"("sort_index": 9)")
                 .Row("Skin_1002", "Skin", R"("card_key": "Card_10004")")
                 .Row("Buff_101008", "Buff", "")
                 .Row("Arena_4", "Arena", R"("open_trophy": 600)"));
  GameData later;
  ASSERT_TRUE(ReadProfileJson(ParseJson(saved).value, later.User()));
  later.OnStart();
  const UserData& user = later.User();
  EXPECT_EQ(user.cardDataList.back()->Key, "Card_10004");
  EXPECT_TRUE(user.cardDataList.back()->isExist);
  // The new card is marked as a default deck card, so it is owned at once and joined to the end of
  // all five saved decks.
  for (const DeckData& deck : user.deckCardDataList) EXPECT_EQ(deck.keyList.back(), "Card_10004");
  EXPECT_EQ(user.artifactDataList.back()->Key, "Rune_New");
  EXPECT_EQ(user.skinDataList.back()->Key, "Skin_1002");
  EXPECT_EQ(user.buffDataList.back()->Key, "Buff_101008");
  EXPECT_EQ(user.arenaList.back()->Key, "Arena_4");
  const CardData* kept = later.GetCardData("Card_10001");
  EXPECT_EQ(kept->level, 4);
  EXPECT_EQ(kept->cardCount, 7);
  EXPECT_EQ(kept->useCount, 12);
  EXPECT_TRUE(later.GetArtifactData("Rune_UserHP")->isExist);
  EXPECT_EQ(later.BuildingCastleData()->level, 2);
}

}  // namespace
}  // namespace qm::testing
