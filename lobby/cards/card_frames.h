// The rows of card lists: one family of recycling-list cells rooted in
// UIBaseCardFrame. The card tab draws its deck row (deck cards, average mana
// cost, trophy bonus, deck-number tabs), the change row of equip mode, the
// middle bar (owned count, sort), inventory rows of three cards and a
// separator; the PvP deck popup and the town workshops derive their own rows
// (and header bars) from the same bases.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/resource_manager.h"
#include "engine/core/scheduler.h"
#include "engine/ui/recycling_list.h"
#include "ui/ui_selector_group.h"
#include "ui/widgets/ui_card.h"
#include "ui/widgets/widget.h"

namespace qm {

struct BaseCardData;
struct CardData;

class UIBaseCardFrame : public UIWidgetOf<RecyclingCell> {
 public:
  virtual void OnEnter() {}
};

// A deck-number tab: an item of the deck row's selector group.
class UIDeckTab : public UIWidget, public IUISelector {
 public:
  Slot<Label> TextNumber;
  Slot<qm::Image> ImageButton;
  eButtonSprite InteractableType = eButtonSprite::Yellow;
  eButtonSprite DeinteractableType = eButtonSprite::Gray;
  int number = 0;

  void SetNumber(int n);
  void OnSelectChange(bool isSelect) override;
  // Sends "OnDeckTab" with the tab's number.
  void OnTabClick();

  // "TextNumber", "ImageButton", "Button" (paths), "InteractableType",
  // "DeinteractableType" (button sprite numbers).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Slot<qm::Button> Button;
};

class UIBaseCardDeckFrame : public UIBaseCardFrame {
 public:
  std::vector<Slot<IUICard>> CardList;
  Slot<UISelectorGroup> DeckSelectorGroup;
  std::vector<Slot<UIDeckTab>> DeckTabList;

  void OnEnter() override;
  // The deck card widget at `i`; null beyond the row or when it is gone.
  IUICard* CardAt(size_t i) const { return i < CardList.size() ? CardList[i].get() : nullptr; }
  // The row's card widgets that are there.
  std::vector<IUICard*> Cards() const;
  // Shows deck card i on widget i by `show` (a widget that is no UICard, or
  // a null card, is left as it was) and returns the cards' summed mana cost.
  int ShowDeckCards(const std::vector<CardData*>& deck, const std::function<void(UICard&, CardData*)>& show);

  // "CardList", "DeckTabList" (lists of paths), "DeckSelectorGroup" (path).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // Runs once, when the frame is first woken or filled: numbers the tabs
  // 1.. and puts them in the selector group.
  virtual void OnCreate();
  void CreateOnce();

 private:
  bool created_ = false;
};

class UICardDeckFrame : public UIBaseCardDeckFrame {
 public:
  static constexpr const char* kAverageText = "Localize_Common_6";
  static constexpr const char* kBonusText = "Localize_Common_15";
  static constexpr const char* kTrophyTip = "Localize_ToolTip_9";
  Slot<Label> TextAverageManaCost, TextBonusTrophy;

  void RefreshCellView() override;
  // The trophy-bonus popover.
  void OnTropyInfoClick();

  // "TextAverageManaCost", "TextBonusTrophy", "ButtonTrophyInfo" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Slot<qm::Button> ButtonTrophyInfo;
};

class UIBaseCardChangeFrame : public UIBaseCardFrame {
 public:
  Slot<IUICard> Card;

  void OnEnter() override { RefreshCellView(); }
  // Shows the card being equipped (its skin portrait on a UICard).
  void SetCardData(BaseCardData* card);

  // "Card" (path).
  bool LoadFields(const Fields& fields) override;
};

class UICardChangeFrame : public UIBaseCardChangeFrame {};

class UICardInvenFrame : public UIBaseCardFrame {
 public:
  std::vector<Slot<IUICard>> CardList;
  int index = 0;
  std::vector<CardData*> cardDataList;

  void OnEnter(int rowIndex, const std::vector<CardData*>& cards);
  void RefreshCellView() override;

  // "CardList" (a list of paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  // Draws one card of the row on its shown widget.
  virtual void ShowRowCard(IUICard& widget, CardData* card);
};

class UICardLineFrame : public UIBaseCardFrame {};

// A list's header bar: the owned count and the sort, whose button sends
// "OnInvenSort"; each list fills the two texts its own way.
class UISortBarFrame : public UIBaseCardFrame {
 public:
  Slot<Label> TextCardList, TextSort;
  Slot<qm::Button> ButtonSort;

  void OnEnter() override;
  // Sends "OnInvenSort".
  void OnSortClick();

  // "TextCardList", "TextSort", "ButtonSort" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

class UICardMiddleFrame : public UISortBarFrame {
 public:
  static constexpr const char* kCardsText = "Localize_Card_4";

  void RefreshCellView() override;
};

// A deck's cards fading in one after another: each is hidden, then shown
// and faded `step` seconds (scaled) after the one before. The tasks go into
// `tasks`, whose earlier tasks are stopped first.
void FadeInCards(const std::vector<IUICard*>& cards, float step, std::vector<TaskHandle>& tasks);
void StopCardTasks(std::vector<TaskHandle>& tasks);

// The average mana cost of a deck's costs as the deck row shows it: one
// decimal, "0.0" for an empty deck.
std::string AverageCostText(int sum, size_t entries);

}  // namespace qm
