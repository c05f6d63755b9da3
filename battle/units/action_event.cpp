/*
 * Turns an action row's event key into a task that puts new units on the field. ActionEventData
 * reads the key and builds the matching task, whose OnEvent looks up the master or a target and
 * clones from it. Character copies pass through MakeClone, AddCharacter, Place and StartClone in
 * that order, so a unit is registered and in position before its behaviour graph starts. Monster
 * copies take a shorter path after a delay. Calls into a unit may remove it, so code that goes on
 * using one holds a Ref and checks it.
 */
#include "battle/units/action_event.h"

#include "battle/units/actor_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/combat.h"
#include "battle/units/monster_data.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/pc_status.h"
#include "battle/units/skill_actor.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_action.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"

namespace qm {
namespace {

// The same value that AttackMotionData::OnExit puts back on the agent when an attack motion ends.
constexpr int kAvoidanceMedium = 2;

// Counts the monsters alive now; one that is dead but still in MonsterDict does not count towards
// a cap.
int MonstersOfKind(const std::string& key) {
  int n = 0;
  for (GameActor* actor : ActorManager::Instance().MonsterDict.Snapshot()) {
    GameActorModel* model = actor ? actor->ActorModel() : nullptr;
    if (model && actor->IsAlive() && model->Key() == key) ++n;
  }
  return n;
}

// Steps 1 and 2 of every cloned character: made, on its layer, never sliding.
UnitCharacter* MakeClone(const CardData& card, eTeamType side, int level) {
  UnitCharacter* unit = ActorManager::Instance().CloneCharacter(card, side, level);
  if (!unit) return nullptr;
  if (UnitCharacterModel* model = unit->Model()) {
    unit->SetLayer(model->MyLayer());
    if (model->slingData) model->slingData->OnEnd();
  }
  return unit;
}

// Parented at identity under `parent` and placed at `at`.
void Place(GameActor& actor, Transform* parent, Vector3 at) {
  // Rotation and scale are local values, so they are set after the parent; a pooled actor may
  // still carry those of its last spawn.
  Transform& t = actor.transform();
  t.SetParent(parent, false);
  t.SetLocalRotation(Quaternion::Identity());
  t.SetLocalScale(Vector3::One());
  actor.SetPosition(at);
}

// Step 5: idle, medium avoidance, the graph, and an outline in PvP.
void StartClone(UnitCharacter& unit) {
  Ref<UnitCharacter> self(&unit);
  if (GameUnitView* view = unit.UnitView()) view->SetAnimation("Idle");
  if (NavAgent2D* agent = unit.AIPath()) agent->SetObstacleAvoidanceType(kAvoidanceMedium);
  // Starting the graph runs the unit's own logic, which may take it off the field, so the Ref is
  // tested before the unit is used again.
  unit.OnStartBehaviour();
  if (!self) return;
  if (Data::Game().DungeonType == eDungeonType::PvP)
    if (GameUnitView* view = unit.UnitView()) view->OnOutline(true);
}

// Null both for a missing application and for a master that no longer exists, so callers need one
// check only.
GameActor* MasterOf(const AffectData* affect) { return affect ? affect->master.Get() : nullptr; }

// An actor without a model yields None, and AddCharacter files a None unit in UnitDict but under
// neither side.
eTeamType SideOf(GameActor* actor) {
  GameActorModel* model = actor ? actor->ActorModel() : nullptr;
  return model ? model->TeamType() : eTeamType::None;
}

// The summoned card on the master's side (steps 1 and 2).
UnitCharacter* Summon(AffectData* affect, std::string_view cardKey, int level) {
  // Null when the master is gone, the card is not found or the pool has no template. The unit
  // returned is neither registered nor placed; the caller does both.
  GameActor* master = MasterOf(affect);
  CardData* card = master ? Data::Game().GetCardData(cardKey) : nullptr;
  return card ? MakeClone(*card, SideOf(master), level) : nullptr;
}

}  // namespace

// The fallback of 1 covers a master that is no skill actor or has no stat block. The stat is cut
// to a whole number, so 3.9 gives level 3.
int ActionEventTask::CloneLevel() const {
  auto* skill = dynamic_cast<SkillActor*>(MasterOf(affect));
  GameActorModel* model = skill ? skill->ActorModel() : nullptr;
  AbilityData* stats = model ? model->Ability() : nullptr;
  return stats ? int(stats->GetStat(eStatType::ClonedUnitLv)) : 1;
}

// Copies the costliest character among the targets onto its own side, at the application's
// position. Nothing happens when no target is a character with a card.
void ActionEventSkillMirrorTask::OnEvent() {
  UnitCharacter* chosen = nullptr;
  int bestCost = 0;
  for (Collider2D* col : Combat::GetTargets(*affect, Vector3{})) {
    auto* unit = col ? col->gameObject().GetComponent<UnitCharacter>() : nullptr;
    UnitCharacterModel* model = unit ? unit->Model() : nullptr;
    const TableCardData* card = model && model->PCStatus() ? model->PCStatus()->TableCardData() : nullptr;
    int cost = card ? card->cost : 0;
    // The first character is taken even at cost 0; after that only a higher cost replaces it, so
    // costs 3, 5, 5 choose the first 5. A target without a card counts as 0.
    if (!chosen || cost > bestCost) {
      chosen = unit;
      bestCost = cost;
    }
  }
  UnitCharacterModel* chosenModel = chosen ? chosen->Model() : nullptr;
  CardData* card = chosenModel && chosenModel->PCStatus() ? chosenModel->PCStatus()->CardData() : nullptr;
  if (!card) return;
  // Parent and side come from the chosen character, not from the master, and are read before
  // cloning so that it is not needed afterwards.
  Transform* parent = chosen->transform().parent();
  eTeamType side = chosenModel->TeamType();
  Vector3 at = affect->position();
  UnitCharacter* clone = MakeClone(*card, side, CloneLevel());
  if (!clone) return;
  Ref<UnitCharacter> self(clone);
  if (GameUnitView* view = clone->UnitView()) view->OnGhost(true);
  ActorManager::Instance().AddCharacter(side, *clone);
  Place(*clone, parent, at);
  StartClone(*clone);
  if (!self) return;
  clone->OnSlingEnd();
  if (!self) return;
  // The slide's end sets the look by the Ghost stat; a mirror copy keeps its ghost look.
  if (GameUnitView* view = clone->UnitView()) view->OnGhost(true);
  // Sent once the clone is filed, so a receiver that counts characters finds it included. A clone
  // on the Mine side is itself among the receivers.
  ActorManager::SendEventMessage("OnCharacterCountChange", {}, true);
}

// Works only for a master that is a monster with a record; any other master makes no copy.
void ActionEventZombieMirrorTask::OnEvent() {
  auto* monster = dynamic_cast<UnitMonster*>(MasterOf(affect));
  UnitMonsterModel* model = monster ? monster->Model() : nullptr;
  MonsterData* data = model ? model->MonsterData() : nullptr;
  if (!data) return;
  // Read now: within the second the pooled master may become another monster.
  std::string key = data->Key;
  int level = data->level;
  // The row's EffectApplyCount caps the monsters of this kind on the field,
  // the master among them (0: no cap), counted when the copy would come.
  int limit = int(model->Ability() ? model->Ability()->GetStat(eStatType::EffectApplyCount) : 0);
  // A Ref, because the parent may be destroyed during the wait; the copy is then placed with a
  // null parent.
  Ref<Transform> parent(monster->transform().parent());
  Vector3 at = targetPosition;
  // Everything is captured by value. The task and its application may be gone when the timer
  // fires, since OnActionEvent keeps the task only for the length of its call, so capturing this
  // would leave a dangling pointer.
  Engine::Get().tasks().After(1.0, [key, level, limit, parent, at] {
    // With a limit of 3, a master and two living copies block another one; if one of the three
    // dies during the wait, the count is 2 and the copy comes.
    if (limit > 0 && MonstersOfKind(key) >= limit) return;
    UnitMonster* copy = ActorManager::Instance().CloneMonster(key, level);
    if (!copy) return;
    if (UnitMonsterModel* copyModel = copy->Model()) copy->SetLayer(copyModel->MyLayer());
    if (NavAgent2D* agent = copy->AIPath()) agent->SetObstacleAvoidanceType(kAvoidanceMedium);
    Place(*copy, parent.Get(), at);
    // Comes last, and the copy is not touched afterwards, so no Ref is needed here as it is in
    // StartClone.
    copy->OnStartBehaviour();
  });
}

// Summons the fixed card on the master's side and under the master's parent. A unit from Summon
// implies that a master was found, which is why master is not tested again.
void ActionEventZombieSwordManMirrorTask::OnEvent() {
  GameActor* master = MasterOf(affect);
  UnitCharacter* unit = Summon(affect, CardKey, CloneLevel());
  if (!unit) return;
  ActorManager::Instance().AddCharacter(SideOf(master), *unit);
  Place(*unit, master->transform().parent(), targetPosition);
  StartClone(*unit);
}

void ActionEventScarecrowMirrorTask::OnEvent() {
  GameActor* master = MasterOf(affect);
  // Held across the cloning and skin steps, which may end the master; the raw pointer is read
  // again from it below.
  Ref<GameActor> masterRef(master);
  UnitCharacter* unit = Summon(affect, CardKey, CloneLevel());
  if (!unit) return;
  Ref<UnitCharacter> self(unit);
  // A scarecrow from a skill card wears that card's skin.
  if (auto* skill = dynamic_cast<SkillActor*>(masterRef.Get())) {
    SkillActorModel* skillModel = skill->Model();
    CardData* skillCard = skillModel && skillModel->PCStatus() ? skillModel->PCStatus()->CardData() : nullptr;
    UnitCharacterModel* model = unit->Model();
    CardData* own = model && model->PCStatus() ? model->PCStatus()->CardData() : nullptr;
    // Without both cards and the character record the scarecrow keeps its own skin. The list and
    // key are set before UpdateAbilitySkin and the view's OnEnter, so both run with the new skin
    // in place.
    if (skillCard && own && model->CharacterData()) {
      own->ReplaceSkinDataList(skillCard->GetSkinDataList());
      own->skinKey = skillCard->skinKey;
      model->CharacterData()->UpdateAbilitySkin();
      if (GameUnitView* view = unit->UnitView()) view->OnEnter(*unit);
    }
  }
  // If the master has gone meanwhile, the unit stays under its present parent. The side is
  // likewise read from the unit, which took it from the master in Summon.
  master = masterRef.Get();
  ActorManager::Instance().AddCharacter(SideOf(unit), *unit);
  Place(*unit, master ? master->transform().parent() : unit->transform().parent(), targetPosition);
  StartClone(*unit);
  if (!self) return;
  // The scarecrow performs this action itself, with itself as the target. It must follow Place,
  // because the position passed is where the unit now stands.
  unit->OnAction(TableData::GetTableActionData(ActionKey), eStatType::Atk, *unit, unit->position());
}

// The key has to be set before the task is created, because CreateActionEventTask reads the
// member. An application without a row gets an empty key.
ActionEventData::ActionEventData(AffectData& affectData, Vector3 targetPosition) {
  const TableActionData* row = affectData.TableActionData();
  key = row ? row->action_event_key : std::string();
  eventTask = CreateActionEventTask(affectData, targetPosition);
}

// Matches the whole key exactly, so a new event needs a branch here as well as a class. The mirror
// skill takes no aimed point because it places its copy at the application's own position. The
// task keeps a pointer to affectData and must not outlive it.
std::unique_ptr<ActionEventTask> ActionEventData::CreateActionEventTask(AffectData& affectData,
                                                                        Vector3 targetPosition) const {
  if (key == "ActionEvent_SkillMirror") return std::make_unique<ActionEventSkillMirrorTask>(affectData);
  if (key == "ActionEvent_ZombieMirror")
    return std::make_unique<ActionEventZombieMirrorTask>(affectData, targetPosition);
  if (key == "ActionEvent_ZombieSwordManMirror")
    return std::make_unique<ActionEventZombieSwordManMirrorTask>(affectData, targetPosition);
  if (key == "ActionEvent_ScarecrowMirror")
    return std::make_unique<ActionEventScarecrowMirrorTask>(affectData, targetPosition);
  return nullptr;
}

}  // namespace qm
