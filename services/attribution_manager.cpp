#include "services/attribution_manager.h"

#include <regex>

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
  try {
    static const std::regex kNumber("[0-9]*\\.*[0-9]+");
    std::smatch match;
    if (std::regex_search(plain, match, kNumber)) return match.str();
    return {};
  } catch (const std::regex_error&) {
    return plain;
  }
}

}  // namespace qm
