// A status effect on a unit: one entry per effect key, holding the stat
// block of the actor that applied it, its start and duration, and the task
// that knows what the effect does when it takes hold and when it ends.
#pragma once

#include <memory>
#include <string>

#include "battle/units/ability_data.h"
#include "engine/core/ref.h"

namespace qm {

class AbnormalData;
class Actor;
class GameUnit;
struct TableAbnormalData;

class AbnormalTask {
 public:
  AbnormalTask(AbnormalData& abnormal, Actor* master, GameUnit* target);
  virtual ~AbnormalTask() = default;

  AbnormalData* abnormal;
  Ref<Actor> master;
  Ref<GameUnit> target;

  // The effect's stat of the row's duration stat.
  virtual float Duration() const;
  virtual void Refect() {}
  virtual void Update() {}
  virtual void Defect() {}
  virtual bool IsAbnormalCondition() const { return true; }
  virtual bool IsRefect() const { return false; }

 protected:
  const TableAbnormalData* Row() const;
  float EffectStat(eStatType type) const;
  // The unit's animation speed from its attack speed against its maximum.
  void UpdateAnimationTimeScale(bool force);
};

class AbnormalData {
 public:
  AbnormalData(std::string key, std::shared_ptr<AbilityData> ability);

  std::string Key;
  std::shared_ptr<AbilityData> ability;
  float startTime = 0;
  float duration = 0;
  std::unique_ptr<AbnormalTask> abnormalTask;

  const qm::TableAbnormalData* TableAbnormalData() const;
  bool IsValid() const { return !Key.empty(); }
  // The entry's task; a second application only retargets the first task.
  AbnormalTask* CreateAbnormalTask(Actor* master, GameUnit* target);
  void Refect() {
    if (abnormalTask) abnormalTask->Refect();
  }
  void Update() {
    if (abnormalTask) abnormalTask->Update();
  }
  void Defect() {
    if (abnormalTask) abnormalTask->Defect();
  }
};

}  // namespace qm
