// Queues rectangles whose layout changed and lays them out in the UI
// system's late update (so a change made during a frame shows by the next
// frame at the latest). Widgets and rect transforms call MarkLayoutForRebuild;
// code that needs sizes at once calls ForceRebuildLayoutImmediate.
#pragma once

#include <vector>

namespace qm {

class RectTransform;

// Marks the outermost chain of layout groups around `rect` (or `rect` itself
// when it controls a layout) for the next layout pass. Does nothing while a
// layout pass runs or when the engine has no UI system.
void MarkLayoutForRebuild(RectTransform& rect);

// Runs the four layout steps over `root`'s subtree now: widths bottom-up,
// widths top-down, then heights the same way (text heights depend on widths).
void ForceRebuildLayoutImmediate(RectTransform& root);

// The UI system's pass: finds the layout roots of the marked rectangles and
// lays each out once, outermost first.
void RebuildMarkedLayouts(const std::vector<RectTransform*>& marked);

}  // namespace qm
