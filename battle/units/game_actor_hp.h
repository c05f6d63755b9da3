// The health bar floating over a unit: a front fill that follows a change
// quickly, a back fill that catches up a little later, and a fade once the
// bar has been left alone for a moment. The unit's view drives it.
#pragma once

#include <string>

#include "battle/units/component_cache.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

class SpriteRenderer;
class Transform;

class GameActorHP : public Component {
 public:
  // The pieces, by path under the bar's object (set in the template).
  std::string FillBackPath = "FillBack";
  std::string FillFrontPath = "FillFront";
  std::string SpriteBGPath = "BG";

  float backDuration = 0.65f;
  float frontDuration = 0.5f;
  float backDelay = 0;
  float frontDelay = 0.02f;
  float frontFillValue = 1;
  float backFillValue = 1;
  float fadeOutDelay = 1;

  Transform* FillBack() const;
  Transform* FillFront() const;
  SpriteRenderer* SpriteBG() const;
  SpriteRenderer* SpriteFillBack() const;
  SpriteRenderer* SpriteFillFront() const;

  // Full fractions, both fills at `value`, hidden.
  void Init(float value);
  // The front fill takes `main`, the background `border`; the back fill keeps its own.
  void SetColor(Color main, Color border);
  // Shows a new fraction: visible at once, fills moving, fading after a pause.
  void SetValue(float value);
  // Hidden at once; the fills go on moving.
  void SetDisable();
  void SetAlpha(float alpha);
  // The background's alpha: what the bar shows now.
  float Alpha() const;
  static void SetAmount(Transform* fill, float value);
  static float GetAmount(const Transform* fill);

  // {"FillBack", "FillFront", "SpriteBG" (paths), the durations and delays, "fadeOutDelay"}
  bool LoadFields(const Fields& fields) override;

 private:
  SpriteRenderer* RendererAt(const ChildCache<SpriteRenderer>& cache, const std::string& path) const;

  // Every hit and every frame of a fade read the pieces.
  ChildCache<Transform> fillBack_, fillFront_;
  ChildCache<SpriteRenderer> spriteBG_, spriteFillBack_, spriteFillFront_;
};

}  // namespace qm
