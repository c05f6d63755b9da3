/*
 * Checks the lookups built over the town, shop, gift and store rows. Building levels are found by
 * the position of a row among those of its type, and parallel list columns are paired by index,
 * with gaps filled by zero, None or an empty text. Shop amounts and gifts involve chance, so the
 * tests either bound many draws or use probabilities that leave one outcome.
 */
#include <gtest/gtest.h>

#include "data/table_data.h"
#include "engine/core/engine.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

using TableTownShopTest = TableTest;

TEST_F(TableTownShopTest, ABuildingsLevelIsItsNthRowWhateverTheLevelColumnSays) {
  Load(TableAsset()
           .Row("TavrendelLevel_1", "TavrendelLevel", R"("tavrendel_type": "Castle", "level": 1)")
           .Row("TavrendelLevel_2", "TavrendelLevel", R"("tavrendel_type": "GemMine", "level": 1)")
           .Row("TavrendelLevel_3", "TavrendelLevel", R"("tavrendel_type": "Castle", "level": 7)"));
  // The Castle rows are TavrendelLevel_1 and TavrendelLevel_3, so level 2 is TavrendelLevel_3
  // although its column says 7. Levels count from 1, which puts 0 and 3 outside the two rows.
  EXPECT_EQ(TableData::GetTableTavrendelLevelData(eTavrendelType::Castle, 2)->Key, "TavrendelLevel_3");
  EXPECT_EQ(TableData::GetTableTavrendelLevelData(eTavrendelType::Castle, 3), nullptr);
  EXPECT_EQ(TableData::GetTableTavrendelLevelData(eTavrendelType::Castle, 0), nullptr);
  EXPECT_EQ(TableData::GetLastTableTavrendelLevelData(eTavrendelType::GemMine)->Key, "TavrendelLevel_2");
  EXPECT_EQ(TableData::GetLastTableTavrendelLevelData(eTavrendelType::Skin), nullptr);
  // None and the out-of-range value 6 give null, while a real building without rows gives an empty
  // list. Callers have to tell null from empty before they dereference.
  EXPECT_EQ(TableData::GetTableTavrendelLevelList(eTavrendelType::None), nullptr);
  EXPECT_EQ(TableData::GetTableTavrendelLevelList(eTavrendelType(6)), nullptr);
  EXPECT_TRUE(TableData::GetTableTavrendelLevelList(eTavrendelType::TrophyShop)->empty());
  // The cached list is the same object on every read; the deep one a new list.
  EXPECT_EQ(&tables().TableTavrendelCastleList(), TableData::GetTableTavrendelLevelList(eTavrendelType::Castle));
  EXPECT_EQ(tables().GetTableTavrendelListDeep(eTavrendelType::Castle).size(), 2u);
}

TEST_F(TableTownShopTest, LevelValuesPairWithTheirTypesAndConditionsRound) {
  // Values pair with types by index, and a type beyond the end of the value list gets 0. Condition
  // values round to the nearest whole number with halves going to the even one: 2.6 gives 3, 2.5
  // gives 2 and 3.5 gives 4. UserLevel occurs twice and both pairs are kept in order.
  Load(TableAsset().Row("TavrendelLevel_1", "TavrendelLevel",
                        R"("value_type_list": ["GoldMinutePerAmount", "GoldMaxMinute"], "value_list": [5],)"
                        R"( "condition_type_list": ["UserLevel", "CastleLevel", "Trophy", "UserLevel"],)"
                        R"( "condition_value_list": [2.6, 2.5, 3.5])"));
  // The row names no tavrendel_type, and a lookup by None finds nothing, so it can be reached only
  // by its key.
  const TableTavrendelLevelData* row = TableData::GetTableTavrendelLevelData(eTavrendelType::None, 1);
  EXPECT_EQ(row, nullptr);
  row = TableData::GetTableTavrendelLevelData("TavrendelLevel_1");
  EXPECT_THAT(row->valueList, ElementsAre(Pair(eTavrendelValueType::GoldMinutePerAmount, 5.f),
                                          Pair(eTavrendelValueType::GoldMaxMinute, 0.f)));
  EXPECT_THAT(
      row->conditionList,
      ElementsAre(Pair(eTavrendelConditionType::UserLevel, 3.f), Pair(eTavrendelConditionType::CastleLevel, 2.f),
                  Pair(eTavrendelConditionType::Trophy, 4.f), Pair(eTavrendelConditionType::UserLevel, 0.f)));
}

TEST_F(TableTownShopTest, ShopAmountsAreFixedWithoutAMaximumAndDrawnWithOne) {
  // Only the first entry of each list counts, so Shop_2 draws between 10 and 20 and its 99 plays
  // no part. Shop_3 has a maximum but an empty minimum list, which gives 0.
  Load(TableAsset()
           .Row("Shop_1", "Shop", R"("amount_min_list": [10], "gift_key_list": ["Gift_Gold", "Gift_Gem"])")
           .Row("Shop_2", "Shop", R"("amount_min_list": [10, 99], "amount_max_list": [20])")
           .Row("Shop_3", "Shop", R"("amount_min_list": [], "amount_max_list": [20], "gift_key_list": [])")
           .Row("Shop_4", "Shop", R"("shop_type": "NoAdsPackage", "price_type": "Cash")"));
  const TableShopData* fixed = TableData::GetTableShopData("Shop_1");
  EXPECT_EQ(fixed->gift_key, "Gift_Gold");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fixed->amount(), 10);
  const TableShopData* drawn = TableData::GetTableShopData("Shop_2");
  // The starting values lie outside the range of 10 to 20 on the wrong sides, so the first draw
  // replaces both.
  float low = 100, high = 0;
  for (int i = 0; i < 500; ++i) {
    float a = drawn->amount();
    low = std::min(low, a);
    high = std::max(high, a);
  }
  EXPECT_GE(low, 10);
  EXPECT_LE(high, 20);
  // A fixed amount would leave the two equal, so this shows that amount() draws again on each
  // call.
  EXPECT_LT(low, high);
  EXPECT_EQ(TableData::GetTableShopData("Shop_3")->amount(), 0);
  EXPECT_EQ(TableData::GetTableShopData("Shop_3")->gift_key, "");
  EXPECT_EQ(TableData::GetTableShopData("Shop_4")->shop_type, eShopType::NoAdsPackage);
  EXPECT_EQ(TableData::GetTableShopData("Shop_4")->price_type, ePriceType::Cash);
}

TEST_F(TableTownShopTest, GiftsRollAnEntryAndReadItBoundedByTheirLists) {
  // A single 1 among zeros makes the roll certain. Gift_Short has three probabilities but one type
  // and no keys, so its roll lands on index 2, past the end of both other lists.
  Load(TableAsset()
           .Row("Gift_Second", "Gift",
                R"("reward_probability_list": [0, 1], "reward_type_list": ["Gold", "Card"],)"
                R"( "reward_key_list": ["", "Card_10001"])")
           .Row("Gift_Short", "Gift",
                R"("reward_probability_list": [0, 0, 1], "reward_type_list": ["Gold"], "reward_key_list": []
                )")
           .Row("Gift_Gold", "Gift", R"("reward_probability_list": [1], "reward_type_list": ["gold"])"));
  const TableGiftData* second = TableData::GetTableGiftData("Gift_Second");
  EXPECT_EQ(second->reward_index, 0);
  // Reflash stores the rolled index in the row, even through a const pointer, and returns the same
  // row. reward_type() and reward_key() then read that index, so they answer for the latest roll,
  // and before any roll they would use index 0.
  EXPECT_EQ(&second->Reflash(), second);
  EXPECT_EQ(second->reward_index, 1);
  EXPECT_EQ(second->reward_type(), eRewardType::Card);
  EXPECT_EQ(second->reward_key(), "Card_10001");

  const TableGiftData* shorter = TableData::GetTableGiftData("Gift_Short");
  shorter->Reflash();
  EXPECT_EQ(shorter->reward_index, 2);
  // The index itself is not clamped to the shorter lists; each reader checks its own list and
  // falls back to None or an empty text.
  EXPECT_EQ(shorter->reward_type(), eRewardType::None);
  EXPECT_EQ(shorter->reward_key(), "");

  const TableGiftData* gold = TableData::GetTableGiftData("Gift_Gold");
  EXPECT_EQ(gold->Reflash().reward_type(), eRewardType::Gold);
  EXPECT_EQ(gold->reward_key(), "");  // no key list at all
}

TEST_F(TableTownShopTest, StoreProductsAndBuildingsParseTheirKinds) {
  Load(TableAsset()
           .Row("InAppNonConsumableNoAds_1", "InApp", R"("product_type": "NonConsumable", "google_id": "noads")")
           .Row("InAppConsumableGem_1", "InApp", R"("product_type": "")")
           .Row("Tavrendel_40001", "Tavrendel", R"("tavrendel_type": "GemMine", "desk_key": "Localize_Tavrendel_8")"));
  EXPECT_EQ(TableData::GetTableInAppData("InAppNonConsumableNoAds_1")->product_type, eProductType::NonConsumable);
  // An empty product_type reads as Consumable, so a product of another kind has to name it.
  EXPECT_EQ(TableData::GetTableInAppData("InAppConsumableGem_1")->product_type, eProductType::Consumable);
  EXPECT_EQ(TableData::GetTableTavrendelData("Tavrendel_40001")->tavrendel_type, eTavrendelType::GemMine);
  EXPECT_EQ(TableData::GetTableTavrendelData("Tavrendel_40001")->desk_key, "Localize_Tavrendel_8");
}

}  // namespace
}  // namespace qm::testing
