// One pooled aim line: a two-point line whose dashes scroll while it is shown
// and a marker sprite at its far end. The indicators (indicator.h) feed it a
// model and ask it to draw; the templates "Indicator", "IndicatorPenetrate"
// and "IndicatorSkill" carry it.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace qm {

class LineRenderer;
class SpriteRenderer;

enum class eShotRangeType : int { Circle = 0, Rectangle = 1 };

struct IndicatorModel {
  bool isInverse = false;
  Vector3 startPosition;
  Vector3 destPosition;
  std::string destSpriteName = "Img_CrashPoint";
  eShotRangeType rangeType = eShotRangeType::Circle;
  float radius = 1;
  Vector2 rectangle;
  bool isDestActive = true;
  bool isDestSpriteScale = false;
  int lineSortOrder = 1;

  // Back to the drawing defaults; the destination and rectangle are kept.
  void Initialize();
};

class IndicatorView : public Component {
 public:
  static constexpr std::string_view OffsetProperty = "_Offset";

  IndicatorModel* Model = nullptr;  // owned by the line's controller, which outlives the view's use
  Ref<qm::LineRenderer> LineRenderer;
  Ref<SpriteRenderer> SpriteDestination;
  MaterialPropertyBlock MaterialPropertyBlockLine;
  float OffsetLine = 0;  // dash scroll, wrapped into [0, 0.5)

  virtual void OnEnter(IndicatorModel& model);
  virtual void OnExit();
  virtual void OnDraw();
  // Scrolls the dashes by two offset units a second of game time.
  virtual void UpdateIndicatorOffset();

  // {"line": "path to the line object" (self when empty), "destination": "path to the marker"}
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Bind();
  std::string linePath_, destinationPath_ = "Destination";
};

class LazerIndicatorView : public IndicatorView {};

// Markers a line template may carry to say what it is; no behaviour.
class IndicatorNormalView : public Component {};
class IndicatorSkillView : public Component {};
class LineIndicatorView : public Component {};
class LineDoubleIndicatorView : public Component {};

}  // namespace qm
