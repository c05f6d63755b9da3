// The shipped PvP behaviour rows as the castle AI reads them: every row
// offers choices, every choice names a target chooser, every card that
// names a row finds it, and the mana thresholds have their weights.
#include <numeric>

#include "battle_fixture.h"
#include "data/table_action.h"
#include "data/table_card.h"
#include "data/table_data.h"

namespace qm::testing {
namespace {

class ShippedPvPActionTest : public BattleTest {
 protected:
  void LoadBattleTables() override {
    TableLoadResult result = Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    ASSERT_TRUE(result.ok) << result.message;
  }
};

TEST_F(ShippedPvPActionTest, EveryRowOffersValidChoicesAndEveryNamedRowExists) {
  const auto& rows = TableData::GetTablePvPActionDictionary();
  ASSERT_FALSE(rows.empty());
  for (const TablePvPActionData& row : rows) {
    EXPECT_FALSE(row.action_dict.empty()) << row.Key;
    for (const auto& [condition, actions] : row.action_dict)
      EXPECT_FALSE(actions.empty()) << row.Key << " names no chooser for " << int(condition);
  }
  for (const TableCardData& card : TableData::GetTableCardDictionary()) {
    if (card.pvp_action_key.empty()) continue;
    EXPECT_NE(TableData::GetTablePvPActionData(card.pvp_action_key), nullptr) << card.Key;
  }

  const std::vector<float>* weights = TableData::GetDefineValueList("DefineValueList_PVP_MPSTRATEGY_PROBATILITYS");
  ASSERT_NE(weights, nullptr);
  EXPECT_NEAR(std::accumulate(weights->begin(), weights->end(), 0.f), 1.f, 1e-4);
}

}  // namespace
}  // namespace qm::testing
