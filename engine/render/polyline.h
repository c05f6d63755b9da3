// A thick path through world points as one triangle strip with mitred
// joins: line and trail renderers draw through it.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/raster.h"

namespace qm {

struct PolylinePoint {
  Vector2 position;  // world units
  float width = 1;   // world units
  Color color = Color::White();
  float u = 0;       // texture coordinate along the path
};

// Draws nothing for fewer than two points.
void DrawPolyline(Framebuffer& fb, const std::vector<PolylinePoint>& points, const Affine2& worldToScreen,
                  const Texture* texture, const Rect* clip);

}  // namespace qm
