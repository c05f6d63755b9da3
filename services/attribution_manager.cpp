/*
 * Passes event names and purchases to an attribution SDK that is created on first need. A
 * replacement given through Use should come before Initialize, since only the SDK held at that
 * moment is initialised and started.
 */
#include "services/attribution_manager.h"


#include "data/table_enums.h"
#include "services/service_settings.h"

namespace qm {

IAttributionSdk& AttributionManager::sdk() {
  if (!sdk_) sdk_ = std::make_unique<DesktopAttributionSdk>();
  return *sdk_;
}

void AttributionManager::Initialize() {
  const ServiceSettings& settings = ServiceSettings::Get();
  sdk().Init(settings.attributionDevKey, settings.storeAppId);
  sdk().Start();
}

void AttributionManager::SendEvent(std::string_view name) { sdk().SendEvent(std::string(name), dics); }

void AttributionManager::SendIAPEvent(const StoreProduct& product) {
  sdk().SendEvent("purchase", {{"content_id", product.id},
                               {"content_type", std::string(EnumName(product.type))},
                               {"revenue", GetRealNumber(product.localizedPriceString)},
                               {"currency", product.isoCurrencyCode}});
}

std::string AttributionManager::GetRealNumber(const std::string& text) {
  std::string plain;
  for (char c : text)
    if (c != ',') plain += c;
  // The first run of the form digits, dots, digits (at least one digit at the
  // end), as the pattern [0-9]*\.*[0-9]+ finds it.
  auto run = [&](size_t from, auto accept) {
    size_t n = from;
    while (n < plain.size() && accept(plain[n])) ++n;
    return n - from;
  };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Tries each start in turn. In "$4.99" the "$" yields no digits, then "4", "." and "99" join to
  // "4.99". In "5." no digit follows the dot, so "5" alone is returned; ".99" is kept whole.
  for (size_t i = 0; i < plain.size(); ++i) {
    size_t whole = run(i, digit);
    size_t dots = run(i + whole, [](char c) { return c == '.'; });
    size_t fraction = run(i + whole + dots, digit);
    if (fraction > 0) return plain.substr(i, whole + dots + fraction);
    if (whole > 0) return plain.substr(i, whole);
  }
  return {};
}

}  // namespace qm
