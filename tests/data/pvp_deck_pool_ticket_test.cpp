// The PvP deck pool (daily pool, manual refreshes, the recommended deck)
// and the PvP tickets (refill on the game clock, caps, the PvP pass).
#include <gtest/gtest.h>

#include <algorithm>

#include "progress_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Typed cards for the daily slots: Melee 601 and 607, Long 602, Defence
// 603, Support 604, Skill 605 (Normal), 606 (Rare), 608 (Unique), 609
// (Legend). The daily deck takes one of each type and two skills; the
// other half of the pool asks for a Melee and a Long card, then any four.
void PvPRows(TableAsset& asset) {
  // Every card built here has gain_arena 1 and cost 3, so grade and type are what tell them apart.
  auto card = [&](const std::string& key, const std::string& grade, const std::string& type,
                  const std::string& deckType) {
    asset.Row(key, "Card",
              "\"card_type\": \"" + type + "\", \"grade_type\": \"" + grade + "\", \"deck_type\": \"" + deckType +
                  "\", \"gain_arena\": 1, \"cost\": 3, \"name\": \"" + key + "\"");
  };
  card("Card_601", "Normal", "Character", "Melee");
  card("Card_602", "Rare", "Character", "Long");
  card("Card_603", "Unique", "Character", "Defence");
  card("Card_604", "Legend", "Character", "Support");
  card("Card_605", "Normal", "Skill", "Skill");
  card("Card_606", "Rare", "Skill", "Skill");
  card("Card_607", "Normal", "Character", "Melee");
  card("Card_608", "Unique", "Skill", "Skill");
  card("Card_609", "Legend", "Skill", "Skill");
  // The list has one entry per deck slot; Skill stands in it twice because the deck takes two
  // skills.
  asset.Row("DefineNameList_PVP_DAILY_DECK_POOL", "DefineNameList",
            R"("list": ["Melee", "Long", "Defence", "Support", "Skill", "Skill"])");
  asset.Row("DefineNameList_PVP_DAILY_DECK_INVEN_POOL", "DefineNameList", R"("list": ["Melee", "Long"])");
  asset.Row("DefineValue_PVP_DECKPOOL_REFLASH_DAILTY_COUNT", "DefineValue", R"("value": 3)");
  // One ticket takes 600 seconds, and the rate of 0.5 below brings that to 300 with the PvP pass.
  // The expected numbers of the ticket tests rest on these two rows.
  asset.Row("DefineValue_PVP_TICKET_CHARGING_TIME_SECOND", "DefineValue", R"("value": 600)");
  asset.Row("DefineValue_PVP_BATTLEPASS_SUB_CHARGING_TIME_RATE", "DefineValue", R"("value": 0.5)");
}

class PvPPoolTest : public ProgressTest {
 protected:
  void SetUp() override { LoadWith(PvPRows); }

  GameData& StartAt(DateTime moment) {
    SetClock(moment);
    return Start();
  }
  // Owns exactly the given cards, each at the given level.
  void Own(GameData& game, std::initializer_list<std::pair<const char*, int>> cards) {
    // Clearing ownership first removes the cards a first start hands out, so the deck can draw on
    // the listed ones alone.
    for (auto& card : game.User().cardDataList) card->isExist = false;
    for (const auto& [key, level] : cards) {
      CardData* card = game.GetCardData(key);
      ASSERT_NE(card, nullptr) << key;
      card->isExist = true;
      card->level = level;
    }
  }
  void BuyPvPPass(GameData& game) {
    auto* pass = game.ShopMenuPvPBattlePassData().GetPurchaseData();
    ASSERT_NE(pass, nullptr);
    pass->OnPurchase();
    ASSERT_TRUE(game.IsPvPBattlePassPurchased());
  }
};

// Deck pool.

TEST_F(PvPPoolTest, ThePoolTakesOneOwnedCardPerDeckTypeThenAnyCards) {
  // The pool has 6 daily slots, 2 from the second list and 4 free ones, 12 in all. Card_602 is the
  // only Long card and is already in the daily part, so one slot stays empty and 11 keys remain.
  GameData& game = StartAt(At(2027, 1, 5, 12));
  Own(game, {{"Card_601", 1}, {"Card_602", 1}, {"Card_603", 1}, {"Card_604", 1}, {"Card_605", 1}, {"Card_606", 1}});
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    // The pool draws from the Game stream, so that stream is seeded. Three seeds show that the
    // rules hold for different draws.
    engine.random(RandomStream::Game).SetSeed(uint64_t(seed));
    PvPDeckPool& pool = game.User().pvpDeckPool;
    pool.ReflashDeckAll(game);
    ASSERT_EQ(pool.keyList.size(), 11u);  // no second Long card: that slot stays empty
    // Order is left open here, because the two Skill slots can receive Card_605 and Card_606
    // either way round.
    EXPECT_THAT(std::vector<std::string>(pool.keyList.begin(), pool.keyList.begin() + 6),
                UnorderedElementsAre("Card_601", "Card_602", "Card_603", "Card_604", "Card_605", "Card_606"));
    EXPECT_EQ(pool.keyList[6], "Card_607");  // the other Melee card, owned or not
    // Sorting a copy puts equal keys side by side, where adjacent_find sees them; the pool itself
    // keeps its order for the checks that follow.
    std::vector<std::string> sorted = pool.keyList;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a card twice";
    // The recommendation orders the two skills by value.
    EXPECT_THAT(pool.deck.keyList,
                ElementsAre("Card_601", "Card_602", "Card_603", "Card_604", "Card_606", "Card_605"));
  }
}

TEST_F(PvPPoolTest, TheRecommendationRanksByGradeValueTimesLevel) {
  EXPECT_FLOAT_EQ(PvPDeckPool::GetGradeValue(eGradeType::Normal), 1.0f);
  EXPECT_FLOAT_EQ(PvPDeckPool::GetGradeValue(eGradeType::Rare), 1.2f);
  EXPECT_FLOAT_EQ(PvPDeckPool::GetGradeValue(eGradeType::Unique), 1.5f);
  EXPECT_FLOAT_EQ(PvPDeckPool::GetGradeValue(eGradeType::Legend), 2.0f);
  // A card without a grade weighs as much as a Normal one.
  EXPECT_FLOAT_EQ(PvPDeckPool::GetGradeValue(eGradeType::None), 1.0f);

  GameData& game = StartAt(At(2027, 1, 5, 12));
  // The levels are picked to force a tie: Card_605 is worth 1.0 x 3 = 3, Card_608 1.5 x 2 = 3 and
  // Card_609 2.0 x 2 = 4.
  Own(game, {{"Card_605", 3}, {"Card_608", 2}, {"Card_609", 2}, {"Card_601", 1}});
  const CardData& normal3 = *game.GetCardData("Card_605");
  const CardData& unique2 = *game.GetCardData("Card_608");
  const CardData& legend2 = *game.GetCardData("Card_609");
  // A negative result puts the first argument ahead, so the more valuable card sorts to the front.
  EXPECT_LT(PvPDeckPool::ComparerRecommend(legend2, unique2), 0);
  EXPECT_LT(PvPDeckPool::ComparerRecommend(legend2, normal3), 0);
  EXPECT_GT(PvPDeckPool::ComparerRecommend(normal3, legend2), 0);
  EXPECT_EQ(PvPDeckPool::ComparerRecommend(unique2, normal3), 0);

  // Two skill slots: the Legend first, then the first of the tied pair in pool order.
  struct Case {
    std::vector<std::string> pool;
    std::vector<std::string> deck;
  };
  // Deck slots are filled in the order of the daily list, Melee before Skill, which is why
  // Card_601 leads although it stands last in the pool. A type with no owned card in the pool is
  // skipped, so the deck gets shorter and holds no empty keys.
  const Case cases[] = {
      {{"Card_608", "Card_605", "Card_609", "Card_601"}, {"Card_601", "Card_609", "Card_608"}},
      {{"Card_605", "Card_608", "Card_609", "Card_601"}, {"Card_601", "Card_609", "Card_605"}},
      // A card not owned never goes into the deck.
      {{"Card_606", "Card_605", "Card_607"}, {"Card_605"}},
      {{}, {}},
  };
  PvPDeckPool& pool = game.User().pvpDeckPool;
  for (const Case& c : cases) {
    pool.keyList = c.pool;
    // The leftover card shows that the old deck is dropped, even when the pool is empty.
    pool.deck.keyList = {"Card_602"};
    pool.RecoomendDeckAll(game);
    EXPECT_EQ(pool.deck.keyList, c.deck) << ::testing::PrintToString(c.pool);
    EXPECT_EQ(pool.keyList, c.pool);
  }
}

TEST_F(PvPPoolTest, ThePoolRenewsAtTheFirstAccessOfANewDay) {
  GameData& game = StartAt(At(2027, 1, 5, 12));
  // Reading the field directly does not renew the pool; that happens inside PvPMineDeckPool.
  PvPDeckPool& pool = game.User().pvpDeckPool;
  ASSERT_TRUE(pool.keyList.empty());
  // The first pool leaves the day unstamped.
  EXPECT_EQ(&game.PvPMineDeckPool(), &pool);
  EXPECT_FALSE(pool.keyList.empty());
  // SerializeDateTime() without an argument is the value of an unset time.
  EXPECT_EQ(pool.deckTime, SerializeDateTime());
  EXPECT_FALSE(pool.isDailyNewDeck);
  // So the next access builds the day's pool once more.
  pool.reflashCount = 1;
  // The count was set to 1 just above so that the renewal can be seen to put it back to 0.
  game.PvPMineDeckPool();
  EXPECT_EQ(pool.deckTime, SerializeDateTime(Now()));
  EXPECT_TRUE(pool.isDailyNewDeck);
  EXPECT_EQ(pool.reflashCount, 0);

  // Later the same day nothing changes, not even a deck the player edited.
  pool.isDailyNewDeck = false;
  // The count, the flag and the deck get values a renewal would overwrite, so an unwanted rebuild
  // would show in the checks below.
  pool.reflashCount = 2;
  pool.deck.keyList = {"Card_101"};
  const std::vector<std::string> keys = pool.keyList;
  SetClock(At(2027, 1, 5, 23, 59, 59));
  // PvPDeck is a second way to the pool and must respect the same day rule at the last second of
  // the day.
  EXPECT_EQ(game.PvPDeck().keyList, std::vector<std::string>{"Card_101"});
  EXPECT_EQ(pool.keyList, keys);
  EXPECT_EQ(pool.reflashCount, 2);
  EXPECT_FALSE(pool.isDailyNewDeck);

  // Two seconds after the previous check, but on another date: the calendar day counts, not 24
  // hours since the stamp.
  SetClock(At(2027, 1, 6, 0, 0, 1));
  game.PvPMineDeckPool();
  EXPECT_EQ(pool.deckTime, SerializeDateTime(At(2027, 1, 6, 0, 0, 1)));
  EXPECT_EQ(pool.reflashCount, 0);
  EXPECT_TRUE(pool.isDailyNewDeck);
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::NewPvPDeck), eNoticeMarkType::Notice);
}

TEST_F(PvPPoolTest, ThreeManualRefreshesADay) {
  GameData& game = StartAt(At(2027, 1, 5, 12));
  PvPDeckPool& pool = game.PvPMineDeckPool();
  game.PvPMineDeckPool();  // stamps the day
  // The table allows 3 refreshes, so counts 0, 1 and 2 leave one open and count 3 does not.
  const bool expected[] = {true, true, true, false};
  for (int count = 0; count <= 3; ++count) {
    pool.reflashCount = count;
    EXPECT_EQ(pool.CanReflashDeck(), expected[count]) << count;
  }
  NextDay();
  // The access has to come before the count is read, since the pool is renewed when it is asked
  // for.
  game.PvPMineDeckPool();
  EXPECT_EQ(pool.reflashCount, 0);
  EXPECT_TRUE(pool.CanReflashDeck());
}

// Tickets.

TEST_F(PvPPoolTest, TheRefillAddsWholePeriodsAndKeepsThePeriodInProgress) {
  // Each case gives the tickets held and the seconds since useTime, then what GetTicket must
  // return and how much of the next period must remain credited.
  struct Case {
    const char* what;
    int count;
    double elapsedSeconds;
    bool pass;
    int expectedCount;
    int expectedPeriodSeconds;  // useTime = now - this
  };
  // 1500 s hold two periods of 600, but the cap of 5 lets one ticket in; the other 300 s stay
  // credited. 1350.7 s give 2 tickets and leave 150 whole seconds. With the pass 1200 s are four
  // periods of 300, so 1 becomes 5, and 3000 s are ten, cut off at the cap of 8.
  const Case cases[] = {
      {"2.5 periods one below the cap", 4, 1500, false, 5, 300},
      {"two periods and a fraction", 0, 1350.7, false, 2, 150},
      {"less than a period loses only the fraction", 0, 599.9, false, 0, 599},
      {"the pass shortens the period", 1, 1200, true, 5, 0},
      {"the pass raises the cap", 6, 3000, true, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new live state per case keeps a bought pass from reaching the next one.
    Data::NewGameData();
    GameData& game = StartAt(At(2027, 1, 5, 12));
    if (c.pass) BuyPvPPass(game);
    PvPTicket& ticket = game.User().pvpTicket;
    // Count and time are set after the purchase, so GetTicket starts from exactly the numbers of
    // the case.
    ticket.pvpTicket = c.count;
    ticket.useTime = Now() - TimeSpan::FromSeconds(c.elapsedSeconds);
    EXPECT_EQ(ticket.GetTicket(game), c.expectedCount);
    EXPECT_EQ(ticket.useTime, SerializeDateTime(Now() - TimeSpan::FromSeconds(c.expectedPeriodSeconds)));
  }
}

TEST_F(PvPPoolTest, AFullRecordStopsTheClockAndSpendingStartsIt) {
  GameData& game = StartAt(At(2027, 1, 5, 12));
  PvPTicket& ticket = game.User().pvpTicket;
  ASSERT_EQ(ticket.pvpTicket, 5);  // the first run fills it
  // An unset useTime means that no refill is running, which is the state of a full record.
  EXPECT_EQ(ticket.useTime, SerializeDateTime());
  EXPECT_TRUE(ticket.IsMaxPvPTicket(game));

  ticket.SubTicket(game, 1);
  EXPECT_EQ(ticket.pvpTicket, 4);
  // The refill period begins at the moment the count drops below the cap.
  EXPECT_EQ(ticket.useTime, SerializeDateTime(Now()));
  EXPECT_FALSE(ticket.IsMaxPvPTicket(game));
  Advance(std::chrono::seconds(450));
  // 450 of 600 seconds have passed, so 150 remain and no ticket is due.
  EXPECT_EQ(ticket.GetRemainTime(game), TimeSpan::FromSeconds(150));
  EXPECT_EQ(ticket.GetTicket(game), 4);
  Advance(std::chrono::seconds(150));
  EXPECT_EQ(ticket.GetTicket(game), 5);
  EXPECT_EQ(ticket.useTime, SerializeDateTime(Now()));  // reached the cap; the next refresh stops the clock
  EXPECT_EQ(ticket.GetTicket(game), 5);
  EXPECT_EQ(ticket.useTime, SerializeDateTime());

  // A first refresh with the clock stopped below the cap starts it.
  ticket.pvpTicket = 2;
  // Nothing is credited for the time before, since no start was recorded; the period begins now.
  EXPECT_EQ(ticket.GetTicket(game), 2);
  EXPECT_EQ(ticket.useTime, SerializeDateTime(Now()));
}

TEST_F(PvPPoolTest, RewardsMayRaiseTicketsAboveTheCap) {
  GameData& game = StartAt(At(2027, 1, 5, 12));
  PvPTicket& ticket = game.User().pvpTicket;
  RewardData reward(eRewardType::PvPTicket, 3, "");
  game.AddReward(reward);
  // The reward adds 3 to the full 5 without looking at the cap.
  EXPECT_EQ(ticket.pvpTicket, 8);
  EXPECT_TRUE(ticket.IsMaxPvPTicket(game));
  Advance(std::chrono::hours(5));
  // Five hours would be 30 periods, but above the cap nothing accrues and nothing is taken away.
  EXPECT_EQ(ticket.GetTicket(game), 8);
  EXPECT_EQ(ticket.useTime, SerializeDateTime());
  // Spending stays above the cap: the clock stays stopped.
  ticket.SubTicket(game, 2);
  EXPECT_EQ(ticket.pvpTicket, 6);
  EXPECT_EQ(ticket.useTime, SerializeDateTime());
  // The capped add and the reset never lower a count above the cap.
  ticket.AddTicket(game, 1);
  // AddTicket caps at 5, yet a count that is already 6 must stay 6 and not be cut down.
  EXPECT_EQ(ticket.pvpTicket, 6);
  ticket.ResetTicketFull(game);
  EXPECT_EQ(ticket.pvpTicket, 6);
  ticket.SubTicket(game, 2);
  // 6 - 2 = 4 is the first count below the cap, so this spending starts the clock.
  EXPECT_EQ(ticket.pvpTicket, 4);
  EXPECT_EQ(ticket.useTime, SerializeDateTime(Now()));
  ticket.AddTicket(game, 10);
  // 4 + 10 would be 14; AddTicket stops at 5.
  EXPECT_EQ(ticket.pvpTicket, 5);
}

TEST_F(PvPPoolTest, BuyingThePassChangesTheRefillInProgress) {
  GameData& game = StartAt(At(2027, 1, 5, 12));
  PvPTicket& ticket = game.User().pvpTicket;
  EXPECT_EQ(ticket.GetPvPTicketMax(game), 5);
  EXPECT_EQ(ticket.GetPvPTicketChargeTime(game), TimeSpan::FromSeconds(600));
  ticket.pvpTicket = 5;
  // A full count with a running clock is set by hand, so that 400 seconds are already on it when
  // the pass is bought.
  ticket.useTime = Now() - TimeSpan::FromSeconds(400);
  EXPECT_EQ(ticket.GetRemainTime(game), TimeSpan::FromSeconds(200));
  EXPECT_TRUE(ticket.IsMaxPvPTicket(game));

  BuyPvPPass(game);
  EXPECT_EQ(ticket.GetPvPTicketMax(game), 8);
  EXPECT_EQ(ticket.GetPvPTicketChargeTime(game), TimeSpan::FromSeconds(300));
  EXPECT_FALSE(ticket.IsMaxPvPTicket(game));
  // The purchase keeps useTime, so the 400 elapsed seconds are now measured against 300.
  // GetRemainTime does not credit tickets and can therefore go below zero.
  EXPECT_EQ(ticket.GetRemainTime(game), TimeSpan::FromSeconds(-100));  // overdue
  // 400 s hold one period of 300: 5 becomes 6 and 100 s carry over into the next.
  EXPECT_EQ(ticket.GetTicket(game), 6);
  EXPECT_EQ(ticket.useTime, SerializeDateTime(Now() - TimeSpan::FromSeconds(100)));
}

TEST_F(PvPPoolTest, TheResetFillsAndTheTicketCountCreditsTheRefillFirst) {
  GameData& game = StartAt(At(2027, 1, 5, 12));
  PvPTicket& ticket = game.User().pvpTicket;
  ticket.pvpTicket = 2;
  ticket.useTime = Now() - TimeSpan::FromSeconds(100);
  ticket.ResetTicketFull(game);
  EXPECT_EQ(ticket.pvpTicket, 5);
  // Filling the record also drops the 100 seconds in progress and stops the clock.
  EXPECT_EQ(ticket.useTime, SerializeDateTime());

  ticket.pvpTicket = 0;
  ticket.useTime = Now() - TimeSpan::FromSeconds(1250);
  // GetTotalCount reports the tickets the player holds, not the amount 1 of this reward. It
  // refreshes first: 1250 s are two periods of 600 with 50 s left over.
  EXPECT_EQ(RewardData(eRewardType::PvPTicket, 1, "").GetTotalCount(), 2);
  EXPECT_EQ(ticket.useTime, SerializeDateTime(Now() - TimeSpan::FromSeconds(50)));
}

TEST_F(PvPPoolTest, AClockThatWentBackRestartsThePeriod) {
  GameData& game = StartAt(At(2027, 1, 5, 12));
  PvPTicket& ticket = game.User().pvpTicket;
  ticket.pvpTicket = 1;
  // A start time an hour ahead gives a negative elapsed time. It must neither take tickets away
  // nor block the refill for that hour, so the period starts again from now.
  ticket.useTime = Now() + TimeSpan::FromSeconds(3600);
  EXPECT_EQ(ticket.GetTicket(game), 1);
  EXPECT_EQ(ticket.useTime, SerializeDateTime(Now()));
}

}  // namespace
}  // namespace qm::testing
