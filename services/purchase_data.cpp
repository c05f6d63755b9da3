/*
 * Both row makers go through the four-value one. The name is localised when the record is made, so
 * a record kept across a language change still shows the earlier text.
 */
#include "services/purchase_data.h"

#include "app/localize_manager.h"
#include "data/table_collection.h"
#include "data/table_shop.h"

namespace qm {

PurchaseData PurchaseData::Create(ePriceType priceType, float price, std::string inappKey, std::string name) {
  return PurchaseData{priceType, price, std::move(inappKey), std::move(name)};
}

PurchaseData PurchaseData::Create(const TableShopData& row) {
  return Create(row.price_type, row.price, row.inapp_key, LocalizeManager::Localize(row.name_key));
}

PurchaseData PurchaseData::Create(const TableSkinData& row) {
  return Create(row.price_type, row.price, row.inapp_key, LocalizeManager::Localize(row.name_key));
}

}  // namespace qm
