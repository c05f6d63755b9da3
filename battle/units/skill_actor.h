// A skill card on the field: it waits in a sling slot showing its card, is
// launched at a spot and acts there once through its skill row's action
// (normally a shell that flies the card there and lands). It never walks,
// fights or takes hit points. Made by ActorManager::CloneSkill.
#pragma once

#include <memory>
#include <vector>

#include "battle/units/game_actor.h"
#include "battle/units/skill_data.h"

namespace qm {

class Collider2D;
class PCStatus;
class SkillActorView;

class SkillActorModel : public GameActorModel {
 public:
  // The record of this spawn, owned here.
  std::unique_ptr<qm::SkillData> record;

  qm::SkillData* SkillData() const { return skillData_; }
  const qm::TableSkillData* TableSkillData() const { return tableSkillData_; }
  qm::PCStatus* PCStatus() const;

  ActorData* GetActorData() const override { return skillData_; }
  const TableActionData* TableActionData_Normal() const override;
  const TableActionData* TableActionData_Kill() const override;
  int MyLayer() const override { return 0; }
  Vector2 FloorPoint() const override;
  // A skill card has no hit points to lose.
  void OnDamage(float) override {}
  void OnEnter(ActorData& data) override;
  void OnExit() override;

 private:
  qm::SkillData* skillData_ = nullptr;
  const qm::TableSkillData* tableSkillData_ = nullptr;
};

class SkillActor : public GameActor {
 public:
  static constexpr std::string_view ViewSpawnName = "SkillView";

  SkillActorModel* Model() const;
  SkillActorView* View() const;
  GameActorModel* ActorModel() const override;
  GameActorView* ActorView() const override;

  // Takes the fresh record of this spawn and enters with it.
  void EnterWith(std::unique_ptr<SkillData> record);
  void OnEnter(ActorData& data) override;
  void OnExit() override;
  void OnOffence() override;
  void OnKill(GameActor& target) override;
  void OnEvent(EventMessage& msg, bool isAutoRemove) override;

  // Acts at `position` from where the card stands. A row that launches no
  // shell leaves the field once its action ran, as the shell's landing would.
  virtual void OnShot(Vector3 position);
  // Hides the card while its shell flies.
  void OnInactive();
  // The colliders the aiming preview marks around `position`; empty without
  // a landing row.
  std::vector<Collider2D*> GetTargets(Vector3 position) const;
  // The preview's radius: the landing row's radius stat plus Radius.
  float PreviewRadius() const;
  bool IsEntered() const { return entered_; }

 private:
  Ref<SkillActorView> view_;
  // True while a durable action this card started still runs.
  bool HoldsRunningActions() const;

  bool entered_ = false;
  bool shellLaunched_ = false;
  bool leaving_ = false;  // hidden, waiting for its durable actions to end
};

}  // namespace qm
