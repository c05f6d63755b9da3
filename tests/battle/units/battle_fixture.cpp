/*
 * Builds the small battle a unit test runs in. SetUp loads the record tables, starts a profile,
 * registers component types, then makes the pools and the walled field, so that units can be
 * cloned from data already in place. The helpers take units from the shared actor manager and
 * place, launch or throw them, and Run moves the engine on in fixed frames. From construction
 * until the end of TearDown a log callback gathers unexpected messages in problems, where a test
 * can read them.
 */
#include "battle_fixture.h"

#include "app/app_components.h"
#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/units/battle_navigation.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/sling_data.h"
#include "battle/units/projectile.h"
#include "battle/units/unit_components.h"
#include "data/card_data.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/animation/animation_system.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"

namespace qm::testing {

// Adds to UnitTables rows that point at one another by key: a card names its character and stat
// row, and a character names its actions. Renaming a key means changing the rows that refer to it.
// Tests count on the numbers too, such as the Knight's 200 health and 20 attack.
TableAsset BattleTables() {
  TableAsset asset = UnitTables();
  auto value = [&](const std::string& name, const std::string& v) {
    asset.Row("DefineValue_" + name, "DefineValue", "\"value\": " + v);
  };
  value("SLING_SPEED_DECELERATION_TIME", "0.5");
  value("SLING_HIT_LIMITE_DURATION", "0.2");
  value("ATTACK_KNOCKBACK_DURATION", "0.3");
  value("RADIUS_MEDIUM", "1");

  const char* kinds[] = {"Reflect", "Stop", "Penetrate", "Kiting"};
  for (int i = 0; i < 4; ++i) {
    std::string n = std::to_string(70001 + i);
    // The index picks both the key and the sling kind: i = 2 gives Character_70003, which slides
    // Penetrate. All four cards share Stat_70001, so they differ in the sling kind and not in
    // strength.
    asset.Row("Card_" + n, "Card",
              R"("card_type": "Character", "grade_type": "Normal", "cost": 3, "name": "Knight", "card_key": "Character_)" +
                  n + R"(", "stat_key": "Stat_70001", "sprite_name": "Img_Knight")");
    asset.Row("Character_" + n, "Character",
              std::string(R"("sling_type": ")") + kinds[i] +
                  R"(", "attack_motion_type": "Melee", "attack_action_key": "Action_Knight_Attack",)"
                  R"( "sling_attack_action_key1": "Action_Knight_Sling")");
  }
  asset.Row("Stat_70001", "Stat",
            R"("Hp": 200, "Atk": 20, "AtkRange": 1, "Radius": 0.5, "Sight": 10, "SlingAtk": 30,)"
            R"( "SlingMoveSpeed": 10, "SlingMoveDuration": 1, "AtkSpeed": 1, "MoveSpeed": 2)");
  asset.Row("Card_70005", "Card",
            R"("card_type": "Character", "grade_type": "Normal", "cost": 3, "name": "Archer", "card_key": "Character_70005",)"
            R"( "stat_key": "Stat_70005", "sprite_name": "Img_Archer")");
  asset.Row("Character_70005", "Character",
            R"("sling_type": "Reflect", "attack_motion_type": "Range", "attack_action_key": "Action_Knight_Attack",)"
            R"( "sling_attack_action_key1": "Action_Knight_Sling")");
  asset.Row("Stat_70005", "Stat",
            R"("Hp": 100, "Atk": 15, "AtkRange": 4, "Radius": 0.5, "Sight": 10, "SlingAtk": 10,)"
            R"( "SlingMoveSpeed": 10, "SlingMoveDuration": 1, "AtkSpeed": 1, "MoveSpeed": 2)");
  asset.Row("Action_Knight_Attack", "Action",
            R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "area_type": "Circle",)"
            R"( "target_mask": 12, "target_condition_mask": 2, "target_apply_type": "All")");
  asset.Row("Action_Knight_Sling", "Action",
            R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "area_type": "Circle",)"
            R"( "target_mask": 12, "sling_target_mask": 4, "target_apply_type": "All")");

  for (const char* m : {"80001", "80002"}) {
    // m is a C string, so it is wrapped in std::string to compare the text and not the pointer.
    // 80001 becomes Stop and 80002 Penetrate.
    asset.Row(std::string("Monster_") + m, "Monster",
              std::string(R"("name_key": "Grunt", "sling_type": ")") + (m == std::string("80001") ? "Stop" : "Penetrate") +
                  R"(", "attack_motion_type": "Melee", "monster_type": "Melee", "stat_key": "Stat_80001",)"
                  R"( "action_key": "Action_Grunt_Attack", "sling_attack_action_key1": "Action_Grunt_Sling")");
  }
  asset.Row("Stat_80001", "Stat",
            R"("Hp": 100, "Atk": 10, "AtkRange": 1, "Radius": 0.5, "Sight": 10, "AtkSpeed": 1, "MoveSpeed": 1,)"
            R"( "SpecialAtkIntervalMin": 4, "SpecialAtkIntervalMax": 6)");
  asset.Row("Action_Grunt_Attack", "Action",
            R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "area_type": "Circle",)"
            R"( "target_mask": 12, "target_condition_mask": 2, "target_apply_type": "All")");
  asset.Row("Action_Grunt_Sling", "Action",
            R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "area_type": "Circle",)"
            R"( "target_mask": 4, "sling_target_mask": 4, "target_apply_type": "All")");
  return asset;
}

// rfind with position 0 tests for a prefix. A "Template '" message passes only if it also names an
// unknown component or transform type, so another fault in a template is still reported; the
// pool's message about a missing copy passes on its prefix alone.
bool IsHigherLayerTemplate(std::string_view text) {
  const bool unknownType = text.find("unknown component type") != std::string_view::npos ||
                           text.find("unknown transform type") != std::string_view::npos;
  const bool templateText = text.rfind("Template '", 0) == 0;
  return (templateText && unknownType) || text.rfind("Pool: no copy of template", 0) == 0;
}

// The fixture's own unit rows name pictures the shipped catalogue lacks; their
// views draw the kind's default figure, as they should.
bool IsStandInFigure(std::string_view text) {
  return text.find("has no figure; drawing the default") != std::string_view::npos;
}

// The callback goes in here and not in SetUp, so messages logged while the tables load and the
// pools fill are caught as well. It captures this, so TearDown must remove it before the fixture
// goes away.
BattleTest::BattleTest() {
  engine.SetFrameClock(std::make_unique<FixedFrameClock>(0.02));
  logId_ = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
    if (kind != LogKind::Info && !IsHigherLayerTemplate(text) && !IsStandInFigure(text)) problems.emplace_back(text);
  });
}

// A derived fixture calls this first and adds its own units afterwards, as they need the tables,
// the pools and the field.
void BattleTest::SetUp() {
  LoadBattleTables();
  StartNewProfile(game());
  user().level = 10;
  game().DungeonType = eDungeonType::Arena;
  ComponentRegistry& registry = engine.Service<ComponentRegistry>();
  RegisterAppComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUnitComponents(registry);
  // The bases' templates carry their pictures and animators.
  RegisterRenderComponents(registry);
  RegisterAnimationComponents(registry);
  InstallResources(engine);
  GameObject& global = engine.world().CreateObject("PoolManager");
  PoolManager& pools = global.AddComponent<PoolManager>();
  pools.InitializePool("ActorPool");
  pools.InitializePool("BulletPool");
  // A missing pool ends SetUp here, and gtest then skips the test body, so no test goes on to
  // clone units without one.
  ASSERT_NE(PoolManager::ActorPool(), nullptr);
  ASSERT_NE(PoolManager::BulletPool(), nullptr);
  BuildField();
}

// ExtraRows runs between building the asset and loading it, so a test's rows load together with
// the standard ones and may refer to them.
void BattleTest::LoadBattleTables() {
  TableAsset asset = BattleTables();
  ExtraRows(asset);
  LoadTables(asset);
}

// The projectiles, running actions and actors live in shared places that outlast one test, so they
// are cleared here. The log callback goes last, which lets it still hear what the clearing logs.
void BattleTest::TearDown() {
  battle::ClearProjectiles();
  ActionManager::Instance().Stop();
  actors().Clear();
  Log::RemoveCallback(logId_);
}

// Adding 0.5 before the cut to int rounds to the nearest frame: 0.6 s is 30 frames even if the
// float division gives slightly less than 30.
void BattleTest::Run(float seconds) { engine.StepFrames(int(seconds / 0.02f + 0.5f)); }

GameObject& BattleTest::AddWall(const std::string& layer, Vector2 center, Vector2 size) {
  GameObject& wall = engine.world().CreateObject("Wall_" + layer);
  wall.SetLayer(engine.layers().NameToLayer(layer));
  wall.transform().SetPosition({center.x, center.y, 0});
  wall.AddComponent<BoxCollider2D>().SetSize(size);
  return wall;
}

void BattleTest::BuildField() {
  Reference::LAYER_MINE();  // installs the project's layers
  // The walls are 1 thick and centred half a unit outside the field, so the inner face of this one
  // is at -4.5 + 0.5 = -4. The sides reach y = -7 and 7, past the top and bottom walls' inner
  // faces at 6, which closes the corners.
  AddWall("Wall", {-4.5f, 0}, {1, 14});
  AddWall("Wall", {4.5f, 0}, {1, 14});
  AddWall("WallTop", {0, 6.5f}, {10, 1});
  AddWall("WallBottom", {0, -6.5f}, {10, 1});
  NavField field;
  field.band = Rect{-4, -6, 8, 12};
  NavWorldSettings settings;
  settings.clearance = 0.3f;
  std::string error = engine.Service<BattleNavigation>().SetField(field, settings);
  ASSERT_TRUE(error.empty()) << error;
}

// An unknown card fails the test and gives nullptr. EXPECT is used because gtest's ASSERT macros
// cannot return from a function with a result; callers check the pointer before using it.
UnitCharacter* BattleTest::Character(const std::string& cardKey, Vector2 at, eTeamType team, int level) {
  CardData* card = game().GetCardData(cardKey);
  EXPECT_NE(card, nullptr) << cardKey;
  if (!card) return nullptr;
  UnitCharacter* unit = actors().CloneCharacter(*card, team, level);
  if (unit) unit->SetPosition({at.x, at.y, 0});
  return unit;
}

UnitMonster* BattleTest::Monster(const std::string& key, Vector2 at, int level) {
  UnitMonster* unit = actors().CloneMonster(key, level);
  if (unit) unit->SetPosition({at.x, at.y, 0});
  return unit;
}

// Clones and places the card, then puts it on the ignore-raycast layer and turns its obstacle
// avoidance off before the launch.
UnitCharacter* BattleTest::Shoot(const std::string& card, Vector2 from, Vector3 pull) {
  UnitCharacter* unit = Character(card, from);
  if (!unit) return nullptr;
  unit->SetLayer(Reference::LAYER_IGNORERAYCAST());
  unit->AIPath()->SetObstacleAvoidanceType(0);
  Launch(*unit, pull);
  return unit;
}

// A monster is thrown without OnShot: IsShot is set by hand, and its behaviour starts before the
// velocity is given, the reverse of Launch.
UnitMonster* BattleTest::Throw(const std::string& key, Vector2 from, Vector3 pull) {
  UnitMonster* unit = Monster(key, from);
  if (!unit) return nullptr;
  unit->SetLayer(Reference::LAYER_IGNORERAYCAST());
  unit->AIPath()->SetObstacleAvoidanceType(0);
  unit->UnitModel()->slingData->IsShot = true;
  unit->OnStartBehaviour();
  unit->SetSlingVelocity(pull);
  return unit;
}

// The velocity is set after OnShot and before the behaviour starts, so the behaviour begins with
// the slide already under way.
void BattleTest::Launch(UnitCharacter& unit, Vector3 pull) {
  unit.OnShot();
  unit.SetSlingVelocity(pull);
  unit.OnStartBehaviour();
}

}  // namespace qm::testing
