/*
 * Forwards an animated value to the target's CanvasGroup, where SetAlpha clamps it to 0..1.
 */
#include "engine/ui/canvas_group_binder.h"

#include "engine/ui/canvas_group.h"

namespace qm {

void CanvasGroupAlphaBinder::Write(GameObject& target, int, float value, std::string_view) {
  if (CanvasGroup* group = target.GetComponent<CanvasGroup>()) group->SetAlpha(value);
}

}  // namespace qm
