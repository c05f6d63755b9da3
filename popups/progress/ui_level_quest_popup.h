// The level quest popup: one reward per user level in a recycling list (row
// i is level i + 1 by its place in the table), claimed in level order once
// the level is reached. The claim records the level and grants the reward
// the row showed through the reward popup.
#pragma once

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/widget.h"

namespace qm {

class UILevelQuestPopupModel : public PopupModel {
 public:
  // Whether `level` is the next level to claim, reached, with its row and
  // its reward's arena condition met: what the row's button checked.
  static bool CanClaim(int level);
};

class UILevelQuestPopupView : public UIWidgetOf<UIBasePopupView<UILevelQuestPopupModel>>, public RecyclingListDataSource {
 public:
  static constexpr const char* kRowTemplate = "ui/widgets/UILevelQuestFrame";

  Slot<RecyclingList> Scroll;
  Slot<Label> TextCurrentLevel;
  Slot<GameObject> OffsetInfoButton;
  Slot<Button> ButtonInfo, ButtonClose;
  // The marker the level-quest tutorial points at: the first unclaimed row's claim.
  Slot<Button> FocusFirstReward;
  std::string LevelQuestFrame = kRowTemplate;
  float cellSize = 170;

  void OnEnter(UILevelQuestPopupModel& model) override;
  void OnRefresh() override;
  void OnInfoClick();

  int GetNumberOfCells(RecyclingList& list) override;
  float GetCellViewSize(RecyclingList& list, int dataIndex) override;
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenLevelQuestPopup": no parameters.
class UILevelQuestPopupState : public UIPopupSubState<UILevelQuestPopupModel, UILevelQuestPopupView> {
 public:
  std::string popupName = "UILevelQuestPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEvent(EventMessage& msg) override;
  // Then the marks of the level quests and the arena tab, and the arena redraws.
  void OnExit() override;

 private:
  void OnClaim(int level);
};

}  // namespace qm
