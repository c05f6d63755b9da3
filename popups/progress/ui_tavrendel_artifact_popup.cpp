#include "popups/progress/ui_tavrendel_artifact_popup.h"

#include "app/timer_manager.h"
#include "data/artifact_upgrade.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "popups/progress/ui_artifact_info_popup.h"
#include "ui/notice_icon.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"

namespace qm {

using WorkshopModel = UITavrendelArtifactPopupModel;

namespace {

// The fixed cells are list cells by make: they fill the holder the popup gives them.
void FillParent(Component* cell) {
  if (auto* rect = cell ? dynamic_cast<RectTransform*>(&cell->transform()) : nullptr)
    rect->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
}

// The artifact a message names by its own record, a card record or a card widget; null for anything else.
ArtifactData* ArtifactOf(const ParamSet& params) {
  if (IsType<ArtifactData*>(params)) return Cast<ArtifactData*>(params)->item1;
  if (IsType<BaseCardData*>(params)) return dynamic_cast<ArtifactData*>(Cast<BaseCardData*>(params)->item1);
  return nullptr;
}

ArtifactData* ArtifactOfWidget(const ParamSet& params) {
  IUICard* widget = nullptr;
  if (IsType<UIArtifact*>(params)) widget = Cast<UIArtifact*>(params)->item1;
  if (IsType<IUICard*>(params)) widget = Cast<IUICard*>(params)->item1;
  return widget ? dynamic_cast<ArtifactData*>(widget->GetBaseCardData()) : nullptr;
}

}  // namespace

// --- the view

bool UITavrendelArtifactPopupView::LoadFields(const Fields& fields) {
  scrollPath_ = fields.String("Scroll");
  levelPath_ = fields.String("LevelFrame");
  middlePath_ = fields.String("MiddleFrame");
  InvenFrame = fields.String("InvenFrame", InvenFrame);
  return UIBaseBuildingPopupView<WorkshopModel>::LoadFields(fields);
}

void UITavrendelArtifactPopupView::Awake() {
  UIBaseBuildingPopupView<WorkshopModel>::Awake();
  Scroll = BindPath<RecyclingList>(*this, scrollPath_, "Scroll");
  LevelFrame = BindPath<UIArtifactLevelFrame>(*this, levelPath_, "LevelFrame");
  MiddleFrame = BindPath<UIArtifactMiddleFrame>(*this, middlePath_, "MiddleFrame");
  FillParent(LevelFrame.Get());
  FillParent(MiddleFrame.Get());
}

void UITavrendelArtifactPopupView::OnEnter(WorkshopModel& model) {
  UIBaseBuildingPopupView<WorkshopModel>::OnEnter(model);
  if (RecyclingList* list = Scroll.Get()) {
    list->SetDataSource(this);
    list->ReloadData(0);
  }
  OnRefresh();
}

void UITavrendelArtifactPopupView::OnRefresh() {
  UIBaseBuildingPopupView<WorkshopModel>::OnRefresh();
  if (UIArtifactLevelFrame* cell = LevelFrame.Get()) cell->OnEnter(Model);
  if (UIArtifactMiddleFrame* header = MiddleFrame.Get()) header->OnEnter();
  if (RecyclingList* list = Scroll.Get()) list->RefreshActiveCellViews();
}

void UITavrendelArtifactPopupView::OnExit() {
  UIBaseBuildingPopupView<WorkshopModel>::OnExit();
  // The pooled view keeps its rows; the marker leaves with the popup.
  if (TutorialFocusObject* marker = firstSlot_.Get()) TutorialManager::RemoveFocusObject(*marker);
  firstSlot_ = {};
  if (RecyclingList* list = Scroll.Get()) list->SetDataSource(nullptr);
}

void UITavrendelArtifactPopupView::ScrollToTop() {
  if (RecyclingList* list = Scroll.Get()) list->SetNormalizedScrollPosition(0);
}

const WorkshopModel::CellData* UITavrendelArtifactPopupView::Row(int dataIndex) const {
  if (!Model || dataIndex < 0 || size_t(dataIndex) >= Model->CellDataList.size()) return nullptr;
  return Model->CellDataList[size_t(dataIndex)];
}

int UITavrendelArtifactPopupView::GetNumberOfCells(RecyclingList&) { return Model ? int(Model->CellDataList.size()) : 0; }

float UITavrendelArtifactPopupView::GetCellViewSize(RecyclingList&, int dataIndex) {
  return dynamic_cast<const WorkshopModel::CellInvenData*>(Row(dataIndex)) ? kInvenRowHeight : kOtherRowHeight;
}

RecyclingCell* UITavrendelArtifactPopupView::GetCellView(RecyclingList& list, int dataIndex, int) {
  const auto* inven = dynamic_cast<const WorkshopModel::CellInvenData*>(Row(dataIndex));
  if (!inven) return nullptr;
  auto* row = dynamic_cast<UIArtifactInvenFrame*>(list.GetCellView(InvenFrame));
  if (!row) return nullptr;
  row->OnEnter(inven->index);
  MarkFirstSlot(*row, inven->index);
  return row;
}

// Every row carries the marker; only the row showing the first artifacts
// keeps it registered, whichever cell that is after recycling.
void UITavrendelArtifactPopupView::MarkFirstSlot(UIArtifactInvenFrame& row, int rowIndex) {
  TutorialFocusObject* marker = row.gameObject().GetComponentInChildren<TutorialFocusObject>(true);
  if (!marker) return;
  if (rowIndex == 0) {
    firstSlot_ = Ref<TutorialFocusObject>(marker);
    // The tutorial's tap on the marker is a tap on the first artifact.
    if (Button* tap = marker->gameObject().GetComponent<Button>()) {
      tap->onClick().RemoveAllListeners();
      tap->onClick().AddListener([cells = Ref<UIArtifactInvenFrame>(&row)] {
        UIArtifactInvenFrame* shown = cells.Get();
        IUICard* first = shown && !shown->CardList.empty() ? shown->CardList.front().get() : nullptr;
        Button* card = first && first->gameObject().activeInHierarchy() ? first->gameObject().GetComponent<Button>() : nullptr;
        if (card) card->Click();
      });
    }
  } else {
    if (firstSlot_.Get() == marker) firstSlot_ = {};
    TutorialManager::RemoveFocusObject(*marker);
  }
  // A row made just now took the key over as it woke: the first row takes it back.
  if (TutorialFocusObject* first = firstSlot_.Get()) TutorialManager::AddFocusObject(*first);
}

// --- the state

void UITavrendelArtifactPopupState::Redraw() {
  if (UITavrendelArtifactPopupView* view = View()) view->OnRefresh();
}

void UITavrendelArtifactPopupState::OnEvent(EventMessage& msg) {
  UITavrendelBuildingPopupStateOf::OnEvent(msg);
  if (!Model) return;
  GameData& game = Data::Game();
  if (msg.Msg == EventName::OnArtifactUpgrade) {
    if (!ArtifactOf(msg.InParams)) return;
    UIStateManager::Send(EventName::OnGold);
    Model->ReflashSlotData();
    Redraw();
    if (UITavrendelArtifactPopupView* view = View()) view->ScrollToTop();
  } else if (msg.Msg == EventName::OnArtifactLevelUpReward) {
    if (ArtifactData* artifact = ArtifactOf(msg.InParams)) CommitLevelUp(*artifact);
  } else if (msg.Msg == EventName::OnArtifactReflash) {
    Model->ReflashSlotData();
    Redraw();
  } else if (msg.Msg == EventName::OnArtifactBuy) {
    game.SortArtifactInven();
    Redraw();
  } else if (msg.Msg == EventName::OnInvenSort) {
    game.User().ToggleArtifactSort();
    game.SortArtifactInven();
    Redraw();
  } else if (msg.Msg == EventName::OnArtifactSelect) {
    if (ArtifactData* artifact = ArtifactOfWidget(msg.InParams)) UIStateManager::Send(EventName::OpenArtifactInfoPopup, artifact);
  } else if (msg.Msg == EventName::OnArtifactInfo) {
    if (ArtifactData* artifact = ArtifactOf(msg.InParams)) UIStateManager::Send(EventName::OpenArtifactInfoPopup, artifact);
  } else if (msg.Msg == EventName::OpenArtifactInfoPopup) {
    if (ArtifactData* artifact = ArtifactOf(msg.InParams)) AddPopup<UIArtifactInfoPopupState>(CreateEventParam(artifact));
  }
}

bool UITavrendelArtifactPopupState::CommitLevelUp(ArtifactData& artifact) {
  UserData& user = Data::User();
  // Only the running upgrade is collected, and only once: a repeated or
  // stray message (another artifact, an upgrade already collected) raises nothing.
  if (!user.IsArtifactUpgrade(artifact)) {
    Log::Info("Artifact workshop: " + artifact.Key + " has no upgrade to collect");
    return false;
  }
  UIStateManager::Send(EventName::OnGem);
  // The key is cleared before the level rises, so a new upgrade may start at once.
  if (!CollectArtifactUpgrade(user, artifact)) return false;
  TimerManager::Instance().StopTimer(artifact.Key);
  // The level is saved before the level-up popup shows it.
  Data::Game().SaveNow();
  PopupCallback reflash;
  reflash.onCloseCallback = [] { UIStateManager::Send(EventName::OnArtifactReflash); };
  UIStateManager::Send(EventName::OpenArtifactLevelupPopup, CreateEventParam(&artifact, reflash));
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::RuneTab);
  return true;
}

void UITavrendelArtifactPopupState::OnExit() {
  UITavrendelBuildingPopupStateOf::OnExit();
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::Artifact);
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::TavrendelTab);
}

}  // namespace qm
