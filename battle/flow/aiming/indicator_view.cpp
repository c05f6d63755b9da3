/*
 * Draws one aim line from a model it borrows between OnEnter and OnExit. OnDraw copies the model's
 * current values to the line renderer and the marker, so model changes appear at the next draw.
 * The dash scroll runs separately in Update and needs no model, so a held line keeps moving
 * between draws.
 */
#include "battle/flow/aiming/indicator_view.h"

#include <cmath>

#include "app/resource_manager.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace qm {

// Called by the controller for each new card, as the same model object is used again.
void IndicatorModel::Initialize() {
  isInverse = false;
  startPosition = {};
  destSpriteName = "Img_CrashPoint";
  rangeType = eShotRangeType::Circle;
  radius = 1;
  isDestActive = true;
  isDestSpriteScale = false;
  lineSortOrder = 1;
}

bool IndicatorView::LoadFields(const Fields& fields) {
  linePath_ = fields.String("line");
  destinationPath_ = fields.String("destination", "Destination");
  return true;
}

void IndicatorView::Awake() { Bind(); }

// Components after this one in a template are attached after its Awake, so
// the parts are found again when a line is taken into use.
void IndicatorView::Bind() {
  Transform* lineObject = linePath_.empty() ? &transform() : transform().Find(linePath_);
  if (lineObject) LineRenderer = lineObject->gameObject().GetComponent<qm::LineRenderer>();
  if (Transform* marker = transform().Find(destinationPath_))
    SpriteDestination = marker->gameObject().GetComponent<SpriteRenderer>();
}

void IndicatorView::OnEnter(IndicatorModel& model) {
  Model = &model;
  // Both parts are looked up again if either is missing; a view that already has both skips the
  // search.
  if (!LineRenderer || !SpriteDestination) Bind();
}

void IndicatorView::OnExit() { Model = nullptr; }

void IndicatorView::OnDraw() {
  if (!Model) return;
  const IndicatorModel& m = *Model;
  if (qm::LineRenderer* line = LineRenderer.Get()) {
    line->SetPositionCount(2);
    // Inverting swaps only the order of the line's two points, and so the direction of its dashes.
    // The marker stays at destPosition either way.
    line->SetPosition(0, m.isInverse ? m.destPosition : m.startPosition);
    line->SetPosition(1, m.isInverse ? m.startPosition : m.destPosition);
    line->SetSortingOrder(m.lineSortOrder);
  }
  SpriteRenderer* marker = SpriteDestination.Get();
  if (!marker) return;
  Transform& t = marker->transform();
  // A rectangle wins over the scaling flag. Otherwise a flagged marker takes the diameter, so
  // radius 1.5 gives scale 3, and an unflagged one returns to 1, clearing what an earlier card
  // left on the pooled marker.
  if (m.rangeType == eShotRangeType::Rectangle) t.SetLocalScale({m.rectangle.x, m.rectangle.y, 0});
  else if (m.isDestSpriteScale) t.SetLocalScale(Vector3::One() * (m.radius * 2));
  else t.SetLocalScale(Vector3::One());
  marker->gameObject().SetActive(m.isDestActive);
  t.SetPosition(m.destPosition);
  // Looked up only when the name changes, so a held aim costs no search.
  if (!marker->sprite() || marker->sprite()->name != m.destSpriteName)
    marker->SetSprite(ResourceManager::GetSprite(m.destSpriteName));
}

void IndicatorView::UpdateIndicatorOffset() {
  // Wrapping keeps the offset small however long the line lives: 0.48 plus 2 * 0.02 gives 0.52,
  // which becomes 0.02.
  OffsetLine = std::fmod(OffsetLine + 2 * float(Engine::Get().time().deltaTime), 0.5f);
  // fmod keeps the sign of its first operand, so a negative remainder such as -0.1 is moved up to
  // 0.4.
  if (OffsetLine < 0) OffsetLine += 0.5f;
  MaterialPropertyBlockLine.SetFloat(OffsetProperty, -OffsetLine);
  if (qm::LineRenderer* line = LineRenderer.Get()) line->SetPropertyBlock(MaterialPropertyBlockLine);
}

void IndicatorView::Update() { UpdateIndicatorOffset(); }

}  // namespace qm
