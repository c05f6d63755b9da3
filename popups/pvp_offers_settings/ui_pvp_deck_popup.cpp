/*
 * Runs the PvP deck popup: the model turns the day's pool keys into sorted cards and row entries,
 * the view draws deck and pool, and the state answers the events. Button and selector actions
 * travel as events to the state's OnEvent, which changes the model or the shared PvP deck and then
 * asks the view to redraw. Equip mode is simply EquipData being set; the pool list is empty while
 * it lasts. After EquipData or the pool changes, ReflashCellData has to run before the view's
 * OnRefresh, because a refresh draws the lists as they stand. The state goes on without a view,
 * skipping just the drawing.
 */
#include "popups/pvp_offers_settings/ui_pvp_deck_popup.h"

#include <algorithm>
#include <cmath>

#include "app/localize_manager.h"
#include "app/popup_callback.h"
#include "app/timer_manager.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/deck_data.h"
#include "data/game_data.h"
#include "data/pvp_deck_pool.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "lobby/cards/card_selector.h"
#include "lobby/cards/card_upgrade_flight.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/purchase_manager.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"
#include "ui/widgets/ui_card.h"

namespace qm {

namespace {

PvPDeckPool& DailyPool() { return Data::Game().PvPMineDeckPool(); }
DeckData& PvPDeck() { return Data::Game().PvPDeck(); }

// Membership goes by key, so two card objects with the same key count as one card. A null card is
// not in the deck.
bool InPvPDeck(const BaseCardData* card) { return card && PvPDeck().IsEquip(card->Key); }

void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

// A card face as the PvP deck draws it: the worn skin, no trophy frame, no notice dot.
void ShowCard(UICard& widget, CardData* card) {
  widget.SetTrophyActive(false);
  widget.SetSkinView(true);
  widget.OnEnter(card);
  if (UINoticeIcon* notice = widget.NoticeIcon.get()) notice->gameObject().SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------- deck row

bool UIPvPCardDeckFrame::LoadFields(const Fields& fields) {
  UIBaseCardDeckFrame::LoadFields(fields);
  ReadSlot(fields, "TextAverageManaCost", TextAverageManaCost);
  return fields.ok();
}

void UIPvPCardDeckFrame::RefreshCellView() {
  GameData& game = Data::Game();
  const DeckData& deck = game.PvPDeck();
  std::vector<CardData*> cards;
  for (int i = 0; i < deck.Count(); ++i) cards.push_back(game.GetCardData(deck.Item(i)));
  // ShowCard is handed over as the way to draw a face, and the returned sum becomes the top of the
  // average below. The bottom is the deck's own count.
  const int sum = ShowDeckCards(cards, ShowCard);
  if (Label* text = TextAverageManaCost.get())
    text->SetText(LocalizeManager::Localize(kAverageText) + " : " + AverageCostText(sum, size_t(deck.Count())));
}

// ---------------------------------------------------------------- pool row

void UIPvPCardInvenFrame::ShowRowCard(IUICard& face, CardData* card) {
  // A widget that is no card face keeps what it showed.
  auto* widget = dynamic_cast<UICard*>(&face);
  if (!widget) return;
  ShowCard(*widget, card);
  const bool inDeck = InPvPDeck(card);
  widget->SetDeckEquipActive(inDeck);
  // An owned card outside the deck shows its progress and mana but no deck mark. Once it is in the
  // deck the mark comes on and both others go off. A card neither owned nor in the deck shows none
  // of the three.
  const bool spare = card->IsExist() && !inDeck;
  widget->SetCardProgressActive(spare);
  widget->SetMPActive(spare);
}

// ---------------------------------------------------------------- model

void UIPvPDeckPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // Cleared before the lists are built: with a card left here from an earlier visit,
  // ReflashCellData would take the popup for being in equip mode and leave the pool empty.
  EquipData = nullptr;
  ReflashCellData();
}

void UIPvPDeckPopupModel::OnExit() {
  // The model holds plain pointers to cards it does not own, so it lets go of them when the popup
  // closes.
  EquipData = nullptr;
  CardInvenDataList.clear();
  CellInvenDataList.clear();
  PopupModel::OnExit();
}

void UIPvPDeckPopupModel::ReflashCellData() {
  // Both lists are emptied before the equip mode test; that is how entering equip mode clears the
  // pool from the screen.
  CardInvenDataList.clear();
  CellInvenDataList.clear();
  if (IsEquipMode()) return;
  GameData& game = Data::Game();
  for (const std::string& key : game.PvPMineDeckPool().keyList) CardInvenDataList.push_back(game.GetCardData(key));
  // kCardsPerRow is a float, so the division keeps its fraction and a part-filled row is rounded
  // up: 10 cards give 2.5 and so 3 rows, 8 give 2, and an empty pool gives 0.
  const int rows = int(std::ceil(float(CardInvenDataList.size()) / kCardsPerRow));
  // An entry holds nothing but its row number. The cards are looked up in CardInvenDataList when
  // the row is drawn, so sorting after this loop does not upset the rows.
  for (int i = 0; i < rows; ++i) CellInvenDataList.push_back(CellInvenData{i});
  OnCardSort();
}

// Each test decides only when the two cards differ in it, otherwise the next one is asked. An
// owned deck card of grade 1 thus goes before an owned card of grade 3 outside the deck, and of
// two cards equal up to there, sort index 5 goes before 12. A card without a table row counts as
// grade 0 and sort index 0. Full ties give false both ways, and the stable sort then keeps the
// pool's order.
bool UIPvPDeckPopupModel::CompareCardInven(const CardData& a, const CardData& b) {
  if (a.IsExist() != b.IsExist()) return a.IsExist();
  const bool deckA = InPvPDeck(&a), deckB = InPvPDeck(&b);
  if (deckA != deckB) return deckA;
  const qm::TableCardData* rowA = a.TableCardData();
  const qm::TableCardData* rowB = b.TableCardData();
  const int gradeA = rowA ? int(rowA->grade_type) : 0, gradeB = rowB ? int(rowB->grade_type) : 0;
  if (gradeA != gradeB) return gradeA > gradeB;
  const int sortA = rowA ? rowA->sort_index : 0, sortB = rowB ? rowB->sort_index : 0;
  return sortA < sortB;
}

void UIPvPDeckPopupModel::OnCardSort() {
  // Empty entries go last, so the cards that are there lead the rows.
  std::stable_sort(CardInvenDataList.begin(), CardInvenDataList.end(), [](const CardData* a, const CardData* b) {
    // Two nulls compare false in both directions and a card beats a null in one direction, which
    // is the strict ordering std::stable_sort requires. It also keeps nulls away from the
    // dereference below.
    if (!a || !b) return a && !b;
    return CompareCardInven(*a, *b);
  });
}

// Also returns false when no card is being equipped. EquipData is left set whatever the result;
// the caller ends equip mode.
bool UIPvPDeckPopupModel::SwapIntoDeck(const BaseCardData& slot) {
  DeckData& deck = PvPDeck();
  if (!EquipData || !deck.IsEquip(slot.Key)) return false;
  // The deck would hold the card twice: refused, whatever a screen allowed.
  if (deck.IsEquip(EquipData->Key)) {
    Log::Warning("The card " + EquipData->Key + " is in the PvP deck already; the deck stays as it is");
    return false;
  }
  // This changes the deck in memory. OnCardSelect saves the data when it gets true back.
  deck.SwapCardKey(slot.Key, EquipData->Key);
  return true;
}

// ---------------------------------------------------------------- view

bool UIPvPDeckPopupView::LoadFields(const Fields& fields) {
  // Just the names are read here; Awake turns them into widgets. A name added to this list needs
  // its Bind there, spelled the same.
  fields_.Read(fields, {"ScrollRect", "Scroll", "DeckFrame", "ChangeFrame", "Selector", "TextDeckReflash",
                        "TextDeckReflashTime", "GoReflashDeckDone", "ButtonSort", "ButtonRecommend",
                        "ButtonAdsReflash"});
  // Kept as a string rather than bound, since GetCellView passes it to the list as the template to
  // make rows from.
  InvenFrame = fields.String("InvenFrame");
  return UIBasePopupView<UIPvPDeckPopupModel>::LoadFields(fields);
}

void UIPvPDeckPopupView::Awake() {
  UIBasePopupView<UIPvPDeckPopupModel>::Awake();
  ScrollRect = fields_.Bind<qm::ScrollRect>(*this, "ScrollRect");
  Scroll = fields_.Bind<RecyclingList>(*this, "Scroll");
  DeckFrame = fields_.Bind<UIPvPCardDeckFrame>(*this, "DeckFrame");
  ChangeFrame = fields_.Bind<UIPvPCardChangeFrame>(*this, "ChangeFrame");
  Selector = fields_.Bind<CardSelector>(*this, "Selector");
  TextDeckReflash = fields_.Bind<Label>(*this, "TextDeckReflash");
  TextDeckReflashTime = fields_.Bind<Label>(*this, "TextDeckReflashTime");
  GoReflashDeckDone = fields_.Bind<Transform>(*this, "GoReflashDeckDone");
  using V = UIPvPDeckPopupView;
  // Each entry ties together the button's Ref, its field name and the method that a click calls.
  fields_.BindClicks<V>(*this, {{&ButtonSort, "ButtonSort", &V::OnSortClick},
                                {&ButtonRecommend, "ButtonRecommend", &V::OnRecommendDeckClick},
                                {&ButtonAdsReflash, "ButtonAdsReflash", &V::OnAdsReflashDeckAllClick}});
}

void UIPvPDeckPopupView::OnDestroy() {
  // The fades work on the deck's card widgets, so they are stopped before the base tears the view
  // down.
  StopFades();
  UIBasePopupView<UIPvPDeckPopupModel>::OnDestroy();
}

void UIPvPDeckPopupView::OnEnter(UIPvPDeckPopupModel& model) {
  UIBasePopupView<UIPvPDeckPopupModel>::OnEnter(model);
  if (CardSelector* selector = Selector.Get()) {
    // The selector learns from this test which cards are in the PvP deck. Its two buttons report
    // through the event names set below, which the state handles in OnEvent.
    selector->SetIsEquip([](BaseCardData* card) { return InPvPDeck(card); });
    selector->SetUseEventName(std::string(EventName::OnCardUse));
    selector->SetInfoEventName(std::string(EventName::OnCardInfo));
  }
  // The data source has to be in place before OnRefresh, which reloads the list and so makes it
  // ask for row counts and sizes.
  if (RecyclingList* list = Scroll.Get()) list->SetDataSource(this);
  OnDefualtMode();
  OnRefresh();
  // Called once by hand so that the remaining time is on screen without waiting for the timer's
  // first call.
  OnReflashTimer();
  // The timer's callback holds a Ref instead of a bare pointer and looks the view up on each call.
  // A view that is gone, or has no model, is passed over.
  Ref<UIPvPDeckPopupView> self(this);
  TimerManager::Instance()
      .SetTimerRealtime(ReflashTimerKey, UtilTime::Now(), Data::User().GetRemainDayTime(), 10)
      .AddEvent(TimerEvent(std::function<void(double)>([self](double) {
        if (UIPvPDeckPopupView* view = self.Get(); view && view->Model) view->OnReflashTimer();
      })))
      .OnBuild();
}

void UIPvPDeckPopupView::OnExit() {
  UIBasePopupView<UIPvPDeckPopupModel>::OnExit();
  StopFades();
  HideSelector();
  for (IUICard* card : DeckCards()) card->OnClear();
  // Stops the timer that OnEnter started under the same key; left running, it would go on calling
  // for a closed popup.
  if (TimerManager::IsValid()) TimerManager::Instance().StopTimer(ReflashTimerKey);
}

// Draws from the model without rebuilding it. Whoever changed EquipData or the pool must have
// called ReflashCellData first, or the old rows come back.
void UIPvPDeckPopupView::OnRefresh() {
  if (!Model) return;
  const PvPDeckPool& pool = DailyPool();
  if (GoReflashDeckDone) GoReflashDeckDone->gameObject().SetActive(!pool.CanReflashDeck());
  // The second line shows the draws used against the daily limit: one draw used out of three reads
  // (1/3).
  SetText(TextDeckReflash,
          Format("{0}\n({1}/{2})", LocalizeManager::Localize("Localize_Common_276"), pool.reflashCount,
                 TableData::GetDefineValue("DefineValue_PVP_DECKPOOL_REFLASH_DAILTY_COUNT")));
  if (UIPvPCardDeckFrame* deck = DeckFrame.Get()) deck->OnEnter();
  UIPvPCardChangeFrame* change = ChangeFrame.Get();
  // Hidden first and shown again just in equip mode, so leaving that mode needs no hiding step of
  // its own.
  if (change) change->gameObject().SetActive(false);
  if (Model->IsEquipMode()) {
    if (change) {
      change->gameObject().SetActive(true);
      change->SetCardData(Model->EquipData);
    }
    // The list was emptied; its cells need no reload while a card is being equipped.
    if (RecyclingList* list = Scroll.Get()) list->ReloadData(0);
    return;
  }
  if (RecyclingList* list = Scroll.Get()) {
    list->ReloadData(0);
    list->RefreshActiveCellViews();
  }
}

void UIPvPDeckPopupView::OnReflashTimer() {
  SetText(TextDeckReflashTime,
          Format(LocalizeManager::Localize("Localize_Common_280"),
                 TimeSpanExtensions::ToStringColon(Data::User().GetRemainDayTime(),
                                                   eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second)));
  PvPDeckPool& pool = DailyPool();
  // The timer repeats this test, so a flag raised while the popup is open is noticed too. Lowering
  // it before the fade keeps the next call from starting the fade again.
  if (!pool.isDailyNewDeck) return;
  // The day's new pool is shown for the first time: the deck fades in once.
  pool.isDailyNewDeck = false;
  OnFadeDeck();
  GameData::RenewalNotice(eNoticeIconType::NewPvPDeck);
}

// Without a deck frame the result is an empty vector, so callers can loop over it with no check of
// their own.
std::vector<IUICard*> UIPvPDeckPopupView::DeckCards() const {
  UIPvPCardDeckFrame* deck = DeckFrame.Get();
  return deck ? deck->Cards() : std::vector<IUICard*>{};
}

// Compares widget addresses, not card keys, because the same card can be shown in the deck row and
// in a pool row at once.
bool UIPvPDeckPopupView::IsDeckWidget(const IUICard& card) const {
  const std::vector<IUICard*> cards = DeckCards();
  return std::find(cards.begin(), cards.end(), &card) != cards.end();
}

void UIPvPDeckPopupView::HideSelector() {
  // Selecting no card is how the selector is put away; the position does not matter then.
  if (CardSelector* selector = Selector.Get()) selector->SetSelect(nullptr, {0, 0});
}

void UIPvPDeckPopupView::OnDefualtMode() {
  HideSelector();
  for (IUICard* card : DeckCards()) card->OnClear();
}

void UIPvPDeckPopupView::OnChangeMode() {
  for (IUICard* card : DeckCards()) card->OnShake();
}

void UIPvPDeckPopupView::StopFades() { StopCardTasks(fades_); }
// The started tasks are kept in fades_, where StopFades finds them when the popup closes or is
// destroyed.
void UIPvPDeckPopupView::OnFadeDeck() { FadeInCards(DeckCards(), kFadeStep, fades_); }

IUICard* UIPvPDeckPopupView::GetUICard(const std::string& key) const {
  auto matches = [&key](IUICard* card) {
    // The widget must be visible as well as hold the key, so one that still carries card data
    // while hidden is not returned.
    BaseCardData* data = card ? card->GetBaseCardData() : nullptr;
    return data && data->Key == key && card->gameObject().activeInHierarchy();
  };
  for (IUICard* card : DeckCards())
    if (matches(card)) return card;
  RecyclingList* list = Scroll.Get();
  if (!list) return nullptr;
  // Searches the cells the list has active at the moment. A pool card scrolled out of them gives
  // null, which callers have to expect.
  for (RecyclingCell* cell : list->activeCells())
    if (auto* row = dynamic_cast<UIPvPCardInvenFrame*>(cell))
      for (const Slot<IUICard>& slot : row->CardList)
        if (matches(slot.get())) return slot.get();
  return nullptr;
}

void UIPvPDeckPopupView::OnSelect(UICard& card) {
  CardSelector* selector = Selector.Get();
  if (!selector || !Model) return;
  BaseCardData* data = card.GetBaseCardData();
  // The card being equipped cannot be selected again. The null test matters because outside equip
  // mode EquipData is null as well, and two nulls would otherwise match.
  if (data && data == Model->EquipData) return;
  RecyclingList* list = Scroll.Get();
  const bool deckCard = IsDeckWidget(card);
  Transform* parent = &transform();
  // A pool card's selector goes under the list's top container if there is one; a deck card's
  // stays under the popup itself, since the deck row is not part of the list.
  if (!deckCard && list && list->topContainer()) parent = list->topContainer();
  selector->transform().SetParent(parent, true);
  // The selector pops to its own scale.
  selector->scale = deckCard ? kDeckSelectorScale : kInvenSelectorScale;
  const Vector3 at = card.transform().position();
  selector->SetSelect(data, {at.x, at.y});
  // Scrolling makes sense for pool cards alone; the deck row does not move with the list.
  if (!deckCard && list) ScrollSelectorIntoView(*list, *selector, kSelectorReach);
}

// The buttons send events instead of touching the model, so the change and the redraw after it
// stay together in the state's OnEvent.
void UIPvPDeckPopupView::OnSortClick() { UIStateManager::Send(EventName::OnInvenSort); }
void UIPvPDeckPopupView::OnRecommendDeckClick() { UIStateManager::Send(EventName::OnPvPDeckRecommendSetting); }

void UIPvPDeckPopupView::OnAdsReflashDeckAllClick() {
  // Past the day's limit no video is offered; the done mark shows why.
  if (!DailyPool().CanReflashDeck()) return;
  PurchaseManager::Instance().OnAdsPurchase(
      [](eResult result) {
        // A video that did not succeed draws nothing and shows no toast. The callback captures
        // nothing, so it does not depend on this view still being there when the result arrives.
        if (result != eResult::Success) return;
        UIStateManager::Send(EventName::OnPvPDeckReflashAll);
        UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize("Localize_Toast_65")));
      },
      LogData::Create(UIPvPDeckPopupState::kAdWatchLog));
}

int UIPvPDeckPopupView::GetNumberOfCells(RecyclingList&) { return Model ? int(Model->CellInvenDataList.size()) : 0; }

float UIPvPDeckPopupView::GetCellViewSize(RecyclingList&, int dataIndex) {
  // The sign is tested before the cast, since a negative index turned into size_t would become a
  // huge number. An index without a row gets kEmptyHeight.
  const bool row = Model && dataIndex >= 0 && size_t(dataIndex) < Model->CellInvenDataList.size();
  return row ? kRowHeight : kEmptyHeight;
}

RecyclingCell* UIPvPDeckPopupView::GetCellView(RecyclingList& list, int dataIndex, int) {
  if (!Model || dataIndex < 0 || size_t(dataIndex) >= Model->CellInvenDataList.size()) return nullptr;
  RecyclingCell* made = InvenFrame.empty() ? nullptr : list.GetCellView(InvenFrame);
  auto* row = dynamic_cast<UIPvPCardInvenFrame*>(made);
  if (!row) {
    // The list can ask for cells again and again, so the warning is given once. Whatever the list
    // made is still returned, and that may be null.
    Log::WarnOnce("pvp-deck.template.row", "The PvP deck popup has no pool row template");
    return made;
  }
  row->OnEnter(Model->CellInvenDataList[size_t(dataIndex)].index, Model->CardInvenDataList);
  return row;
}

// ---------------------------------------------------------------- state

void UIPvPDeckPopupState::OnEnter() {
  UIPopupSubState<UIPvPDeckPopupModel, UIPvPDeckPopupView>::OnEnter();
  // The impression is logged only while a draw is left for the day, matching the test that
  // OnAdsReflashDeckAllClick makes before offering the video.
  if (DailyPool().CanReflashDeck()) LogManager::SendEventADImpression(LogData::Create(kAdImpressionLog).get());
}

// A tap means two things. In equip mode it names the deck card to be replaced and finishes the
// swap; otherwise it opens the selector on the tapped card.
void UIPvPDeckPopupState::OnCardSelect(UICard& card) {
  UIPvPDeckPopupView* view = View();
  BaseCardData* data = card.GetBaseCardData();
  if (!data || data == Model->EquipData) return;
  if (Model->IsEquipMode()) {
    if (!InPvPDeck(data)) return;  // only a deck card makes room
    LogManager::SendEvent(LogData::Create(kChangeLog).get());
    if (Model->SwapIntoDeck(*data)) Data::SaveData(0);
    // SwapIntoDeck needs EquipData, so it is cleared after the swap, but before ReflashCellData,
    // which would otherwise leave the pool empty.
    Model->EquipData = nullptr;
    Model->ReflashCellData();
    if (!view) return;
    view->OnRefresh();
    view->OnDefualtMode();
    return;
  }
  // A pool card already in the deck is picked from the deck row, not twice.
  if (view && !view->IsDeckWidget(card) && InPvPDeck(data)) return;
  if (view) view->OnSelect(card);
}

void UIPvPDeckPopupState::OnUpgradeComplete(CardData* card) {
  UIPvPDeckPopupView* view = View();
  if (view) {
    view->HideSelector();
    view->OnRefresh();
  }
  // The widget is looked up after the refresh, when deck and rows show their current cards. With
  // no card, no view or no visible widget, null is passed on.
  FlyCardUpgradeExperience(card && view ? view->GetUICard(card->Key) : nullptr);
}

void UIPvPDeckPopupState::OnNewDeck() {
  // The day's draws are counted in the profile, so a restart cannot give them back.
  Data::SaveData(0);
  // Ends a pending equip first, because the card being equipped may not belong to the new pool and
  // the lists are not filled in equip mode.
  Model->EquipData = nullptr;
  UIPvPDeckPopupView* view = View();
  if (view) view->OnDefualtMode();
  Model->ReflashCellData();
  if (!view) return;
  view->OnRefresh();
  // Comes after the refresh so that the new cards are the ones fading in.
  view->OnFadeDeck();
}

void UIPvPDeckPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIPvPDeckPopupModel, UIPvPDeckPopupView>::OnEvent(msg);
  // Tested after the base has handled the event; the branches below use the model without asking
  // again.
  if (!Model) return;
  const std::string& m = msg.Msg;
  UIPvPDeckPopupView* view = View();
  GameData& game = Data::Game();
  if (m == EventName::OnCardSelect) {
    if (IsType<UICard*>(msg.InParams))
      if (UICard* card = Cast<UICard*>(msg.InParams)->item1) OnCardSelect(*card);
  } else if (m == EventName::OnCardUse) {
    BaseCardData* chosen = SelectedCardOf(msg.InParams);
    // A card already in the deck would end up in it twice.
    if (!chosen || InPvPDeck(chosen)) {
      if (chosen) Log::Warning("The card " + chosen->Key + " is in the PvP deck already; it is not equipped again");
      return;
    }
    // Setting this starts equip mode. ReflashCellData then empties the pool, OnRefresh shows the
    // card in the change frame, and OnChangeMode shakes the deck cards that can be replaced.
    Model->EquipData = chosen;
    Model->ReflashCellData();
    if (!view) return;
    view->HideSelector();
    view->OnRefresh();
    view->OnChangeMode();
  } else if (m == EventName::OnCardInfo) {
    // The cast gives null when the selection is no CardData. The use button is switched off after
    // the popup is asked to open, as the second event is meant for that popup.
    UIStateManager::Send(EventName::OpenCardInfoPopup, dynamic_cast<CardData*>(SelectedCardOf(msg.InParams)));
    UIStateManager::Send(EventName::OnCardInfoPopupUseButtonEnable, false);
  } else if (m == EventName::OnCardUpgrade) {
    if (!IsType<CardData*>(msg.InParams)) return;
    CardData* card = Cast<CardData*>(msg.InParams)->item1;
    UIStateManager::Send(EventName::OnGold);
    UIStateManager::Send(EventName::OpenCardLevelupPopup, card, PopupCallback());
    if (view) view->OnRefresh();
  } else if (m == EventName::OnCardUpgradeComplete) {
    OnUpgradeComplete(IsType<CardData*>(msg.InParams) ? Cast<CardData*>(msg.InParams)->item1 : nullptr);
  } else if (m == EventName::OnCheckCardUse || m == EventName::OnCheckCardUpgrade) {
    // Answers yes without looking at the card. Equipping a card twice is stopped in the OnCardUse
    // branch instead.
    msg.Response(MakeParamSet(true));
  } else if (m == EventName::OnInvenSort) {
    Model->ReflashCellData();
    if (!view) return;
    view->HideSelector();
    view->OnRefresh();
  } else if (m == EventName::OnSkinEquip || m == EventName::OnSkinUnEquip) {
    if (!view) return;
    // A skin has no part in the sort order, so redrawing is enough and the lists are not rebuilt.
    view->HideSelector();
    view->OnRefresh();
  } else if (m == EventName::OnCardReflash) {
    if (view) view->OnRefresh();
  } else if (m == EventName::OnNewDay) {
    // The pool's keys may differ on a new day, so the rows are rebuilt from them before drawing.
    Model->ReflashCellData();
    if (view) view->OnRefresh();
  } else if (m == EventName::OnEquipModeCancel) {
    Model->EquipData = nullptr;
    Model->ReflashCellData();
    if (!view) return;
    view->OnDefualtMode();
    view->OnRefresh();
  } else if (m == EventName::OnPvPDeckRecommendSetting) {
    // A recommended deck does not use up one of the day's draws: reflashCount stays as it is.
    game.PvPMineDeckPool().RecoomendDeckAll(game);
    OnNewDeck();
  } else if (m == EventName::OnPvPDeckReflashAll) {
    PvPDeckPool& pool = game.PvPMineDeckPool();
    pool.ReflashDeckAll(game);
    // Counted before OnNewDeck, which saves at once and then redraws the counter. The daily limit
    // is not tested here but before the video is offered.
    pool.reflashCount += 1;
    OnNewDeck();
  }
}

}  // namespace qm
