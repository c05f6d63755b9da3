/*
 * Runs the card tab as three layers. The model turns the card inventory into a flat list of typed
 * rows, the view feeds those rows to a recycling list and places the selector, and the state
 * handles messages and moves both along. EquipData in the model is the shared switch: non-null
 * means equip mode, which changes the rows built and what a tap does. After a change the state
 * rebuilds the model's rows first and then refreshes or reloads the view, because the list reads
 * its row count, sizes and cells from CellDataList.
 */
#include "lobby/cards/ui_lobby_card.h"

#include <algorithm>
#include <cmath>

#include "app/popup_callback.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/deck_data.h"
#include "data/game_data.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/event_name.h"
#include "lobby/cards/card_frames.h"
#include "lobby/cards/card_selector.h"
#include "lobby/cards/card_upgrade_flight.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_scene_views.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_card.h"

namespace qm {

using CellData = UILobbyCardModel::CellData;
using CellInvenData = UILobbyCardModel::CellInvenData;

// ---------------------------------------------------------------- model

void UILobbyCardModel::ReflashCellData() {
  // Runs before the row list is filled because it replaces the inventory records. CellDataList
  // holds plain pointers to them, so it has to be rebuilt whenever they are.
  ReflashInvenData();
  CellDataList.clear();
  // The deck is row 0 in both modes, and equip mode puts the change row at 1. The view looks both
  // up by these fixed indices, so moving them here means changing it there.
  CellDataList.push_back(DeckData.get());
  if (IsEquipMode()) {
    CellDataList.push_back(ChangeData.get());
    return;
  }
  CellDataList.push_back(MiddleData.get());
  for (auto& row : InvenDataList) CellDataList.push_back(row.get());
  // With no unowned cards the separator is left out too. For example, 7 owned and 4 unowned cards
  // give deck, middle, 3 rows, line and 2 rows: 8 in total.
  if (InvenNotDataList.empty()) return;
  CellDataList.push_back(LineData.get());
  for (auto& row : InvenNotDataList) CellDataList.push_back(row.get());
}

void UILobbyCardModel::ReflashInvenData() {
  GameData& game = Data::Game();
  game.SortCardInven();
  for (auto* list : {&InvenDataList, &InvenNotDataList}) {
    for (auto& row : *list) PoolInvenData.Despawn(std::move(row));
    list->clear();
  }
  CardDataList.clear();
  CardNotDataList.clear();
  for (CardData* card : game.CurrentInvenCardList) {
    if (!card) continue;
    (card->IsExist() ? CardDataList : CardNotDataList).push_back(card);
  }
  auto take = [this](std::vector<std::unique_ptr<CellInvenData>>& rows, size_t cards, bool exist) {
    // Rounds up to whole rows of three: 6 cards make 2 rows, 7 make 3, and 0 make none.
    const size_t count = (cards + 2) / 3;
    for (size_t i = 0; i < count; ++i) {
      std::unique_ptr<CellInvenData> row = PoolInvenData.Spawn();
      // Both fields are written on each spawn, since a pooled row may carry values from its last
      // use. The index counts within the row's own list, owned or unowned, not within
      // CellDataList.
      row->index = int(i);
      row->isExist = exist;
      rows.push_back(std::move(row));
    }
  };
  take(InvenDataList, CardDataList.size(), true);
  take(InvenNotDataList, CardNotDataList.size(), false);
}

bool UILobbyCardModel::ChangeCard(BaseCardData* source, BaseCardData* dest) {
  GameData& game = Data::Game();
  qm::DeckData* deck = game.GetDeckData();
  if (!deck || !source || !dest) return false;
  // The deck would hold the card twice: the data refuses, whatever a screen allowed.
  if (deck->IsEquip(dest->Key)) {
    Log::Warning("The card " + dest->Key + " is in the deck already; the deck stays as it is");
    return false;
  }
  // source is the deck card that leaves and dest the one that enters. Clearing EquipData
  // afterwards ends equip mode; the caller still has to rebuild the rows.
  deck->SwapCardKey(source->Key, dest->Key);
  game.ReflashCardData();
  EquipData = nullptr;
  return true;
}

// ---------------------------------------------------------------- view

namespace {

// Gets a cell for a named template and checks its frame type. An empty name or a cell of another
// type yields null, with one warning per kind so that scrolling does not flood the log.
template <class T>
T* FrameOf(RecyclingList& list, const std::string& templ, const char* kind) {
  RecyclingCell* made = templ.empty() ? nullptr : list.GetCellView(templ);
  auto* frame = dynamic_cast<T*>(made);
  if (!frame) Log::WarnOnce(std::string("card-tab.template.") + kind, std::string("The card tab has no ") + kind + " row template");
  return frame;
}

}  // namespace

bool UILobbyCardView::LoadFields(const Fields& fields) {
  IUIBaseView::LoadFields(fields);
  // The paths are just stored here; Awake resolves them into references.
  paths_[0] = fields.String("ScrollRect");
  paths_[1] = fields.String("Scroll");
  paths_[2] = fields.String("Selector");
  DeckFrame = fields.String("DeckFrame");
  ChangeFrame = fields.String("ChangeFrame");
  MiddleFrame = fields.String("MiddleFrame");
  InvenFrame = fields.String("InvenFrame");
  LineFrame = fields.String("LineFrame");
  return fields.ok();
}

void UILobbyCardView::Awake() {
  IUIBaseView::Awake();
  ScrollRect = BindPath<qm::ScrollRect>(*this, paths_[0], "ScrollRect");
  Scroll = BindPath<RecyclingList>(*this, paths_[1], "Scroll");
  Selector = BindPath<CardSelector>(*this, paths_[2], "Selector");
}

void UILobbyCardView::OnDestroy() { StopFades(); }

void UILobbyCardView::OnEnter(UILobbyCardModel& model) {
  IUIBaseView::OnEnter(model);
  CardSelector* selector = Selector.Get();
  if (selector) {
    selector->SetUseEventName(std::string(EventName::OnCardUse));
    selector->SetInfoEventName(std::string(EventName::OnCardInfo));
  }
  RecyclingList* list = Scroll.Get();
  if (list) {
    // The data source has to be set before the reload below, and before the one in OnDefualtMode
    // that the state calls next, because the list asks it for rows.
    list->SetDataSource(this);
    if (Data::Game().IsTutorial(eTutorialType::CardUpgrade)) {
      // The upgrade tutorial shows the whole collection gliding up to the deck.
      list->ReloadData(1);
      list->JumpToDataIndex(0, 0, 0, true, Ease::OutCubic, kTutorialGlideSeconds,
                            [] { UIStateManager::Send(EventName::OnNextTutorialPage); });
    }
  }
  // The parent's name tells whether the selector already sits in the list's top container, so
  // entering the tab again does not reparent it.
  if (selector && list && selector->transform().parent() &&
      selector->transform().parent()->gameObject().name() != SelectorParentName)
    if (RectTransform* top = list->topContainer()) selector->transform().SetParent(top, true);
}

void UILobbyCardView::OnExit() {
  IUIBaseView::OnExit();
  // Pending fade tasks are stopped before the reload in OnDefualtMode, so they do not go on
  // working on cards of a tab being closed.
  StopFades();
  OnDefualtMode();
  OnDeckClear();
}

void UILobbyCardView::OnRefresh() {
  if (RecyclingList* list = Scroll.Get()) list->RefreshActiveCellViews();
}

void UILobbyCardView::HideSelector() {
  if (CardSelector* selector = Selector.Get()) selector->SetSelect(nullptr, {0, 0});
}

std::vector<IUICard*> UILobbyCardView::VisibleDeckCards() const {
  RecyclingList* list = Scroll.Get();
  // The result is empty when row 0 has no deck cell at the moment, so callers can loop over it
  // without a check.
  auto* deck = list ? dynamic_cast<UIBaseCardDeckFrame*>(list->GetCellViewAtDataIndex(0)) : nullptr;
  return deck ? deck->Cards() : std::vector<IUICard*>{};
}

void UILobbyCardView::OnDefualtMode() {
  HideSelector();
  // The upgrade tutorial's glide, started on entry, is not cut short by the reload.
  if (RecyclingList* list = Scroll.Get(); list && !list->isJumping()) list->ReloadData(0);
  // Comes after the reload so that it reaches the deck cards now on show, undoing the shake that
  // OnChangeMode started.
  for (IUICard* card : VisibleDeckCards()) card->OnClear();
}

void UILobbyCardView::OnChangeMode() {
  HideSelector();
  RecyclingList* list = Scroll.Get();
  if (list) list->ReloadData(0);
  for (IUICard* card : VisibleDeckCards()) card->OnShake();
  if (!list || !Model) return;
  // The change row is built by a plain OnEnter() that receives no card, so the chosen one is
  // handed over here, once the reload has made the cell.
  if (auto* change = dynamic_cast<UIBaseCardChangeFrame*>(list->GetCellViewAtDataIndex(1)))
    change->SetCardData(Model->EquipData);
}

void UILobbyCardView::StopFades() { StopCardTasks(fades_); }

void UILobbyCardView::OnFadeDeck() { FadeInCards(VisibleDeckCards(), kFadeStep, fades_); }

IUICard* UILobbyCardView::GetUICard(const std::string& key) {
  RecyclingList* list = Scroll.Get();
  if (!list || !Model) return nullptr;
  // Rows are searched from the top, so if two visible rows show the same key the upper one wins.
  // Cells that are neither deck nor inventory frames are skipped.
  for (size_t i = 0; i < Model->CellDataList.size(); ++i) {
    RecyclingCell* cell = list->GetCellViewAtDataIndex(int(i));
    if (!cell || !cell->gameObject().activeInHierarchy()) continue;
    const std::vector<Slot<IUICard>>* cards = nullptr;
    if (auto* deck = dynamic_cast<UICardDeckFrame*>(cell)) cards = &deck->CardList;
    if (auto* inven = dynamic_cast<UICardInvenFrame*>(cell)) cards = &inven->CardList;
    if (!cards) continue;
    for (const Slot<IUICard>& slot : *cards) {
      IUICard* card = slot.get();
      BaseCardData* data = card ? card->GetBaseCardData() : nullptr;
      if (data && data->Key == key && card->gameObject().activeInHierarchy()) return card;
    }
  }
  return nullptr;
}

void UILobbyCardView::OnSelect(UICard& card) {
  CardSelector* selector = Selector.Get();
  if (!selector || !Model) return;
  BaseCardData* data = card.GetBaseCardData();
  if (data && data == Model->EquipData) return;
  const Vector3 at = card.transform().position();
  // A card widget without data passes null on, which hides the selector. The selector is moved
  // before the scroll below because that measures from its position.
  selector->SetSelect(data, {at.x, at.y});
  if (RecyclingList* list = Scroll.Get()) ScrollSelectorIntoView(*list, *selector, kSelectorReach);
}

const CellData* UILobbyCardView::Row(int dataIndex) const {
  // An index outside the rows, or a view without a model, gives null. The casts in GetCellViewSize
  // and GetCellView then all fail, leading to kOtherHeight and a null cell.
  if (!Model || dataIndex < 0 || size_t(dataIndex) >= Model->CellDataList.size()) return nullptr;
  return Model->CellDataList[size_t(dataIndex)];
}

int UILobbyCardView::GetNumberOfCells(RecyclingList&) { return Model ? int(Model->CellDataList.size()) : 0; }

float UILobbyCardView::GetCellViewSize(RecyclingList&, int dataIndex) {
  // The record's type alone sets the height. With 7 owned and 4 unowned cards the rows add up to
  // 1110 + 130 + 3 * 400 + 200 + 2 * 400 = 3440; in equip mode to 1110 + 130 = 1240.
  const CellData* row = Row(dataIndex);
  if (dynamic_cast<const UILobbyCardModel::CellDeckData*>(row)) return kDeckHeight;
  if (dynamic_cast<const UILobbyCardModel::CellChangeData*>(row)) return kChangeHeight;
  if (dynamic_cast<const UILobbyCardModel::CellMiddleData*>(row)) return kMiddleHeight;
  if (dynamic_cast<const CellInvenData*>(row)) return kInvenHeight;
  if (dynamic_cast<const UILobbyCardModel::CellLineData*>(row)) return kLineHeight;
  return kOtherHeight;
}

RecyclingCell* UILobbyCardView::GetCellView(RecyclingList& list, int dataIndex, int) {
  const CellData* row = Row(dataIndex);
  UIBaseCardFrame* frame = nullptr;
  if (dynamic_cast<const UILobbyCardModel::CellDeckData*>(row)) {
    frame = FrameOf<UICardDeckFrame>(list, DeckFrame, "deck");
  } else if (dynamic_cast<const UILobbyCardModel::CellChangeData*>(row)) {
    frame = FrameOf<UICardChangeFrame>(list, ChangeFrame, "change");
  } else if (dynamic_cast<const UILobbyCardModel::CellMiddleData*>(row)) {
    frame = FrameOf<UICardMiddleFrame>(list, MiddleFrame, "middle");
  } else if (auto* inven = dynamic_cast<const CellInvenData*>(row)) {
    auto* cell = FrameOf<UICardInvenFrame>(list, InvenFrame, "inventory");
    // Inventory cells need their row number and the matching card list, so they are filled here
    // and skip the shared path below. Model cannot be null, because Row() found a record in it.
    if (cell) cell->OnEnter(inven->index, inven->isExist ? Model->CardDataList : Model->CardNotDataList);
    return cell;
  } else if (dynamic_cast<const UILobbyCardModel::CellLineData*>(row)) {
    frame = FrameOf<UICardLineFrame>(list, LineFrame, "line");
  }
  if (frame) {
    frame->ResolveSlotsOnce();
    frame->OnEnter();
  }
  return frame;
}

// ---------------------------------------------------------------- state

UILobbyCardView* UILobbyCardState::FindView() {
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  UILobbyView* lobby = manager ? manager->GetUILobbyView() : nullptr;
  // The true argument takes in inactive objects. OnExit deactivates the view, so without it the
  // next entry would not find the view again.
  return lobby ? lobby->gameObject().GetComponentInChildren<UILobbyCardView>(true) : nullptr;
}

Transform* UILobbyCardState::OwnerView() {
  View = FindView();
  return View ? &View->transform() : nullptr;
}

void UILobbyCardState::OnEnter() {
  UISubState_Base::OnEnter();
  if (!model_) model_ = std::make_unique<UILobbyCardModel>();
  Model = model_.get();
  // The model outlives an exit and is reused, so a choice left from the last visit is dropped
  // before the rows are built. The rows must be ready before the view enters, as the list reads
  // them then.
  Model->EquipData = nullptr;
  Model->OnEnter();
  View = FindView();
  if (!View) return;
  View->gameObject().SetActive(true);
  View->OnEnter(*Model);
  View->OnDefualtMode();
}

void UILobbyCardState::OnExit() {
  UISubState_Base::OnExit();
  // Cleared before the view exits, so the tab does not close in equip mode.
  if (Model) Model->EquipData = nullptr;
  if (View) {
    View->OnExit();
    View->gameObject().SetActive(false);
  }
}

void UILobbyCardState::OnActive() {
  UISubState_Base::OnActive();
  if (View) View->OnActive();
}

void UILobbyCardState::OnInactive() {
  UISubState_Base::OnInactive();
  if (View) View->OnInactive();
}

void UILobbyCardState::OnCardSelect(UICard& card) {
  if (!Model || !View) return;
  BaseCardData* data = card.GetBaseCardData();
  if (data && data == Model->EquipData) return;
  // Outside equip mode a tap just moves the selector. In equip mode it names the deck card to
  // replace: with X chosen, tapping A calls ChangeCard(A, X).
  if (!Model->IsEquipMode()) {
    View->OnSelect(card);
    return;
  }
  LogManager::SendEvent(LogData::Create(kChangeLog).get());
  Model->ChangeCard(data, Model->EquipData);
  // ChangeCard leaves EquipData set when it refuses, so clearing it here ends equip mode whatever
  // the result.
  Model->EquipData = nullptr;
  Model->ReflashCellData();
  View->OnRefresh();
  View->OnDefualtMode();
}

void UILobbyCardState::OnUpgradeComplete(CardData* card) {
  GameData& game = Data::Game();
  if (View) {
    View->HideSelector();
    View->OnRefresh();
  }
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  // The lock has to come before the flight: with no visible widget for the card the arrival
  // callback runs inside the call below, and a lock taken after it would never be released by that
  // callback.
  if (manager && game.GetStartTutorialType() != eTutorialType::None) manager->SetLockScreen(true);
  FlyCardUpgradeExperience(card && View ? View->GetUICard(card->Key) : nullptr, [] {
    if (UIManager* m = UIManager::IsValid() ? UIManager::Instance() : nullptr) m->SetLockScreen(false);
  });
}

void UILobbyCardState::OnEvent(EventMessage& msg) {
  UISubState_Base::OnEvent(msg);
  const std::string& m = msg.Msg;
  GameData& game = Data::Game();
  if (m == EventName::OnCardSelect) {
    if (IsType<UICard*>(msg.InParams))
      if (UICard* card = Cast<UICard*>(msg.InParams)->item1) OnCardSelect(*card);
  } else if (m == EventName::OnCardUse) {
    if (!Model) return;
    // A message without a card keeps the earlier choice. If there is none either, the rows are
    // rebuilt in normal form and the mode does not change.
    if (BaseCardData* chosen = SelectedCardOf(msg.InParams)) Model->EquipData = chosen;
    Model->ReflashCellData();
    if (!View) return;
    View->OnRefresh();
    if (Model->IsEquipMode()) View->OnChangeMode();
  } else if (m == EventName::OnEquipModeCancel) {
    if (!Model) return;
    Model->EquipData = nullptr;
    Model->ReflashCellData();
    if (!View) return;
    View->OnDefualtMode();
    View->OnRefresh();
  } else if (m == EventName::OnDeckTab) {
    if (!Model || !IsType<int>(msg.InParams)) return;
    // Tabs count from 1 and decks from 0. With 3 decks, tabs 1 to 3 become 0 to 2, while 0 and 4
    // fall outside and are ignored.
    const int index = Cast<int>(msg.InParams)->item1 - 1;
    if (index < 0 || index >= int(game.User().deckCardDataList.size())) return;
    game.SetCardDeck(index);
    // Switching decks also drops a pending choice, so the new deck is shown in normal mode.
    Model->EquipData = nullptr;
    Model->ReflashCellData();
    if (!View) return;
    View->HideSelector();
    View->OnRefresh();
    View->OnFadeDeck();
  } else if (m == EventName::OnInvenSort) {
    if (!Model) return;
    game.ToggleCardSort();
    game.SortCardInven();
    Model->ReflashCellData();
    if (!View) return;
    View->HideSelector();
    View->OnRefresh();
  } else if (m == EventName::OnSkinEquip || m == EventName::OnSkinUnEquip) {
    if (!View) return;
    View->HideSelector();
    View->OnRefresh();
  } else if (m == EventName::OnCardReflash || m == EventName::OnNewDay) {
    if (View) View->OnRefresh();
  } else if (m == EventName::OnCardInfo) {
    // A card that is not a CardData, or a message without one, becomes null here, and the popup
    // message is sent all the same.
    UIStateManager::Send(EventName::OpenCardInfoPopup, dynamic_cast<CardData*>(SelectedCardOf(msg.InParams)));
  } else if (m == EventName::OnCheckCardUpgrade || m == EventName::OnCheckCardUse) {
    msg.Response(MakeParamSet(true));
  } else if (m == EventName::OnCardUpgrade) {
    if (!IsType<CardData*>(msg.InParams)) return;
    CardData* card = Cast<CardData*>(msg.InParams)->item1;
    UIStateManager::Send(EventName::OnGold);
    UIStateManager::Send(EventName::OpenCardLevelupPopup, card, PopupCallback());
    if (View) View->OnRefresh();
  } else if (m == EventName::OnCardUpgradeComplete) {
    // A message of another shape still completes the upgrade, with a null card: the view refreshes
    // and the badge takes the experience at once.
    CardData* card = IsType<CardData*>(msg.InParams) ? Cast<CardData*>(msg.InParams)->item1 : nullptr;
    OnUpgradeComplete(card);
  }
}

}  // namespace qm
