#include "battle_bench_setup.h"

#include <memory>
#include <string>

#include "app/app_components.h"
#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/flow/ai/castle_ai_components.h"
#include "battle/flow/aiming/aiming_components.h"
#include "battle/flow/rules/rules_components.h"
#include "battle/units/actor_manager.h"
#include "battle/units/base_action.h"
#include "battle/units/battle_navigation.h"
#include "battle/units/battle_state_hash.h"
#include "battle/units/projectile.h"
#include "battle/units/unit_components.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_install.h"

namespace qm::bench {

std::vector<BenchWall> BattleFieldWalls() {
  return {{"Wall", {-6, 0}, {1, 22}}, {"Wall", {6, 0}, {1, 22}}, {"WallTop", {0, 11}, {13, 1}},
          {"WallBottom", {0, -11}, {13, 1}}};
}

BattleStage::BattleStage(const BattleStageOptions& options) {
  engine.SetFrameClock(std::make_unique<FixedFrameClock>(0.02));
  UtilTime::BindServerClock(&server);
  Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
  GameData& game = Data::Game();
  game.Initialize();
  game.OnStart();
  if (options.prepareGame) options.prepareGame(game);
  ComponentRegistry& registry = engine.Service<ComponentRegistry>();
  RegisterAppComponents(registry);
  RegisterPhysicsComponents(registry);
  if (options.renderComponents || options.battleComponents) RegisterRenderComponents(registry);
  RegisterUnitComponents(registry);
  if (options.battleComponents) {
    RegisterAnimationComponents(registry);
    RegisterUiComponents(registry);
    RegisterAimingComponents(registry);
    RegisterCastleAIComponents(registry);
    RegisterRulesComponents(registry);
  }
  InstallResources(engine);
  PoolManager& pools = engine.world().CreateObject("PoolManager").AddComponent<PoolManager>();
  for (const char* pool : options.pools) pools.InitializePool(pool);
  Reference::LAYER_MINE();  // installs the project's layers
  for (const BenchWall& wall : options.walls) Wall(wall);
  NavField field;
  field.band = options.navBand;
  NavWorldSettings settings;
  settings.clearance = 0.3f;
  engine.Service<BattleNavigation>().SetField(field, settings);
  engine.randoms().SetSeed(options.seed);
}

BattleStage::~BattleStage() {
  battle::ClearProjectiles();
  ActionManager::Instance().Stop();
  ActorManager::Instance().Clear();
  UtilTime::BindServerClock(nullptr);
}

void BattleStage::Wall(const BenchWall& wall) {
  GameObject& object = engine.world().CreateObject(wall.layer);
  object.SetLayer(engine.layers().NameToLayer(wall.layer));
  object.transform().SetPosition({wall.at.x, wall.at.y, 0});
  object.AddComponent<BoxCollider2D>().SetSize(wall.size);
}

double TimesRealTime(double gameSeconds, double wallSeconds) { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }

void FoldBattleState(uint64_t& into) { into = into * 31 + BattleStateHash(); }

}  // namespace qm::bench
