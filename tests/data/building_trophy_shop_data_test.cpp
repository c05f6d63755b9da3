#include <gtest/gtest.h>

#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// Trades need 100 trophies, step 50; a trade takes a tenth of the trophies
// and pays 10 coins, 5 more a step.
class BuildingTrophyShopDataTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    StartNewProfile(game);
  }
  BuildingTrophyShopData& shop() { return *game.BuildingTrophyShopData(); }
  GameData game;
};

TEST_F(BuildingTrophyShopDataTest, TradeIndexTable) {
  // The coins grow from the second step on: index 0 and 1 both pay the base.
  for (auto [trophies, index, coins] : {std::tuple{0, 0, 10}, {100, 0, 10}, {101, 1, 10}, {150, 1, 10}, {151, 2, 15},
                                        {1000, 18, 95}}) {
    game.User().trophy = trophies;
    EXPECT_EQ(shop().GetTradeIndex(), index) << trophies;
    EXPECT_EQ(shop().GetTradeData(), coins) << trophies;
  }
}

TEST_F(BuildingTrophyShopDataTest, ATradeStepOfZeroOrLessEnds) {
  for (const char* step : {"0", "-50"}) {
    std::string text = ProfileTables().Text();
    const std::string from = R"("DefineValue_TROPHY_SHOP_TROPHY_INCREACE": {"_tblSchema": "DefineValue", "value": 50})";
    text.replace(text.find(from), from.size(),
                 std::string(R"("DefineValue_TROPHY_SHOP_TROPHY_INCREACE": {"_tblSchema": "DefineValue", "value": )") + step + "}");
    ASSERT_TRUE(Data::Tables().LoadText(text, "fixture").ok);
    game.User().trophy = 5000;
    EXPECT_EQ(shop().GetTradeIndex(), 0) << step;
  }
}

TEST_F(BuildingTrophyShopDataTest, TheNextTradeWaitsForTheTrophiesOfTheLast) {
  UserData& user = game.User();
  user.trophy = 99;
  EXPECT_FALSE(shop().IsTrade());
  user.trophy = 400;
  ASSERT_TRUE(shop().IsTrade());
  // The trade's steps, in order.
  const int coins = shop().GetTradeData();
  shop().SetStandardTrophy(user.trophy);
  shop().OnTrade();
  user.SubTrophy(shop().GetTradeTrophy());
  user.AddBuffCoin(coins);
  EXPECT_EQ(user.trophy, 360);
  EXPECT_EQ(user.buffCoin, coins);
  EXPECT_EQ(shop().accuTradeCount, 1);
  EXPECT_FALSE(shop().IsTrade());
  EXPECT_EQ(shop().GetStandardTrophy(), 400);
  user.trophy = 400;
  EXPECT_TRUE(shop().IsTrade());
  user.trophy = 25;  // 2.5 rounds to the even 2
  EXPECT_EQ(shop().GetTradeTrophy(), 2);
}

}  // namespace
}  // namespace qm::testing
