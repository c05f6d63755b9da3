/*
 * Makes actors from pool templates and keeps the maps through which the battle finds them. A Clone
 * method spawns a template and enters it with a new record; the Add and Remove methods then file
 * the unit by its model's guid, in a map for its kind or side and in UnitDict, and the two must
 * stay in step. Loops that call into actors walk a copy of the map, because an actor may register
 * or remove units while it reacts. The Clear methods let the actors exit or die first and empty
 * the maps afterwards.
 */
#include "battle/units/actor_manager.h"

#include "app/pool_manager.h"
#include "battle/units/character_data.h"
#include "battle/units/monster_data.h"
#include "battle/units/skill_actor.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_card.h"
#include "engine/core/log.h"
#include "foundation/event_message.h"

namespace qm {
namespace {

// A missing pool and a missing template end the same way, in null. The warning is keyed by
// template name, so each missing name is logged once and not at every spawn.
template <class T>
T* SpawnActor(std::string_view name) {
  Pool* pool = PoolManager::ActorPool();
  T* actor = pool ? pool->Spawn<T>(name) : nullptr;
  if (!actor) Log::WarnOnce("actor template " + std::string(name), "ActorManager: the actor pool has no template \"" +
                                                                        std::string(name) + "\"; nothing was made");
  return actor;
}

}  // namespace

// The record takes both the table row's card_key and the card's own Key; a card without a row
// gives an empty card_key. The level is the caller's and the card's own is ignored, so a summoned
// unit can differ from the card it came from.
UnitCharacter* ActorManager::CloneCharacter(const CardData& card, eTeamType team, int level) {
  UnitCharacter* unit = SpawnActor<UnitCharacter>(CharacterSpawnName);
  if (!unit) return nullptr;
  const TableCardData* row = card.TableCardData();
  auto record = std::make_unique<CharacterData>(row ? row->card_key : std::string(), team, card.Key, level);
  // The unit takes ownership of the record here; it is fresh for every spawn, so a reused pool
  // object gets a new guid.
  unit->EnterWith(std::move(record));
  return unit;
}

// Monsters are created on the Enemy side whoever asked for them.
UnitMonster* ActorManager::CloneMonster(std::string_view monsterKey, int level) {
  UnitMonster* unit = SpawnActor<UnitMonster>(MonsterSpawnName);
  if (!unit) return nullptr;
  unit->EnterWith(std::make_unique<MonsterData>(std::string(monsterKey), eTeamType::Enemy, level));
  return unit;
}

// Unlike CloneCharacter, this takes the level from the card itself.
SkillActor* ActorManager::CloneSkill(const CardData& card, eTeamType team) {
  SkillActor* skill = SpawnActor<SkillActor>(SkillSpawnName);
  if (!skill) return nullptr;
  const TableCardData* row = card.TableCardData();
  skill->EnterWith(std::make_unique<SkillData>(row ? row->card_key : std::string(), team, card.Key, card.level));
  return skill;
}

// A unit of neither Mine nor Enemy goes into UnitDict alone, where GetCharacter and the side
// queries do not find it.
void ActorManager::AddCharacter(eTeamType team, UnitCharacter& unit) {
  std::string guid = unit.UnitModel() ? unit.UnitModel()->Guid() : std::string();
  if (team == eTeamType::Enemy) EnemyCharacterDict.Add(guid, &unit);
  else if (team == eTeamType::Mine) MineCharacterDict.Add(guid, &unit);
  UnitDict.Add(guid, &unit);
}

void ActorManager::AddMonster(UnitMonster& unit) {
  std::string guid = unit.UnitModel() ? unit.UnitModel()->Guid() : std::string();
  MonsterDict.Add(guid, &unit);
  UnitDict.Add(guid, &unit);
}

// For callers that do not know the unit's kind. The search stops at the first map that held the
// guid; guids are new for each spawn, so the remaining maps need no look.
void ActorManager::RemoveUnit(GameUnit& unit) {
  std::string guid = unit.UnitModel() ? unit.UnitModel()->Guid() : std::string();
  if (!MineCharacterDict.Remove(guid) && !EnemyCharacterDict.Remove(guid)) MonsterDict.Remove(guid);
  UnitDict.Remove(guid);
}

// Tries both sides, so it works without knowing the side the unit was filed under.
void ActorManager::RemoveCharacter(UnitCharacter& unit) {
  std::string guid = unit.UnitModel() ? unit.UnitModel()->Guid() : std::string();
  MineCharacterDict.Remove(guid);
  EnemyCharacterDict.Remove(guid);
  UnitDict.Remove(guid);
}

void ActorManager::RemoveMonster(UnitMonster& unit) {
  std::string guid = unit.UnitModel() ? unit.UnitModel()->Guid() : std::string();
  MonsterDict.Remove(guid);
  UnitDict.Remove(guid);
}

// A castle of any other team is ignored and leaves both slots as they were.
void ActorManager::SetCastleActor(GameActor* castle, eTeamType team) {
  if (team == eTeamType::Enemy) EnemyCastleActor = castle;
  else if (team == eTeamType::Mine) CastleActor = castle;
}

// Sides are relative to the caller: for Enemy, its own characters are those in EnemyCharacterDict.
// The pointer leads to the live map, so take a snapshot before calling anything that may add or
// remove units.
const GuidMap<UnitCharacter>* ActorManager::GetMineCharacterDict(eTeamType team) const {
  if (team == eTeamType::Mine) return &MineCharacterDict;
  if (team == eTeamType::Enemy) return &EnemyCharacterDict;
  return nullptr;
}

// Holds characters only; a caller on the Mine side that also fights monsters has to read
// MonsterDict too.
const GuidMap<UnitCharacter>* ActorManager::GetEnemyCharacterDict(eTeamType team) const {
  if (team == eTeamType::Mine) return &EnemyCharacterDict;
  if (team == eTeamType::Enemy) return &MineCharacterDict;
  return nullptr;
}

// In PvP each side has its own castle; in the arena Mine has the castle and Enemy the portal.
// Other dungeon types have no boss actor, so expect null.
GameActor* ActorManager::GetMineBossActor(eTeamType team) const {
  eDungeonType type = Data::Game().DungeonType;
  if (team == eTeamType::Mine && (type == eDungeonType::Arena || type == eDungeonType::PvP)) return CastleActor.Get();
  if (team != eTeamType::Enemy) return nullptr;
  if (type == eDungeonType::Arena) return PortalActor.Get();
  if (type == eDungeonType::PvP) return EnemyCastleActor.Get();
  return nullptr;
}

// The mirror of GetMineBossActor: the answer for one side is what that method gives for the other.
// In PvP, Mine gets EnemyCastleActor and Enemy gets CastleActor.
GameActor* ActorManager::GetEnemyBossActor(eTeamType team) const {
  eDungeonType type = Data::Game().DungeonType;
  if (team == eTeamType::Enemy && (type == eDungeonType::Arena || type == eDungeonType::PvP)) return CastleActor.Get();
  if (team != eTeamType::Mine) return nullptr;
  if (type == eDungeonType::Arena) return PortalActor.Get();
  if (type == eDungeonType::PvP) return EnemyCastleActor.Get();
  return nullptr;
}

// Looks through both sides but not the monsters; null when neither holds the guid.
UnitCharacter* ActorManager::GetCharacter(std::string_view guid) const {
  if (UnitCharacter* unit = MineCharacterDict.Find(guid)) return unit;
  return EnemyCharacterDict.Find(guid);
}

void ActorManager::SendEventMessage(std::string_view msg, ParamSet params, bool isAutoRemove) {
  ActorManager& self = Instance();
  // The list is complete before the first message goes out, so a unit that joins while another
  // reacts does not get this message.
  std::vector<GameUnit*> receivers;
  for (UnitCharacter* unit : self.MineCharacterDict.Snapshot()) receivers.push_back(unit);
  for (UnitMonster* unit : self.MonsterDict.Snapshot()) receivers.push_back(unit);
  for (GameUnit* unit : receivers) {
    Ref<GameUnit> ref(unit);
    if (!ref) continue;
    // Created anew for each receiver, so one that disposes of its message does not take it from
    // the next.
    MessageHandle handle = EventMessageManager::CreateMessage(msg, params);
    unit->OnEvent(*handle, isAutoRemove);
    // Without auto-remove the receiver keeps nothing: the handle still frees it.
  }
}

void ActorManager::OnStartBehavior() {
  for (UnitCharacter* unit : MineCharacterDict.Snapshot()) unit->OnStartBehaviour();
  // Copies the entries with their Refs and resolves each one only when its turn comes, so a
  // monster destroyed by an earlier start is skipped.
  for (const auto& entry : std::vector(MonsterDict.entries())) {
    if (UnitMonster* unit = entry.second.Get()) unit->OnStartBehaviour();
  }
  OnStartBehaviorTurret();
}

// TurretDict holds plain actors, so the cast picks out those with a behaviour graph and passes
// over the rest.
void ActorManager::OnStartBehaviorTurret() {
  for (GameActor* turret : TurretDict.Snapshot())
    if (auto* owner = dynamic_cast<IBehaviourOwner*>(turret)) owner->OnStartBehaviour();
}

// Goes through the same groups in the same order as OnStartBehavior.
void ActorManager::OnStopBehavior() {
  for (UnitCharacter* unit : MineCharacterDict.Snapshot()) unit->OnStopBehaviour();
  for (UnitMonster* unit : MonsterDict.Snapshot()) unit->OnStopBehaviour();
  OnStopBehaviorTurret();
}

void ActorManager::OnStopBehaviorTurret() {
  for (GameActor* turret : TurretDict.Snapshot())
    if (auto* owner = dynamic_cast<IBehaviourOwner*>(turret)) owner->OnStopBehaviour();
}

// UnitDict goes last, because units leaving in the two calls before may still remove themselves
// from it. Turrets, obstacles, castles and projectiles are not touched and need their own
// clearing.
void ActorManager::Clear() {
  ClearCharacter();
  ClearMonster();
  UnitDict.Clear();
}

// Does not empty UnitDict; Clear does that once the monsters have gone too.
void ActorManager::ClearCharacter() {
  CachesedActorList.clear();
  for (UnitCharacter* unit : MineCharacterDict.Snapshot()) CachesedActorList.push_back(unit);
  for (UnitCharacter* unit : EnemyCharacterDict.Snapshot()) CachesedActorList.push_back(unit);
  // All Refs are taken before the first exit, so an actor destroyed by another's exit reads as
  // null and is skipped.
  std::vector<Ref<GameActor>> refs(CachesedActorList.begin(), CachesedActorList.end());
  for (auto& ref : refs)
    if (GameActor* actor = ref.Get()) actor->OnExit();
  CachesedActorList.clear();
  // Drops whatever the exits did not remove themselves.
  MineCharacterDict.Clear();
  EnemyCharacterDict.Clear();
}

// Shares CachesedActorList with ClearCharacter, so the list is emptied both before and after use
// and the two must not run inside each other.
void ActorManager::ClearMonster() {
  CachesedActorList.clear();
  for (UnitMonster* unit : MonsterDict.Snapshot()) CachesedActorList.push_back(unit);
  std::vector<Ref<GameActor>> refs(CachesedActorList.begin(), CachesedActorList.end());
  for (auto& ref : refs)
    if (GameActor* actor = ref.Get()) actor->OnExit();
  CachesedActorList.clear();
  MonsterDict.Clear();
}

// Turrets go through OnDie, not OnExit as units do. The snapshot lets a turret call RemoveTurret
// on itself during the loop.
void ActorManager::ClearTurret() {
  for (GameActor* turret : TurretDict.Snapshot()) turret->OnDie();
  TurretDict.Clear();
}

void ActorManager::ClearObstacle() {
  for (GameActor* obstacle : ObstacleDict.Snapshot()) obstacle->OnDie();
  ObstacleDict.Clear();
}

}  // namespace qm
