/*
 * Checks the life of a reward from construction to grant: how its type, key and amount are
 * settled, how a box or bundle draws its contents, and how the player's data changes when it is
 * added. The constructor resolves rate types and reward-box keys, GetRewardList draws the contents
 * on first use and keeps them, and AddReward grants them and reports the result to the recorder.
 * The fixture tests call Start() first and then work on the shared user data, whose bestArena
 * steers both scaling and drawing. Draws come from the engine's Game random stream, which a test
 * seeds where it needs the same result twice.
 */
#include <filesystem>
#include <map>

#include "progress_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

// Each amount is cut to a whole number before it is added, so two amounts of 1.5 would sum to 2,
// not 3.
int Sum(const std::vector<RewardData>& rewards, eRewardType type) {
  int sum = 0;
  for (const RewardData& reward : rewards)
    if (reward.rewardType == type) sum += int(reward.amount);
  return sum;
}

// Returns copies in their original order. Tests index the result by position, with a box's Normal
// cards ahead of its Rare one, and the copies stay valid after the box is gone.
std::vector<RewardData> OfType(const std::vector<RewardData>& rewards, eRewardType type) {
  std::vector<RewardData> out;
  for (const RewardData& reward : rewards)
    if (reward.rewardType == type) out.push_back(reward);
  return out;
}

TEST_F(ProgressTest, RateRewardsBecomeTheirCurrencyScaledByTheBestArena) {
  Start();
  struct Case {
    int bestArena;
    eRewardType type;
    float amount;
    eRewardType becomes;
    float expected;
  };
  // The amount is multiplied by the arena's own reward: with 101 gold at arena 1, 1.5 gives 151.5,
  // and gems go from 3 to 4.5. Where no arena matches, the type is still converted but the amount
  // becomes 0.
  const Case cases[] = {
      {1, eRewardType::GoldRate, 1.5f, eRewardType::Gold, 151},  // 151.5 truncated
      {1, eRewardType::GemRate, 1.5f, eRewardType::Gem, 4.5f},  // kept as it is
      {1, eRewardType::SkinScrollRate, 2, eRewardType::SkinScroll, 8},
      {2, eRewardType::GoldRate, 1, eRewardType::Gold, 200},
      {4, eRewardType::GoldRate, 3, eRewardType::Gold, 0},  // no fourth arena
      {0, eRewardType::GemRate, 2, eRewardType::Gem, 0},
  };
  for (const Case& c : cases) {
    // Has to be set before the reward is built, because the scaling happens in the constructor.
    User().bestArena = c.bestArena;
    RewardData reward(c.type, c.amount, "", eRewardCondition::Arena);
    EXPECT_EQ(reward.rewardType, c.becomes) << int(c.type) << " at arena " << c.bestArena;
    EXPECT_FLOAT_EQ(reward.amount, c.expected) << int(c.type) << " at arena " << c.bestArena;
  }
  // A rate reward that carries a key keeps its type and grants nothing.
  User().bestArena = 1;
  RewardData keyed(eRewardType::GoldRate, 2, "Shop_Gold_1", eRewardCondition::None);
  EXPECT_EQ(keyed.rewardType, eRewardType::GoldRate);
  const int gold = User().gold;
  Data::Game().AddReward(keyed);
  EXPECT_EQ(User().gold, gold);
  // A gem amount with a fraction is granted truncated.
  RewardData gems(eRewardType::GemRate, 1.5f, "", eRewardCondition::Arena);
  const int gem = User().gem;
  Data::Game().AddReward(gems);
  // The 4.5 survives in the reward and loses its fraction only when granted. Gold has already been
  // truncated at construction.
  EXPECT_EQ(User().gem, gem + 4);
}

TEST_F(ProgressTest, BoxesAndBundlesGetTheirRewardBoxKeys) {
  Start();
  const std::pair<eRewardType, std::string> cases[] = {
      {eRewardType::NormalCardBundle, "RewardBox_210001"}, {eRewardType::LegendCardBundle, "RewardBox_210004"},
      {eRewardType::NormalRuneBundle, "RewardBox_220001"}, {eRewardType::LegendRuneBundle, "RewardBox_220004"},
      {eRewardType::WoodBox, "RewardBox_10001"},           {eRewardType::DiamondBox, "RewardBox_10006"},
      {eRewardType::RuneLowBox, "RewardBox_20001"},        {eRewardType::RuneBestBox, "RewardBox_20004"},
      {eRewardType::ShopCardBoxA, "RewardBox_110001"},     {eRewardType::ShopRuneBoxA, "RewardBox_110001"},
      {eRewardType::ShopCardBoxC, "RewardBox_110003"},     {eRewardType::ShopRuneBoxC, "RewardBox_110003"},
      {eRewardType::Gold, ""},                             {eRewardType::ExpBooster, ""},
  };
  // The key is filled in by the constructor from the type. Card and rune shop boxes of the same
  // letter share one key, and types without contents get none.
  for (const auto& [type, key] : cases) EXPECT_EQ(RewardData(type, 1, "").key, key) << int(type);
  // A key passed by the caller wins over the one that belongs to the type.
  EXPECT_EQ(RewardData(eRewardType::WoodBox, 1, "RewardBox_20002").key, "RewardBox_20002");
}

// The number of kinds depends on the grade as well as the count: 50 copies are one kind for Legend
// but four for Rare. The pair 999 and 1000 pins the step from five kinds to six. The result is an
// upper limit, since a draw cannot use more kinds than there are candidates.
TEST(RewardDataKinds, BundleKindCountGrowsWithTheCount) {
  struct Case {
    eGradeType grade;
    int count;
    int kinds;
  };
  const Case cases[] = {
      {eGradeType::Legend, 50, 1}, {eGradeType::Normal, 4, 1},   {eGradeType::Rare, 9, 2},
      {eGradeType::Unique, 7, 3},  {eGradeType::Rare, 50, 4},    {eGradeType::Normal, 99, 3},
      {eGradeType::Normal, 499, 4}, {eGradeType::Normal, 999, 5}, {eGradeType::Normal, 1000, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewardData::GetBundleKindCount(c.grade, c.count), c.kinds) << int(c.grade) << " x" << c.count;
  }
  EXPECT_TRUE(RewardData::IsCardKind(eRewardType::ShopCardBoxB));
  EXPECT_TRUE(RewardData::IsRuneKind(eRewardType::ShopRuneBoxB));
  // A bundle has a reward-box key like a box does, yet IsBox does not count it as one.
  EXPECT_FALSE(RewardData::IsBox(eRewardType::LegendCardBundle));
  EXPECT_TRUE(RewardData::IsBoosterKind(eRewardType::TrophyTradeBooster));
  EXPECT_FALSE(RewardData::IsBoosterKind(eRewardType::NoAds));
}

TEST_F(ProgressTest, ABoxIsDrawnOncePerObjectAndASeedReplaysIt) {
  Start();
  // Seeding must come before the first GetRewardList call, as that is when the contents are drawn.
  engine.random(RandomStream::Game).SetSeed(7);
  RewardData box(eRewardType::WoodBox, 1, "");
  // Copied out of the box, so that later calls can be compared with what the first one returned.
  std::vector<RewardData> first = *box.GetRewardList();
  // Gold by the best arena's reward, gems from the range, 10 Normal cards of
  // the arena's two in two parts and 2 copies of one Rare card.
  EXPECT_EQ(Sum(first, eRewardType::Gold), 101);
  const int gems = Sum(first, eRewardType::Gem);
  EXPECT_GE(gems, 2);
  EXPECT_LE(gems, 5);
  std::vector<RewardData> cards = OfType(first, eRewardType::Card);
  // An assertion that stops the test, because the lines below index three cards.
  ASSERT_EQ(cards.size(), 3u);
  // How the ten copies are divided is random; only the total and the two different keys are fixed.
  EXPECT_EQ(cards[0].amount + cards[1].amount, 10);
  EXPECT_NE(cards[0].key, cards[1].key);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(cards[i].key == "Card_101" || cards[i].key == "Card_102") << cards[i].key;
  EXPECT_TRUE(cards[2].key == "Card_201" || cards[2].key == "Card_202");
  EXPECT_EQ(cards[2].amount, 2);

  // The same object keeps its contents, whatever the random source does.
  engine.random(RandomStream::Game).SetSeed(99);
  const std::vector<RewardData>* again = box.GetRewardList();
  ASSERT_EQ(again->size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ((*again)[i].key, first[i].key);
    EXPECT_EQ((*again)[i].amount, first[i].amount);
  }
  // A fresh object draws again: on the same seed, the same contents.
  engine.random(RandomStream::Game).SetSeed(7);
  // The amounts and keys depend on the stream's state at the first draw, so the new object needs
  // the same seed again to match.
  RewardData replay(eRewardType::WoodBox, 1, "");
  const std::vector<RewardData>& replayed = *replay.GetRewardList();
  ASSERT_EQ(replayed.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(replayed[i].key, first[i].key);
    EXPECT_EQ(replayed[i].amount, first[i].amount);
  }
  // Draws over many fresh boxes reach both Normal cards in first place.
  std::map<std::string, int> firstCard;
  // The stream simply runs on from seed 7 here, so these forty draws come out the same on each
  // run. Reseeding inside the loop would repeat one box forty times.
  for (int i = 0; i < 40; ++i) {
    RewardData fresh(eRewardType::WoodBox, 1, "");
    firstCard[OfType(*fresh.GetRewardList(), eRewardType::Card)[0].key] += 1;
  }
  EXPECT_EQ(firstCard.size(), 2u);
}

TEST_F(ProgressTest, ACardBoxGrowsWithTheBestArenaAndShopBoxesIgnoreIt) {
  Start();
  User().bestArena = 2;
  RewardData box(eRewardType::SilverBox, 1, "");
  const std::vector<RewardData> contents = *box.GetRewardList();
  EXPECT_EQ(Sum(OfType(contents, eRewardType::Card), eRewardType::Card), 15 + 2);  // 10 x 1.5, then Rare 2
  EXPECT_EQ(Sum(contents, eRewardType::Gold), 200);

  // Card_103 opens at arena 2: an arena box at arena 1 never offers it, a shop box does.
  User().bestArena = 1;
  // The shop box yields three entries for three Normal cards, so Card_103 does not depend on luck
  // there. The repeats matter for the arena box, where a single draw could leave the card out by
  // chance.
  bool arenaBoxHas103 = false, shopBoxHas103 = false;
  for (int i = 0; i < 20; ++i) {
    RewardData arenaBox(eRewardType::WoodBox, 1, "");
    for (const RewardData& r : *arenaBox.GetRewardList()) arenaBoxHas103 |= r.key == "Card_103";
    RewardData shopBox(eRewardType::ShopCardBoxA, 1, "");
    const std::vector<RewardData>& shopContents = *shopBox.GetRewardList();
    EXPECT_EQ(Sum(shopContents, eRewardType::Card), 9);
    EXPECT_EQ(shopContents.size(), 3u);  // three Normal cards for three kinds
    for (const RewardData& r : shopContents) shopBoxHas103 |= r.key == "Card_103";
  }
  EXPECT_FALSE(arenaBoxHas103);
  EXPECT_TRUE(shopBoxHas103);
}

TEST_F(ProgressTest, ContentsSplitOverTheCandidatesThereAre) {
  Start();
  // Six copies for five kinds, but only two Normal runes: two parts.
  RewardData runes(eRewardType::RuneLowBox, 1, "");
  const std::vector<RewardData>& artifacts = *runes.GetRewardList();
  ASSERT_EQ(artifacts.size(), 2u);
  // The split between the two runes is random, but no copies are lost when fewer kinds exist than
  // were asked for.
  EXPECT_EQ(artifacts[0].amount + artifacts[1].amount, 6);
  EXPECT_NE(artifacts[0].key, artifacts[1].key);
  for (const RewardData& r : artifacts) EXPECT_EQ(r.rewardType, eRewardType::Artifact);

  // A Rare bundle of 50 may be split into 4 kinds; there are two Rare cards.
  RewardData rare(eRewardType::RareCardBundle, 50, "");
  const std::vector<RewardData>& rareCards = *rare.GetRewardList();
  ASSERT_EQ(rareCards.size(), 2u);
  EXPECT_EQ(rareCards[0].amount + rareCards[1].amount, 50);

  // A filter refuses cards.
  RewardData normal(eRewardType::NormalCardBundle, 12, "");
  // The filter must be set before the first GetRewardList call; contents already drawn are kept
  // and would not be filtered. With Card_101 refused, all 12 copies go to Card_102.
  normal.onMatchFunc = [](const std::string& key) { return key != "Card_101"; };
  const std::vector<RewardData>& filtered = *normal.GetRewardList();
  ASSERT_EQ(filtered.size(), 1u);
  EXPECT_EQ(filtered[0].key, "Card_102");
  EXPECT_EQ(filtered[0].amount, 12);
}

// A Legend bundle does not split its count: one card is picked by weight and takes all 50 copies.
TEST_F(ProgressTest, ALegendBundleIsOneCardChosenByWeight) {
  Start();
  int heavy = 0;
  const int draws = 400;
  for (int i = 0; i < draws; ++i) {
    RewardData bundle(eRewardType::LegendCardBundle, 50, "");
    const std::vector<RewardData>& cards = *bundle.GetRewardList();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].amount, 50);
    heavy += cards[0].key == "Card_402";
  }
  // Weights 1 and 3.
  EXPECT_GT(heavy, draws * 65 / 100);
  EXPECT_LT(heavy, draws * 85 / 100);
}

// Builds its own small tables, since neither Legend card may carry a weight. The total weight is
// then zero, and the choice has to fall through to the last card, Card_2, on each draw.
TEST(RewardDataLegend, LegendCardsWithoutWeightsGiveTheLastOneWithoutDividingByZero) {
  Engine engine;
  TableAsset asset;
  asset.Row("Card_1", "Card", R"("card_type": "Character", "grade_type": "Legend", "gain_arena": 1)");
  asset.Row("Card_2", "Card", R"("card_type": "Character", "grade_type": "Legend", "gain_arena": 1)");
  // This is the key a LegendCardBundle gets from its constructor. Without the row GetRewardList
  // would return null, and the loop below dereferences it.
  asset.Row("RewardBox_210004", "RewardBox", R"("legend_default": 1, "legend_probability": 1)");
  ASSERT_TRUE(Data::Tables().LoadText(asset.Text(), "fixture").ok);
  // Both cards open at arena 1, so the player is placed there before the bundles are drawn.
  Data::User().bestArena = 1;
  for (int i = 0; i < 10; ++i) {
    RewardData bundle(eRewardType::LegendCardBundle, 5, "");
    const std::vector<RewardData>& cards = *bundle.GetRewardList();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].key, "Card_2");
  }
}

TEST_F(ProgressTest, AddRewardGrantsEachTypeAndReportsIt) {
  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  // Each case pairs a reward with a function that reads the value it should change. The test
  // compares the reading before and after the grant, so starting balances do not matter.
  struct Case {
    RewardData reward;
    std::function<int()> read;
    int gained;
  };
  // The Building case expects a gain of 1 from this flag, which can only show if the flag starts
  // out false.
  user.tavrendelData.skinData->isExist = false;
  std::vector<Case> cases;
  cases.push_back({RewardData(eRewardType::Gold, 25.9f, ""), [&] { return user.gold; }, 25});
  cases.push_back({RewardData(eRewardType::Gem, 7, ""), [&] { return user.gem; }, 7});
  cases.push_back({RewardData(eRewardType::SkinScroll, 3, ""), [&] { return user.skinScroll; }, 3});
  cases.push_back({RewardData(eRewardType::BuffCoin, 4, ""), [&] { return user.buffCoin; }, 4});
  cases.push_back({RewardData(eRewardType::Exp, 30, ""), [&] { return user.exp; }, 30});
  cases.push_back({RewardData(eRewardType::Card, 5, "Card_201"), [&] { return game.GetCardData("Card_201")->cardCount; }, 5});
  cases.push_back({RewardData(eRewardType::Artifact, 1, "Rune_Lucky"), [&] { return int(game.GetArtifactData("Rune_Lucky")->isExist); }, 1});
  cases.push_back({RewardData(eRewardType::Skin, 1, "Skin_9002"), [&] { return int(game.GetSkinData("Skin_9002")->isExist); }, 1});
  cases.push_back({RewardData(eRewardType::Buff, 1, "Buff_101006"), [&] { return int(game.GetBuffData("Buff_101006")->isExist); }, 1});
  cases.push_back({RewardData(eRewardType::Building, 1, "Tavrendel_30001"), [&] { return int(user.tavrendelData.skinData->isExist); }, 1});
  // Tickets go beyond the maximum.
  cases.push_back({RewardData(eRewardType::PvPTicket, 9, ""), [&] { return user.pvpTicket.pvpTicket; }, 9});
  // Mana changes neither gold nor gems, but the loop still expects it to be reported like the
  // others.
  cases.push_back({RewardData(eRewardType::Mana, 9, ""), [&] { return user.gold + user.gem; }, 0});
  for (Case& c : cases) {
    // Cleared for each case, because the check below wants exactly one report and would fail on
    // one left from the case before.
    recorder.rewards.clear();
    const int before = c.read();
    game.AddReward(c.reward);
    EXPECT_EQ(c.read() - before, c.gained) << int(c.reward.rewardType);
    EXPECT_THAT(recorder.rewards, ElementsAre(RecordedReward{c.reward.rewardType, c.reward.key, c.reward.amount}));
  }
  // Cards renew the card tab's mark.
  recorder.renewals.clear();
  RewardData card(eRewardType::Card, 1, "Card_101");
  game.AddReward(card);
  // Exactly one renewal is expected. The list was emptied first because the loop above has granted
  // a card as well.
  EXPECT_THAT(recorder.renewals, ElementsAre(eNoticeIconType::CardTab));
}

TEST_F(ProgressTest, ABoxGrantsItsContentsBeforeItIsReported) {
  Start();
  GameData& game = Data::Game();
  RewardData box(eRewardType::RuneLowBox, 1, "");
  // Looking at the contents first fixes them, so AddReward hands out these same runes and the
  // reports can be compared one by one.
  const std::vector<RewardData> contents = *box.GetRewardList();
  recorder.rewards.clear();
  game.AddReward(box);
  // One report for each rune and one for the box itself, which comes last. Listeners therefore see
  // the contents as granted by the time the box is reported.
  ASSERT_EQ(recorder.rewards.size(), contents.size() + 1);
  for (size_t i = 0; i < contents.size(); ++i) {
    EXPECT_EQ(recorder.rewards[i].key, contents[i].key);
    EXPECT_TRUE(game.GetArtifactData(contents[i].key)->isExist);
  }
  EXPECT_EQ(recorder.rewards.back().type, eRewardType::RuneLowBox);

  // A box without its reward-box row grants nothing, and is still reported.
  recorder.rewards.clear();
  // The given key replaces the type's own and has no row. GetRewardList answers with null, not an
  // empty list, so callers must check before they dereference it.
  RewardData missing(eRewardType::GoldBox, 1, "RewardBox_999");
  EXPECT_EQ(missing.GetRewardList(), nullptr);
  const int gold = User().gold;
  game.AddReward(missing);
  EXPECT_EQ(User().gold, gold);
  EXPECT_EQ(recorder.rewards.size(), 1u);
}

TEST_F(ProgressTest, AListOfRewardsIsSavedASecondLater) {
  Start();
  std::vector<RewardData> rewards;
  rewards.emplace_back(eRewardType::Gold, 10, "");
  rewards.emplace_back(eRewardType::Gem, 1, "");
  Data::Game().AddReward(rewards);
  // Relies on Start() leaving no profile file behind. The save comes somewhere after frame 30 and
  // by frame 70, and the exact frame is not pinned.
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));
  engine.StepFrames(30);
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));
  engine.StepFrames(40);
  EXPECT_TRUE(std::filesystem::exists(ProfilePath()));
}

TEST_F(ProgressTest, TheArenaConditionHoldsBackMarksUntilTheArenaIsReached) {
  Start();
  // Unlike rate scaling, the arena condition is tested on each call. The same two objects are
  // therefore built once and change their answers as bestArena moves.
  RewardData arena(eRewardType::Gold, 1, "", eRewardCondition::Arena);
  RewardData free(eRewardType::Gold, 1, "", eRewardCondition::None);
  User().bestArena = 0;
  EXPECT_FALSE(arena.IsRewardArena());
  EXPECT_EQ(arena.GetNoticeIconMark(), eNoticeMarkType::None);
  EXPECT_EQ(free.GetNoticeIconMark(), eNoticeMarkType::Notice);
  // False here does not mean the reward is held back: a reward without the Arena condition gives
  // false and still shows its mark.
  EXPECT_FALSE(free.IsRewardArena());
  User().bestArena = 1;
  EXPECT_TRUE(arena.IsRewardArena());
  EXPECT_EQ(arena.GetNoticeIconMark(), eNoticeMarkType::Notice);
  // Once taken, a reward shows no mark even though its arena is reached.
  arena.isRewarded = true;
  EXPECT_EQ(arena.GetNoticeIconMark(), eNoticeMarkType::None);
}

TEST_F(ProgressTest, GiftKeysPickAnEntryAndClonesDropWhatWasTaken) {
  Start();
  // The explicit string_view selects the constructor that takes a gift key where the others take a
  // type. The gift's entry supplies the type and the key, and the caller the amount and condition.
  RewardData card(std::string_view("Gift_Card_101"), 3, eRewardCondition::Arena);
  EXPECT_EQ(card.rewardType, eRewardType::Card);
  EXPECT_EQ(card.key, "Card_101");
  EXPECT_EQ(card.amount, 3);
  EXPECT_EQ(card.conditionMask, eRewardCondition::Arena);
  RewardData none(std::string_view("Gift_Missing"), 3, eRewardCondition::Arena);
  EXPECT_EQ(none.rewardType, eRewardType::None);
  EXPECT_EQ(none.amount, 0);
  // On an existing reward a missing gift leaves it as it was.
  card.Initialize(std::string_view("Gift_Missing"), 9, eRewardCondition::None);
  EXPECT_EQ(card.key, "Card_101");
  EXPECT_EQ(card.amount, 3);

  RewardData box(eRewardType::WoodBox, 1, "", eRewardCondition::Arena);
  // Set before the contents are drawn, so that the cards can take the timing over from the box.
  box.SetRewardTiming(eRewardTiming::QuestFree);
  box.isRewarded = true;
  // Called for its effect alone: it fills rewardDataList, so the clone has contents to drop.
  box.GetRewardList();
  // The clone keeps what describes the reward, such as its key and timing, and loses what belongs
  // to one use of it: the taken flag and the drawn contents. It can then be drawn and taken
  // afresh.
  const RewardData clone = box.Clone();
  EXPECT_FALSE(clone.isRewarded);
  EXPECT_TRUE(clone.rewardDataList.empty());
  EXPECT_EQ(clone.rewardTiming, eRewardTiming::QuestFree);
  EXPECT_EQ(clone.key, "RewardBox_10001");
  // Card contents carry the box's timing.
  EXPECT_EQ(OfType(box.rewardDataList, eRewardType::Card)[0].rewardTiming, eRewardTiming::QuestFree);
}

// The fields get different numbers, so a type that read the wrong field would show up. The amount
// of 1 in each reward plays no part in the result.
TEST_F(ProgressTest, TotalCountsReadWhatThePlayerHolds) {
  Start();
  UserData& user = User();
  user.gold = 11;
  user.gem = 12;
  user.exp = 13;
  user.skinScroll = 14;
  user.buffCoin = 15;
  user.pvpTicket.pvpTicket = 3;
  Data::Game().GetCardData("Card_101")->cardCount = 6;
  EXPECT_EQ(RewardData(eRewardType::Gold, 1, "").GetTotalCount(), 11);
  EXPECT_EQ(RewardData(eRewardType::Gem, 1, "").GetTotalCount(), 12);
  EXPECT_EQ(RewardData(eRewardType::Exp, 1, "").GetTotalCount(), 13);
  EXPECT_EQ(RewardData(eRewardType::SkinScroll, 1, "").GetTotalCount(), 14);
  EXPECT_EQ(RewardData(eRewardType::BuffCoin, 1, "").GetTotalCount(), 15);
  EXPECT_EQ(RewardData(eRewardType::PvPTicket, 1, "").GetTotalCount(), 3);
  EXPECT_EQ(RewardData(eRewardType::Card, 1, "Card_101").GetTotalCount(), 6);
  // A key that no card has counts as 0 instead of failing.
  EXPECT_EQ(RewardData(eRewardType::Card, 1, "Card_999").GetTotalCount(), 0);
  EXPECT_EQ(RewardData(eRewardType::Skin, 1, "Skin_1001").GetTotalCount(), 0);
}

}  // namespace
}  // namespace qm::testing
