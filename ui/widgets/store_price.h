// The store's localised price text of an in-app product, as the price tags
// show it. The store front binds its lookup on the running engine; until it
// does, every product answers "" and price tags fall back to the table price.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qm {

class StorePrice {
 public:
  using Lookup = std::function<std::string(std::string_view key)>;

  // The running engine's lookup (null unbinds).
  static void Bind(Lookup lookup);
  // "" when the store does not know the product or no store is bound.
  static std::string GetProductsLocalizedPriceName(std::string_view key);
  // What a real-money price tag reads: the store's text, or the table's
  // price until the store has answered.
  static std::string CashText(std::string_view key, float tablePrice);

  Lookup lookup;  // the per-engine binding
};

}  // namespace qm
