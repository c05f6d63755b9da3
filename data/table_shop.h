// Shop offers, the store products behind offers sold for money, the reward
// vocabulary other tables name by key (Gift) and the contents of reward boxes.
// The shop, the purchase service and the live state's rewards read them.
#pragma once

#include <string>
#include <vector>

#include "data/table_record.h"

namespace qm {

class TableData;

// The amount of an offer with min/max amount lists: 0 without a minimum, the
// minimum without a maximum, else a uniform draw between the first elements.
float DrawTableAmount(const TableList<float>& minList, const TableList<float>& maxList);
// The first gift key of a list; "" when there is none.
std::string FirstTableGiftKey(const TableList<std::string>& giftKeys);

struct ShopRecord : TableRecord {
  static constexpr std::string_view kSchema = "Shop";
  int number = 0, arena_condition = 0, purchase_count = 0, purchase_time_day = 0, purchase_cooltime_day = 0;
  int priority = 0;
  float price = 0, worth = 0, condition_min = 0, condition_max = 0;
  std::string inapp_key, price_type, name_key, desc_key, log_name, shop_type, condition_type, condition_key, icon_name;
  TableList<float> amount_min_list, amount_max_list;
  TableList<std::string> gift_key_list;
  TableList<Color> package_color_list;

  ShopRecord() = default;
  explicit ShopRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("number", number), f("arena_condition", arena_condition), f("purchase_count", purchase_count);
    f("purchase_time_day", purchase_time_day), f("purchase_cooltime_day", purchase_cooltime_day);
    f("priority", priority), f("price", price), f("worth", worth), f("condition_min", condition_min);
    f("condition_max", condition_max), f("inapp_key", inapp_key);
    f("price_type", price_type, &EnumTableOf<ePriceType>()), f("name_key", name_key), f("desc_key", desc_key);
    f("log_name", log_name), f("shop_type", shop_type, &EnumTableOf<eShopType>());
    f("condition_type", condition_type, &EnumTableOf<eShopConditionType>()), f("condition_key", condition_key);
    f("icon_name", icon_name), f("amount_min_list", amount_min_list), f("amount_max_list", amount_max_list);
    f("gift_key_list", gift_key_list), f("package_color_list", package_color_list);
  }
};

struct TableShopData : ShopRecord {
  using Record = ShopRecord;
  eShopType shop_type = eShopType::None;
  ePriceType price_type = ePriceType::None;
  eShopConditionType condition_type = eShopConditionType::None;
  std::string gift_key;  // the first of gift_key_list, "" when there is none

  TableShopData(const TableRow& row, TableData&);

  // Drawn anew on every read.
  float amount() const { return DrawTableAmount(amount_min_list, amount_max_list); }
};

struct InAppRecord : TableRecord {
  static constexpr std::string_view kSchema = "InApp";
  std::string product_type, google_id, apple_id;

  InAppRecord() = default;
  explicit InAppRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("product_type", product_type, &EnumTableOf<eProductType>()), f("google_id", google_id);
    f("apple_id", apple_id);
  }
};

struct TableInAppData : InAppRecord {
  using Record = InAppRecord;
  eProductType product_type = eProductType::Consumable;

  TableInAppData(const TableRow& row, TableData&)
      : InAppRecord(row), product_type(ParseEnum<eProductType>(InAppRecord::product_type)) {}
};

struct GiftRecord : TableRecord {
  static constexpr std::string_view kSchema = "Gift";
  TableList<float> reward_probability_list;
  TableList<std::string> reward_type_list, reward_key_list;

  GiftRecord() = default;
  explicit GiftRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("reward_probability_list", reward_probability_list);
    f("reward_type_list", reward_type_list, &EnumTableOf<eRewardType>());
    f("reward_key_list", reward_key_list);
  }
};

// One weighted choice of a reward. Reflash rolls an entry into the row, which
// every reader shares, so read the entry right after rolling.
struct TableGiftData : GiftRecord {
  using Record = GiftRecord;
  std::vector<eRewardType> reward_type_list;
  mutable int reward_index = 0;

  TableGiftData(const TableRow& row, TableData&);

  const TableGiftData& Reflash() const;
  // None when the type list is shorter than the rolled entry.
  eRewardType reward_type() const;
  // "" when the key list is missing or shorter than the rolled entry.
  std::string_view reward_key() const;
};

struct RewardBoxRecord : TableRecord {
  static constexpr std::string_view kSchema = "RewardBox";
  int normal_kind_count = 0, rare_kind_count = 0, unique_kind_count = 0, legend_kind_count = 0;
  float gold_rate = 0, gem_min = 0, gem_max = 0;
  float normal_default = 0, normal_incrace_rate = 0, normal_probability = 0;
  float rare_default = 0, rare_incrace_rate = 0, rare_probability = 0;
  float unique_default = 0, unique_incrace_rate = 0, unique_probability = 0;
  float legend_default = 0, legend_incrace_rate = 0, legend_probability = 0;
  std::string sprite_name_up, sprite_name_down;

  RewardBoxRecord() = default;
  explicit RewardBoxRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("normal_kind_count", normal_kind_count), f("rare_kind_count", rare_kind_count);
    f("unique_kind_count", unique_kind_count), f("legend_kind_count", legend_kind_count);
    f("gold_rate", gold_rate), f("gem_min", gem_min), f("gem_max", gem_max);
    f("normal_default", normal_default), f("normal_incrace_rate", normal_incrace_rate);
    f("normal_probability", normal_probability), f("rare_default", rare_default);
    f("rare_incrace_rate", rare_incrace_rate), f("rare_probability", rare_probability);
    f("unique_default", unique_default), f("unique_incrace_rate", unique_incrace_rate);
    f("unique_probability", unique_probability), f("legend_default", legend_default);
    f("legend_incrace_rate", legend_incrace_rate), f("legend_probability", legend_probability);
    f("sprite_name_up", sprite_name_up), f("sprite_name_down", sprite_name_down);
  }
};
struct TableRewardBoxData : RewardBoxRecord {
  using Record = RewardBoxRecord;
  TableRewardBoxData(const TableRow& row, TableData&) : RewardBoxRecord(row) {}
};

}  // namespace qm
