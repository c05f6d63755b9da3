// Growth boosters on screens: the buy button of one booster package, hidden
// once bought, and the small mark of a booster the player owns.
#pragma once

#include "data/table_enums.h"
#include "ui/widgets/widget.h"

namespace qm {

class Image;

class UIBoosterIndicator : public UIWidget {
 public:
  Slot<qm::Image> imageIcon;

  // Hidden for None and for a booster the player does not own.
  void OnEnter(eRewardType rewardType);

  // "imageIcon" (path).
  bool LoadFields(const Fields& fields) override;
};

class UIBoosterBuyButton : public UIWidget {
 public:
  eRewardType productType = eRewardType::ExpBooster;
  Slot<GameObject> GoBoosterBuyBotton;
  Slot<GameObject> GoBoosterIndicator;
  Slot<UIBoosterIndicator> BoosterIndicator;  // optional
  Slot<qm::Button> Button;

  // Runs before the first frame and whenever the booster popup closes.
  void ReflashButton();
  // Opens the booster popup; its close redraws the button.
  void OnClick();

  // "productType" (a booster reward type name), "GoBoosterBuyBotton",
  // "GoBoosterIndicator", "BoosterIndicator", "Button" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override { ReflashButton(); }
};

}  // namespace qm
