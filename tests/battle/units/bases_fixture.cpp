/*
 * Sets up a battlefield for the bases and gives tests short ways to fill it and read it back.
 * SetUp puts a record with both castles into the game data, then loads sprites, resources and the
 * effect pool. The Make functions place a base before OnEnter hands it its record, while Attacker
 * and Affect build what hits it. The query functions read the recorded UI messages and the pools.
 */
#include "bases_fixture.h"

#include "app/base_effect.h"
#include "app/pool_manager.h"
#include "engine/assets/resources.h"
#include "engine/render/sprite_catalogue.h"

namespace qm::testing {

// Both castles are built from the one `side`; declared before them, it is constructed first and
// destroyed last.
TestBattleRecord::TestBattleRecord(GameData& game) : side(game) {
  mine = std::make_unique<DungeonCastleData>(side);
  enemy = std::make_unique<DungeonCastleData>(side);
}

// Null for a team other than Mine or Enemy, so MakeCastle can be called only with those two.
DungeonCastleData* TestBattleRecord::GetCastle(eTeamType team) {
  if (team == eTeamType::Mine) return mine.get();
  if (team == eTeamType::Enemy) return enemy.get();
  return nullptr;
}

void BasesTest::ExtraRows(TableAsset& asset) {
  // The text enters the JSON without quotes, so "0.5" is stored as a number; a string value needs
  // its row spelled out, as TURRET_ACTION_KEY has.
  auto value = [&](const std::string& name, const std::string& v) {
    asset.Row("DefineValue_" + name, "DefineValue", "\"value\": " + v);
  };
  value("CASTLE_SLING_DEF_RATE", "0.5");
  value("CASTLE_SKILL_DEF_RATE", "0.25");
  value("PORTAL_SLING_DEF_RATE", "2");
  value("PORTAL_SKILL_DEF_RATE", "0.5");
  value("TERRET_ATKSPEED", "1");
  value("TERRET_ATKRANGE", "6");
  asset.Row("DefineName_TURRET_ACTION_KEY", "DefineName", R"("value": "Action_Turret")");
  asset.Row("Action_Hit", "Action",
            R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "area_type": "Circle",)"
            R"( "target_mask": 15, "target_apply_type": "Attack")");
  // Differs from Action_Hit only in its apply type, so a different outcome comes from that alone.
  asset.Row("Action_Buff", "Action",
            R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "area_type": "Circle",)"
            R"( "target_mask": 15, "target_apply_type": "Abnormal")");
  asset.Row("Action_Turret", "Action",
            R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "area_type": "Circle",)"
            R"( "target_mask": 4, "target_condition_mask": 2, "target_apply_type": "Attack")");
  auto obstacle = [&](const std::string& key, const std::string& hp, const std::string& chance) {
    asset.Row(key, "Obstacle",
              R"("hp": )" + hp + R"(, "reward_probibility": )" + chance + R"(, "sprite_name": "Img_Obstacle_Rock")");
  };
  obstacle("Obstacle_Rock", "3", "0");
  obstacle("Obstacle_Half", "2.5", "0");
  obstacle("Obstacle_Never", "1", "0");
  obstacle("Obstacle_Always", "1", "1");
  obstacle("Obstacle_Empty", "0", "0");
}

void BasesTest::SetUp() {
  BattleTest::SetUp();
  auto battle = std::make_unique<TestBattleRecord>(game());
  // Taken before the move empties `battle`. The game data then owns the record, so this pointer
  // holds only while dungeonData is not replaced.
  record_ = battle.get();
  game().dungeonData = std::move(battle);
  ui = &RecordingUIHub::Instance();

  // The shipped pictures, so picture checks compare real sprites. Other
  // files' faults are theirs: these tests need the bases' pictures.
  SpriteCatalogue& sprites = engine.AddService(std::make_unique<SpriteCatalogue>());
  sprites.LoadDirectory(std::string(QM_TEST_CONTENT_DIR) + "/sprites");
  ASSERT_NE(sprites.Find("Portal_Breaking"), nullptr);
  resources = &engine.world().CreateObject("ResourceManager").AddComponent<ResourceManager>();
  resources->Initialize();
  PoolManager::Instance()->InitializePool("EffectPool");
  // EffectsShown relies on this pool being there, so a missing one has to stop the test here.
  ASSERT_NE(PoolManager::EffectPool(), nullptr);
  // The shipped pools and pictures also hold what the battle display and the
  // lobby build over this layer; what they report here is not the bases'.
  problems.clear();
  shooter = &engine.world().CreateObject("Shooter");
}

void BasesTest::TearDown() {
  // Runs first, so the loop also sees what it leaves in the list. Each entry becomes a failure; a
  // test that provokes a report has to clear `problems` itself.
  BattleTest::TearDown();
  for (const auto& p : problems) ADD_FAILURE() << p;
}

CastleActor& BasesTest::MakeCastle(eTeamType team, float hp, Vector2 at) {
  DungeonCastleData* castle = record().GetCastle(team);
  // CastleData is given just the team, so the health has to be in the battle record before
  // OnEnter.
  castle->StageHP = castle->StageHPMAX = hp;
  // Instantiated rather than drawn from the actor pool, so Spawned does not count castles.
  GameObject* object = engine.FindService<Resources>()->Instantiate("Prefab/Actor/Castle");
  EXPECT_NE(object, nullptr);
  object->transform().SetPosition({at.x, at.y, 0});
  CastleActor& actor = *object->GetComponent<CastleActor>();
  actor.OnEnter(std::make_unique<CastleData>(team));
  return actor;
}

PortalActor& BasesTest::MakePortal(float hp, Vector2 at) {
  auto data = std::make_unique<PortalData>(eTeamType::Enemy);
  data->Ability->SetStat(eStatType::Hp, hp, true);
  PortalActor* portal = PoolManager::ActorPool()->Spawn<PortalActor>("Portal");
  EXPECT_NE(portal, nullptr);
  portal->SetPosition({at.x, at.y, 0});
  portal->OnEnter(*data);
  // The portal was entered with a reference, while turret and obstacle are handed ownership.
  // Moving the unique_ptr does not move the PortalData, so that reference holds even when the
  // vector grows.
  portalRecords_.push_back(std::move(data));
  return *portal;
}

TurretActor& BasesTest::MakeTurret(eTeamType team, Vector2 at, float atk) {
  TurretActor* turret = PoolManager::ActorPool()->Spawn<TurretActor>("Turret");
  EXPECT_NE(turret, nullptr);
  turret->SetPosition({at.x, at.y, 0});
  auto data = std::make_unique<TurretData>("", team);
  data->SetAtk(atk);
  turret->OnEnter(std::move(data));
  return *turret;
}

ObstacleActor& BasesTest::MakeObstacle(const std::string& key, Vector2 at) {
  ObstacleActor* obstacle = PoolManager::ActorPool()->Spawn<ObstacleActor>("Obstacle");
  EXPECT_NE(obstacle, nullptr);
  obstacle->SetPosition({at.x, at.y, 0});
  obstacle->OnEnter(std::make_unique<ObstacleData>(key, eTeamType::None));
  return *obstacle;
}

StandInBoss& BasesTest::Attacker(std::unique_ptr<ActorData> data, const std::string& tag) {
  GameObject& object = engine.world().CreateObject("Attacker");
  object.SetTag(tag);
  auto& model = object.AddComponent<StandInBossModel>();
  // Affect writes into the master's Ability, so a record that comes without one gets a fresh one.
  if (!data->Ability) data->Ability = std::make_shared<AbilityData>();
  model.record = std::move(data);
  return object.AddComponent<StandInBoss>();
}

std::shared_ptr<AffectData> BasesTest::Affect(GameActor& master, eStatType stat, float value,
                                              const std::string& action) {
  std::shared_ptr<AbilityData> ability = master.ActorModel()->GetActorData()->Ability;
  // This is the master's own record: the stat stays set after the call, and a later call for
  // another stat adds to it.
  ability->SetStat(stat, value, true);
  return std::make_shared<AffectData>(&master, action, ability, stat);
}

std::vector<CastleActorDamageReceiver*> BasesTest::Zones(CastleActor& castle) {
  std::vector<CastleActorDamageReceiver*> zones;
  castle.gameObject().GetComponentsInChildren(zones);
  return zones;
}

ParamSet BasesTest::LastParams(std::string_view msg) const {
  // Searches from the newest back. Null can also mean a message sent with null params; Count tells
  // the two apart.
  for (auto it = ui->received.rbegin(); it != ui->received.rend(); ++it)
    if (it->msg == msg) return it->params;
  return nullptr;
}

int BasesTest::Count(std::string_view msg) const {
  int n = 0;
  for (const auto& e : ui->received) n += e.msg == msg;
  return n;
}

int BasesTest::Spawned(std::string_view name) const {
  Spawner* spawner = PoolManager::ActorPool()->Find(name);
  // An unknown template name also gives 0, so a misspelt name looks like an empty field.
  return spawner ? int(spawner->spawnedCount()) : 0;
}

std::vector<Vector3> BasesTest::EffectsShown(std::string_view name) const {
  std::vector<Vector3> at;
  Pool* pool = PoolManager::EffectPool();
  Spawner* spawner = pool->Find(name);
  if (!spawner) return at;
  // A copy taken without a parent plays where the pool keeps it.
  Transform& kept = pool->transform();
  for (int i = 0; i < kept.childCount(); ++i) {
    GameObject& copy = kept.GetChild(i).gameObject();
    // The pool's children can be copies of other effects or idle ones, so both tests are needed.
    if (spawner->Owns(copy) && spawner->IsSpawned(copy)) at.push_back(copy.transform().position());
  }
  return at;
}

const Sprite* BasesTest::CatalogueSprite(std::string_view spriteName) const {
  return const_cast<Engine&>(engine).FindService<SpriteCatalogue>()->Find(spriteName);
}

}  // namespace qm::testing
