// The shipped Shop rows as the shop reads them: every row lists one minimum
// amount per gift and names gifts that have rows, and every section the tab
// lists has a cell template of its frame class.
#include <gtest/gtest.h>

#include "data/table_data.h"
#include "shop_fixture.h"

namespace qm::lobbytest {
namespace {

using ShopContentTest = ShopFixture;

TEST_F(ShopContentTest, EveryShopRowListsOneAmountPerGiftAndItsGiftsHaveRows) {
  StartProfile();
  std::vector<std::string> faults;
  for (const TableShopData& row : TableData::GetTableShopDictionary()) {
    const std::vector<std::string> gifts = row.gift_key_list.value_or(std::vector<std::string>{});
    const std::vector<float> amounts = row.amount_min_list.value_or(std::vector<float>{});
    // A daily slot's amount is drawn by the slot itself.
    if (row.shop_type != eShopType::Daily && amounts.size() < gifts.size())
      faults.push_back(row.Key + " lists " + std::to_string(amounts.size()) + " amounts for " +
                       std::to_string(gifts.size()) + " gifts");
    for (const std::string& gift : gifts)
      if (!TableData::GetTableGiftData(gift)) faults.push_back(row.Key + " names " + gift + ", which has no row");
    if (gifts.size() > 4 && row.shop_type != eShopType::Daily) faults.push_back(row.Key + " lists more than four gifts");
  }
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(ShopContentTest, EachSectionTheViewDrawsHasATemplateOfItsFrameClass) {
  OpenShop();
  for (eShopType type : {eShopType::Gold, eShopType::Gem, eShopType::CardBox, eShopType::Daily,
                         eShopType::BattlePassPackage, eShopType::ArenaPackage, eShopType::PersonalPackage,
                         eShopType::PeriodPackage, eShopType::GrowthBoosterPackage, eShopType::Scroll,
                         eShopType::NoAdsPackage}) {
    const std::string& path = ShopView().TemplateOf(type);
    ASSERT_FALSE(path.empty()) << int(type);
    RecyclingCell* cell = List().GetCellView(path);
    EXPECT_NE(dynamic_cast<UIBaseShopFrame*>(cell), nullptr) << path;
  }
  EXPECT_NE(dynamic_cast<UIShopMenuFrame*>(List().GetCellView(ShopView().UIShopMenuPakageFrame)), nullptr);
}

}  // namespace
}  // namespace qm::lobbytest
