// The skin workshop's popup: its upgrade section, the card filters on a
// paged snap scroller, and the chosen filter's skins in rows of three on a
// recycling list. A skin opens the skin information popup, which buys, equips
// and upgrades it; this popup lists and redraws.
#pragma once

#include <string_view>

#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_snap.h"
#include "popups/progress/ui_base_building_popup.h"
#include "popups/progress/ui_skin_list_cells.h"
#include "popups/progress/ui_tavrendel_skin_popup_model.h"
#include "ui/widgets/widget.h"

namespace qm {

class UITavrendelSkinPopupView : public UIWidgetOf<UIBaseBuildingPopupView<UITavrendelSkinPopupModel>>,
                                 public RecyclingListDataSource {
 public:
  static constexpr float kInvenRowSize = 400;
  static constexpr float kOtherRowSize = 500;

  std::string ElemName = "UISkinCardElem";     // the UI pool's template of a filter
  std::string InvenFrame = "ui/town/UISkinInvenFrame";  // the row template
  float elemWidth = 170;                        // a filter panel's width, spacing included
  Slot<qm::ScrollSnap> ScrollSnap;
  Slot<RecyclingList> Scroll;
  Slot<UISkinMiddleFrame> MiddleFrame;
  Slot<GameObject> OffsetElemContents;
  Slot<GameObject> GoFinger;
  std::vector<Ref<UISkinCardElem>> CardElemList;

  void OnEnter(UITavrendelSkinPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  // Reports the current filter; the first swipe away from "all" ends the hint for good.
  void OnPanelChanged();
  void OnScrollTab(int index);

  int GetNumberOfCells(RecyclingList& list) override;
  float GetCellViewSize(RecyclingList& list, int dataIndex) override;
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void SpawnElems();
};

// "OpenTavrendelSkinPopup": no parameter beyond the PopupCallback.
class UITavrendelSkinPopupState : public UIBaseBuildingPopupState<UITavrendelSkinPopupModel, UITavrendelSkinPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelSkinPopup"; }
  void OnEvent(EventMessage& msg) override;

 private:
  void Redraw();
};

}  // namespace qm
