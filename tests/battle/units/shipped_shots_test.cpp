// The shipped bullets, shells and skills: every row's bullet is in the pool,
// every skill flies in its shell and has its picture, and a seeded fight
// with ranged units and a skill leaves every bullet back in its pool.
#include <gtest/gtest.h>

#include "app/pool_manager.h"
#include "app/reference.h"
#include "app/resource_manager.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/projectile.h"
#include "battle/units/skill_actor.h"
#include "battle/units/sling_data.h"
#include "battle_fixture.h"
#include "data/card_data.h"
#include "data/table_card.h"
#include "data/table_data.h"

namespace qm::testing {
namespace {

class ShippedShotsTest : public BattleTest {
 protected:
  // Fills the tables from the content directory's JSON instead of from rows written in the test.
  // ASSERT leaves only this function, but a fatal failure during setup also keeps the test body
  // from running.
  void LoadBattleTables() override {
    TableLoadResult result = Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    ASSERT_TRUE(result.ok) << result.message;
  }
  void SetUp() override {
    BattleTest::SetUp();
    PoolManager::Instance()->InitializePool("EffectPool");
  }
};

TEST_F(ShippedShotsTest, EveryRangedRowsBulletIsInThePoolAndEverySkillFliesInItsShell) {
  Pool& bullets = *PoolManager::BulletPool();
  int ranged = 0;
  for (const TableActionData& row : TableData::GetTableActionDictionary()) {
    // A Range row needs two things: a bullet the pool holds under its name, and the row that the
    // bullet runs when it lands.
    if (row.action_type != eActionType::Range) continue;
    ++ranged;
    EXPECT_TRUE(bullets.IsContains(row.projectile_name)) << row.Key << " names \"" << row.projectile_name << "\"";
    EXPECT_NE(TableData::GetTableActionData(row.projectile_action_key), nullptr) << row.Key;
  }
  // Keeps the loop above from passing on a table in which it found few or no Range rows to check.
  EXPECT_GE(ranged, 5);
  ResourceManager& resources = engine.world().CreateObject("Resources").AddComponent<ResourceManager>();
  int skills = 0;
  for (const TableSkillData& skill : TableData::GetTableSkillDictionary()) {
    ++skills;
    // The chain runs from the skill to its launch row, and from there through
    // projectile_action_key to the landing row. Both lookups are asserted because the lines after
    // them dereference the result.
    const TableActionData* launch = TableData::GetTableActionData(skill.action_key);
    ASSERT_NE(launch, nullptr) << skill.Key;
    EXPECT_EQ(launch->action_type, eActionType::Range) << skill.Key;
    EXPECT_EQ(launch->projectile_name, "Projectile_SkillShell") << skill.Key;
    const TableActionData* landing = TableData::GetTableActionData(launch->projectile_action_key);
    ASSERT_NE(landing, nullptr) << skill.Key;
    EXPECT_NE(landing->action_type, eActionType::Range) << skill.Key << " lands, it does not launch again";
    EXPECT_NE(resources.GetResourceSkill(skill.resource_key), nullptr) << skill.Key << " " << skill.resource_key;
  }
  // An exact count, so adding or removing a skill row means changing this number too.
  EXPECT_EQ(skills, 5);
}

TEST_F(ShippedShotsTest, ASeededFightWithRangedUnitsAndASkillLeavesEveryBulletBackInItsPool) {
  // A fixed seed, set before anything is spawned, so that the battle's random draws repeat from
  // run to run.
  engine.randoms().SeedBattle(11);
  std::vector<Ref<UnitMonster>> monsters;
  for (float x : {-1.5f, 0.f, 1.5f}) {
    UnitMonster* m = Monster("Monster_10001", {x, 3});
    ASSERT_NE(m, nullptr);
    m->SetLayer(m->UnitModel()->MyLayer());
    // The monsters enter with their slide marked as under way, while the characters below have
    // theirs ended. Both are done before OnStartBehaviour.
    m->UnitModel()->slingData->IsShot = true;
    m->AIPath()->SetObstacleAvoidanceType(0);
    m->OnStartBehaviour();
    monsters.emplace_back(m);
  }
  for (const char* card : {"Card_10002", "Card_10004", "Card_10002"}) {
    UnitCharacter* unit = Character(card, {0, -4});
    ASSERT_NE(unit, nullptr);
    unit->SetLayer(unit->UnitModel()->MyLayer());
    unit->AIPath()->SetObstacleAvoidanceType(0);
    actors().AddCharacter(eTeamType::Mine, *unit);
    unit->UnitModel()->slingData->OnEnd();
    unit->OnStartBehaviour();
  }
  float before = 0;
  for (auto& m : monsters) before += m->UnitModel()->HP();
  CardData* fireball = game().GetCardData("Card_20001");
  ASSERT_NE(fireball, nullptr);
  SkillActor* skill = actors().CloneSkill(*fireball, eTeamType::Mine);
  ASSERT_NE(skill, nullptr);
  // Placed first, then shot, then made inactive: the same release that skill_actor_test uses for
  // its cards.
  skill->SetPosition({0, -5, 0});
  skill->OnShot({0, 3, 0});
  skill->OnInactive();
  size_t mostInFlight = 0;
  // At the 0.02 s a frame that the shots fixture reckons with, these 480 frames make 9.6 s of
  // battle.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    Frames(1);
    mostInFlight = std::max(mostInFlight, actors().ProjectileList.size());
  }
  EXPECT_GE(mostInFlight, 1u) << "arrows flew";
  float after = 0;
  // A monster that left the field has an empty Ref and counts as 0 health, so a death lowers the
  // sum just as damage does.
  for (auto& m : monsters) after += m ? m->UnitModel()->HP() : 0;
  EXPECT_LT(after, before);
  EXPECT_FALSE(PoolManager::ActorPool()->IsSpawned(*skill)) << "the Fireball landed and left";
  // Whatever is still flying or acting when the frames run out has to be cleared first, or a
  // bullet in mid-air would look like one that failed to return.
  battle::ClearProjectiles();
  ActionManager::Instance().Stop();
  actors().Clear();
  Run(1);
  Pool& bullets = *PoolManager::BulletPool();
  // Asks by spawner name, so one spawned copy of a bullet is enough to fail and to be named.
  for (const auto& spawner : bullets.SpawnList)
    EXPECT_FALSE(bullets.IsSpawned(std::string_view(spawner->name()))) << spawner->name();
  for (const char* name : {"Character", "CharacterView", "Monster", "MonsterView", "Skill", "SkillView"})
    EXPECT_FALSE(PoolManager::ActorPool()->IsSpawned(std::string_view(name))) << name;
  EXPECT_TRUE(actors().ProjectileList.empty());
  // Problems the fixture gathered during the fight fail the test even when the checks above hold.
  for (const auto& p : problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace qm::testing
