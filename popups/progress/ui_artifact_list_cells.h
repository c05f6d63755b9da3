// The cells of the artifact workshop's list: a row of artifact cards, the
// upgrade cell with the running upgrade's stone, countdown price, finish-now
// and collect, and the header row with the owned count, the sort and the
// total attack bonus.
#pragma once

#include <string>
#include <vector>

#include "app/animation_player.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "lobby/cards/card_frames.h"
#include "popups/progress/collection_popup_parts.h"
#include "popups/progress/ui_tavrendel_artifact_popup_model.h"
#include "ui/notice_icon.h"
#include "ui/widgets/ui_artifact.h"

namespace qm {

// Rows of as many artifacts as the template has card widgets, in the
// profile's current artifact order.
class UIArtifactInvenFrame : public UIBaseCardFrame {
 public:
  std::vector<Slot<IUICard>> CardList;
  int index = 0;

  void OnEnter(int rowIndex);
  // A slot past the list's end, or of an entry that is null, is hidden.
  void RefreshCellView() override;
  // ceil(artifacts / per row).
  static int RowCount(int artifacts, int perRow);

  bool LoadFields(const Fields& fields) override;
};

class UIArtifactLevelFrame : public UIBaseCardFrame {
 public:
  static constexpr std::string_view kClipUpgrading = "ArtifactStone_Upgrading";
  static constexpr std::string_view kClipIdle = "ArtifactStone_Idle";

  UITavrendelArtifactPopupModel* Model = nullptr;  // the workshop's, not owned
  Slot<UIArtifact> Artifact;
  Slot<AnimationPlayer> AnimationStone;
  Slot<GameObject> GoImmediatelyButton;
  Slot<Label> TextPrice;
  Slot<GameObject> GoCompleteButton;
  Slot<UINoticeIcon> NoticeIcon;
  Slot<Button> ButtonImmediately, ButtonComplete;

  void OnEnter(UITavrendelArtifactPopupModel* model);
  void RefreshCellView() override;
  void OnArtifactTimerEvent(double elapsed);
  void OnImmediatelyClick();
  void OnRewardClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // A disabled or recycled cell hears no timer.
  void OnDisable() override { Detach(); }
  void OnDestroy() override { Detach(); }

 private:
  void Detach();
  std::string attachedKey_;
  collection::PaymentHandle payment_ = std::make_shared<collection::Payment>();
};

// The workshop's header bar: the sort bar with the total attack bonus beside the count and the sort.
class UIArtifactMiddleFrame : public UISortBarFrame {
 public:
  Slot<Label> TextAtkRate;
  Slot<Button> ButtonAtkInfo;

  void RefreshCellView() override;
  // "OnPopover" with the total bonus's explanation.
  void OnAtkIncreaseInfoClick();

  // "TextAtkRate", "ButtonAtkInfo" (paths) beside the bar's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

}  // namespace qm
