// The unit a character card puts on the field, for the player and, in PvP,
// for the opponent: its numbers and action rows from its character row and
// card record, its slide kind from the row's sling type, the launch, its
// side's artifact runes, its part in quests and the PvP cheer, and its
// fallback target, the opposing base.
#pragma once

#include "battle/units/character_data.h"
#include "battle/units/game_unit.h"
#include "battle/units/unit_view.h"

namespace qm {

struct TableCharacterData;

class UnitCharacterModel : public GameUnitModel {
 public:
  qm::CharacterData* CharacterData() const;
  const qm::TableCharacterData* TableCharacterData() const { return tableCharacterData_; }
  qm::PCStatus* PCStatus() const;

  UnitData* GameUnitData() const override;
  std::string ResourceKey() const override;
  float ResourceScale() const override;
  float HUDPointY() const override;
  Vector2 ShotPoint() const override;
  Vector2 HeadPoint() const override;
  Vector2 FloorPoint() const override;
  bool IsSlingDustEffect() const override;
  eAttackMotionType AttackMotionType() const override;
  const TableActionData* TableActionData_Normal() const override;
  const TableActionData* TableActionData_SlingStart() const override;
  const TableActionData* TableActionData_SlingEnd() const override;
  const TableActionData* TableActionData_SlingAttack() const override;
  const TableActionData* TableActionData_Dead() const override;
  const TableActionData* TableActionData_Kill() const override;
  const TableActionData* TableActionData_Hit() const override;
  int MyLayer() const override;
  float EvasionRate() const override;
  void OnEnter(ActorData& data) override;
  void OnDamage(float atk) override;
  void OnAddHP(float hp) override;
  void OnLifeTime() override;
  // The health rune: an attack bonus while at half health or less.
  void OnHPToBuff();
  // The side's value of a rune; 0 without it.
  float Rune(std::string_view key) const;

 private:
  const qm::TableCharacterData* tableCharacterData_ = nullptr;
  // The attack row, read every frame: found once per entry into the battle.
  mutable const TableActionData* normalAction_ = nullptr;
};

class UnitCharacter : public GameUnit {
 public:
  UnitCharacterModel* Model() const;
  UnitCharacterView* View() const { return view_.Get(); }
  GameUnitModel* UnitModel() const override { return Model(); }
  GameUnitView* UnitView() const override { return View(); }

  void OnEnter(ActorData& data) override;
  void OnExit() override;
  void OnEvasion() override;
  void OnKill(GameActor& target) override;
  void OnDie() override;
  void OnEvent(EventMessage& msg, bool isAutoRemove) override;
  void ReflashTarget(eActionActuationType type) override;
  void OnSlingEnd() override;
  void OnEnter_Sling() override;

  // The launch from the sling slot.
  void OnShot();
  // The sling-start action, again every SlingTrailInterval while launched.
  void ShotAction();
  void CheckCharacterCountWithRuneEffect();
  void CheckEnemyCountWithRuneEffect();

 private:
  Ref<UnitCharacterView> view_;
  ComponentCache<UnitCharacterModel> model_;
};

}  // namespace qm
