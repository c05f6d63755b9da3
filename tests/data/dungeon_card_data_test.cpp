/*
 * Checks how a castle's hand is queued, shuffled, dealt and refilled from a deck. A HandSide
 * supplies the deck and the card objects, and building a DungeonCardData on it already fills
 * CardKeyList and deals the two slots. From then on keys go round: a refresh moves the front key
 * into an empty slot, and a launch puts the card's key at the back. A filled queue is left alone,
 * so tests that want a new one clear the hand first, and seeding the engine's random source makes
 * each shuffle repeatable.
 */
#include "data/dungeon_card_data.h"

#include <algorithm>
#include <map>
#include <set>

#include "dungeon_hand_side.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// Eight queued keys are the default. A test that needs another count or an ignore list calls Load
// again before it builds its HandSide, because the hand is filled during construction.
class HandTest : public GameDataTest {
 protected:
  void SetUp() override { Load("8"); }
  // The profile tables with the hand's count and, when given, the list of
  // keys kept out of the first hand.
  void Load(const std::string& count, const std::string& ignoreList = "") {
    TableAsset asset = ProfileTables();
    // The count is pasted in as raw JSON, so "8.9" arrives as a number and not as a quoted string.
    asset.Row("DefineValue_CARD_HAND_LIST_COUNT", "DefineValue", "\"value\": " + count);
    if (!ignoreList.empty())
      asset.Row("DefineNameList_LAUNCH_FIRST_CARD_IGNORE", "DefineNameList", "\"list\": " + ignoreList);
    LoadTables(asset);
  }
  GameData& game() { return Data::Game(); }

  static std::map<std::string, int> Counts(const std::vector<std::string>& keys) {
    std::map<std::string, int> counts;
    for (const std::string& key : keys) ++counts[key];
    return counts;
  }
  // A missing key gives keys.size(), which lies outside every place the tests expect, so a lost
  // key fails the check too.
  static int IndexOf(const std::vector<std::string>& keys, const std::string& key) {
    return int(std::find(keys.begin(), keys.end(), key) - keys.begin());
  }
};

TEST_F(HandTest, QueueTakesWholeDeckCopiesThenRandomDraws) {
  struct Case {
    int deck;
    const char* count;
    int length;  // the queue's length
    int copies;  // times every deck key is at least present
  };
  // Whole copies of the deck go in while they fit, and random draws fill the rest. Three keys with
  // a count of 8 give two copies (6 keys) and 2 draws, so each key appears at least twice. Ten
  // keys do not fit even once, so all 8 are draws and no key is guaranteed.
  const Case cases[] = {
      {6, "8", 8, 1}, {3, "8", 8, 2}, {8, "8", 8, 1}, {1, "8", 8, 8},
      {10, "8", 8, 0}, {4, "8.9", 8, 2},  // the count is truncated
      {4, "0", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.deck) + " keys, count " + c.count);
    Load(c.count);
    HandSide side(game(), DeckOf(c.deck));
    DungeonCardData hand(side);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      engine.random().SetSeed(seed);
      // The constructor has already filled the queue, so without this the refresh would change
      // nothing and each seed would check the same keys.
      hand.OnClearCastleDeckAll();
      hand.OnRefreshCastleCardList();
      ASSERT_EQ(int(hand.CardKeyList.size()), c.length);
      const auto counts = Counts(hand.CardKeyList);
      for (const std::string& key : side.deck.keyList) {
        if (c.copies > 0) {
          EXPECT_GE(counts.count(key) ? counts.at(key) : 0, c.copies) << key;
        }
      }
      // Random draws must come from the deck as well, which the minimum counts above cannot show.
      for (const auto& [key, n] : counts) EXPECT_TRUE(side.deck.IsEquip(key)) << key;
    }
  }
}

TEST_F(HandTest, QueueIsShuffledAndOnlyRefilledWhenEmpty) {
  HandSide side(game(), DeckOf(8));
  DungeonCardData hand(side);
  // A fair shuffle can return the deck order by chance, so one differing order among five seeds is
  // enough.
  bool reordered = false;
  for (uint64_t seed = 1; seed <= 5 && !reordered; ++seed) {
    engine.random().SetSeed(seed);
    hand.OnClearCastleDeckAll();
    hand.OnRefreshCastleCardList();
    reordered = hand.CardKeyList != side.deck.keyList;
  }
  EXPECT_TRUE(reordered);

  const std::vector<std::string> before = hand.CardKeyList;
  // Seven of eight keys remain. The refresh must not top the queue up to eight, nor shuffle what
  // is left.
  hand.CardKeyList.pop_back();
  hand.OnRefreshCastleCardList();
  EXPECT_EQ(hand.CardKeyList, std::vector<std::string>(before.begin(), before.end() - 1));
}

TEST_F(HandTest, FirstHandTakesTheQueueFront) {
  engine.random().SetSeed(7);
  HandSide side(game(), DeckOf(6));
  DungeonCardData hand(side);
  ASSERT_NE(hand.Cards[0], nullptr);
  ASSERT_NE(hand.Cards[1], nullptr);
  EXPECT_EQ(hand.CardKeyList.size(), 6u);  // eight queued, two dealt
  EXPECT_EQ(hand.puData, &side);

  hand.OnClearCastleDeckAll();
  EXPECT_EQ(hand.Cards[0], nullptr);
  EXPECT_EQ(hand.Cards[1], nullptr);
  EXPECT_TRUE(hand.CardKeyList.empty());
  // This fills the queue without dealing, so the full order can be copied before
  // OnRefreshCastleDeck takes its first two keys.
  hand.OnRefreshCastleCardList();
  const std::vector<std::string> queue = hand.CardKeyList;
  hand.OnRefreshCastleDeck();
  EXPECT_EQ(hand.Cards[0]->Key, queue[0]);
  EXPECT_EQ(hand.Cards[1]->Key, queue[1]);
  EXPECT_EQ(hand.CardKeyList, std::vector<std::string>(queue.begin() + 2, queue.end()));
  // The slots hold the side's own card objects.
  EXPECT_EQ(hand.Cards[0], side.GetCardData(queue[0]));
}

TEST_F(HandTest, LaunchesKeepTheQueueLengthAndCycleTheKeys) {
  engine.random().SetSeed(3);
  HandSide side(game(), DeckOf(6));
  DungeonCardData hand(side);
  for (int launch = 0; launch < 20; ++launch) {
    SCOPED_TRACE(launch);
    // Launches alternate between left and right, so both slots are emptied and refilled ten times.
    const size_t slot = size_t(launch % 2);
    CardData* shot = hand.Cards[slot];
    CardData* other = hand.Cards[1 - slot];
    ASSERT_NE(shot, nullptr);
    // Read before the launch, since the refresh takes this key off the queue.
    const std::string next = hand.CardKeyList.front();
    hand.OnShotCastleDeck(shot);
    EXPECT_EQ(hand.Cards[slot], nullptr);
    // The launch itself deals nothing: the queue grows from six keys to seven, and the refresh
    // brings it back to six.
    EXPECT_EQ(hand.CardKeyList.back(), shot->Key);
    EXPECT_EQ(hand.CardKeyList.size(), 7u);
    hand.OnRefreshCastleDeck();
    EXPECT_EQ(hand.CardKeyList.size(), 6u);
    ASSERT_NE(hand.Cards[slot], nullptr);
    EXPECT_EQ(hand.Cards[slot]->Key, next);
    // The same pointer must remain, so a refresh fills the empty slot without redealing or
    // shifting the other card.
    EXPECT_EQ(hand.Cards[1 - slot], other);
  }
}

TEST_F(HandTest, LaunchOfACardInNoSlotStillQueuesItsKey) {
  // Card_Spare is owned but not in the deck, so the queue can never have dealt it into a slot.
  HandSide side(game(), DeckOf(6), {"Card_K1", "Card_K2", "Card_K3", "Card_K4", "Card_K5", "Card_K6", "Card_Spare"});
  DungeonCardData hand(side);
  const auto slots = hand.Cards;
  hand.OnShotCastleDeck(side.GetCardData("Card_Spare"));
  EXPECT_EQ(hand.Cards, slots);
  EXPECT_EQ(hand.CardKeyList.size(), 7u);
  EXPECT_EQ(hand.CardKeyList.back(), "Card_Spare");
  hand.OnShotCastleDeck(nullptr);  // nothing to queue
  EXPECT_EQ(hand.CardKeyList.size(), 7u);
}

TEST_F(HandTest, OneCardInBothSlotsLeavesOnlyTheLeftOnALaunch) {
  // A deck of one key queues eight copies of it, so both slots point at the same card object. A
  // launch that cleared every matching slot would lose two cards for one shot.
  HandSide side(game(), {"Card_K1"});
  DungeonCardData hand(side);
  CardData* card = side.GetCardData("Card_K1");
  ASSERT_EQ(hand.Cards[0], card);
  ASSERT_EQ(hand.Cards[1], card);
  hand.OnShotCastleDeck(card);
  EXPECT_EQ(hand.Cards[0], nullptr);
  EXPECT_EQ(hand.Cards[1], card);
}

TEST_F(HandTest, KeyTheSideDoesNotOwnLeavesItsSlotEmpty) {
  HandSide side(game(), {"Card_K1", "Card_Unowned"}, {"Card_K1"});
  engine.random().SetSeed(11);
  DungeonCardData hand(side);
  hand.OnClearCastleDeckAll();
  // The queue is written by hand to fix the order: the left slot draws the unowned key and gets
  // null, the right slot draws Card_K1, and one key remains.
  hand.CardKeyList = {"Card_Unowned", "Card_K1", "Card_K1"};
  hand.OnRefreshCastleDeck();
  EXPECT_EQ(hand.Cards[0], nullptr);
  EXPECT_EQ(hand.Cards[1], side.GetCardData("Card_K1"));
  EXPECT_EQ(hand.CardKeyList, std::vector<std::string>{"Card_K1"});  // the unowned key was used up
}

TEST_F(HandTest, EmptyDeckGivesAnEmptyHandInsteadOfFillingForever) {
  // Copies of an empty deck add no keys, so a fill loop that waits for the queue to reach eight
  // would never end.
  HandSide side(game(), {});
  DungeonCardData hand(side);
  EXPECT_TRUE(hand.CardKeyList.empty());
  EXPECT_EQ(hand.Cards[0], nullptr);
  EXPECT_EQ(hand.Cards[1], nullptr);
  // Dealing from an empty queue must leave the slots null instead of reading a front key that does
  // not exist.
  hand.OnRefreshCastleDeck();
  EXPECT_TRUE(hand.CardKeyList.empty());
}

TEST_F(HandTest, ListedKeyAtAFrontPlaceMovesToPlacesTwoToFive) {
  Load("8", R"(["Card_I"])");
  HandSide side(game(), DeckOf(7));
  DungeonCardData hand(side);
  for (int place : {0, 1}) {
    SCOPED_TRACE(place);
    // Collects every place reached. Sixty seeds for four possible places make it very unlikely
    // that a place within range is missed.
    std::set<int> reached;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      engine.random().SetSeed(seed);
      std::vector<std::string> others = DeckOf(7);
      hand.CardKeyList = others;
      hand.CardKeyList.insert(hand.CardKeyList.begin() + place, "Card_I");
      hand.RechangeCardIgnore();
      ASSERT_EQ(hand.CardKeyList.size(), 8u);
      const int at = IndexOf(hand.CardKeyList, "Card_I");
      EXPECT_GE(at, 2);
      EXPECT_LE(at, 5);
      reached.insert(at);
      // Taking the moved key out again must give back the original seven, which shows that the
      // move swaps no other keys.
      hand.CardKeyList.erase(hand.CardKeyList.begin() + at);
      EXPECT_EQ(hand.CardKeyList, others);  // the rest keep their order
    }
    EXPECT_EQ(reached, (std::set<int>{2, 3, 4, 5}));
  }
}

TEST_F(HandTest, ListedKeyFurtherBackStaysAndTheFirstHandNeverHoldsIt) {
  Load("8", R"(["Card_I"])");
  HandSide side(game(), {"Card_K1", "Card_K2", "Card_K3", "Card_K4", "Card_K5", "Card_K6", "Card_K7", "Card_I"});
  DungeonCardData hand(side);
  // Place 2 is the first one outside the opening hand, so the listed key may stay there.
  hand.CardKeyList = {"Card_K1", "Card_K2", "Card_I", "Card_K3", "Card_K4"};
  const std::vector<std::string> before = hand.CardKeyList;
  hand.RechangeCardIgnore();
  EXPECT_EQ(hand.CardKeyList, before);

  // A deck of eight with a count of eight queues each key once.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine.random().SetSeed(seed);
    // A fair shuffle puts Card_I in the first two of eight places about one time in four, so forty
    // seeds should need the move around ten times.
    hand.OnEnter();
    EXPECT_NE(hand.Cards[0]->Key, "Card_I") << seed;
    EXPECT_NE(hand.Cards[1]->Key, "Card_I") << seed;
  }
}

TEST_F(HandTest, QueueTooShortForTheMoveKeepsTheListedKey) {
  Load("8", R"(["Card_I"])");
  HandSide side(game(), DeckOf(4));
  DungeonCardData hand(side);
  struct Case {
    std::vector<std::string> queue;
    int expected;  // the listed key's place afterwards
  };
  // Four keys are still too few for a move, so the listed key stays in front and can be dealt.
  // Five is the shortest queue here that allows one.
  const Case cases[] = {
      {{"Card_I"}, 0},
      {{"Card_I", "Card_K1", "Card_K2"}, 0},
      {{"Card_K1", "Card_I", "Card_K2", "Card_K3"}, 1},
      {{"Card_I", "Card_K1", "Card_K2", "Card_K3", "Card_K4"}, 2},  // the only place left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue.size());
    hand.CardKeyList = c.queue;
    hand.RechangeCardIgnore();
    // The key is moved or left in place, never dropped.
    EXPECT_EQ(hand.CardKeyList.size(), c.queue.size());
    EXPECT_EQ(IndexOf(hand.CardKeyList, "Card_I"), c.expected);
  }
}

}  // namespace
}  // namespace qm::testing
