// A seeded arena fight from the shipped content, driven as the battle rules
// drive one: the player's castle with its two turrets, the portal and the
// monsters it chose, every card of the default deck launched at them; after
// the clear every actor, bullet and effect is back in its pool, and each
// base's fall is announced once.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/pool_manager.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/projectile.h"
#include "battle/units/skill_actor.h"
#include "battle/units/sling_data.h"
#include "bases_fixture.h"
#include "data/card_data.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "data/table_monster.h"

namespace qm::testing {
namespace {

class ArenaFightTest : public BasesTest {
 protected:
  void LoadBattleTables() override {
    TableLoadResult result = Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    ASSERT_TRUE(result.ok) << result.message;
  }
  static int Out(Pool& pool) {
    int n = 0;
    for (const auto& spawner : pool.SpawnList) n += int(spawner->spawnedCount());
    return n;
  }
};

TEST_F(ArenaFightTest, TheDefaultDeckClearsThePortalsMonstersAndEverythingGoesBack) {
  engine.randoms().SeedBattle(11);
  CastleActor& castle = MakeCastle(eTeamType::Mine, 2000, {0, -5.6f});
  MakeTurret(eTeamType::Mine, {-2.8f, -5.2f}, 20);
  MakeTurret(eTeamType::Mine, {2.8f, -5.2f}, 20).SetFlip({1, 0, 0});
  PortalActor& portal = MakePortal(3000, {0, 5});
  PortalData* record = portal.Model()->portalData;
  const auto& kinds = record->GetMonsterList(1, 0);
  ASSERT_FALSE(kinds.empty());

  std::vector<Ref<UnitMonster>> monsters;
  for (size_t i = 0; i < kinds.size() && i < 4; ++i) {
    float x = -2.4f + 1.6f * float(i);
    monsters.emplace_back(Throw(kinds[i]->Key, {x, 3.6f}, {0, 2, 0}));
    ASSERT_TRUE(monsters.back()) << kinds[i]->Key;
  }
  std::vector<CardData*> skills;
  int launched = 0;
  for (const std::string& key : game().GetDeckCardKeyList()) {
    CardData* card = game().GetCardData(key);
    ASSERT_NE(card, nullptr) << key;
    if (card->TableCardData()->card_type == eCardType::Skill) {
      skills.push_back(card);
      continue;
    }
    float x = -3 + 1.5f * float(launched++);
    ASSERT_NE(Shoot(key, {x, -4.4f}, {-x * 0.2f, -6, 0}), nullptr) << key;
  }
  ASSERT_GT(launched, 0);
  ASSERT_FALSE(skills.empty()) << "the default deck holds a skill";

  // The skills go where the monsters stand once the first clash is on.
  Run(1);
  int cast = 0;
  for (CardData* card : skills) {
    Vector3 at{};
    int alive = 0;
    for (auto& m : monsters)
      if (m && m->IsAlive()) at = at + m->position(), ++alive;
    if (!alive) break;
    SkillActor* skill = actors().CloneSkill(*card, eTeamType::Mine);
    ASSERT_NE(skill, nullptr) << card->Key;
    skill->SetPosition({0, -5, 0});
    skill->OnShot(at * (1.f / float(alive)));
    skill->OnInactive();
    ++cast;
  }
  EXPECT_GT(cast, 0) << "a skill reached the monsters";

  size_t mostInFlight = 0;
  for (int frame = 0; frame < 60 * 50 && !actors().MonsterDict.empty(); ++frame) {
    Frames(1);
    mostInFlight = std::max(mostInFlight, actors().ProjectileList.size());
  }
  EXPECT_TRUE(actors().MonsterDict.empty()) << "the deck clears the wave";
  EXPECT_TRUE(castle.IsAlive());
  EXPECT_GE(mostInFlight, 1u) << "bolts and arrows flew";
  // A rain outlasting the wave keeps its card, hidden, as its master until
  // the rain's duration is over.
  Run(5);
  EXPECT_EQ(Spawned("Skill"), 0) << "every skill left the field by itself";

  // Time over: the drains, one death each.
  for (int step = 0; step < 3; ++step) {
    portal.OnDamageTimeOver(2000);
    castle.OnDamageTimeOver(1000);
  }
  EXPECT_EQ(Count(EventName::OnClearStage), 1);
  EXPECT_EQ(Count(EventName::OnCastleDie), 1);
  EXPECT_EQ(Count(EventName::OnClearStageDeal), 0);
  EXPECT_EQ(Count(EventName::OnCastleDealDie), 0);

  // The clear, as the battle's exit does it.
  battle::ClearProjectiles();
  actors().Clear();
  for (GameActor* turret : actors().TurretDict.Snapshot()) turret->OnExit();
  portal.OnExit();
  ActionManager::Instance().Stop();
  Run(2);
  EXPECT_EQ(Out(*PoolManager::ActorPool()), 0) << "every actor and view";
  EXPECT_EQ(Out(*PoolManager::EffectPool()), 0) << "every effect";
  if (Pool* bullets = PoolManager::BulletPool()) {
    EXPECT_EQ(Out(*bullets), 0) << "every bullet";
  }
  EXPECT_TRUE(actors().TurretDict.empty());
  EXPECT_EQ(actors().PortalActor.Get(), nullptr);
}

}  // namespace
}  // namespace qm::testing
