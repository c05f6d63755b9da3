/*
 * Builds PvP opponents from numbered seeds and checks what is drawn for them: level, name, aim
 * spread, cards, skins and artifact. A test first sets the profile or loads changed tables, then
 * calls MakeEnemy once per seed and compares the results with a range or with an exact set of
 * values. Tests that change the tables call Load before UseFixedEnemyLevel1 and build opponents
 * only after both. Data errors collect in the fixture's warnings, where one faulty row must show
 * up once however many opponents read it.
 */
#include "battle/flow/pvp_enemy_user_data.h"

#include <algorithm>
#include <map>
#include <set>

#include "battle_sides_fixture.h"

namespace qm::testing {
namespace {

using ::testing::AllOf;
using ::testing::Ge;
using ::testing::Le;

// Enough seeds for exact set comparisons: with ten equally likely levels, the chance that 200
// draws miss a given one is 0.9^200, below one in a billion.
constexpr uint64_t kSeeds = 200;

// Reduces the cards to their distinct levels, so order and repeats don't matter; an empty list
// gives an empty set.
std::set<int> Levels(const std::vector<std::unique_ptr<CardData>>& cards) {
  std::set<int> levels;
  for (const auto& card : cards)
    levels.insert(card->level);
  return levels;
}

struct StreakCase {
  const char* name;
  int pvpTrophy;  // picks the PvPLevel row
  int continueWin;
  std::set<int> levels;  // every enemy level the seeds give
};

// The bonus is 0.5 a win after the first; PvPLevel_1 draws 1 to 10.
const StreakCase kStreakCases[] = {
    {"no streak", 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"a single win adds nothing", 0, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    // 1.5 + r taken half to even (2.5 -> 2, 3.5 -> 4), capped at 10.
    {"four wins add three bonuses before rounding", 0, 4, {2, 4, 6, 8, 10}},
    {"capped at the row's max", 150, 10, {1}},
};

// Comparing whole sets catches a level that never comes up as well as one that should not. With
// four wins the bonus is 1.5: a draw of 1 gives 2.5 and so 2, a draw of 2 gives 3.5 and so 4, and
// a draw of 10 gives 11.5, which the cap brings back to 10.
TEST_F(SidesTest, OpponentLevelIsTheDrawPlusTheStreakBonusRoundedHalfEvenAndCapped) {
  for (const StreakCase& c : kStreakCases) {
    SCOPED_TRACE(c.name);
    user().pvpTrophy = c.pvpTrophy;
    user().pvpContinueWin = c.continueWin;
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
      auto enemy = MakeEnemy(seed);
      // Stops the test here, because the next line reads through the pointer.
      ASSERT_NE(enemy->tableEnemyLevelData, nullptr);
      seen.insert(enemy->tableEnemyLevelData->level);
    }
    EXPECT_EQ(seen, c.levels);
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SidesTest, OpponentLevelOutsideTheTableTakesTheNearestRowAndWarnsOnce) {
  // Each pair is a trophy count and the level expected for it: draws of 25 to 30 fall back to row
  // 20, a draw of 0 goes up to row 1.
  const std::pair<int, int> cases[] = {{250, 20}, {350, 1}};  // levels 25-30 and 0
  for (const auto& [trophy, level] : cases) {
    SCOPED_TRACE(trophy);
    user().pvpTrophy = trophy;
    for (uint64_t seed = 1; seed <= 5; ++seed)
      EXPECT_EQ(MakeEnemy(seed)->tableEnemyLevelData->level, level);
  }
  // Five opponents were built from each row, so a count of 1 shows that repeats are held back, and
  // that the warning for one row doesn't silence the other.
  EXPECT_EQ(Warnings("PvPLevel row \"PvPLevel_3\""), 1);
  EXPECT_EQ(Warnings("PvPLevel row \"PvPLevel_4\""), 1);
}

// Changes only the player's level between passes. The opponent's level must follow it, while
// trophies, castle, turrets and aim spread keep to the same row values at levels 1, 7 and 30.
TEST_F(SidesTest, OpponentPlaysAtThePlayersLevelWithRowCrownsCastleAndName) {
  UseFixedEnemyLevel1();
  std::set<std::string> names;
  for (int level : {1, 7, 30}) {
    user().level = level;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
      auto enemy = MakeEnemy(seed);
      EXPECT_EQ(enemy->teamType, eTeamType::Enemy);
      EXPECT_EQ(enemy->level, level);
      EXPECT_THAT(enemy->pvpTrophy, AllOf(Ge(10), Le(19)));
      EXPECT_EQ(enemy->castleHP, 1001);  // 1001.7 truncated
      EXPECT_EQ(enemy->turretAtk, 20);
      EXPECT_THAT(enemy->randomAngle, AllOf(Ge(10.f), Le(20.f)));
      EXPECT_EQ(enemy->artifactData, nullptr);
      // A name after the 100 suggestions, with its own emblem.
      ASSERT_EQ(enemy->nickName.rfind("Foe", 0), 0u) << enemy->nickName;
      // Dropping the three letters of "Foe" leaves the number, so "Foe2" must come with
      // "Emblem_F2". This shows that name and emblem are taken from the same entry; the prefix
      // check above makes the substr valid.
      EXPECT_EQ(enemy->emblemkey, "Emblem_F" + enemy->nickName.substr(3));
      names.insert(enemy->nickName);
    }
  }
  // Every name past the suggestions has to turn up over the seeds, and no other.
  EXPECT_EQ(names, (std::set<std::string>{"Foe1", "Foe2", "Foe3"}));
  EXPECT_TRUE(warnings.empty());
}

// With no names left after the suggestions the draw falls back to the suggestions themselves,
// rather than leaving the opponent nameless.
TEST_F(SidesTest, OpponentWithoutNamesAfterTheSuggestionsTakesASuggestionAndWarnsOnce) {
  Load({.extend = {}, .opponentNicknames = 0});
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    auto enemy = MakeEnemy(seed);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(enemy->nickName.rfind("Suggest", 0), 0u) << enemy->nickName;
    EXPECT_EQ(enemy->emblemkey, "Emblem_S");
  }
  EXPECT_EQ(Warnings("NickName"), 1);
}

TEST_F(SidesTest, OpponentAimSpreadIsZeroWhenTheRowHasNoRange) {
  // One value is not a range and an empty text holds none; both must give a spread of exactly 0
  // instead of a random angle.
  for (const char* angles : {"[5]", ""}) {
    SCOPED_TRACE(angles);
    EnemyRowSpec row;
    row.angles = angles;
    Load({.extend = WithEnemyRow1(row)});
    UseFixedEnemyLevel1();
    EXPECT_EQ(MakeEnemy(1)->randomAngle, 0.f);
    EXPECT_EQ(MakeEnemy(2)->randomAngle, 0.f);
    // Two opponents read the row in each pass, yet it is reported once.
    EXPECT_EQ(Warnings("difficulty_angle_range"), 1);
  }
}

// Checks the card draw as a whole: six different cards, taken from the keys the profile has but
// held as separate objects, and a deck listing the same keys in the same order.
TEST_F(SidesTest, OpponentHasSixDistinctNewCardsOfTheProfilesKeysAndADeckOfThem) {
  UseFixedEnemyLevel1();
  std::set<std::string> profileKeys;
  for (const auto& card : user().cardDataList)
    profileKeys.insert(card->Key);
  // Collects whole key sequences, so the same six cards in another order count as a different
  // result.
  std::set<std::vector<std::string>> orders;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    auto enemy = MakeEnemy(seed);
    // The opponent must have lists of its own; pointing at the profile's lists would let its
    // levels and skins reach the player's data.
    ASSERT_NE(enemy->cardDataList, &user().cardDataList);
    ASSERT_NE(enemy->skinDataList, &user().skinDataList);
    const std::vector<std::string> keys = CardKeys(*enemy);
    // Every grade's chance adds up to 1 by Normal, so every slot fills.
    ASSERT_EQ(keys.size(), 6u) << "seed " << seed;
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 6u) << "seed " << seed;
    EXPECT_EQ(enemy->deckData->keyList, keys);
    for (const auto& card : *enemy->cardDataList) {
      EXPECT_TRUE(profileKeys.count(card->Key)) << card->Key;
      // The same key must lead to a different object than the profile's card, so that setting the
      // opponent's level leaves the player's card alone.
      EXPECT_NE(card.get(), game().GetCardData(card->Key));
      EXPECT_THAT(card->level, AllOf(Ge(1), Le(2)));
      // A new card has to be tied to the game data as well, not just carry a key and a level.
      EXPECT_EQ(card->game(), &game());
    }
    // Deck slot 0 must resolve to the opponent's own first card, not to the profile's card of that
    // key.
    EXPECT_EQ(enemy->GetDeckCardData(0), enemy->cardDataList->front().get());
    orders.insert(keys);
  }
  // More than 100 different sequences are required from the 200 seeds; a few repeats by chance are
  // allowed.
  EXPECT_GT(orders.size(), kSeeds / 2);  // shuffled, not a fixed pick
}

// One enemy row with the deck it must give. An empty level set goes with zero cards.
struct DeckRowCase {
  const char* name;
  EnemyRowSpec row;
  size_t cards;
  std::set<int> levels;
  const char* warning;  // a data error the row must report once, or null
};

// The three lists run by grade, from Normal at index 0 to Legend at index 3, while the search runs
// from Legend down and adds up the chances. For [0.5, 0.25, 0.25, 0] the running sum is 0, 0.25,
// 0.5 and finally 1 at Normal.
EnemyRowSpec Deck(std::string probabilities, std::string minLevels, std::string maxLevels) {
  EnemyRowSpec row;
  row.probabilities = std::move(probabilities);
  row.minLevels = std::move(minLevels);
  row.maxLevels = std::move(maxLevels);
  return row;
}

// Most rows give Legend a chance of 1, so that every later grade passes too and the levels alone
// decide. With the short lists [2, 2], indexes 3 and 2 read as level 0 and index 1 is the first to
// yield, at level 2. The fifth grade would give cards of level 4 if it were read; the expected
// count is 0.
const DeckRowCase kDeckRowCases[] = {
    // Legend passes its chance of 1 but draws level 0; Normal then passes on the same sum.
    {"a grade of max level 0 never yields", Deck("[0, 0, 0, 1]", "[3, 0, 0, 0]", "[3, 0, 0, 0]"), 6, {3}, nullptr},
    {"all levels 0 give no card", Deck("[0, 0, 0, 1]", "[0, 0, 0, 0]", "[0, 0, 0, 0]"), 0, {}, nullptr},
    // Only Normal draws a level; its own chance is 0.5 but the running sum is 1.
    {"a running chance of 1 always passes",
     Deck("[0.5, 0.25, 0.25, 0]", "[1, 0, 0, 0]", "[1, 0, 0, 0]"),
     6,
     {1},
     nullptr},
    {"short level lists read as level 0", Deck("[0, 0, 0, 1]", "[2, 2]", "[2, 2]"), 6, {2}, "fewer deck levels"},
    {"a fifth grade is ignored",
     Deck("[0, 0, 0, 0, 1]", "[0, 0, 0, 0, 4]", "[0, 0, 0, 0, 4]"),
     0,
     {},
     "more than four"},
};

TEST_F(SidesTest, OpponentCardLevelsAndChancesFollowTheRowGradeByGrade) {
  for (const DeckRowCase& c : kDeckRowCases) {
    SCOPED_TRACE(c.name);
    // Each case replaces the enemy row before any opponent is built, so all 50 seeds read the same
    // probabilities and levels.
    Load({.extend = WithEnemyRow1(c.row)});
    UseFixedEnemyLevel1();
    for (uint64_t seed = 1; seed <= 50; ++seed) {
      auto enemy = MakeEnemy(seed);
      ASSERT_EQ(enemy->cardDataList->size(), c.cards) << "seed " << seed;
      if (c.cards) {
        EXPECT_EQ(Levels(*enemy->cardDataList), c.levels) << "seed " << seed;
      }
    }
    if (c.warning) {
      EXPECT_EQ(Warnings(c.warning), 1);
    } else {
      // GoogleTest evaluates the streamed part only when the check fails, so front() is never
      // called on an empty list.
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
  }
}

// Returns a table edit that adds one name list per concept and the two rows that tie them
// together: weight i belongs to concept i. It captures by copy, so the returned function doesn't
// depend on the arguments staying alive.
std::function<void(TableAsset&)> WithConcepts(const std::string& weights, const std::vector<std::string>& concepts) {
  return [=](TableAsset& asset) {
    std::string keys;
    for (size_t i = 0; i < concepts.size(); ++i) {
      const std::string name = "DefineNameList_C" + std::to_string(i);
      asset.Row(name, "DefineNameList", "\"list\": " + concepts[i]);
      // Builds the inside of a JSON array, with a comma before every name but the first: two
      // concepts give "DefineNameList_C0", "DefineNameList_C1".
      keys += (i ? ", \"" : "\"") + name + "\"";
    }
    asset.Row("DefineValueList_PVP_ENEMY_DECK_CONCEPT_PROBABILITYS", "DefineValueList", "\"list\": " + weights);
    asset.Row("DefineNameList_PVP_ENEMY_DECK_CONCEP_KEYS", "DefineNameList", "\"list\": [" + keys + "]");
  };
}

// Counts matching entries rather than distinct keys, so a card that was dealt twice would count
// twice.
int CountOf(const std::vector<std::string>& keys, const std::set<std::string>& wanted) {
  return int(std::count_if(keys.begin(), keys.end(), [&](const std::string& key) { return wanted.count(key) > 0; }));
}

TEST_F(SidesTest, OpponentConceptFiltersItsSlotsAndLeavesTheRestFree) {
  // The weights pick the second concept; its three Melee slots take the only
  // three Melee cards, and slots 3 to 5 take any card.
  Load({.extend = WithConcepts("[0, 1]", {R"(["Skill", "Skill", "Skill", "Skill", "Skill", "Skill"])",
                                          R"(["Melee", "Melee", "Melee"])"})});
  UseFixedEnemyLevel1();
  const std::set<std::string> melee{"Card_31001", "Card_31002", "Card_31003"};
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    const std::vector<std::string> keys = CardKeys(*MakeEnemy(seed));
    ASSERT_EQ(keys.size(), 6u) << "seed " << seed;
    // Exactly three, not at least three: the free slots may take any card, but all Melee cards are
    // used by then and a card can't be dealt twice.
    EXPECT_EQ(CountOf(keys, melee), 3) << "seed " << seed;
  }
}

TEST_F(SidesTest, OpponentSearchWrapsToLegendAndLeavesASlotEmptyWhenNoGradeHasTheType) {
  // The only Support card is a Legend: found from any grade through the wrap
  // from Normal to Legend. The second Support slot finds none and stays empty.
  Load({.extend = WithConcepts("[1]", {R"(["Support", "Support"])"})});
  UseFixedEnemyLevel1();
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    const std::vector<std::string> keys = CardKeys(*MakeEnemy(seed));
    // Of six slots, one takes the Support card, one stays empty and four are free, which leaves
    // five cards. An empty slot must not end the draw for the slots behind it.
    ASSERT_EQ(keys.size(), 5u) << "seed " << seed;
    EXPECT_EQ(CountOf(keys, {"Card_34001"}), 1) << "seed " << seed;
  }
}

// What a card shows of its skins: the list it holds and, separately, whether one of them is worn.
struct SkinView {
  std::vector<std::string> keys;  // of the card's skin list
  bool equipped = false;
};

// Reads the worn state from skinKey and not from the list, so a card that lists skins without
// wearing one can be told apart.
SkinView SkinsOf(CardData& card) {
  SkinView view;
  for (const SkinData* skin : card.GetSkinDataList())
    view.keys.push_back(skin->Key);
  view.equipped = !card.skinKey.empty();
  return view;
}

// Uses the fixture's row as it is, without a skin count: neither the opponent's skin list nor any
// card may hold a skin.
TEST_F(SidesTest, OpponentWithoutSkinCountWearsNoSkins) {
  UseFixedEnemyLevel1();
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    auto enemy = MakeEnemy(seed);
    EXPECT_TRUE(enemy->skinDataList->empty());
    for (const auto& card : *enemy->cardDataList)
      EXPECT_TRUE(card->skinKey.empty()) << card->Key;
  }
}

TEST_F(SidesTest, OpponentSkinsAreOwnedCopiesAtRowLevelsOneWornPerCard) {
  EnemyRowSpec row;
  // A count of up to 6 can reach every card of the deck, and the narrow level range 2 to 3 lies
  // above the profile's level 1, so copied levels would stand out.
  row.skinCountMax = 6;
  row.skinMin = 2;
  row.skinMax = 3;
  Load({.extend = WithEnemyRow1(row)});
  UseFixedEnemyLevel1();
  // The full skin list expected on each card that has usable skins. Card_31001 must list both of
  // its skins although it wears only one.
  const std::map<std::string, std::vector<std::string>> skinsOfCard{{"Card_10001", {"Skin_1001"}},
                                                                    {"Card_31001", {"Skin_5001", "Skin_5002"}}};
  // Set once a dressed card was checked. Without it the test would pass even if no seed ever gave
  // a skin.
  bool sawSkins = false;
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    auto enemy = MakeEnemy(seed);
    size_t copies = 0;
    for (const auto& card : *enemy->cardDataList) {
      auto it = skinsOfCard.find(card->Key);
      const SkinView view = SkinsOf(*card);
      if (it == skinsOfCard.end() || !view.equipped) {
        // No skins of its own (Card_31002's row names a skin with no record), or the draw of n stopped first.
        EXPECT_FALSE(view.equipped) << card->Key;
        continue;
      }
      sawSkins = true;
      EXPECT_EQ(view.keys, it->second);
      EXPECT_TRUE(std::count(it->second.begin(), it->second.end(), card->skinKey)) << card->skinKey;
      ASSERT_NE(card->GetSkinData(), nullptr);
      EXPECT_NE(card->GetSkinData(), game().GetSkinData(card->skinKey)) << "the worn skin is the opponent's own copy";
      EXPECT_TRUE(card->GetSkinData()->isExist);
      for (const SkinData* skin : card->GetSkinDataList()) {
        EXPECT_NE(skin, game().GetSkinData(skin->Key));
        EXPECT_TRUE(skin->isExist);
        EXPECT_THAT(skin->level, AllOf(Ge(2), Le(3)));
        // Compares addresses, not keys: the card's pointer must lead into the opponent's own list,
        // which owns the skin.
        EXPECT_TRUE(std::any_of(enemy->skinDataList->begin(), enemy->skinDataList->end(),
                                [&](const auto& own) { return own.get() == skin; }));
      }
      // Adds up the skins of the dressed cards, 2 for Card_31001 and 1 for Card_10001. The total
      // must match the opponent's list, so no skin is made for a card that doesn't wear one.
      copies += view.keys.size();
    }
    EXPECT_EQ(enemy->skinDataList->size(), copies);
  }
  EXPECT_TRUE(sawSkins);
  // The profile's skins are left as they were.
  for (const char* key : {"Skin_1001", "Skin_5001", "Skin_5002"}) {
    EXPECT_FALSE(game().GetSkinData(key)->isExist) << key;
    EXPECT_EQ(game().GetSkinData(key)->level, 1) << key;
  }
}

// Allows a single skin and looks at which card gets it. Cards without skins may come first, but
// they must not use up that one.
TEST_F(SidesTest, OpponentCardsWithoutSkinsDoNotUseUpTheSkinCount) {
  EnemyRowSpec row;
  row.skinCountMax = 1;
  Load({.extend = WithEnemyRow1(row)});
  UseFixedEnemyLevel1();
  bool skinnedAfterOthers = false;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    auto enemy = MakeEnemy(seed);
    // An index of -1 means not found; 0 is a real position, the first card of the deck.
    int firstSkinnable = -1, worn = 0, wornAt = -1;
    for (size_t i = 0; i < enemy->cardDataList->size(); ++i) {
      CardData& card = *(*enemy->cardDataList)[i];
      const bool skinnable = card.Key == "Card_10001" || card.Key == "Card_31001";
      if (skinnable && firstSkinnable < 0) firstSkinnable = int(i);
      if (!card.skinKey.empty()) ++worn, wornAt = int(i);
    }
    ASSERT_LE(worn, 1) << "seed " << seed;
    // With a count of 1 the first card that has skins wears one, wherever it stands.
    if (worn == 1) {
      EXPECT_EQ(wornAt, firstSkinnable) << "seed " << seed;
      // A skin worn behind index 0 means that cards without skins were passed over first. At least
      // one seed has to show this, or the rule was never put to the test.
      if (wornAt > 0) skinnedAfterOthers = true;
    }
  }
  EXPECT_TRUE(skinnedAfterOthers);
}

// The row's artifact level range and the exact set of levels it must lead to.
struct EnemyArtifactCase {
  int min, max;
  std::set<int> levels;
};

const EnemyArtifactCase kEnemyArtifactCases[] = {
    {3, 12, {10, 11, 12}},
    {12, 12, {12}},
    {7, 7, {10}},
    {1, 3, {10}},
};

// The drawn level is raised to 10 when it is lower. A range of 3 to 12 therefore gives 10, 11 and
// 12, with every draw from 3 to 10 ending at 10, while 1 to 3 gives 10 alone.
TEST_F(SidesTest, OpponentArtifactIsAnOwnedCopyAtTheRowsLevelButAtLeast10) {
  for (const EnemyArtifactCase& c : kEnemyArtifactCases) {
    SCOPED_TRACE(std::to_string(c.min) + "-" + std::to_string(c.max));
    EnemyRowSpec row;
    row.artifactMin = c.min;
    row.artifactMax = c.max;
    Load({.extend = WithEnemyRow1(row)});
    UseFixedEnemyLevel1();
    const ArtifactData& chosen = *game().GetArtifactData("Rune_UserHP");
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 100; ++seed) {
      auto enemy = MakeEnemy(seed);
      enemy->SetArtifact(chosen);
      ASSERT_NE(enemy->artifactData, nullptr);
      EXPECT_EQ(enemy->artifactData->Key, "Rune_UserHP");
      EXPECT_TRUE(enemy->artifactData->isExist);
      EXPECT_NE(enemy->artifactData.get(), &chosen);
      seen.insert(enemy->artifactData->level);
    }
    EXPECT_EQ(seen, c.levels);
    // The copy is marked as owned, but the profile's record it was made from must still be unowned
    // after 100 opponents.
    EXPECT_FALSE(chosen.isExist);
  }
}

// Two opponents from one seed must agree on every value compared here, which makes any failing
// seed of the other tests repeatable. The level data is compared by address, as both must point to
// the same table row.
TEST_F(SidesTest, TheSameSeedGivesTheSameOpponent) {
  auto a = MakeEnemy(77);
  auto b = MakeEnemy(77);
  EXPECT_EQ(a->tableEnemyLevelData, b->tableEnemyLevelData);
  EXPECT_EQ(a->nickName, b->nickName);
  EXPECT_EQ(a->pvpTrophy, b->pvpTrophy);
  EXPECT_EQ(a->randomAngle, b->randomAngle);
  EXPECT_EQ(CardKeys(*a), CardKeys(*b));
  EXPECT_EQ(Levels(*a->cardDataList), Levels(*b->cardDataList));
}

}  // namespace
}  // namespace qm::testing
