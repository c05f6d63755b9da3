/*
 * Assembles the world a battle bench runs in, puts opposing units on it and takes it down again.
 * The stage constructor works in dependency order: clock and tables, game data, component
 * registrations, resources and pools, layers and walls, navigation, and last the random seed. Much
 * of what it touches is reached through process-wide accessors such as Data and ActorManager, so
 * the destructor has to empty those before the next stage is built. The small helpers at the end
 * turn a run into its reported speed and fingerprint.
 */
#include "battle_bench_setup.h"

#include <algorithm>
#include <cmath>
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
#include "battle/units/nav_agent_2d.h"
#include "battle/units/projectile.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_components.h"
#include "battle/units/unit_monster.h"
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

// Walls are placed by their centres, so their inner faces lie at x = ±5.5 and y = ±10.5, exactly
// the edges of kBattleFieldBand; change the two together.
std::vector<BenchWall> BattleFieldWalls() {
  return {{"Wall", {-6, 0}, {1, 22}}, {"Wall", {6, 0}, {1, 22}}, {"WallTop", {0, 11}, {13, 1}},
          {"WallBottom", {0, -11}, {13, 1}}};
}

BattleStage::BattleStage(const BattleStageOptions& options) {
  // At 0.02 s a step, 180 s of play takes 9000 frames, half of the 18000 that the whole-battle
  // benches allow.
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
  // Has to come before the walls, which look their layers up by name.
  Reference::LAYER_MINE();  // installs the project's layers
  for (const BenchWall& wall : options.walls) Wall(wall);
  NavField field;
  field.band = options.navBand;
  NavWorldSettings settings;
  settings.clearance = 0.3f;
  engine.Service<BattleNavigation>().SetField(field, settings);
  // Seeded last, so that random draws during set-up cannot shift the battle's own sequence.
  engine.randoms().SetSeed(options.seed);
}

// The body runs while the engine member is still alive, so projectiles, actions and actors are
// released before the world they live in.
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

namespace {
void Toughen(GameUnit& unit) { unit.UnitModel()->GetActorData()->Ability->SetStat(eStatType::Hp, 1e6f, true); }
}  // namespace

void FieldUnits(Engine& engine, int units, float scale, Vector2 centre, FieldedUnits& into) {
  ActorManager& actors = ActorManager::Instance();
  const char* cards[] = {"Card_10001", "Card_10002", "Card_10003", "Card_10004", "Card_10011", "Card_10024"};
  const char* monsters[] = {"Monster_10001", "Monster_10002", "Monster_10003", "Monster_10024", "Monster_10040"};
  Random& stream = engine.random(RandomStream::Battle);
  // At least two columns, since the x formula divides by columns - 1. At scale 1 there are 10,
  // from x = -3.5 to 3.5, and 30 units a side fill three rows 0.8 apart.
  const int columns = std::max(2, int(std::lround(10 * scale)));
  for (int i = 0; i < units / 2; ++i) {
    float x = centre.x + scale * (-3.5f + 7 * float(i % columns) / float(columns - 1)), y = float(i / columns);
    // A missing card or failed clone skips that unit and its random draws, which changes the
    // throws of all later units.
    if (CardData* card = Data::Game().GetCardData(cards[i % 6]))
      if (UnitCharacter* unit = actors.CloneCharacter(*card, eTeamType::Mine, 1)) {
        unit->SetPosition({x, centre.y - 5 * scale + y * 0.8f, 0});
        unit->SetLayer(Reference::LAYER_IGNORERAYCAST());
        unit->AIPath()->SetObstacleAvoidanceType(0);
        Toughen(*unit);
        unit->OnShot();
        unit->SetSlingVelocity({stream.Range(-1.f, 1.f), -stream.Range(3.f, 6.f), 0});
        unit->OnStartBehaviour();
        into.characters.emplace_back(unit);
      }
    if (UnitMonster* unit = actors.CloneMonster(monsters[i % 5], 1)) {
      unit->SetPosition({x, centre.y + 5 * scale - y * 0.8f, 0});
      unit->SetLayer(Reference::LAYER_IGNORERAYCAST());
      unit->AIPath()->SetObstacleAvoidanceType(0);
      Toughen(*unit);
      unit->UnitModel()->slingData->IsShot = true;
      unit->OnStartBehaviour();
      unit->SetSlingVelocity({stream.Range(-1.f, 1.f), stream.Range(1.f, 3.f), 0});
      into.monsters.emplace_back(unit);
    }
  }
}

// 180 game seconds in 0.3 s of wall time give 600; an unmeasured run gives 0.
double TimesRealTime(double gameSeconds, double wallSeconds) { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }

// Order matters, and overflow simply wraps. Call it while the units still exist, before the battle
// is cleared.
void FoldBattleState(uint64_t& into) { into = into * 31 + BattleStateHash(); }

}  // namespace qm::bench
