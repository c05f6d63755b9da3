// The monster of an arena battle: numbers and action rows from its monster
// row and record, the monster slide kinds, a special attack on a random
// interval, the arena special rates the damage formula asks for, its
// fallback target (the player's castle straight below it), and its count
// messages to the units on the field.
#pragma once

#include "battle/units/game_unit.h"
#include "battle/units/monster_data.h"
#include "battle/units/unit_view.h"

namespace qm {

struct TableMonsterData;

class UnitMonsterModel : public GameUnitModel {
 public:
  float SpecialIntervalTime = 0;
  float specialAttackInterval = 0;

  qm::MonsterData* MonsterData() const;
  const qm::TableMonsterData* TableMonsterData() const { return tableMonsterData_; }
  virtual float AttackInterval() const { return specialAttackInterval; }

  UnitData* GameUnitData() const override;
  std::string ResourceKey() const override;
  float ResourceScale() const override;
  float HUDPointY() const override;
  Vector2 ShotPoint() const override;
  Vector2 HeadPoint() const override;
  Vector2 FloorPoint() const override;
  bool IsSlingDustEffect() const override;
  eAttackMotionType AttackMotionType() const override;
  int AvoidancePriorlity() const override;
  const TableActionData* TableActionData_Normal() const override;
  const TableActionData* TableActionData_Special() const override;
  const TableActionData* TableActionData_SlingEnd() const override;
  const TableActionData* TableActionData_SlingAttack() const override;
  const TableActionData* TableActionData_Dead() const override;
  const TableActionData* TableActionData_Kill() const override;
  int MyLayer() const override;
  void OnEnter(ActorData& data) override;
  void ResetSpecialAttackInterval() override;
  float GetArenaSpecialRate_Attack(GameUnit* unit) const override;
  float GetArenaSpecialRate_Hit(AffectData& affect) const override;
  float GetArenaSpecialRate(AffectData& affect) const;

 private:
  const qm::TableMonsterData* tableMonsterData_ = nullptr;
  // The attack row, read every frame: found once per entry into the battle.
  mutable const TableActionData* normalAction_ = nullptr;
};

class UnitMonster : public GameUnit {
 public:
  UnitMonsterModel* Model() const;
  UnitMonsterView* View() const { return view_.Get(); }
  GameUnitModel* UnitModel() const override { return Model(); }
  GameUnitView* UnitView() const override { return View(); }

  void OnEnter(ActorData& data) override;
  void OnExit() override;
  void OnDie() override;
  void ReflashTarget(eActionActuationType type) override;
  void OnEnter_Sling() override;

 private:
  Ref<UnitMonsterView> view_;
  ComponentCache<UnitMonsterModel> model_;
};

}  // namespace qm
