// One price to pay: its type, the amount (or a store product's money price
// and row key) and the display name the confirmation names. A value record;
// made from four values, a shop row or a skin row.
#pragma once

#include <string>

#include "data/table_enums.h"

namespace qm {

struct TableShopData;
struct TableSkinData;

// What a currency shortfall leads to.
enum class ePurchaseLackType : int { Toast = 0, GoToShop = 1, SimpleShop = 2 };

struct PurchaseData {
  ePriceType priceType = ePriceType::None;
  float price = 0;
  std::string inappKey;  // the in-app row key of a Cash price; "" otherwise
  std::string name;      // localised

  static PurchaseData Create(ePriceType priceType, float price, std::string inappKey, std::string name);
  // The row's price type, price, in-app key and localised name.
  static PurchaseData Create(const TableShopData& row);
  static PurchaseData Create(const TableSkinData& row);
};

}  // namespace qm
