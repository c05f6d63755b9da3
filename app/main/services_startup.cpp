#include "app/main/services_startup.h"

#include "app/platform_services.h"
#include "data/game_data_services.h"
#include "engine/core/engine.h"
#include "services/attribution_front.h"
#include "services/log_game_data_analytics.h"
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
}

}  // namespace qm
