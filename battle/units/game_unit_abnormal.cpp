// How a moving unit applies, times and removes its status effects.
#include "battle/units/abnormal_tasks.h"
#include "battle/units/game_unit.h"
#include "battle/units/unit_view.h"
#include "data/table_action.h"
#include "engine/core/engine.h"

namespace qm {

// Looks for an entry already held under the key and otherwise builds a fresh one, which the unit
// owns only once AddAbnormal stores it. The task decides whether the effect applies, and the row's
// actuation type decides how it is timed. An empty key, a null master or a missing model, task or
// row ends the call with nothing stored.
void GameUnit::OnAbnormal(std::string_view abnormalKey, Actor* master, std::shared_ptr<AbilityData> ability) {
  GameUnitModel* model = UnitModel();
  if (abnormalKey.empty() || !master || !model) return;
  std::unique_ptr<AbnormalData> fresh;
  AbnormalData* entry = model->FindAbnormal(abnormalKey);
  if (!entry) {
    fresh = std::make_unique<AbnormalData>(std::string(abnormalKey), std::move(ability));
    entry = fresh.get();
  }
  AbnormalTask* task = entry->CreateAbnormalTask(master, this);
  if (!task || !task->IsAbnormalCondition()) return;
  const TableAbnormalData* row = entry->TableAbnormalData();
  if (!row) return;
  // Copied because the entry may be gone after AddAbnormal, while the key is still needed for the
  // lookup and the timer.
  std::string key = entry->Key;
  Ref<GameUnit> self(this);
  switch (row->actuation_type) {
    case eAbnormalActuationType::Invoke:
      // A fresh entry is not stored on this path, so it is destroyed on return.
      PlayAbnormal(*entry);
      return;
    case eAbnormalActuationType::Duration:
      // Leaves startTime as it is, so a repeat does not push the end back. The accumulating case
      // restarts the clock: with duration 5 and hits at 10 and 13, it runs out past 17.95 instead
      // of 14.95.
      entry->duration = task->Duration();
      AddAbnormal(*entry, std::move(fresh));
      break;
    case eAbnormalActuationType::DurationAccumulate:
      entry->startTime = battle::Now();
      entry->duration = task->Duration();
      AddAbnormal(*entry, std::move(fresh));
      break;
    case eAbnormalActuationType::Permanent:
      entry->startTime = battle::Now();
      // A zero duration fails the test before StartAbnormalTimer, so this effect gets no timer.
      entry->duration = 0;
      AddAbnormal(*entry, std::move(fresh));
      break;
    default:
      return;
  }
  if (!self) return;
  AbnormalData* stored = model->FindAbnormal(key);
  if (stored && stored->duration > 0) StartAbnormalTimer(key);
}

void GameUnit::StartAbnormalTimer(const std::string& key) {
  TaskScheduler& tasks = Engine::Get().tasks();
  // One timer per key: the earlier loop is stopped before another starts, or two loops would both
  // end the same effect.
  if (auto it = AbnormalRoutineDic.find(key); it != AbnormalRoutineDic.end()) {
    tasks.Stop(it->second);
    AbnormalRoutineDic.erase(it);
  }
  GameUnitModel* model = UnitModel();
  AbnormalData* entry = model ? model->FindAbnormal(key) : nullptr;
  if (!entry) return;
  struct Timer {
    float start = 0;
    float duration = 0;
  };
  Timer timer{entry->startTime, entry->duration - 0.05f};
  Ref<GameUnit> self(this);
  TaskOptions options;
  options.owner = &gameObject();
  options.tag = "Abnormal";
  TaskHandle handle = tasks.StartLoop(
      [self, key, timer]() mutable -> Wait {
        GameUnit* unit = self.Get();
        GameUnitModel* m = unit ? unit->UnitModel() : nullptr;
        if (!m) return Wait::Done();
        AbnormalData* held = m->FindAbnormal(key);
        // Expiry is tested before Update, so an entry gets no update on its last pass. The handle
        // is dropped before SubAbnormal, so code run from there finds no timer under this key.
        if (battle::Now() - timer.start > timer.duration) {
          unit->AbnormalRoutineDic.erase(key);
          if (held) unit->SubAbnormal(key);
          return Wait::Done();
        }
        if (held) {
          // Follows a start time that was moved while the loop runs; the duration stays as
          // captured.
          timer.start = held->startTime;
          held->Update();
        }
        return Wait::Frame();
      },
      options);
  // A loop that has already finished did its erase before this line, so storing its handle would
  // leave a stale one behind.
  if (handle.valid() && tasks.IsRunning(handle)) AbnormalRoutineDic[key] = handle;
}

void GameUnit::AddAbnormal(AbnormalData& entry, std::unique_ptr<AbnormalData> fresh) {
  GameUnitModel* model = UnitModel();
  if (!model) return;
  if (fresh) {
    AbnormalData* held = fresh.get();
    // Stored before Refect, so lookups made from there find the entry. The vector holds pointers,
    // so the caller's reference stays good through the move.
    model->AbnormalDic.push_back(std::move(fresh));
    held->Refect();
  } else if (entry.abnormalTask && entry.abnormalTask->IsRefect()) {
    entry.Refect();
  } else {
    return;
  }
  if (GameUnitView* view = UnitView()) view->OnPlayAbnormal(entry.Key);
}

void GameUnit::PlayAbnormal(AbnormalData& entry) {
  if (!entry.TableAbnormalData()) return;
  entry.Refect();
  if (GameUnitView* view = UnitView()) view->OnPlayAbnormal(entry.Key);
}

void GameUnit::SubAbnormal(std::string_view key) {
  GameUnitModel* model = UnitModel();
  AbnormalData* entry = model ? model->FindAbnormal(key) : nullptr;
  if (!entry || !entry->TableAbnormalData()) return;
  // Defect runs while the entry is still stored; the model is then fetched again, since Defect may
  // have changed the unit.
  entry->Defect();
  model = UnitModel();
  if (!model) return;
  model->RemoveAbnormal(key);
  Ref<GameUnit> self(this);
  std::string k(key);
  // The view stops half a second later, and not at all if the effect has been applied again by
  // then. The task holds its own copy of the key, as the caller's view may not live that long.
  Engine::Get().tasks().After(0.5, [self, k] {
    GameUnit* unit = self.Get();
    if (!unit || !unit->UnitModel() || unit->UnitModel()->FindAbnormal(k)) return;
    if (GameUnitView* view = unit->UnitView()) view->OnStopAbnormal(k);
  });
}

}  // namespace qm
