/*
 * Fills the challenge tab from a short list of typed rows, where the type of a row picks its cell
 * template and its height. On entering, the state shows the panel, rebuilds the model's rows and
 * hands the model to the view, which becomes the data source of the recycling list. The list then
 * asks the view for count, sizes and cells. The cells carry their own click handling, so the view
 * takes no part once they are built.
 */
#include "lobby/ui_lobby_challenge.h"

#include "app/popup_callback.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/event_name.h"
#include "lobby/ui_lobby_view.h"
#include "ui/ui_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"

namespace qm {

using CellData = UILobbyChallengeModel::CellData;

void UILobbyChallengeModel::ReflashCellData() {
  // Emptied first, because this runs in the constructor and on each entry and would otherwise add
  // the rows again. The list borrows its pointers from the two unique_ptr members, and the order
  // here is the order on screen.
  CellDataList.clear();
  CellDataList.push_back(PvPData.get());
  CellDataList.push_back(ComingSoonData.get());
}

// ---------------------------------------------------------------- cells

void UIChallengePvPFrame::OnCellClick() {
  GameData& game = Data::Game();
  // The running PvP tutorial goes straight to the hub even for a player without a name, so the
  // nickname popup does not interrupt it.
  if (!game.User().nickName.empty() || game.IsTutorial(eTutorialType::ChallengePvP)) {
    UIStateManager::Send(EventName::OpenChallengePvPPopup);
    return;
  }
  UIStateManager::Send(EventName::OpenNickNamePopup,
                       PopupCallback().SetConfirmCallback([] { UIStateManager::Send(EventName::OpenChallengePvPPopup); }));
}

bool UIChallengePvPFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Button", Button);
  return fields.ok();
}

void UIChallengePvPFrame::Awake() {
  UIBaseChallengeFrame::Awake();
  BindClick(Button, [this] { OnCellClick(); });
}

// ---------------------------------------------------------------- view

bool UILobbyChallengeView::LoadFields(const Fields& fields) {
  IUIBaseView::LoadFields(fields);
  // The first two are paths that Awake resolves inside the view; the two frame strings stay text
  // and are passed to the list as template names.
  paths_[0] = fields.String("ScrollRect");
  paths_[1] = fields.String("Scroll");
  PvPFrame = fields.String("PvPFrame");
  ComingSoonFrame = fields.String("ComingSoonFrame");
  return fields.ok();
}

void UILobbyChallengeView::Awake() {
  IUIBaseView::Awake();
  // The type needs its namespace because the member ScrollRect hides it inside this class.
  ScrollRect = BindPath<qm::ScrollRect>(*this, paths_[0], "ScrollRect");
  Scroll = BindPath<RecyclingList>(*this, paths_[1], "Scroll");
}

void UILobbyChallengeView::OnEnter(UILobbyChallengeModel& model) {
  IUIBaseView::OnEnter(model);
  gameObject().SetActive(true);
  if (RecyclingList* list = Scroll.Get()) {
    // The source has to be set before the reload, which draws its count, sizes and cells from this
    // view.
    list->SetDataSource(this);
    list->ReloadData(0);
  }
}

void UILobbyChallengeView::OnExit() {
  IUIBaseView::OnExit();
  // Reaches just the cells that are active now; the list may hold fewer cells than there are rows.
  if (RecyclingList* list = Scroll.Get())
    for (RecyclingCell* cell : list->activeCells())
      if (auto* frame = dynamic_cast<UIBaseChallengeFrame*>(cell)) frame->OnExit();
}

void UILobbyChallengeView::OnRefresh() {
  if (RecyclingList* list = Scroll.Get()) list->RefreshActiveCellViews();
}

// Without a model the list is simply empty.
int UILobbyChallengeView::GetNumberOfCells(RecyclingList&) { return Model ? int(Model->CellDataList.size()) : 0; }

float UILobbyChallengeView::GetCellViewSize(RecyclingList&, int dataIndex) {
  const CellData* row = Model && dataIndex >= 0 && size_t(dataIndex) < Model->CellDataList.size()
                            ? Model->CellDataList[size_t(dataIndex)]
                            : nullptr;
  // A dynamic_cast of a null row gives null, so a bad index ends in the default height: with two
  // rows, index 1 gives 460 and index 2 gives 500.
  if (dynamic_cast<const UILobbyChallengeModel::CellPvPData*>(row) ||
      dynamic_cast<const UILobbyChallengeModel::CellComingSoonData*>(row))
    return kRowHeight;
  return kOtherHeight;
}

RecyclingCell* UILobbyChallengeView::GetCellView(RecyclingList& list, int dataIndex, int) {
  // A null cell is the answer for a bad index, an unknown row type and a missing template alike.
  if (!Model || dataIndex < 0 || size_t(dataIndex) >= Model->CellDataList.size()) return nullptr;
  const CellData* row = Model->CellDataList[size_t(dataIndex)];
  UIBaseChallengeFrame* frame = nullptr;
  const char* kind = "";
  if (dynamic_cast<const UILobbyChallengeModel::CellPvPData*>(row)) {
    kind = "PvP";
    // An empty template name and a template of the wrong class both leave frame null and end in
    // the warning below. The PvP row insists on its own class, since a plain frame would have no
    // click handler.
    frame = PvPFrame.empty() ? nullptr : dynamic_cast<UIChallengePvPFrame*>(list.GetCellView(PvPFrame));
  } else if (dynamic_cast<const UILobbyChallengeModel::CellComingSoonData*>(row)) {
    kind = "coming-soon";
    frame = ComingSoonFrame.empty() ? nullptr : dynamic_cast<UIBaseChallengeFrame*>(list.GetCellView(ComingSoonFrame));
  } else {
    return nullptr;
  }
  if (!frame) {
    // The key contains the kind, so each kind of row gets its own single warning instead of one
    // per reload.
    Log::WarnOnce(std::string("challenge.template.") + kind, std::string("The challenge tab has no ") + kind + " cell template");
    return nullptr;
  }
  // Cells are reused, so the slots are resolved once while OnEnter runs each time a cell is handed
  // out.
  frame->ResolveSlotsOnce();
  frame->OnEnter();
  return frame;
}

// ---------------------------------------------------------------- state

RectTransform* UILobbyChallengeState::Panel() const {
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  auto* lobby = manager ? dynamic_cast<UILobbyMainView*>(manager->GetUILobbyView()) : nullptr;
  // Null while there is no lobby view; the base class then shows and hides nothing, and OnEnter
  // ends up without a view.
  return lobby ? lobby->ChallengeView.Get() : nullptr;
}

void UILobbyChallengeState::OnEnter() {
  UILobbyTabState::OnEnter();
  // Created on the first entry and kept by the state afterwards; Model is just a plain pointer to
  // it.
  if (!model_) model_ = std::make_unique<UILobbyChallengeModel>();
  Model = model_.get();
  Model->ReflashCellData();
  RectTransform* panel = Panel();
  // Looked up again on each entry, and the other handlers use this result, so they do nothing when
  // the panel or its component was missing.
  View = panel ? panel->gameObject().GetComponent<UILobbyChallengeView>() : nullptr;
  if (View) View->OnEnter(*Model);
}

void UILobbyChallengeState::OnExit() {
  UILobbyTabState::OnExit();
  if (View) View->OnExit();
}

void UILobbyChallengeState::OnActive() {
  UILobbyTabState::OnActive();
  if (View) View->OnActive();
}

void UILobbyChallengeState::OnInactive() {
  UILobbyTabState::OnInactive();
  if (View) View->OnInactive();
}

}  // namespace qm
