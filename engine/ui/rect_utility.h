// Screen points and UI rectangles: a pointer position turned into a point in
// a rectangle's own units through its canvas (and the canvas's camera for
// world-space canvases). Popovers, scroll views and drag handlers use these.
#pragma once

#include "engine/core/math.h"

namespace qm {

class Canvas;
class RectTransform;
class Transform;

// The canvas that draws `t` (the nearest enabled one above it); null when none.
Canvas* CanvasOf(const Transform& t);
// Screen pixels to `t`'s local units (z ignored). Outside any canvas the
// world is taken as screen pixels.
Vector2 ScreenToLocalPoint(const Transform& t, Vector2 screen);
// `rect`'s local point under a screen point; false when the mapping is singular.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
// A world point of `t`'s canvas to screen pixels.
Vector2 WorldToScreenPoint(const Transform& t, Vector3 world);

}  // namespace qm
