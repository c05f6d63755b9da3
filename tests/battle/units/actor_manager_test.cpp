// The actor registry: fresh clones, registration by side, the side and boss
// queries, the fan-outs and the clearing of the field.
#include "battle/units/actor_manager.h"

#include <gtest/gtest.h>

#include "app/pool_manager.h"
#include "battle_fixture.h"
#include "foundation/event_message.h"

namespace qm::testing {
namespace {

// Checks the registry through the units' own life cycle: a character enters the maps at OnShot, a
// monster as soon as it is made, and they leave by RemoveUnit, death or Clear. A unit sits in
// UnitDict and also in the map of its side, found by its Guid. Being registered and being spawned
// from the pool are separate states; Clear ends both for units and leaves turrets and obstacles
// alone.
class ActorManagerTest : public BattleTest {};

TEST_F(ActorManagerTest, TwoClonesOfOneCardAreTwoActorsInNoMapUntilLaunched) {
  UnitCharacter* a = Character("Card_70001", {-1, -2});
  UnitCharacter* b = Character("Card_70001", {1, -2});
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_NE(a->UnitModel()->Guid(), b->UnitModel()->Guid());
  EXPECT_EQ(a->UnitModel()->Guid().size(), 36u);
  EXPECT_TRUE(actors().UnitDict.empty());
  EXPECT_TRUE(actors().MineCharacterDict.empty());
  a->OnShot();
  EXPECT_EQ(actors().MineCharacterDict.Find(a->UnitModel()->Guid()), a);
  EXPECT_EQ(actors().UnitDict.size(), 1u);
  a->OnShot();
  EXPECT_EQ(actors().UnitDict.size(), 1u) << "a second registration of one id is ignored";
}

TEST_F(ActorManagerTest, AMonsterRegistersAsItEntersAndRemovalOfAnAbsentUnitChangesNothing) {
  UnitMonster* grunt = Monster("Monster_80001", {0, 2});
  // Never launched, so it is spawned but in no map; UnitDict counts only the grunt.
  UnitCharacter* waiting = Character("Card_70001", {0, -2});
  ASSERT_TRUE(grunt && waiting);
  EXPECT_EQ(actors().MonsterDict.Find(grunt->UnitModel()->Guid()), grunt);
  EXPECT_EQ(actors().UnitDict.size(), 1u);
  actors().RemoveUnit(*waiting);
  EXPECT_EQ(actors().UnitDict.size(), 1u);
  EXPECT_EQ(actors().MonsterDict.size(), 1u);
  actors().RemoveUnit(*grunt);
  EXPECT_TRUE(actors().UnitDict.empty());
  EXPECT_TRUE(actors().MonsterDict.empty());
}

TEST_F(ActorManagerTest, SideAndBossQueriesFollowTheCallersTeamAndTheBattleType) {
  // Plain monsters stand in for the bases, since the queries are judged only by which pointer they
  // return.
  UnitMonster* castle = Monster("Monster_80001", {0, -5});
  UnitMonster* portal = Monster("Monster_80001", {0, 5});
  UnitMonster* enemyCastle = Monster("Monster_80001", {2, 5});
  actors().SetCastleActor(castle, eTeamType::Mine);
  actors().SetCastleActor(enemyCastle, eTeamType::Enemy);
  // Registering for None must leave both castles in place; the PvP cases, which expect each of
  // them, would show an overwrite.
  actors().SetCastleActor(portal, eTeamType::None);
  actors().PortalActor = portal;
  // mineBoss is the base of the caller's own side, enemyBoss the one it faces. The enemy base is
  // the portal in Arena and the second castle in PvP, so an Enemy caller in Arena owns the portal
  // and faces the player's castle. Without a battle type or a team both are null.
  struct Case {
    eDungeonType type;
    eTeamType team;
    GameActor* mineBoss;
    GameActor* enemyBoss;
  };
  const Case cases[] = {
      {eDungeonType::Arena, eTeamType::Mine, castle, portal},
      {eDungeonType::Arena, eTeamType::Enemy, portal, castle},
      {eDungeonType::PvP, eTeamType::Mine, castle, enemyCastle},
      {eDungeonType::PvP, eTeamType::Enemy, enemyCastle, castle},
      {eDungeonType::None, eTeamType::Mine, nullptr, nullptr},
      {eDungeonType::None, eTeamType::Enemy, nullptr, nullptr},
      {eDungeonType::Arena, eTeamType::None, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    game().DungeonType = c.type;
    EXPECT_EQ(actors().GetMineBossActor(c.team), c.mineBoss) << int(c.type) << " " << int(c.team);
    EXPECT_EQ(actors().GetEnemyBossActor(c.team), c.enemyBoss) << int(c.type) << " " << int(c.team);
  }
  EXPECT_EQ(actors().GetMineCharacterDict(eTeamType::Mine), &actors().MineCharacterDict);
  EXPECT_EQ(actors().GetMineCharacterDict(eTeamType::Enemy), &actors().EnemyCharacterDict);
  EXPECT_EQ(actors().GetEnemyCharacterDict(eTeamType::Mine), &actors().EnemyCharacterDict);
  // Team None gives null rather than an empty map, so a caller has to check the result before use.
  EXPECT_EQ(actors().GetEnemyCharacterDict(eTeamType::None), nullptr);
}

TEST_F(ActorManagerTest, TheFanOutReachesThePlayersCharactersAndTheMonstersOnly) {
  EnterPvP();
  UnitCharacter* mine = Character("Card_70001", {-1, -2});
  UnitCharacter* theirs = Character("Card_70001", {1, 2}, eTeamType::Enemy);
  UnitMonster* grunt = Monster("Monster_80001", {0, 3});
  ASSERT_TRUE(mine && theirs && grunt);
  mine->OnShot();
  theirs->OnShot();
  EXPECT_EQ(actors().EnemyCharacterDict.size(), 1u);
  EXPECT_EQ(actors().GetCharacter(theirs->UnitModel()->Guid()), theirs);
  // Sent to the registry rather than to one unit. The player's character leaves its map at once,
  // while it is still dying.
  ActorManager::SendEventMessage("OnUnitDie", nullptr, true);
  EXPECT_TRUE(mine->IsDying());
  EXPECT_TRUE(grunt->IsDying());
  EXPECT_FALSE(theirs->IsDying()) << "the opponent's units receive no registry message";
  EXPECT_EQ(actors().MineCharacterDict.size(), 0u);
  EXPECT_EQ(actors().EnemyCharacterDict.size(), 1u);
}

TEST_F(ActorManagerTest, ClearReturnsEveryUnitToThePoolOnceAndKeepsTheOtherMaps) {
  UnitCharacter* a = Character("Card_70001", {-1, -2});
  UnitCharacter* b = Character("Card_70002", {1, -2});
  UnitMonster* grunt = Monster("Monster_80001", {0, 3});
  UnitMonster* turret = Monster("Monster_80001", {3, -5});
  a->OnShot();
  b->OnShot();
  // The monster registered itself on entering, so it is taken out of the unit maps first;
  // otherwise Clear would treat it as a unit and send it back to the pool.
  actors().RemoveUnit(*turret);
  actors().AddTurret("turret", *turret);
  actors().AddObstacle("rock", *turret);
  a->OnStartBehaviour();
  // One unit dies first: its fade is still running when the field is cleared.
  MessageHandle die = EventMessageManager::CreateMessage("OnUnitDie");
  grunt->OnEvent(*die, true);
  Pool& pool = *PoolManager::ActorPool();
  actors().Clear();
  EXPECT_TRUE(actors().UnitDict.empty());
  EXPECT_TRUE(actors().GetMineCharacterDict(eTeamType::Mine)->empty());
  EXPECT_TRUE(actors().GetMineCharacterDict(eTeamType::Enemy)->empty());
  EXPECT_EQ(actors().TurretDict.size(), 1u);
  EXPECT_EQ(actors().ObstacleDict.size(), 1u);
  EXPECT_FALSE(pool.IsSpawned(*a));
  EXPECT_FALSE(pool.IsSpawned(*b));
  EXPECT_TRUE(pool.IsSpawned(*turret));
  // Gives the grunt's fade time to end, the moment at which a second return to the pool could
  // come.
  Run(1);
  EXPECT_FALSE(pool.IsSpawned(*grunt)) << "a unit cleared mid-fade leaves once";
  EXPECT_EQ(pool.Find("Monster")->idleCount(), 1u);
  EXPECT_EQ(pool.Find("Character")->idleCount(), 2u);
  // The view is a pooled copy of its own, so each character gives back two objects.
  EXPECT_EQ(pool.Find("CharacterView")->idleCount(), 2u);
}

TEST_F(ActorManagerTest, AMissingTemplateGivesANullCloneLoggedOnce) {
  // A missing table row is not a missing template: the clone is still made from the Monster
  // template.
  EXPECT_EQ(actors().CloneMonster("Monster_Nothing", 1) != nullptr, true) << "an absent row still spawns";
  PoolManager::ActorPool()->SpawnDic.erase("Monster");
  // Drops anything reported so far, so the count below covers only the two failed clones.
  problems.clear();
  EXPECT_EQ(actors().CloneMonster("Monster_80001", 1), nullptr);
  EXPECT_EQ(actors().CloneMonster("Monster_80001", 1), nullptr);
  EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace qm::testing
