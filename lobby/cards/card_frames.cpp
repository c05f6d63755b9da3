/*
 * Fills the rows of the card lists from the current deck, the user's data or a list the caller
 * passes in. Rows can be filled before they wake, so the entry points resolve their widget slots
 * first, and RefreshCellView then puts cards and texts on the widgets. Clicks change no data here:
 * they send events through UIStateManager. Staggered fades run as scheduler tasks whose handles
 * the caller keeps, so that they can be stopped.
 */
#include "lobby/cards/card_frames.h"

#include "app/localize_manager.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"

namespace qm {

namespace {

void SetText(const Slot<Label>& label, const std::string& text) {
  if (Label* l = label.get()) l->SetText(text);
}

// A card widget drawn as the card tab draws it: the worn skin's portrait.
void ShowCard(IUICard& widget, CardData* card) {
  // The skin view is chosen before OnEnter hands over the card. Other kinds of card widget have no
  // such switch and just take the card.
  if (auto* face = dynamic_cast<UICard*>(&widget)) face->SetSkinView(true);
  widget.OnEnter(card);
}

}  // namespace

// A sum of 28 over 8 entries gives "3.5".
std::string AverageCostText(int sum, size_t entries) {
  // An empty deck has no average; it shows as none rather than a division by zero.
  const float average = entries == 0 ? 0.f : float(sum) / float(entries);
  return Format("{0:0.0}", average);
}

void StopCardTasks(std::vector<TaskHandle>& tasks) {
  TaskScheduler& scheduler = Engine::Get().tasks();
  for (TaskHandle& task : tasks)
    if (task.valid()) scheduler.Stop(task);
  tasks.clear();
}

// With a step of 0.1 the first three cards are due after 0, 0.1 and 0.2 seconds. The pointers in
// cards must not be null; UIBaseCardDeckFrame::Cards gives such a list.
void FadeInCards(const std::vector<IUICard*>& cards, float step, std::vector<TaskHandle>& tasks) {
  // Tasks left from an earlier fade would show cards that the loop below has just hidden.
  StopCardTasks(tasks);
  for (size_t i = 0; i < cards.size(); ++i) {
    cards[i]->gameObject().SetActive(false);
    // The task may fire after the widget is gone, so it holds a Ref and looks the card up again
    // instead of keeping the raw pointer.
    Ref<IUICard> card(cards[i]);
    tasks.push_back(Engine::Get().tasks().After(double(i) * step, [card] {
      if (IUICard* c = card.Get()) {
        c->gameObject().SetActive(true);
        c->OnFade();
      }
    }));
  }
}

// ---------------------------------------------------------------- deck tab

void UIDeckTab::SetNumber(int n) {
  // The row numbers its tabs as it wakes, before the tabs have woken.
  ResolveSlotsOnce();
  number = n;
  SetText(TextNumber, std::to_string(n));
}

void UIDeckTab::OnSelectChange(bool isSelect) {
  ResolveSlotsOnce();
  if (qm::Image* image = ImageButton.get())
    image->SetSprite(ResourceManager::GetSprite(isSelect ? InteractableType : DeinteractableType));
}

void UIDeckTab::OnTabClick() { UIStateManager::Send(EventName::OnDeckTab, number); }

bool UIDeckTab::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextNumber", TextNumber);
  ReadSlot(fields, "ImageButton", ImageButton);
  ReadSlot(fields, "Button", Button);
  // The current value is passed as the fallback, so a template without this field keeps the
  // default set in the class.
  InteractableType = eButtonSprite(fields.Int("InteractableType", int(InteractableType)));
  DeinteractableType = eButtonSprite(fields.Int("DeinteractableType", int(DeinteractableType)));
  return fields.ok();
}

void UIDeckTab::Awake() {
  UIWidget::Awake();
  BindClick(Button, [this] { OnTabClick(); });
}

// ---------------------------------------------------------------- deck rows

bool UIBaseCardDeckFrame::LoadFields(const Fields& fields) {
  ReadSlots(fields, "CardList", CardList);
  ReadSlots(fields, "DeckTabList", DeckTabList);
  ReadSlot(fields, "DeckSelectorGroup", DeckSelectorGroup);
  return fields.ok();
}

void UIBaseCardDeckFrame::Awake() {
  UIBaseCardFrame::Awake();
  CreateOnce();
}

// Awake and OnEnter both call this, as either may come first. Slots are resolved before OnCreate
// because it reads the tabs and the group.
void UIBaseCardDeckFrame::CreateOnce() {
  ResolveSlotsOnce();
  if (created_) return;
  // Set before the call, so that an OnCreate override which leads back here does not run twice.
  created_ = true;
  OnCreate();
}

void UIBaseCardDeckFrame::OnCreate() {
  UISelectorGroup* group = DeckSelectorGroup.get();
  for (size_t i = 0; i < DeckTabList.size(); ++i) {
    UIDeckTab* tab = DeckTabList[i].get();
    // A missing tab is skipped but its number is not reused: with the second of three gone, the
    // others show 1 and 3.
    if (!tab) continue;
    if (group) group->AddSelector(tab);
    tab->SetNumber(int(i) + 1);
  }
}

void UIBaseCardDeckFrame::OnEnter() {
  CreateOnce();
  RefreshCellView();
}

// Missing widgets are left out, so a position in this list can differ from the index CardAt takes.
std::vector<IUICard*> UIBaseCardDeckFrame::Cards() const {
  std::vector<IUICard*> cards;
  for (const Slot<IUICard>& slot : CardList)
    if (IUICard* card = slot.get()) cards.push_back(card);
  return cards;
}

// Entries without a card or a UICard widget add nothing to the sum. A card without a table row is
// still shown, at no cost.
int UIBaseCardDeckFrame::ShowDeckCards(const std::vector<CardData*>& deck,
                                       const std::function<void(UICard&, CardData*)>& show) {
  int sum = 0;
  for (size_t i = 0; i < deck.size(); ++i) {
    CardData* card = deck[i];
    auto* widget = dynamic_cast<UICard*>(CardAt(i));
    if (!card || !widget) continue;
    show(*widget, card);
    if (const qm::TableCardData* row = card->TableCardData()) sum += row->cost;
  }
  return sum;
}

// Expects the tabs to be in the selector group already, which OnEnter ensures by calling
// CreateOnce first.
void UICardDeckFrame::RefreshCellView() {
  GameData& game = Data::Game();
  const std::vector<CardData*>& deck = game.CurrentDeckCardList;
  const int sum = ShowDeckCards(deck, [](UICard& widget, CardData* card) { ShowCard(widget, card); });
  SetText(TextAverageManaCost,
          LocalizeManager::Localize(kAverageText) + " : " + AverageCostText(sum, deck.size()));
  SetText(TextBonusTrophy, LocalizeManager::Localize(kBonusText) + " : " + Format("{0}", game.GetCardTrophyBonusCount()));
  if (UISelectorGroup* group = DeckSelectorGroup.get()) group->OnSelect(game.User().deckCardIndex);
  // Refreshing this row also sorts the card inventory, so it changes shared game data and not just
  // its own widgets.
  game.SortCardInven();
}

void UICardDeckFrame::OnTropyInfoClick() {
  const float limit = TableData::GetDefineValue("DefineValue_CARD_TROPHY_BONUS_LIMIT");
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(Format(LocalizeManager::Localize(kTrophyTip), limit)));
}

bool UICardDeckFrame::LoadFields(const Fields& fields) {
  UIBaseCardDeckFrame::LoadFields(fields);
  ReadSlot(fields, "TextAverageManaCost", TextAverageManaCost);
  ReadSlot(fields, "TextBonusTrophy", TextBonusTrophy);
  ReadSlot(fields, "ButtonTrophyInfo", ButtonTrophyInfo);
  return fields.ok();
}

void UICardDeckFrame::Awake() {
  UIBaseCardDeckFrame::Awake();
  if (ButtonTrophyInfo) BindClick(ButtonTrophyInfo, [this] { OnTropyInfoClick(); });
}

// ---------------------------------------------------------------- change row

void UIBaseCardChangeFrame::SetCardData(BaseCardData* card) {
  // The card may be set before this row has woken, when Card would not be resolved yet.
  ResolveSlotsOnce();
  IUICard* widget = Card.get();
  if (!widget) return;
  // The same two steps as ShowCard, repeated because that helper takes a CardData and this row
  // accepts any BaseCardData.
  if (auto* face = dynamic_cast<UICard*>(widget)) face->SetSkinView(true);
  widget->OnEnter(card);
}

bool UIBaseCardChangeFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Card", Card);
  return fields.ok();
}

// ---------------------------------------------------------------- inventory row

void UICardInvenFrame::OnEnter(int rowIndex, const std::vector<CardData*>& cards) {
  ResolveSlotsOnce();
  index = rowIndex;
  // The row keeps its own copy of the whole list, not just its slice, so RefreshCellView can run
  // again without the caller. The cards themselves are not owned.
  cardDataList = cards;
  RefreshCellView();
}

void UICardInvenFrame::RefreshCellView() {
  const size_t width = CardList.size();
  for (size_t i = 0; i < width; ++i) {
    IUICard* widget = CardList[i].get();
    if (!widget) continue;
    // Row 2 of a three-wide list starts at card 6, so its middle widget shows card 7. The product
    // is taken in long long so that a large index does not overflow int, and a negative one stays
    // negative for the test below.
    const long long at = (long long)index * (long long)width + (long long)i;
    if (at < 0 || size_t(at) >= cardDataList.size()) {
      // Widgets past the end are hidden, not left with old content: with 7 cards in rows of three,
      // row 2 shows one card and hides two widgets.
      widget->gameObject().SetActive(false);
      continue;
    }
    CardData* card = cardDataList[size_t(at)];
    if (!card) continue;
    // The cell is recycled, so this widget may have been hidden when the cell last stood for a
    // shorter row.
    widget->gameObject().SetActive(true);
    ShowRowCard(*widget, card);
  }
}

// Derived rows override this to draw a card their own way, while RefreshCellView keeps the choice
// of card and the hiding.
void UICardInvenFrame::ShowRowCard(IUICard& widget, CardData* card) { ShowCard(widget, card); }

bool UICardInvenFrame::LoadFields(const Fields& fields) {
  ReadSlots(fields, "CardList", CardList);
  return fields.ok();
}

// ---------------------------------------------------------------- middle bar

void UISortBarFrame::OnEnter() {
  ResolveSlotsOnce();
  RefreshCellView();
}

void UISortBarFrame::OnSortClick() { UIStateManager::Send(EventName::OnInvenSort); }

bool UISortBarFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextCardList", TextCardList);
  ReadSlot(fields, "TextSort", TextSort);
  ReadSlot(fields, "ButtonSort", ButtonSort);
  return fields.ok();
}

void UISortBarFrame::Awake() {
  UIBaseCardFrame::Awake();
  BindClick(ButtonSort, [this] { OnSortClick(); });
}

// The count reads as open cards over all cards in the user's list, such as "(12/40)" after the
// localized title.
void UICardMiddleFrame::RefreshCellView() {
  const UserData& user = Data::User();
  SetText(TextCardList, LocalizeManager::Localize(kCardsText) +
                            Format(" ({0}/{1})", user.GetOpenCardCount(), int(user.cardDataList.size())));
  std::string sort;
  switch (user.cardSortType) {
    case eCardSortType::Level: sort = LocalizeManager::Localize("Localize_Common_51"); break;
    case eCardSortType::Grade: sort = LocalizeManager::Localize("Localize_Common_52"); break;
    case eCardSortType::Mana: sort = LocalizeManager::Localize("Localize_Common_53"); break;
    // Any other sort type leaves the text empty, and setting it below clears the label's former
    // sort name.
    default: break;
  }
  SetText(TextSort, sort);
}

}  // namespace qm
