#include "ui/widgets/store_price.h"

#include "engine/core/engine.h"

namespace qm {

void StorePrice::Bind(Lookup lookup) { Engine::Get().Service<StorePrice>().lookup = std::move(lookup); }

std::string StorePrice::GetProductsLocalizedPriceName(std::string_view key) {
  Engine* engine = Engine::TryGet();
  StorePrice* store = engine ? engine->FindService<StorePrice>() : nullptr;
  return store && store->lookup ? store->lookup(key) : std::string();
}

}  // namespace qm
