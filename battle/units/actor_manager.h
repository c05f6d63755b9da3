// The battle's actor registry and factory: clones units from cards and
// monsters from their rows out of the actor pool with fresh records, files
// them by side, answers the side-relative and boss queries, fans messages
// and behaviour starts out to the units, and clears the field at a battle's
// end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/units/guid_map.h"
#include "data/table_enums.h"
#include "engine/core/ref.h"
#include "foundation/event_param.h"
#include "foundation/singleton.h"

namespace qm {

struct CardData;
class GameActor;
class GameUnit;
class Projectile;
class SkillActor;
class UnitCharacter;
class UnitMonster;

// Anything whose behaviour graph the registry starts and stops (units now,
// turrets with the field's bases).
class IBehaviourOwner {
 public:
  virtual ~IBehaviourOwner() = default;
  virtual void OnStartBehaviour() = 0;
  virtual void OnStopBehaviour() = 0;
};

class ActorManager : public MonoSingletonWithCreateDontDestory<ActorManager> {
 public:
  static constexpr std::string_view CharacterSpawnName = "Character";
  static constexpr std::string_view MonsterSpawnName = "Monster";
  static constexpr std::string_view SkillSpawnName = "Skill";

  GuidMap<GameUnit> UnitDict;
  GuidMap<UnitCharacter> MineCharacterDict;
  GuidMap<UnitCharacter> EnemyCharacterDict;
  GuidMap<UnitMonster> MonsterDict;
  GuidMap<GameActor> ObstacleDict;
  GuidMap<GameActor> TurretDict;
  Ref<GameActor> CastleActor;
  Ref<GameActor> EnemyCastleActor;
  Ref<GameActor> PortalActor;
  std::vector<GameActor*> CachesedActorList;
  // Bullets in flight: a bullet adds itself when shot and leaves when it
  // completes (battle::ClearProjectiles empties it at the battle's end).
  std::vector<Ref<Projectile>> ProjectileList;

  // Null (logged once) when the pool lacks the template; entered, not registered.
  UnitCharacter* CloneCharacter(const CardData& card, eTeamType team, int level);
  // Null (logged once) when the pool lacks the template; registers itself.
  UnitMonster* CloneMonster(std::string_view monsterKey, int level);
  // A skill card for its slot; null (logged once) when the pool lacks the template.
  SkillActor* CloneSkill(const CardData& card, eTeamType team);

  void AddCharacter(eTeamType team, UnitCharacter& unit);
  void AddMonster(UnitMonster& unit);
  void RemoveUnit(GameUnit& unit);
  void RemoveCharacter(UnitCharacter& unit);
  void RemoveMonster(UnitMonster& unit);
  // Obstacles and turrets file themselves under their record's guid.
  void AddObstacle(const std::string& guid, GameActor& actor) { ObstacleDict.Add(guid, &actor); }
  void RemoveObstacle(const std::string& guid) { ObstacleDict.Remove(guid); }
  void AddTurret(const std::string& guid, GameActor& actor) { TurretDict.Add(guid, &actor); }
  void RemoveTurret(const std::string& guid) { TurretDict.Remove(guid); }
  void SetCastleActor(GameActor* castle, eTeamType team);

  // Mine is the caller's own side, Enemy the opposing one; null for other teams.
  const GuidMap<UnitCharacter>* GetMineCharacterDict(eTeamType team) const;
  const GuidMap<UnitCharacter>* GetEnemyCharacterDict(eTeamType team) const;
  // By the running battle (arena: the portal; PvP: the opposing castle).
  GameActor* GetMineBossActor(eTeamType team) const;
  GameActor* GetEnemyBossActor(eTeamType team) const;
  UnitCharacter* GetCharacter(std::string_view guid) const;

  // One new message per character of team Mine, then per monster.
  static void SendEventMessage(std::string_view msg, ParamSet params, bool isAutoRemove);
  static void SendEventMessageDontRemove(std::string_view msg, ParamSet params) {
    SendEventMessage(msg, std::move(params), false);
  }
  void OnStartBehavior();
  void OnStartBehaviorTurret();
  void OnStopBehavior();
  void OnStopBehaviorTurret();

  void Clear();
  void ClearCharacter();
  void ClearMonster();
  // Turrets and obstacles leave the maps; their own exits come with them.
  void ClearTurret();
  void ClearObstacle();
};

}  // namespace qm
