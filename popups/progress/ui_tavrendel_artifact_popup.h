// The artifact workshop popup: the workshop's upgrade section, the upgrade
// cell of the running artifact upgrade, the header row, and the player's
// artifacts three a row in a recycling list. It routes the artifact messages
// to the information and level-up popups and commits a finished upgrade.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/ui/recycling_list.h"
#include "popups/progress/ui_artifact_list_cells.h"
#include "popups/progress/ui_tavrendel_artifact_popup_model.h"
#include "popups/progress/ui_tavrendel_building_popups.h"
#include "ui/tutorial_focus_object.h"

namespace qm {

class UITavrendelArtifactPopupView : public UIBaseBuildingPopupView<UITavrendelArtifactPopupModel>,
                                     public RecyclingListDataSource {
 public:
  static constexpr float kInvenRowHeight = 350;
  static constexpr float kOtherRowHeight = 500;
  // The lobby tutorial points at the first row's first artifact by this key.
  static constexpr std::string_view kFirstSlotFocus = "Focus_Artifact_FirstSlot";

  Ref<RecyclingList> Scroll;
  Ref<UIArtifactLevelFrame> LevelFrame;
  Ref<UIArtifactMiddleFrame> MiddleFrame;
  // The template of an inventory row.
  std::string InvenFrame = "ui/town/UIArtifactInvenFrame";

  void OnEnter(UITavrendelArtifactPopupModel& model) override;
  void OnRefresh() override;
  void OnExit() override;
  void ScrollToTop();

  int GetNumberOfCells(RecyclingList& list) override;
  float GetCellViewSize(RecyclingList& list, int dataIndex) override;
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  // Adds "Scroll", "LevelFrame", "MiddleFrame" (paths) and "InvenFrame" (a template).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  const UITavrendelArtifactPopupModel::CellData* Row(int dataIndex) const;
  void MarkFirstSlot(UIArtifactInvenFrame& row, int dataIndex);

  std::string scrollPath_, levelPath_, middlePath_;
  Ref<TutorialFocusObject> firstSlot_;
};

// "OpenTavrendelArtifactPopup": no parameter beyond the PopupCallback.
class UITavrendelArtifactPopupState
    : public UITavrendelBuildingPopupStateOf<UITavrendelArtifactPopupModel, UITavrendelArtifactPopupView,
                                             UITavrendelArtifactUpgradeInfoPopupState> {
 public:
  std::string_view PopupName() const override { return "UITavrendelArtifactPopup"; }
  std::string_view UpgradeInfoMessage() const override { return EventName::OpenTavrendelArtifactUpgradeInfoPopup; }
  void OnEvent(EventMessage& msg) override;
  // Then the workshop's and the town tab's marks.
  void OnExit() override;

  // "OnArtifactLevelUpReward ": the running upgrade of `artifact` is
  // committed once; false (nothing changed, nothing sent) for any other.
  bool CommitLevelUp(ArtifactData& artifact);

 private:
  void Redraw();
};

}  // namespace qm
