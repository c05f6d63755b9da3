/*
 * Draws a jagged line between two points by shifting its inner points at random. Init hides the
 * line and primes the call counter, OnDraw counts calls and passes every drawFrame-th one to Draw,
 * and OnExit hides the line again.
 */
#include "app/lightning_effect.h"

#include "engine/assets/fields.h"
#include "engine/core/random.h"
#include "engine/render/line_renderer.h"
#include "foundation/util_chance.h"

namespace qm {

LineRenderer* LightningEffect::Line() {
  if (!lineRenderer) lineRenderer = gameObject().GetComponent<LineRenderer>();
  return lineRenderer;
}

void LightningEffect::Init() {
  if (LineRenderer* line = Line()) {
    line->SetEnabled(false);
    line->SetPositionCount(division + 1);
  }
  // With drawFrame 3 the next OnDraw raises the counter to 4 and draws. The counter then restarts
  // at 0, so the two calls after that hold the shape and the third redraws.
  curFrame = drawFrame;
}

void LightningEffect::OnDraw(Vector2 start, Vector2 dest) {
  ++curFrame;
  if (curFrame < drawFrame) return;
  curFrame = 0;
  Draw(start, dest);
}

void LightningEffect::Draw(Vector2 start, Vector2 dest) {
  LineRenderer* line = Line();
  // Below one division there is no segment to draw.
  if (!line || division < 1) return;
  line->SetPositionCount(division + 1);
  Random& random = Util::Rng(RandomStream::Cosmetic);
  line->SetPosition(0, {start.x, start.y, 0});
  // Only the inner points are shifted, so both ends stay exactly on start and dest. With division
  // 4 they sit at t = 0.25, 0.5 and 0.75 before the shift; with division 1 the loop does not run
  // and the bolt is a straight line.
  for (int i = 1; i < division; ++i) {
    float t = float(i) / float(division);
    Vector2 p = start + (dest - start) * t;
    p.x += random.Range(-randomX, randomX);
    p.y += random.Range(-randomY, randomY);
    line->SetPosition(i, {p.x, p.y, 0});
  }
  line->SetPosition(division, {dest.x, dest.y, 0});
  line->SetEnabled(true);
}

void LightningEffect::OnExit() {
  if (LineRenderer* line = Line()) line->SetEnabled(false);
}

bool LightningEffect::LoadFields(const Fields& fields) {
  division = fields.Int("division", division);
  randomX = fields.Float("randomX", randomX);
  randomY = fields.Float("randomY", randomY);
  drawFrame = fields.Int("drawFrame", drawFrame);
  if (division < 1) fields.Error("division", "must be at least 1");
  return fields.ok();
}

}  // namespace qm
