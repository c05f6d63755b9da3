// The upgrade section inside every town building popup: the title and the
// two levels, and one of four parts (upgrade, upgrading with its countdown
// and finish-now price in gems, complete, maximum level), plus the help
// button. It joins the building's keyed countdown with its own actions only.
#pragma once

#include "data/profile_enums.h"
#include "ui/widgets/widget.h"

namespace qm {

struct BuildingData;

class UITavrendelBuildingPopupFrame : public UIWidget {
 public:
  // How often an open popup's countdown is redrawn, in frames.
  static constexpr int kRefreshFrames = 10;

  qm::BuildingData* BuildingData = nullptr;
  eContentsInfoType contentsInfoType = eContentsInfoType::None;

  Slot<Label> TextTitle;
  Slot<GameObject> GoUpgrade, GoUpgrading;
  Slot<Label> TextUpgradeTime, TextUpgradeImmediatelyPrice;
  Slot<GameObject> GoUpgradeComplete, GoMaxLevel, GoInfoButton;
  Slot<Label> TextCurrentLv, TextNextLv;
  Slot<Button> ButtonUpgrade, ButtonImmediately, ButtonUpgradeComplete, ButtonInfo;

  // Stores the building; on the profile's first visit to its topic (not
  // during the town tutorial) the help opens one frame later.
  void OnEnter(qm::BuildingData* building);
  void SetContentInfoType(eContentsInfoType type) { contentsInfoType = type; }
  void OnRefresh();
  // Leaves the countdown; it runs on for the town tab.
  void OnExit();

  // "OpenTavrendelUpgradeInfoPopup" with the building.
  void OnUpgradeClick();
  // Finishes the step for gems priced at the tap; a price of 0 finishes it at once.
  void OnImmediatelyClick();
  // "OnTavrendelBuildingUpgradeComplete" with the building.
  void OnUpgradeCompleteClick();
  // "OpenContentsInfoPopup" with the topic and the info button's position.
  void OnInfoClick();

  void OnTimerEvent(double elapsed);
  void OnTimerComplete();

  // Paths: "TextTitle", "GoUpgrade", "GoUpgrading", "TextUpgradeTime",
  // "TextUpgradeImmediatelyPrice", "GoUpgradeComplete", "GoMaxLevel",
  // "GoInfoButton", "TextCurrentLv", "TextNextLv", and the buttons
  // "ButtonUpgrade", "ButtonImmediately", "ButtonUpgradeComplete", "ButtonInfo".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override { LeaveTimer(); }

 private:
  void LeaveTimer();
  void DrawCountdown();
};

}  // namespace qm
