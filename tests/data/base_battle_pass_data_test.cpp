#include "progress_fixture.h"

namespace qm::testing {
namespace {

// Season 2 starts on 2026-12-29 and lasts 28 days; both passes have 20 tiers.
TEST_F(ProgressTest, MaxTierUnlocksTwoTiersADayWithinOneAndTheRowCount) {
  SetClock(At(2026, 12, 10));
  Start();
  BattlePassData& pass = User().battlePassData;
  struct Case {
    DateTime now;
    int season;
    int maxTier;
  };
  const Case cases[] = {
      {At(2026, 11, 20), 1, 1},          // before the first season: more days left than a season has
      {At(2026, 12, 1), 1, 1},           // its first instant: no whole day has passed
      {At(2026, 12, 1, 12, 0), 1, 2},    // the first day
      {At(2026, 12, 2, 12, 0), 1, 4},
      {At(2026, 12, 29), 2, 1},          // the first instant of the next season
      {At(2026, 12, 29, 0, 0, 1), 2, 2},
      {At(2027, 1, 4, 12, 0), 2, 14},
      {At(2027, 1, 25, 23, 0), 2, 20},   // its last day: 56, but there are 20 rows
      {At(2027, 1, 27), 2, 20},          // out, not yet rolled over
  };
  for (const Case& c : cases) {
    SetClock(c.now);
    User().season = c.season;
    EXPECT_EQ(pass.MaxTier(), c.maxTier) << c.now.ToString();
    EXPECT_EQ(pass.GetMaxStarCount(), c.maxTier * 10 - 10);
  }
}

TEST_F(ProgressTest, StarsFillTiersUpToTheCapAndPremiumLiftsIt) {
  SetClock(At(2026, 12, 30, 12, 0));  // day 2 of season 2: four tiers
  Start();
  BattlePassData& pass = User().battlePassData;
  ASSERT_EQ(pass.MaxTier(), 4);
  struct Case {
    int star;
    int tier, viewTier, viewStar;
  };
  const Case cases[] = {{0, 1, 2, 0}, {9, 1, 2, 9}, {10, 2, 3, 0}, {25, 3, 4, 5}, {30, 4, 5, 0}};
  for (const Case& c : cases) {
    pass.star = c.star;
    EXPECT_EQ(pass.Tier(), c.tier) << c.star;
    EXPECT_EQ(pass.ViewTier(), c.viewTier) << c.star;
    EXPECT_EQ(pass.ViewStar(), c.viewStar) << c.star;
  }
  pass.star = 0;
  pass.AddStar(45);
  EXPECT_EQ(pass.star, 30);  // the cap; the rest is dropped
  EXPECT_TRUE(pass.IsMaxStar());
  EXPECT_FALSE(pass.IsTotalMaxStar());
  // Premium opens every row at once; dropped stars stay dropped.
  Data::Game().ShopMenuBattlePassData().GetPurchaseData()->OnPurchase();
  EXPECT_EQ(pass.MaxTier(), 20);
  EXPECT_EQ(pass.star, 30);
  EXPECT_FALSE(pass.IsMaxStar());
  pass.AddStar(500);
  EXPECT_EQ(pass.star, 190);
  EXPECT_TRUE(pass.IsTotalMaxStar());
  EXPECT_TRUE(pass.IsOpenTier(20));
  EXPECT_FALSE(pass.IsOpenTier(21));

  // The first day of a season caps at 10 stars: tier 2, nothing shown inside it.
  SetClock(At(2026, 12, 29, 12, 0));
  BattlePassData fresh;
  fresh.Bind(Data::Game());
  Data::Game().ShopMenuBattlePassData().StartSeason();
  ASSERT_EQ(fresh.MaxTier(), 2);
  fresh.AddStar(15);
  EXPECT_EQ(fresh.star, 10);
  EXPECT_TRUE(fresh.IsMaxStar());
  EXPECT_EQ(fresh.Tier(), 2);
  EXPECT_EQ(fresh.ViewStar(), 0);
}

TEST_F(ProgressTest, TracksAreClaimedInTierOrder) {
  SetClock(At(2027, 1, 10));
  Start();
  BattlePassData& pass = User().battlePassData;
  pass.star = 60;  // tier 7
  pass.SetRewardFree(1);
  EXPECT_TRUE(pass.IsPrevRewardFree(3));
  EXPECT_FALSE(pass.IsPrevRewardFree(2));
  EXPECT_TRUE(pass.IsRewardFree(2));
  EXPECT_FALSE(pass.IsRewardFree(1));
  EXPECT_TRUE(pass.IsCurrentReward(2));  // without premium only the free track counts
  EXPECT_FALSE(pass.IsCurrentReward(1));
  EXPECT_EQ(pass.GetRewardTireMinIndex(), 1);
  EXPECT_TRUE(pass.IsRewardTier(7));
  EXPECT_FALSE(pass.IsRewardTier(8));
  EXPECT_TRUE(pass.IsCurrentTier(7));

  Data::Game().ShopMenuBattlePassData().GetPurchaseData()->OnPurchase();
  pass.SetRewardFree(5);
  pass.SetRewardPremium(3);
  EXPECT_EQ(pass.GetRewardTireMinIndex(), 3);
  EXPECT_TRUE(pass.IsCurrentReward(4));
  EXPECT_FALSE(pass.IsCurrentReward(6));
  EXPECT_TRUE(pass.IsRewardedPremium(3));
  EXPECT_FALSE(pass.IsRewardedPremium(4));
  EXPECT_TRUE(pass.IsPrevRewardPremium(5));
  EXPECT_FALSE(pass.IsRewardedMaxTier());
  pass.SetRewardFree(20);
  pass.SetRewardPremium(20);
  EXPECT_TRUE(pass.IsRewardedMaxTier());
}

TEST_F(ProgressTest, APassHasARewardWhileATrackThatCountsLagsBehindItsTier) {
  SetClock(At(2027, 1, 10));
  Start();
  BattlePassData& pass = User().battlePassData;
  pass.star = 25;  // tier 3
  EXPECT_TRUE(pass.IsReward());
  pass.SetRewardFree(3);
  EXPECT_FALSE(pass.IsReward());  // the premium track does not count before it is bought
  Data::Game().ShopMenuBattlePassData().GetPurchaseData()->OnPurchase();
  EXPECT_TRUE(pass.IsReward());
  pass.SetRewardPremium(3);
  EXPECT_FALSE(pass.IsReward());
  pass.star = 500;  // beyond the last row: claimable up to the last row only
  pass.SetRewardFree(20);
  pass.SetRewardPremium(20);
  EXPECT_FALSE(pass.IsReward());
}

TEST_F(ProgressTest, TierRewardsComeFromTheRowsAndTheLimitedSkinFromTheSeason) {
  Start();
  BattlePassRewardInfo arena = User().battlePassData.GetBattlePassRewardInfo(3);
  EXPECT_EQ(arena.freeGiftKey, "Gift_Gold100");
  EXPECT_EQ(arena.freeAmount, 100);
  EXPECT_EQ(arena.premiumGiftKey, "Gift_Gem");
  EXPECT_EQ(arena.premiumAmount, 10);
  EXPECT_EQ(User().battlePassData.GetBattlePassRewardInfo(21).freeGiftKey, "");

  PvPBattlePassData& pvp = User().pvpBattlePassData;
  ASSERT_EQ(pvp.skinLimitedIndex, 0);  // the first season start chose the first skin
  EXPECT_EQ(pvp.GetBattlePassRewardInfo(4).premiumGiftKey, "Gift_Gem");
  BattlePassRewardInfo marked = pvp.GetBattlePassRewardInfo(5);
  EXPECT_EQ(marked.premiumGiftKey, "Gift_Skin_9001");
  EXPECT_EQ(marked.premiumAmount, 1);
  EXPECT_EQ(marked.freeGiftKey, "Gift_Gold100");
  pvp.skinLimitedIndex = 1;
  EXPECT_EQ(pvp.GetSkinLimitedKey(), "Skin_9002");
  User().AddSkin("Skin_9002");
  marked = pvp.GetBattlePassRewardInfo(5);
  EXPECT_EQ(marked.premiumGiftKey, "Gift_SkinScroll");  // owned: skin scrolls of the row's amount
  EXPECT_EQ(marked.premiumAmount, 30);
  pvp.skinLimitedIndex = 7;
  EXPECT_EQ(pvp.GetSkinLimitedKey(), "");
}

TEST_F(ProgressTest, TheLimitedSkinMovesOnEachSeason) {
  Start();
  PvPBattlePassData pass;
  pass.Bind(Data::Game());
  std::vector<int> seen;
  for (int season = 0; season < 4; ++season) {
    pass.StartSeason();
    seen.push_back(pass.skinLimitedIndex);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));

  // A profile that never chose one (its saved index is -1) settles on the
  // first skin when a reward of the pass is read, and moves on from there.
  PvPBattlePassData unset;
  unset.Bind(Data::Game());
  EXPECT_EQ(unset.GetBattlePassRewardInfo(5).premiumGiftKey, "Gift_Skin_9001");
  EXPECT_EQ(unset.skinLimitedIndex, 0);
  unset.StartSeason();
  EXPECT_EQ(unset.skinLimitedIndex, 1);
  PvPBattlePassData keyRead;
  keyRead.Bind(Data::Game());
  EXPECT_EQ(keyRead.GetSkinLimitedKey(), "Skin_9001");
  EXPECT_EQ(keyRead.skinLimitedIndex, 0);
}

TEST(PvPPassWithoutLimitedSkins, AnEmptyListKeepsTheFirstPlace) {
  Engine engine;
  ASSERT_TRUE(Data::Tables().LoadText(R"({"PvPBattlePass_1": {"_tblSchema": "PvPBattlePass", "num": 1,
      "premium_gift_key": "DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_KEYS", "premium_amount": 5}})",
                                      "fixture")
                  .ok);
  PvPBattlePassData& pass = Data::User().pvpBattlePassData;
  pass.StartSeason();
  pass.StartSeason();
  EXPECT_EQ(pass.skinLimitedIndex, 0);
  EXPECT_EQ(pass.GetSkinLimitedKey(), "");
  BattlePassRewardInfo info = pass.GetBattlePassRewardInfo(1);
  EXPECT_EQ(info.premiumGiftKey, "");
  EXPECT_EQ(info.premiumAmount, 1);
}

TEST(PassWithoutSeasonLength, ASeasonOfNoDaysNeitherDividesNorLeavesTheRows) {
  Engine engine;
  TableAsset asset;
  asset.Row("DefineValue_SEASON_TOTAL_DAY", "DefineValue", R"("value": 0)");
  for (int num = 1; num <= 5; ++num) asset.Row("BattlePass_" + std::to_string(num), "BattlePass", "\"num\": " + std::to_string(num));
  ASSERT_TRUE(Data::Tables().LoadText(asset.Text(), "fixture").ok);
  UserData& user = Data::User();
  user.season = 1;
  user.StartSeason();
  EXPECT_EQ(user.season, 1);
  const int maxTier = user.battlePassData.MaxTier();
  EXPECT_GE(maxTier, 1);
  EXPECT_LE(maxTier, 5);
  user.battlePassData.AddStar(1000);
  EXPECT_LE(user.battlePassData.star, 40);
  EXPECT_GE(user.battlePassData.star, 0);
}

}  // namespace
}  // namespace qm::testing
