// The actor bases of the battlefield: every thing that can be hit, hits or is
// drawn is three components on one pooled object (the actor, its model, its
// view) over the thin Actor component; IDamageable is how hits arrive, and a
// damage receiver is an extra hit zone that forwards them to its owner.
#pragma once

#include <string>
#include <string_view>

#include "battle/units/actor_data.h"
#include "battle/units/battle_types.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace qm {

class AffectData;
class BaseAction;
class EventMessage;
class GameActorModel;
class GameActorView;
class GameUnit;
struct TableActionData;

// Anything a hit can reach. ID identifies one target within one action.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual int ID() const = 0;
  virtual bool OnAffect(Transform& shooter, AffectData& affect) = 0;
};

// Pass-throughs to the scene object and its transform.
class Actor : public Component {
 public:
  virtual Vector3 position() const { return transform().position(); }
  virtual void SetPosition(Vector3 p) { transform().SetPosition(p); }
  virtual Vector3 localPosition() const { return transform().localPosition(); }
  virtual void SetLocalPosition(Vector3 p) { transform().SetLocalPosition(p); }
  virtual bool IsAlive() const { return gameObject().activeInHierarchy(); }
  int layer() const { return gameObject().layer(); }
  void SetLayer(int layer) { gameObject().SetLayer(layer); }
};

class GameActor : public Actor {
 public:
  // The actor it aims at; a weak reference, so a pooled target reads as gone.
  Ref<GameActor> Target;

  virtual GameActorModel* ActorModel() const = 0;
  virtual GameActorView* ActorView() const = 0;

  bool IsAlive() const override;
  // The gate of every hit; true when the hit was taken.
  virtual bool OnAffect(Transform& shooter, AffectData& affect);
  virtual void OnEnter(ActorData& data);
  virtual void OnExit();
  virtual void OnAffectResult(AffectData& affect);
  virtual void OnOffence() {}
  virtual void OnDamage(float atk, eDamageFlags flags);
  virtual void OnEvasion() {}
  virtual void OnKill(GameActor& target) {}
  virtual void OnInvication() {}
  virtual void OnDie() {}
  // Takes the message; `isAutoRemove` returns it to its pool after handling.
  virtual void OnEvent(EventMessage& msg, bool isAutoRemove) {}
  virtual void ReflashTarget(eActionActuationType type) {}
  virtual void OnSlideHit(GameUnit& shooter, Vector3 direction);
  virtual void SetSortLayer(std::string_view layerName);
  virtual void SetAddSortOrder(int order);
  virtual void SetFlip(Vector3 direction);

 protected:
  // Set while the pool itself is taking the object back, so the exit it
  // runs does not hand the object to the pool a second time.
  bool poolTakingBack_ = false;
};

class GameActorModel : public Component {
 public:
  bool IsFlipX = false;

  virtual ActorData* GetActorData() const = 0;
  std::string Guid() const;
  std::string Key() const;
  virtual eTeamType TeamType() const;
  AbilityData* Ability() const;

  virtual const TableActionData* TableActionData_Normal() const { return nullptr; }
  virtual const TableActionData* TableActionData_Special() const { return nullptr; }
  virtual const TableActionData* TableActionData_SlingStart() const { return nullptr; }
  virtual const TableActionData* TableActionData_SlingEnd() const { return nullptr; }
  virtual const TableActionData* TableActionData_SlingAttack() const { return nullptr; }
  virtual const TableActionData* TableActionData_Dead() const { return nullptr; }
  virtual const TableActionData* TableActionData_Kill() const { return nullptr; }
  virtual const TableActionData* TableActionData_Hit() const { return nullptr; }
  // Null for a value outside Attack..Kill.
  const TableActionData* GetTableActionData(eActionActuationType type) const;
  bool IsTableActionData(eActionActuationType type) const { return GetTableActionData(type) != nullptr; }

  virtual int MyLayer() const = 0;
  virtual Vector2 FloorPoint() const { return {}; }
  virtual float AggroPriority() const { return 0; }
  virtual float AttackRange() const;
  virtual float Radius() const;
  // Virtual for the castles, whose health lives in the battle's state.
  virtual float HP() const;
  virtual void SetHP(float hp);
  virtual float HPMAX() const;
  bool IsGhost() const;
  virtual bool IsDead() const { return false; }
  virtual bool IsInvincible() const;
  virtual float EvasionRate() const { return 0; }
  virtual void OnEnter(ActorData& data) {}
  virtual void OnExit() {}
  virtual void OnDamage(float atk);

 protected:
  float Stat(eStatType type) const;
};

// The drawing side of an actor. Headless it keeps what the simulation reads:
// the animation state played, its clip length and speed, and the draw order.
class GameActorView : public Component {
 public:
  static constexpr std::string_view Effect_SlingHit = "Effect_SlingHit";
  static constexpr std::string_view Effect_SlingHit_Penetrate = "Effect_SlingHit_Penetrate";

  int addSortOrder = 0;
  int curSortOrderFrame = 0;
  int maxSortOrderFrame = 10;
  int sortOrder = 0;
  std::string animationName;

  virtual GameActorModel* ActorModel() const = 0;
  virtual Vector2 ShotPoint() const { return {}; }
  virtual Vector2 FloorPoint() const { return {}; }
  virtual void OnEnter(GameActorModel& model);
  virtual void OnExit();
  virtual void OnDamage(float atk, eDamageFlags flags) {}
  virtual void OnActionFx(BaseAction& action) {}
  virtual void OnAffectHitFx(AffectData& affect) {}
  virtual void OnSlideHit(GameUnit& shooter, Vector3 position);
  virtual void OnEnterAnimation() {}
  // The periodic re-sort: lower actors draw in front.
  void StepSortOrder();
  // Cross-fades to the state; nothing (and the name is not kept) without an animator.
  virtual void SetAnimation(std::string_view name);
  virtual bool HasAnimator() const { return false; }
  virtual float AnimatorSpeed() const { return 1; }
  virtual void SetAnimatorSpeed(float speed) {}
  virtual float GetCurrentAnimationLength() const { return 0; }
  virtual void ReflashFlip() {}
  virtual void OnSortOrder(int order) { sortOrder = order; }
  virtual void SetSortLayer(std::string_view layerName) {}
  virtual void SetAddSortOrder(int order) { addSortOrder = order; }
  virtual void OnGrayScale(bool on) {}
  virtual void OnFillAmount(float amount) {}
  virtual void OnOutline(bool on) {}

 protected:
  // The battle's sorting layers go in before the view's renderers first draw:
  // a castle or portal standing in the battle scene draws before it enters.
  void Awake() override;
};

// An extra hit zone of its owner: hits forward to the owner, and it answers
// the owner's ID so all zones of one actor count as one target.
class GameActorDamageReceiver : public GameActor, public IDamageable {
 public:
  Ref<GameActor> Owner;

  GameActorModel* ActorModel() const override;
  GameActorView* ActorView() const override;
  bool OnAffect(Transform& shooter, AffectData& affect) override;
  int ID() const override;
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
