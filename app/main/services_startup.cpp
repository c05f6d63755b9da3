#include "app/main/services_startup.h"

#include "app/platform_services.h"
#include "app/runtime_data.h"
#include "data/game_data_services.h"
#include "engine/core/engine.h"
#include "services/analytics_adapters.h"
#include "services/attribution_front.h"
#include "services/log_manager.h"
#include "services/social_front.h"

namespace qm {

void InstallServices(Engine& engine) {
  LogFronts fronts;
  fronts.backend = &PlatformServices::Backend();
  fronts.social = &engine.Service<LocalSocialFront>();
  fronts.attribution = &engine.Service<LocalAttributionFront>();
  LogManager::SetFronts(fronts);
  engine.Service<GameDataServices>().analytics = &engine.Service<LogGameDataAnalytics>();
  RuntimeData::BindAnalytics(&engine.Service<LogRuntimeAnalytics>());
}

}  // namespace qm
