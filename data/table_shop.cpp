/*
 * Builds shop and gift rows from their table records, parsing text columns into enums once at
 * construction, and makes the random draws for amounts and rewards. A gift roll is stored in the
 * row, and the reward getters read that stored index.
 */
#include "data/table_shop.h"

#include "engine/core/random.h"
#include "foundation/util_chance.h"

namespace qm {

float DrawTableAmount(const TableList<float>& minList, const TableList<float>& maxList) {
  if (!minList || minList->empty()) return 0;
  // Nothing is drawn from the Game stream here or above; only a full pair draws.
  if (!maxList || maxList->empty()) return minList->front();
  return Util::Rng(RandomStream::Game).Range(minList->front(), maxList->front());
}

std::string FirstTableGiftKey(const TableList<std::string>& giftKeys) {
  return giftKeys && !giftKeys->empty() ? giftKeys->front() : std::string();
}

TableShopData::TableShopData(const TableRow& row, TableData&)
    : ShopRecord(row),
      shop_type(ParseEnum<eShopType>(ShopRecord::shop_type)),
      price_type(ParseEnum<ePriceType>(ShopRecord::price_type)),
      condition_type(ParseEnum<eShopConditionType>(ShopRecord::condition_type)),
      gift_key(FirstTableGiftKey(gift_key_list)) {}

TableGiftData::TableGiftData(const TableRow& row, TableData&) : GiftRecord(row) {
  if (GiftRecord::reward_type_list) {
    for (const std::string& text : *GiftRecord::reward_type_list)
      reward_type_list.push_back(ParseEnum<eRewardType>(text));
  }
}

const TableGiftData& TableGiftData::Reflash() const {
  reward_index = reward_probability_list ? Util::Probability01Index(RandomStream::Game, *reward_probability_list) : 0;
  return *this;
}

eRewardType TableGiftData::reward_type() const {
  // The cast turns a negative index into a huge one, so this single test covers both ends.
  return size_t(reward_index) < reward_type_list.size() ? reward_type_list[size_t(reward_index)] : eRewardType::None;
}

std::string_view TableGiftData::reward_key() const {
  if (!reward_key_list || size_t(reward_index) >= reward_key_list->size()) return {};
  // The view points into this row's key list and is valid only as long as that is unchanged.
  return (*reward_key_list)[size_t(reward_index)];
}

}  // namespace qm
