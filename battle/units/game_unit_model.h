// The model of a moving unit: its slide and knockback state, its attack
// clock, its status effects, and every number its code, tasks and slide ask
// for, mostly from its stat block. GameUnitAction is an action run for a
// unit: a durable one reports itself so the unit can stop it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/abnormal_data.h"
#include "battle/units/base_action.h"
#include "battle/units/game_actor.h"
#include "battle/units/unit_data.h"

namespace qm {

class AttackMotionData;
class GameUnit;
class SlingData;

class GameUnitModel : public GameActorModel {
 public:
  GameUnitModel();
  ~GameUnitModel() override;

  // The record of this spawn, given by the registry at entry.
  std::unique_ptr<UnitData> record;
  std::unique_ptr<SlingData> slingData;
  std::unique_ptr<AttackMotionData> attackMotionData;
  bool isKnockBack = false;
  Vector3 SlingDirection;
  float SlingMoveDuration = 0;
  float slingMoveSpeed = 0;
  float AnimationTimeScale = 1;
  float KnockbackDuration = 1;
  Vector3 velocity;
  float AttackIntervalTime = 0;
  bool isSplit = false;
  std::vector<std::string> AbnormalCooperationTargetList;
  std::vector<std::string> AbnormalFacinationTargetList;
  std::vector<std::string> AbnormalFearTargetList;
  std::vector<std::string> AbnormalMirrorTargetList;
  void ClearTargetLists();
  // One entry per key, in the order first stored.
  std::vector<std::unique_ptr<AbnormalData>> AbnormalDic;

  ActorData* GetActorData() const override { return GameUnitData(); }
  virtual UnitData* GameUnitData() const = 0;
  virtual int Level() const;
  virtual std::string ResourceKey() const { return {}; }
  virtual float ResourceScale() const { return 1; }
  virtual float HUDPointY() const { return 1; }
  virtual Vector2 ShotPoint() const = 0;
  virtual Vector2 HeadPoint() const = 0;
  virtual int AvoidancePriorlity() const { return 50; }
  virtual eAttackMotionType AttackMotionType() const = 0;
  virtual bool IsSlingDustEffect() const = 0;
  virtual float MoveSpeed() const { return Stat(eStatType::MoveSpeed); }
  float AggroSpeed() const { return 2 * Stat(eStatType::MoveSpeed); }
  float AttackSpeed() const { return Stat(eStatType::AtkSpeed); }
  float Sight() const { return Stat(eStatType::Sight); }
  float LifeTime() const { return Stat(eStatType::BattleTime); }
  virtual float AttackDelay() const { return 0.3f; }
  bool IsKnockBack() const { return isKnockBack; }
  void SetKnockBack(bool on) { isKnockBack = on; }
  bool IsFacination() const;
  bool IsFear() const;
  bool IsParalysis() const;
  float MaxSlingMoveSpeed() const { return Stat(eStatType::SlingMoveSpeed); }
  float MaxSlingMoveDuration() const { return Stat(eStatType::SlingMoveDuration); }
  // The current slide speed: the base speed times the slide curve over the
  // last deceleration seconds; 0 once the slide time is out.
  float SlingMoveSpeed() const;
  void SetSlingMove(Vector3 direction, float duration, float speed);
  virtual void OnAddHP(float hp);
  virtual void OnLifeTime();
  void ResetAttackInterval() { AttackIntervalTime = 0; }
  virtual void ResetSpecialAttackInterval() {}
  virtual float GetArenaSpecialRate_Attack(GameUnit* unit) const { return 0; }
  virtual float GetArenaSpecialRate_Hit(AffectData& affect) const { return 0; }

  float AggroPriority() const override { return Stat(eStatType::AggroPriority); }
  float AttackRange() const override { return Stat(eStatType::AtkRange); }
  float Radius() const override { return Stat(eStatType::Radius); }
  bool IsDead() const override { return HP() <= 0; }
  bool IsInvincible() const override;
  void OnEnter(ActorData& data) override;
  void OnExit() override;
  void OnDamage(float atk) override;

  AbnormalData* FindAbnormal(std::string_view key) const;
  void RemoveAbnormal(std::string_view key);
  // The task of the first entry whose task is a T.
  template <class T>
  T* GetAbnormalTask() const {
    for (const auto& entry : AbnormalDic)
      if (auto* t = dynamic_cast<T*>(entry->abnormalTask.get())) return t;
    return nullptr;
  }
  template <class T>
  bool IsAbnormalTask() const {
    return GetAbnormalTask<T>() != nullptr;
  }
  bool IsAbnormalConditionAll() const { return !AbnormalDic.empty(); }
};

class GameUnitAction : public BaseAction {
 public:
  Ref<GameUnit> unit;

  static std::shared_ptr<GameUnitAction> CreateAction(GameUnit& unit, std::shared_ptr<AffectData> affectData,
                                                      Transform& master, Vector3 targetPosition);
  Vector2 ShotPoint() const override;
  void OnActionFX(Transform& master) override;
  void OnDurability() override;
  void OnStopAction() override;
};

}  // namespace qm
