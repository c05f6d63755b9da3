// The lightning bolt a battle unit owns and draws between two points every
// frame while its attack lasts (not pooled): a jittering line that holds its
// shape for a few calls between redraws.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

class LineRenderer;

class LightningEffect : public Component {
 public:
  LineRenderer* lineRenderer = nullptr;  // the object's own when not set
  int division = 4;
  float randomX = 0.2f;
  float randomY = 0.2f;
  int drawFrame = 3;
  int curFrame = 0;

  // Hides the line and makes the next OnDraw draw at once.
  void Init();
  // Redraws on every drawFrame-th call; the line holds its shape between.
  void OnDraw(Vector2 start, Vector2 dest);
  void OnExit();

  // {"division", "randomX", "randomY", "drawFrame"}
  bool LoadFields(const Fields& fields) override;

 private:
  LineRenderer* Line();
  void Draw(Vector2 start, Vector2 dest);
};

}  // namespace qm
