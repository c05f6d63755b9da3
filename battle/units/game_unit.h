// The moving unit: the base of the character and the monster. It walks
// through its 2D navigation agent, acts through its behaviour graph (stepped
// on the fixed step, so a battle does not depend on the frame rate), slides
// after a launch, handles the messages of its animations, tasks and the
// damage formula, chooses targets by its action rows, dies and carries its
// status effects and durable actions.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/actor_manager.h"
#include "battle/units/component_cache.h"
#include "battle/units/game_actor.h"
#include "battle/units/game_unit_model.h"
#include "engine/behaviour/blackboard.h"
#include "engine/core/scheduler.h"

namespace qm {

class BehaviourGraph;
class Collider2D;
class GameUnitView;
class NavAgent2D;

class GameUnit : public GameActor, public IDamageable, public IBehaviourOwner {
 public:
  GameUnit();
  ~GameUnit() override;

  // The expiry routine of each timed status effect, by key.
  std::map<std::string, TaskHandle, std::less<>> AbnormalRoutineDic;
  // Durable actions of this unit that are still repeating.
  std::vector<std::shared_ptr<GameUnitAction>> actionList;

  NavAgent2D* AIPath() const;
  Collider2D* Collider() const;
  BehaviourGraph* BehaviorTree() const { return graph_.get(); }

  virtual GameUnitModel* UnitModel() const = 0;
  virtual GameUnitView* UnitView() const = 0;
  GameActorModel* ActorModel() const override;
  GameActorView* ActorView() const override;

  Vector3 position() const override;
  void SetPosition(Vector3 p) override;
  Vector3 localPosition() const override;
  void SetLocalPosition(Vector3 p) override;

  int ID() const override { return gameObject().GetInstanceID(); }
  bool OnAffect(Transform& shooter, AffectData& affect) override { return GameActor::OnAffect(shooter, affect); }

  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  virtual float GetArenaSpecialRate(AffectData&) { return 1; }
  virtual void SetType() {}

  // Takes the fresh record of this spawn and enters with it.
  void EnterWith(std::unique_ptr<UnitData> record);
  // Starts the slide; the vector's length carries the pull.
  void SetSlingVelocity(Vector3 direction);
  void OnStartBehaviour() override;
  void OnStopBehaviour() override;
  void OnPauseBehaviour();
  void OnStartBehaviourNodeWitTag(std::string_view tag);
  void OnSlowSlingSpeed(float duration);
  virtual void OnInvincible() {}
  virtual void OnAddHP(float hp);
  virtual void OnSlingEnd();
  virtual void OnAttack(GameActor* forceTarget);
  virtual void OnEnterSpecialAttack();
  virtual void OnSpecialAttack();
  virtual void OnAbnormal(std::string_view abnormalKey, Actor* master, std::shared_ptr<AbilityData> ability);
  virtual void AddAbnormal(AbnormalData& entry, std::unique_ptr<AbnormalData> fresh);
  virtual void SubAbnormal(std::string_view key);
  virtual void PlayAbnormal(AbnormalData& entry);
  virtual void OnEnter_Sling() {}
  virtual void OnExit_Sling();

  void OnActionEvent(EventMessage& msg);
  void OnAction(eActionActuationType type, GameActor& master, Vector3 targetPosition);
  void OnAction(const TableActionData* row, eStatType atkType, GameActor& master, Vector3 targetPosition);
  // Removes the action from the list, then stops it.
  void OnStopAction(GameUnitAction* action);

  void OnEnter(ActorData& data) override;
  void OnExit() override;
  void OnAffectResult(AffectData& affect) override;
  void OnDamage(float atk, eDamageFlags flag) override;
  void OnKill(GameActor& target) override;
  void OnDie() override;
  void OnEvent(EventMessage& msg, bool isAutoRemove) override;
  void ReflashTarget(eActionActuationType type) override;
  void OnSlideHit(GameUnit& shooter, Vector3 direction) override;

  // {"graph": "character"}: the behaviour graph of content/graphs/.
  bool LoadFields(const Fields& fields) override;
  const std::string& graphName() const { return graphName_; }
  // True once the death step ran; OnExit then runs once, however it comes.
  bool IsDying() const { return dying_; }
  bool IsEntered() const { return entered_; }
  // What this object still holds of a life it has left (a slide, an attack
  // motion, durable actions, status timers or effects, a running graph);
  // empty when nothing. A unit leaving the pool must hold nothing: test
  // builds stop on it, and the entry builds every part anew regardless.
  std::string LeftoverOfEarlierLife() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  // However the object goes back to the pool (death, the battle's clearing,
  // a pool emptied whole, a scene unloaded), the same exit runs.
  void OnDisable() override;
  void FixedUpdate() override;
  void OnEnter_Abnormal();
  void OnExit_Abnormal();
  void OnEnter_Action();
  void OnExit_Action();
  void StopDurableActions();
  // The shared target choice; the subclasses add their fallbacks.
  void ChooseTarget(eActionActuationType type);
  void StartAbnormalTimer(const std::string& key);
  void MakeGraph();
  // The current move speed, or the graph's default for a row without one.
  float WalkSpeed(const GameUnitModel& model) const;

 private:
  std::string graphName_;
  std::unique_ptr<BehaviourGraph> graph_;
  ComponentCache<NavAgent2D> agent_;
  ComponentCache<Collider2D> collider_;
  std::vector<Collider2D*> sighted_;  // ChooseTarget's query result, storage kept between steps
  Blackboard::Variable* moveSpeedVar_ = nullptr;  // the graph's walking speed, followed every step
  float defaultMoveSpeed_ = 0;
  bool entered_ = false;
  bool dying_ = false;
};

}  // namespace qm
