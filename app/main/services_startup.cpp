#include "app/main/services_startup.h"

#include "app/platform_services.h"
#include "data/game_data_services.h"
#include "engine/core/engine.h"
#include "services/log_game_data_analytics.h"
#include "services/log_manager.h"
#include "services/iap_manager.h"
#include "services/service_bindings.h"
#include "ui/widgets/store_price.h"

namespace qm {

void InstallServices(Engine& engine) {
  // The platform services: the desktop stand-ins behind every front.
  PlatformServices::BindBackend(&engine.Service<BackendLink>());
  PlatformServices::BindServices(&engine.Service<ServicesPlatform>());

  LogFronts fronts;
  fronts.backend = &PlatformServices::Backend();
  fronts.social = &engine.Service<SocialLink>();
  fronts.attribution = &engine.Service<AttributionLink>();
  LogManager::SetFronts(fronts);

  GameDataServices& gameData = engine.Service<GameDataServices>();
  gameData.analytics = &engine.Service<LogGameDataAnalytics>();
  gameData.cloud = &engine.Service<GameServiceLink>();
  gameData.leaderboard = &engine.Service<GameServiceLink>();
  // The notice marks are bound by the UI's set-up (its notice icon manager).

  // Price tags read the store's localised prices.
  StorePrice::Bind([](std::string_view key) { return IAPManager::Instance().GetProductsLocalizedPriceName(std::string(key)); });
}

}  // namespace qm
