// The aim indicators: what a pulled card will do, drawn as a scrolling dashed
// line from the slot to the first contact, a marker there and, for the kinds
// that rebound or hop, a second short line. An indicator also owns the layer
// mask the shot controller sweeps with, so the opponent's controllers keep
// one too; only the player's side (team Mine) draws.
//
// Calling order (the shot controller): OnEnter(team, 2) when a card is
// mounted; every aiming frame TargetMask, then SetHit, SetRangeType,
// SetRectangle, SetRadius and OnDraw(start, dest); OnInactive when the aim
// turns invalid or is released; OnExit after a launch. One indicator object
// per kind per controller is made and then reused, so aiming allocates
// nothing after the first card of a kind.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/flow/aiming/indicator_view.h"
#include "data/table_enums.h"
#include "engine/physics/physics_2d.h"

namespace qm {

// One line of an indicator: its model (kept for every card) and its pooled view.
class IndicatorController {
 public:
  std::unique_ptr<IndicatorModel> Model;
  Ref<IndicatorView> View;

  virtual ~IndicatorController() = default;
  // A model when none yet, reset; a view from the effect pool under the
  // template name when none is held.
  void OnEnter(std::string_view indicatorName);
  // The view back to the effect pool; the model stays.
  void OnExit();
  void OnActive();
  void OnInactive();
  void SetPosition(Vector3 start, Vector3 dest);
  void SetInverse(bool isInverse);
  void SetDestActive(bool isActive);
  void SetDestSpriteName(std::string_view name);
  void SetRangeType(eShotRangeType type);
  void SetRectangle(Vector2 rectangle);
  void SetRadius(float radius);
  void SetDestSpriteScale(bool isScale);
  void SetLineSortOrder(int order);
  virtual void OnDraw();
};

class Indicator {
 public:
  // Line 0 aims, line 1 rebounds.
  std::vector<std::unique_ptr<IndicatorController>> contorllerList;
  int32_t tarketMask;
  eTeamType teamType = eTeamType::None;
  int32_t NextTargetMask = 0;  // what the sliding unit reacts to (the card's sling action)
  RaycastHit2D hit;
  eShotRangeType rangeType = eShotRangeType::Circle;
  float radius = 0;
  Vector2 rectangle;

  Indicator();
  virtual ~Indicator() = default;
  Indicator(const Indicator&) = delete;
  Indicator& operator=(const Indicator&) = delete;

  // The sweep's layers. For team Enemy the stored mask is mirrored in place
  // (top wall to bottom wall, enemy units and boss to the player's).
  virtual int32_t TargetMask();
  virtual std::string_view LineName() const { return "Indicator"; }
  virtual void OnEnter(eTeamType team, int count);
  virtual Indicator& SetHit(const RaycastHit2D& value);
  virtual Indicator& SetRadius(float value);
  virtual Indicator& SetRectangle(Vector2 value);
  virtual Indicator& SetRangeType(eShotRangeType value);
  virtual void OnControllerAction(int index, const std::function<void(IndicatorController&)>& action);
  virtual void OnDraw(Vector3 startPosition, Vector3 destPosition);
  virtual void OnDraw(int index, Vector3 startPosition, Vector3 destPosition);
  virtual void SetNext(bool isNext);
  // The rebound: two units along the reflection off the hit surface, no marker.
  virtual void OnNextDraw(Vector3 startPosition, Vector3 destPosition);

  void OnExit();
  void OnActive();
  void OnInactive();
  IndicatorController* GetIndicatorController(int index) const;

 protected:
  bool IsMine() const { return teamType == eTeamType::Mine; }
  // The hit object's layer is one the sliding unit reacts to (no hit: no).
  bool IsNextTarget() const;
  void DrawReflection(Vector3 startPosition, Vector3 destPosition);
  // The plain draw with the aim marker switched to `targetSprite` when the
  // contact is one the sliding unit reacts to.
  void DrawMarkingTargets(Vector3 startPosition, Vector3 destPosition, std::string_view targetSprite);
};

class IndicatorReflect : public Indicator {};

// Stops on what it reacts to: a stop marker and no rebound there.
class IndicatorStop : public Indicator {
 public:
  void OnDraw(Vector3 startPosition, Vector3 destPosition) override;
  void OnNextDraw(Vector3 startPosition, Vector3 destPosition) override;
};

// Hops off what it reacts to: a jump marker and a one-unit line straight down.
class IndicatorKiting : public Indicator {
 public:
  void OnDraw(Vector3 startPosition, Vector3 destPosition) override;
  void OnNextDraw(Vector3 startPosition, Vector3 destPosition) override;
};

// Pierces units: one line without a marker, stopped only by walls.
class IndicatorPenetrate : public Indicator {
 public:
  std::string_view LineName() const override { return "IndicatorPenetrate"; }
  void OnEnter(eTeamType team, int count) override;
};

// Skills: one line ending in the skill's area, scaled to it.
class IndicatorDestination : public Indicator {
 public:
  std::string spriteNameRectangle = "Img_SkillBurstArea_Rectangle";
  std::string spriteNameCircle = "Img_SkillBurstArea_Circle";

  std::string_view LineName() const override { return "IndicatorSkill"; }
  void OnEnter(eTeamType team, int count) override;
  void OnDraw(Vector3 startPosition, Vector3 destPosition) override;
};

}  // namespace qm
