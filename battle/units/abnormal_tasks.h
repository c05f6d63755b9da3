// What each status effect does: stat changes, and the crowd-control kinds
// (charm, fear, split, invincibility, frost, cooperation, curse, mana steal,
// paralysis, death, wind, recruits' attack speed, retarget).
#pragma once

#include <memory>

#include "battle/units/abnormal_data.h"
#include "data/table_enums.h"

namespace qm {

// Recovery and poison change the stored value at once; every other source stat becomes a bonus
// rate on the destination stat, which Defect sets to 0.
class AbnormalStatTask : public AbnormalTask {
 public:
  using AbnormalTask::AbnormalTask;
  void Refect() override;
  void Defect() override;
  bool IsRefect() const override;
};

// Adds nothing of its own. Kinds that override little inherit a condition that is always true and
// a duration read from the row's duration stat.
class AbnormalCrowdTask : public AbnormalTask {
 public:
  using AbnormalTask::AbnormalTask;
};

// Holds a place on a list in the master's model from Refect to Defect, so skipping Defect would
// keep that place taken.
class AbnormalCrowdFacinationTask : public AbnormalCrowdTask {
 public:
  AbnormalCrowdFacinationTask(AbnormalData& abnormal, Actor* master, GameUnit* target);
  // How many targets one master may hold at a time; at 0 no new target is admitted.
  int applyCount = 0;
  bool IsAbnormalCondition() const override;
  bool IsRefect() const override { return true; }
  void Refect() override;
  void Defect() override;
};

// Built like charm, but with a list of its own on the master.
class AbnormalCrowdFearTask : public AbnormalCrowdTask {
 public:
  AbnormalCrowdFearTask(AbnormalData& abnormal, Actor* master, GameUnit* target);
  int applyCount = 0;
  bool IsAbnormalCondition() const override;
  bool IsRefect() const override { return true; }
  void Refect() override;
  void Defect() override;
};

// Acts on the master and does not use the target. There is no Defect, so the clones are not
// removed when the effect ends.
class AbnormalCrowdSplitTask : public AbnormalCrowdTask {
 public:
  using AbnormalCrowdTask::AbnormalCrowdTask;
  void Refect() override;
};

// Supplies just the duration; applying and ending keep the empty base versions.
class AbnormalCrowdInvincibleTask : public AbnormalCrowdTask {
 public:
  using AbnormalCrowdTask::AbnormalCrowdTask;
  float Duration() const override;
};

// Slows or speeds movement and attack together, through two bonus rates that Defect sets to 0.
class AbnormalCrowdFrostTask : public AbnormalCrowdTask {
 public:
  using AbnormalCrowdTask::AbnormalCrowdTask;
  void Refect() override;
  void Defect() override;
};

class AbnormalCrowdCooperationTask : public AbnormalCrowdTask {
 public:
  using AbnormalCrowdTask::AbnormalCrowdTask;
  bool IsAbnormalCondition() const override;
  bool IsRefect() const override { return true; }
  // Fixed at 2, whatever stat the row names.
  float Duration() const override { return 2; }
};

class AbnormalCrowdCurseTask : public AbnormalCrowdTask {
 public:
  using AbnormalCrowdTask::AbnormalCrowdTask;
  void Refect() override;
  void Defect() override;
};

// A single event at the master's position, with nothing to take back.
class AbnormalCrowdMPStealTask : public AbnormalCrowdTask {
 public:
  using AbnormalCrowdTask::AbnormalCrowdTask;
  void Refect() override;
};

class AbnormalCrowdParalysisTask : public AbnormalCrowdTask {
 public:
  using AbnormalCrowdTask::AbnormalCrowdTask;
  void Refect() override;
  void Defect() override;
};

// Needs no master: a target that still exists is enough for the condition.
class AbnormalCrowdDeathTask : public AbnormalCrowdTask {
 public:
  using AbnormalCrowdTask::AbnormalCrowdTask;
  bool IsAbnormalCondition() const override;
  void Refect() override;
};

// Has no Defect; the length of the push is handed to the model instead.
class AbnormalCrowdWindTask : public AbnormalCrowdTask {
 public:
  using AbnormalCrowdTask::AbnormalCrowdTask;
  void Refect() override;
};

// Each Refect lowers the rate further until the condition refuses. No Defect restores it, so the
// rate outlasts the effect.
class AbnormalRecruitsAttackSpeedTask : public AbnormalCrowdTask {
 public:
  static constexpr const char* BonusKey = "AbnormalRecruitsAttackSpeed";
  using AbnormalCrowdTask::AbnormalCrowdTask;
  bool IsAbnormalCondition() const override;
  bool IsRefect() const override { return true; }
  void Refect() override;
};

// Clears the target at once and has the unit search again a frame later.
class AbnormalRefreshTargetTask : public AbnormalCrowdTask {
 public:
  using AbnormalCrowdTask::AbnormalCrowdTask;
  void Refect() override;
};

// The task of a row's kind; null for kinds without one.
std::unique_ptr<AbnormalTask> MakeAbnormalTask(const TableAbnormalData& row, AbnormalData& entry, Actor* master,
                                               GameUnit* target);

}  // namespace qm
