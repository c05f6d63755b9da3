// What the event system tells handlers about the pointer: where it is, how
// far it moved, where it went down, and what the UI raycast hit under it
// (with the world point, which the battle's touch catchers use).
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

class Canvas;
class Graphic;

struct RaycastResult {
  // Valid during the frame it was made in; keep `handle` across frames.
  GameObject* gameObject = nullptr;
  ObjectHandle handle;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vector3 worldPosition;   // the hit point in the canvas's world space
  Vector2 screenPosition;  // pixels, bottom-left origin
  int sortingOrder = 0;
  int depth = 0;           // draw position within its canvas

  bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
  Vector2 position;       // pixels, bottom-left origin
  Vector2 delta;          // movement since the last frame
  Vector2 pressPosition;  // where the pointer went down
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // Set during dispatch: the objects handling the press, the click and the drag.
  GameObject* pointerPress = nullptr;
  GameObject* rawPointerPress = nullptr;  // what the press hit, handler or not
  GameObject* pointerClick = nullptr;     // the click handler under the press
  GameObject* pointerDrag = nullptr;
  bool eligibleForClick = false;
  bool dragging = false;
  // A drag starts once the pointer moved the system's threshold; handlers may
  // clear this in InitializePotentialDrag to start at once.
  bool useDragThreshold = true;

  // The world position of the current raycast hit, (0, 0, 0) without a hit.
  Vector3 worldPosition() const { return pointerCurrentRaycast.isValid() ? pointerCurrentRaycast.worldPosition : Vector3{}; }
};

}  // namespace qm
