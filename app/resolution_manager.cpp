/*
 * Derives all ratios from one screen size and the reference resolution, scaling so that the
 * heights match. The values are a snapshot: they stay as they are until Initialize runs again.
 */
#include "app/resolution_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "foundation/global_data.h"

namespace qm {

void ResolutionManager::Initialize() {
  Engine& engine = Engine::Get();
  Initialize(engine.screenWidth(), engine.screenHeight());
}

void ResolutionManager::Initialize(int screenWidth, int screenHeight) {
  Vector2 reference = GlobalData::StendardResolution();
  float w = float(screenWidth);
  float h = float(screenHeight);
  if (screenWidth <= 0 || screenHeight <= 0) {
    Log::WarnOnce("ResolutionManager.ZeroScreen", "ResolutionManager: the screen has no size (" +
                                                      std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
                                                      "); measuring the reference resolution instead");
    // Replaces both sides even if only one is zero, which keeps the divisions below away from a
    // zero screen size.
    w = reference.x;
    h = reference.y;
  }
  StarndardResolution = reference;
  aspectRatio = h / w;
  heightRatio = reference.y / h;
  widthRatio = reference.x / w;
  // For a 1080x1920 reference and a 1200x2400 screen, heightRatio is 0.8, width 960 and ratioScale
  // about 0.89. The cap limits width alone; ratioScale and CurrentResolution use the uncapped
  // product.
  width = std::min(MAX_WIDTH, heightRatio * w);
  ratioScale = reference.x > 0 ? heightRatio * w / reference.x : 1.0f;
  CurrentResolution = {ratioScale * reference.x, reference.y};
  DebugCurResolution = {float(screenWidth), float(screenHeight)};
}

Vector3 ResolutionManager::GetRatioScale() const {
  return ratioScale < 1 ? Vector3{ratioScale, 1, 1} : Vector3{1, 1, 1};
}

int ResolutionManager::CalcGreatestCommonDivisor(int a, int b) {
  // Euclid's algorithm: 1920 and 1080 leave 840, 240, 120, then 0, giving 120. If b starts at
  // zero, a comes back unchanged.
  while (b > 0) {
    int r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace qm
