// Which UI graphics lie under a screen point, topmost first: canvases from
// the highest sorting order down, and within a canvas the last drawn first.
// Graphics catch the pointer while enabled, marked as raycast targets, inside
// every mask above them and not under a group that lets the pointer through.
#pragma once

#include <vector>

#include "engine/ui/pointer_event.h"

namespace qm {

class UiSystem;

std::vector<RaycastResult> RaycastAll(const UiSystem& ui, Vector2 screen);
// The topmost hit; an invalid result when nothing is hit.
RaycastResult RaycastTop(const UiSystem& ui, Vector2 screen);

}  // namespace qm
