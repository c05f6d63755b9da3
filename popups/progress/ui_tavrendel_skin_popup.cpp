/*
 * Shows the card filters on a snap pager and the chosen filter's skins as rows of a recycling
 * list, for which the view is the data source. A swipe makes the view send the panel number; the
 * state stores it in the model, rebuilds the rows and calls the view's OnRefresh. The view reads
 * its rows straight from the model, so a change to the model's lists must be followed by a redraw.
 * The state also turns skin and upgrade messages into the popups they open.
 */
#include "popups/progress/ui_tavrendel_skin_popup.h"

#include <algorithm>

#include "app/pool.h"
#include "app/pool_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "popups/progress/ui_skin_info_popup.h"
#include "popups/progress/ui_tavrendel_upgrade_info_popups.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_skin.h"

namespace qm {

using Base = UIBaseBuildingPopupView<UITavrendelSkinPopupModel>;

bool UITavrendelSkinPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ScrollSnap", ScrollSnap);
  ReadSlot(fields, "Scroll", Scroll);
  ReadSlot(fields, "MiddleFrame", MiddleFrame);
  ReadSlot(fields, "OffsetElemContents", OffsetElemContents);
  ReadSlot(fields, "GoFinger", GoFinger);
  // An empty name or a width of zero or less keeps the member's default, so a template need only
  // give what differs.
  if (std::string name = fields.String("ElemName"); !name.empty()) ElemName = name;
  if (std::string row = fields.String("InvenFrame"); !row.empty()) InvenFrame = row;
  if (float width = fields.Float("elemWidth"); width > 0) elemWidth = width;
  return Base::LoadFields(fields);
}

void UITavrendelSkinPopupView::Awake() {
  Base::Awake();
  ResolveSlots();
}

void UITavrendelSkinPopupView::OnEnter(UITavrendelSkinPopupModel& model) {
  Base::OnEnter(model);
  // The source is set before OnRefresh, which reloads the list from it.
  if (RecyclingList* list = Scroll.get()) list->SetDataSource(this);
  OnRefresh();
  // OnExit empties this list, so each new opening spawns filters from the model's current entries.
  if (CardElemList.empty()) SpawnElems();
  if (qm::ScrollSnap* snap = ScrollSnap.get()) {
    // The pager is rewound and initialised with no listener attached, so that setup is not
    // reported as a swipe. The filters are spawned beforehand, so Init runs with its panels in
    // place.
    snap->onPanelChanged().RemoveAllListeners();
    snap->GoToPanel(0, false);
    snap->Init();
    snap->onPanelChanged().AddListener([this](int) { OnPanelChanged(); });
  }
}

void UITavrendelSkinPopupView::SpawnElems() {
  GameObject* parent = OffsetElemContents.get();
  Pool* pool = PoolManager::UIPool();
  if (!Model || !parent || !pool) return;
  // Side room so the first and last filters can stand at the pager's centre.
  float viewport = elemWidth;
  if (qm::ScrollSnap* snap = ScrollSnap.get())
    if (qm::ScrollRect* scroll = snap->scrollRect())
      if (RectTransform* view = scroll->viewport()) viewport = std::max(view->rect().width, elemWidth);
  // With a viewport of 850 and filters of 170 the side room is 340. The first filter's centre then
  // lies at 340 + 85 = 425, the middle of the viewport. Five filters make the content 680 + 850 =
  // 1530 wide, which leaves the last centre 425 from its right end.
  const float side = (viewport - elemWidth) / 2;
  int i = 0;
  for (const CardElemData& entry : Model->ElemDataList) {
    UISkinCardElem* elem = pool->Spawn<UISkinCardElem>(ElemName, &parent->transform());
    if (!elem) {
      Log::WarnOnce("skin_workshop.elem", "Skin workshop: the UI pool has no \"" + ElemName + "\"; no filters shown");
      return;
    }
    if (auto* rect = dynamic_cast<RectTransform*>(&elem->transform())) {
      // Anchored to the parent's left edge, so the x position below counts from there whatever the
      // parent's width.
      rect->SetAnchors({0, 0.5f}, {0, 0.5f});
      rect->SetAnchoredPosition({side + elemWidth * (float(i) + 0.5f), 0});
    }
    elem->transform().SetLocalScale(Vector3::One());
    elem->OnEnter(entry);
    CardElemList.emplace_back(elem);
    ++i;
  }
  if (auto* content = dynamic_cast<RectTransform*>(&parent->transform())) {
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({2 * side + elemWidth * float(i), content->sizeDelta().y});
  }
}

void UITavrendelSkinPopupView::OnExit() {
  Base::OnExit();
  if (qm::ScrollSnap* snap = ScrollSnap.get()) {
    // The listener goes first, so rewinding to panel 0 sends no filter change while the popup
    // closes.
    snap->onPanelChanged().RemoveAllListeners();
    snap->GoToPanel(0, false);
  }
  // The list must not go on asking a closed view for its cells.
  if (RecyclingList* list = Scroll.get()) list->SetDataSource(nullptr);
  Pool* pool = PoolManager::UIPool();
  // A filter that no longer exists gives a null Ref and is skipped; the others return to the pool.
  for (const Ref<UISkinCardElem>& ref : CardElemList)
    if (UISkinCardElem* elem = ref.Get(); elem && pool) pool->Despawn(*elem);
  CardElemList.clear();
}

void UITavrendelSkinPopupView::OnRefresh() {
  Base::OnRefresh();
  if (UISkinMiddleFrame* header = MiddleFrame.get()) header->OnEnter();
  if (RecyclingList* list = Scroll.get()) {
    list->ReloadData(0);
    list->RefreshActiveCellViews();
  }
  GoFinger.SetActive(UITavrendelSkinPopupModel::IsDragFinger());
}

void UITavrendelSkinPopupView::OnPanelChanged() {
  qm::ScrollSnap* snap = ScrollSnap.get();
  if (!snap) return;
  const int panel = snap->currentPanel();
  // Sent for panel 0 too, since coming back to the first filter must also rebuild the rows.
  UIStateManager::Send(EventName::OnSkinCardPanelChanged, panel);
  if (UITavrendelSkinPopupModel::IsDragFinger() && panel != 0) {
    // Saved now, so the hint stays away for good even if the run stops here.
    Data::Game().SetSimpleTutorialComplete(eSimpleTutorialType::SkinDragFinger);
    Data::SaveData(0);
    GoFinger.SetActive(false);
  }
}

void UITavrendelSkinPopupView::OnScrollTab(int index) {
  // The model is not touched here: the filter changes when the pager reports its new panel through
  // OnPanelChanged.
  if (qm::ScrollSnap* snap = ScrollSnap.get()) snap->GoToPanel(index);
}

int UITavrendelSkinPopupView::GetNumberOfCells(RecyclingList&) { return Model ? int(Model->CellDataList.size()) : 0; }

float UITavrendelSkinPopupView::GetCellViewSize(RecyclingList&, int dataIndex) {
  // The model stores rows as base pointers, so the cast tells a skin row from another kind. An
  // index out of range gets the other size.
  const bool inven = Model && dataIndex >= 0 && size_t(dataIndex) < Model->CellDataList.size() &&
                     dynamic_cast<const UITavrendelSkinPopupModel::CellInvenData*>(Model->CellDataList[size_t(dataIndex)]);
  return inven ? kInvenRowSize : kOtherRowSize;
}

RecyclingCell* UITavrendelSkinPopupView::GetCellView(RecyclingList& list, int dataIndex, int) {
  if (!Model || dataIndex < 0 || size_t(dataIndex) >= Model->CellDataList.size()) return nullptr;
  const auto* row = dynamic_cast<const UITavrendelSkinPopupModel::CellInvenData*>(Model->CellDataList[size_t(dataIndex)]);
  if (!row) return nullptr;
  auto* cell = dynamic_cast<UISkinInvenFrame*>(list.GetCellView(InvenFrame));
  if (!cell) return nullptr;
  // A recycled cell may last have shown another row, so it is filled anew with the model and its
  // row number each time.
  cell->OnEnter(Model, row->index);
  return cell;
}

void UITavrendelSkinPopupState::Redraw() {
  if (UITavrendelSkinPopupView* view = View()) view->OnRefresh();
}

void UITavrendelSkinPopupState::OnEvent(EventMessage& msg) {
  UIBaseBuildingPopupState<UITavrendelSkinPopupModel, UITavrendelSkinPopupView>::OnEvent(msg);
  if (!Model) return;
  UITavrendelSkinPopupModel& model = *Model;
  const std::string_view name = msg.Msg;
  if (name == EventName::OnSkinCardPanelChanged) {
    // The parameter's type is tested before the cast, here and in the other branches that read
    // one; a message with an unexpected parameter is ignored.
    if (!IsType<int>(msg.InParams)) return;
    const int panel = Cast<int>(msg.InParams)->item1;
    if (panel < 0 || size_t(panel) >= model.ElemDataList.size()) return;
    // The index is set first because ReflashCellData reads it to pick the skins.
    model.cardElemIndex = panel;
    model.ReflashCellData();
    Redraw();
  } else if (name == EventName::OnSkinTabScroll) {
    if (!IsType<std::string>(msg.InParams)) return;
    const int index = model.GetElemIndex(Cast<std::string>(msg.InParams)->item1);
    // A key without a filter gives -1 and leaves the pager where it is.
    if (index >= 0)
      if (UITavrendelSkinPopupView* view = View()) view->OnScrollTab(index);
  } else if (name == EventName::OnTavrendelBuildingUpgradeComplete) {
    // Unlocks follow the workshop's level; the base has redrawn a collected step.
    if (!IsType<BuildingData*>(msg.InParams)) return;
    model.ReflashCellData();
    Redraw();
  } else if (name == EventName::OpenTavrendelUpgradeInfoPopup) {
    // The message names a building, and only the workshop's own is answered. It is passed on as
    // the skin message that the next branch turns into a popup.
    if (IsType<BuildingData*>(msg.InParams) && Cast<BuildingData*>(msg.InParams)->item1 == model.BaseBuildingData())
      UIStateManager::Send(EventName::OpenTavrendelSkinUpgradeInfoPopup);
  } else if (name == EventName::OpenTavrendelSkinUpgradeInfoPopup) {
    AddSinglePopup<UITavrendelSkinUpgradeInfoPopupState>();
  } else if (name == EventName::OnSkinSelect) {
    if (!IsType<UIBaseSkin*>(msg.InParams)) return;
    const UIBaseSkin* skin = Cast<UIBaseSkin*>(msg.InParams)->item1;
    if (skin && skin->SkinData()) UIStateManager::Send(EventName::OpenSkinInfoPopup, skin->SkinData());
  } else if (name == EventName::OpenSkinInfoPopup) {
    if (IsType<SkinData*>(msg.InParams) && Cast<SkinData*>(msg.InParams)->item1) AddPopup<UISkinInfoPopupState>(msg.InParams);
  } else if (name == EventName::OnSkinBuy) {
    // Ownership is one of the sort keys, so a purchase can move a skin and the rows are rebuilt.
    model.ReflashCellData();
    Redraw();
  } else if (name == EventName::OnSkinEquip || name == EventName::OnSkinUnEquip || name == EventName::OnSkinUpgrade) {
    // Equipping and upgrading change no sort key, so the order stands and only the cells are
    // redrawn.
    Redraw();
  }
}

}  // namespace qm
