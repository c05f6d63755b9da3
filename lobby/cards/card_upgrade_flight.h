// The experience of a card upgrade flying from the upgraded card's widget to
// the lobby's level badge, as the card tab and the PvP deck popup show it.
#pragma once

#include <functional>

namespace qm {

class IUICard;

struct CardUpgradeFlight {
  static constexpr const char* kExpEffect = "EffectMove_Exp";
  static constexpr const char* kExpSound = "Sound_SFX_UI_25";
  static constexpr int kExpAmount = 3, kExpParts = 10;
};

// Flies the experience from `from` to the badge; on arrival "OnUserLevel" is
// sent, the sound plays and `arrived` runs. Without a widget to fly from the
// badge takes it at once.
void FlyCardUpgradeExperience(const IUICard* from, std::function<void()> arrived = {});

}  // namespace qm
