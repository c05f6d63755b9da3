// Measures the screen against the build configuration's reference
// resolution once per run, fitting by height, and keeps the ratios and the
// effective size of the UI area. The tutorial focus and the tooltip place
// themselves by these values; nothing is resized. Created on first use and
// kept for the whole run.
#pragma once

#include "engine/core/math.h"
#include "foundation/singleton.h"

namespace qm {

class ResolutionManager : public MonoSingletonWithCreateDontDestory<ResolutionManager> {
 public:
  static constexpr float MAX_WIDTH = 1214;

  Vector2 StarndardResolution;  // the reference (width, height)
  Vector2 CurrentResolution;    // the effective UI area: (heightRatio x screen width, reference height)
  float aspectRatio = 1;        // screen height / screen width
  float heightRatio = 1;        // reference height / screen height
  float widthRatio = 1;         // reference width / screen width
  float ratioScale = 1;         // effective UI width / reference width
  float width = 0;              // effective UI width, capped at MAX_WIDTH
  Vector2 DebugCurResolution;   // the screen in pixels

  // Measures the engine's screen. A screen without a size (a window not yet
  // shown) is measured as the reference resolution, logged once.
  void Initialize();
  // The same with a given screen size in pixels.
  void Initialize(int screenWidth, int screenHeight);
  // (ratioScale, 1, 1) while ratioScale is below 1, else (1, 1, 1).
  Vector3 GetRatioScale() const;
  static int CalcGreatestCommonDivisor(int a, int b);
};

}  // namespace qm
