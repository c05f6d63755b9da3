// The creative preview of an arena battle, for capturing footage: the HUD
// down to the sling panels, the turrets gone, one sling slot in the middle,
// units swapped into a slot from the deck, and the camera following the unit
// of a slot. The preview's target is held here for the camera to follow.
#pragma once

#include <string>

#include "engine/core/ref.h"

namespace qm {
class Transform;
}

namespace qm::CreativeCheats {

inline constexpr float kPreviewSize = 9;
inline constexpr float kBattleSize = 10.6f;

void ZCreative_CreativeMode();
void ZCreative_UIDungeonInactive();
void ZCreative_TerretInactive();
void ZCreative_OneShotController();
// Slot min(n - 1, 1): 1 is the left slot, 2 or more the right one, 0 or less none.
void ZCreative_ChangeCharacter(const std::string& arg);
void ZCreative_PreviewModeStart(const std::string& arg);
void ZCreative_PreviewModeStop();

// The unit the camera follows while a preview runs; null otherwise.
Transform* PreviewTarget();
// Puts the main camera on the followed unit; the cheat registrar calls it each frame.
void FollowPreviewTarget();

}  // namespace qm::CreativeCheats
