/*
 * Runs one action row from start to finish. CreateAction registers the action and calls OnAction,
 * which looks up the row and branches: an instant hit offends once and stops, a durable one hands
 * over to a repeating task, and a ranged one spawns a projectile and is then done. Actions share
 * ActionManager's list, and that list keeps a repeating action alive, since its task holds only a
 * weak reference. An action leaves the list after it is both disposed and not running, when the
 * next one is added.
 */
#include "battle/units/base_action.h"

#include <algorithm>
#include <limits>

#include "battle/units/battle_fx.h"
#include "battle/units/combat.h"
#include "battle/units/game_actor.h"
#include "battle/units/projectile.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_action.h"
#include "engine/core/engine.h"
#include "foundation/event_message.h"

namespace qm {

std::shared_ptr<BaseAction> BaseAction::CreateAction(std::shared_ptr<AffectData> affectData, Transform& master,
                                                     Vector3 targetPosition) {
  auto action = std::make_shared<BaseAction>();
  // Registered before it runs, because the repeating task can lock its weak pointer only while
  // someone owns the action, and the caller may drop the returned pointer.
  Register(action);
  if (affectData) affectData->SetPosition(master.position());
  action->OnAction(std::move(affectData), master, targetPosition);
  return action;
}

void BaseAction::Register(const std::shared_ptr<BaseAction>& action) { ActionManager::Instance().AddAction(action); }

void BaseAction::OnAction(std::shared_ptr<AffectData> affect, Transform& master, Vector3 targetPosition) {
  affectData = std::move(affect);
  // The start time from which the repeating task measures its duration.
  curTime = battle::Now();
  const TableActionData* row = affectData ? affectData->TableActionData() : nullptr;
  // Without a row there is nothing to run; disposing lets the next AddAction drop the entry.
  if (!row) {
    Dispose();
    return;
  }
  if (row->sound_play_type == eActionPlayType::Actuation) battle::PlaySound(row->sound_effect_key);
  switch (row->action_type) {
    case eActionType::None:
    case eActionType::Melee:
      OnActionFX(master);
      switch (row->invoke_type) {
        case eInvokeType::None:
        case eInvokeType::Instant:
          Combat::Offense(*affectData, targetPosition);
          OnStop();
          break;
        case eInvokeType::Durability:
          StartRoutine(targetPosition);
          break;
        default:
          Dispose();
          break;
      }
      break;
    case eActionType::Range:
      OnActionFX(master);
      RangeLaunch(master, targetPosition);
      break;
    default:
      break;
  }
}

void BaseAction::StartRoutine(Vector3 targetPosition) {
  std::weak_ptr<BaseAction> weak = weak_from_this();
  bool ticked = false;
  TaskOptions options;
  options.segment = TaskSegment::Scaled;
  // The tag is how OnStop finds this loop again, so it must be the same guid that OnStop passes to
  // StopTag.
  options.tag = affectData->guid;
  isRunning = true;
  // One offence now, then one every interval while the duration has not
  // passed at the check; interval and duration are read at every tick.
  Engine::Get().tasks().StartLoop(
      [weak, targetPosition, ticked]() mutable -> Wait {
        auto self = weak.lock();
        if (!self) return Wait::Done();
        // The first pass skips both checks, so a started action offends at least once. Later
        // passes stop only when more than the duration has passed: with duration 3, interval 1 and
        // ticks exactly on the second, it offends at 0, 1, 2 and 3 and stops at 4. A duration of 0
        // sets no time limit, and the loop runs until isRunning is cleared.
        if (ticked) {
          float duration = self->GetDuration();
          if (duration > 0 && battle::Now() - self->curTime > duration) {
            self->OnStopAction();
            return Wait::Done();
          }
          if (!self->isRunning) return Wait::Done();
        }
        ticked = true;
        Combat::Offense(*self->affectData, targetPosition);
        return Wait::Seconds(self->GetInterval());
      },
      options);
  // An offence that already stopped the action has cleared isRunning, and then the durability hook
  // is skipped.
  if (isRunning) OnDurability();
}

void BaseAction::RangeLaunch(Transform& origin, Vector3 targetPosition) {
  const TableActionData* row = affectData->TableActionData();
  GameActor* actor = affectData->master.Get();
  Ref<GameActor> shooter(actor);
  Transform& from = actor ? actor->transform() : origin;
  Projectile* bullet = battle::SpawnProjectile(row->projectile_name, from.parent(), {});
  // Nothing is left to run once the bullet flies: the action is done, so the
  // list of live actions does not keep every shot of the battle.
  Dispose();
  if (!bullet) return;
  bullet->SetPosition(from.position());
  if (GameActorView* view = actor ? actor->ActorView() : nullptr) {
    Vector2 shot = view->ShotPoint();
    bullet->SetLocalPosition(bullet->localPosition() + Vector3{shot.x, shot.y, 0});
  }
  // Shot may end the bullet or the shooter, so both are held as Refs and checked before the event
  // passes the raw bullet pointer on.
  Ref<Projectile> flying(bullet);
  bullet->Shot(affectData, &from, targetPosition, {});
  if (!flying || !shooter) return;
  MessageHandle msg = EventMessageManager::CreateMessage("ShotProjectile", std::make_shared<EventParam<Projectile*>>(bullet));
  shooter->OnEvent(*msg, true);
}

void BaseAction::OnActionFX(Transform& master) {
  const TableActionData* row = affectData ? affectData->TableActionData() : nullptr;
  if (!row) return;
  std::string name = row->effect_name;
  if (name.empty()) return;
  // In PvP the team's own effect replaces the general one, but a row without a general name has
  // already returned above.
  if (Data::Game().DungeonType == eDungeonType::PvP) {
    if (affectData->teamType == eTeamType::Mine && !row->mine_effect_name.empty()) name = row->mine_effect_name;
    if (affectData->teamType == eTeamType::Enemy && !row->enemy_effect_name.empty()) name = row->enemy_effect_name;
  }
  battle::ShowEffect(name, master.position(), GetDuration());
}

float BaseAction::GetInterval() const {
  const TableActionData* row = affectData ? affectData->TableActionData() : nullptr;
  if (!row || row->interval_stat_type == eStatType::None) return 1;
  return affectData->GetStat(row->interval_stat_type);
}

float BaseAction::GetDuration() const {
  const TableActionData* row = affectData ? affectData->TableActionData() : nullptr;
  if (!row) return 0;
  switch (row->duration_type) {
    case eActionDurationType::SlingEnd:
    case eActionDurationType::Dead:
      // Practically endless: the elapsed time never exceeds this, so such an action ends through
      // OnStop and not by the clock.
      return std::numeric_limits<float>::max();
    case eActionDurationType::Stat:
      return row->duration_stat_type_value == eStatType::None ? 0 : affectData->GetStat(row->duration_stat_type_value);
    default:
      return 0;
  }
}

void BaseAction::OnStop() {
  isRunning = false;
  if (affectData && Engine::TryGet()) Engine::Get().tasks().StopTag(affectData->guid);
  Dispose();
}

void ActionManager::AddAction(std::shared_ptr<BaseAction> action) {
  // Finished actions are swept before the new one goes in, so one that ends at once stays listed
  // until the next call.
  actionList.erase(std::remove_if(actionList.begin(), actionList.end(),
                                  [](const std::shared_ptr<BaseAction>& a) { return !a || a->IsFinished(); }),
                   actionList.end());
  actionList.push_back(std::move(action));
}

void ActionManager::Stop() {
  // Stopping may make actions (a unit's exit); take the list first.
  std::vector<std::shared_ptr<BaseAction>> list;
  list.swap(actionList);
  for (auto& action : list)
    if (action) action->OnStop();
}

}  // namespace qm
