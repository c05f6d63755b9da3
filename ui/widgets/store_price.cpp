#include "ui/widgets/store_price.h"

#include "engine/core/engine.h"
#include "foundation/number_format.h"

namespace qm {

void StorePrice::Bind(Lookup lookup) { Engine::Get().Service<StorePrice>().lookup = std::move(lookup); }

std::string StorePrice::GetProductsLocalizedPriceName(std::string_view key) {
  Engine* engine = Engine::TryGet();
  StorePrice* store = engine ? engine->FindService<StorePrice>() : nullptr;
  return store && store->lookup ? store->lookup(key) : std::string();
}

std::string StorePrice::CashText(std::string_view key, float tablePrice) {
  std::string text = GetProductsLocalizedPriceName(key);
  return text.empty() ? "$ " + FormatValue(tablePrice, "") : text;
}

}  // namespace qm
