// The card tab on the real lobby screen: its rows by ownership and mode, the
// selector's buttons, the deck row, deck editing by selection and the
// upgrade answered through a double of the card information popup.
#include <gtest/gtest.h>

#include <cmath>

#include "app/resource_manager.h"
#include "data/table_data.h"
#include "cards_fixture.h"

namespace qm::lobbytest {
namespace {

// Drives the card tab on a lobby the fixture opens: a test prepares the user's data in the
// callback of OpenCards, sends messages or taps widgets, steps the engine, then reads the list
// rows, the selector, the deck keys and the message counts. OpenCards has to come first, because
// the list, the selector and the model are all reached through the tab state it fetches. List
// frames are looked up by data index, which works only for rows scrolled into view. The second
// fixture further down draws the same lobby and judges single pixels of the finished frame
// instead.
class CardTabTest : public CardsFixture {
 protected:
  // The visible inventory widget of a card; null when none shows it.
  UICard* Widget(std::string_view key) { return dynamic_cast<UICard*>(CardView().GetUICard(std::string(key))); }
  // Selects a card through its widget, scrolled into view first.
  void Select(std::string_view key) {
    // The list moves one row at a time and steps after each jump so that the row's widgets can
    // appear. A card that already has a widget causes no jump at all, so the scroll position then
    // stays untouched until the tap.
    for (int i = 0; i < int(cards->Model->CellDataList.size()) && !Widget(key); ++i) {
      List().JumpToDataIndex(i);
      engine.Step();
    }
    UICard* widget = Widget(key);
    // A fatal assertion ends only this helper and not the calling test, so callers that depend on
    // the selection check the selector's card themselves.
    ASSERT_NE(widget, nullptr) << key;
    Tap(widget);
    engine.Step();
  }
  // Activity is read through the whole hierarchy: a button that is switched on inside a hidden
  // frame counts as not shown, and so does an empty slot.
  bool Shown(const Slot<GameObject>& slot) const { return slot.get() && slot->activeInHierarchy(); }
  // Hands out the live key list, not a copy. A test that wants to compare with an earlier state
  // has to copy it into a vector first.
  std::vector<std::string>& Deck() { return Game().GetDeckData()->keyList; }
};

TEST_F(CardTabTest, RowsFollowOwnershipAndModeWithTheirHeights) {
  struct Case {
    const char* name;
    std::vector<std::string> notOwned;
    bool equip;
    std::vector<std::string> rows;
  };
  // An inventory row holds three cards. With the side cards there are nine: 7 owned fill 3 + 3 +
  // 1, hence three "owned" rows, and the 2 others share one "not" row behind the line. With all
  // nine owned, the line and the "not" row disappear.
  const Case cases[] = {
      {"7 owned, 2 not", {"Card_10024", "Card_20005"}, false,
       {"deck", "middle", "owned", "owned", "owned", "line", "not"}},
      {"all owned", {}, false, {"deck", "middle", "owned", "owned", "owned"}},
      {"equip mode", {"Card_10024"}, true, {"deck", "change"}},
  };
  const std::map<std::string, float> heights = {{"deck", 1110}, {"middle", 130}, {"owned", 400},
                                                {"line", 200},  {"not", 400},    {"change", 130}};
  OpenCards([this] { AddSideCards(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnAllBut(c.notOwned);
    // The cases share one lobby, so equip mode is cancelled before each of them; otherwise a case
    // after an equip case would start with the deck and change rows.
    UIStateManager::Send(EventName::OnEquipModeCancel);
    if (c.equip) UIStateManager::Send(EventName::OnCardUse, static_cast<BaseCardData*>(Card("Card_10006")));
    engine.Step();
    EXPECT_EQ(Rows(), c.rows);
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(CardView().GetCellViewSize(List(), int(i)), heights.at(c.rows[i])) << c.rows[i];
  }
  // The last owned row of seven shows one card and hides the other two.
  OwnAllBut({"Card_10024", "Card_20005"});
  UIStateManager::Send(EventName::OnEquipModeCancel);
  // Index 4 is the last owned row: the deck is row 0, the middle row is 1, and owned rows 2, 3 and
  // 4 hold 3 + 3 + 1 cards.
  List().JumpToDataIndex(4);
  engine.Step();
  auto* last = dynamic_cast<UICardInvenFrame*>(List().GetCellViewAtDataIndex(4));
  ASSERT_NE(last, nullptr);
  std::vector<bool> shown;
  for (auto& slot : last->CardList) shown.push_back(slot->gameObject().activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
}

TEST_F(CardTabTest, TheSelectorOffersWhatTheCardAllows) {
  struct Case {
    const char* name;
    const char* key;
    std::function<void(CardData&)> setUp;
    // In these cases info and upgrade exclude each other, while equip also decides the frame: the
    // two-button frame goes with an equip button, the one-button frame without it.
    bool info, upgrade, equip;
    // Compared only when the case expects an upgrade button; for the other cases the value is not
    // read.
    eButtonSprite upgradeSprite;
  };
  // Declared ahead of the cases because their lambdas capture it by reference. It is still 0 while
  // the table is built and gets its real value in the prepare callback, before any setUp runs.
  int maxLevel = 0;
  const Case cases[] = {
      {"max level in the deck", "Card_10001", [&](CardData& c) { c.level = maxLevel; }, true, false, false, eButtonSprite::Gray},
      {"max level not in it", "Card_10006", [&](CardData& c) { c.level = maxLevel; }, true, false, true, eButtonSprite::Gray},
      {"not owned", "Card_10024", [](CardData& c) { c.isExist = false; }, true, false, false, eButtonSprite::Gray},
      {"copies short", "Card_10009", [](CardData& c) { c.cardCount = 0; }, true, false, true, eButtonSprite::Gray},
      {"enough copies, gold short", "Card_10011", [&](CardData& c) { c.cardCount = 99; }, false, true, true, eButtonSprite::Gray},
  };
  OpenCards([&] {
    maxLevel = TableData::GetTableCardLevelDictionary().Count();
    OwnAllBut({"Card_10024"});
    // No gold at all, so even the card with 99 copies cannot pay. Its upgrade button is still
    // offered, only gray: missing copies take the button away, missing gold just changes its
    // colour.
    User().gold = 0;
    // The single changes come after OwnAllBut, which rewrites the ownership of the whole
    // collection and would undo an isExist set earlier.
    for (const Case& c : cases) c.setUp(*Card(c.key));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.key);
    CardSelector& s = Selector();
    // Makes sure the selector has moved to this case's card; without it the checks below could
    // pass on the buttons left by the case before.
    ASSERT_EQ(s.CardData, Card(c.key));
    EXPECT_EQ(Shown(s.GoInfoButton), c.info);
    EXPECT_EQ(Shown(s.GoUpgradeButton), c.upgrade);
    EXPECT_EQ(Shown(s.GoEquipButton), c.equip);
    EXPECT_EQ(Shown(s.GoTwoButtonFrame), c.equip);
    EXPECT_EQ(Shown(s.GoOneButtonFrame), !c.equip);
    if (c.upgrade) {
      std::unique_ptr<IBaseCardLevelData> next = Card(c.key)->GetNextLevelData();
      EXPECT_EQ(s.TextUpgradeCost->text(), std::to_string(next->CostGoods()));
      EXPECT_EQ(s.ImageUpgradeButton->sprite(), ResourceManager::GetSprite(c.upgradeSprite));
    }
  }
  // Gold enough: the same upgrade turns yellow.
  User().gold = 1000000;
  Select("Card_10011");
  EXPECT_EQ(Selector().ImageUpgradeButton->sprite(), ResourceManager::GetSprite(eButtonSprite::Yellow));
  // The selector pops from a little larger and settles at its scale.
  EXPECT_NEAR(Selector().transform().localScale().x, Selector().scale + 0.1f, 0.03f);
  // The check before this allows 0.03 because Select has already stepped the engine after its tap,
  // so the pop is slightly under way. After 0.15 s more the scale has to be at rest within 0.001.
  Run(0.15);
  EXPECT_NEAR(Selector().transform().localScale().x, Selector().scale, 1e-3);
  // A screen's own test of what counts as equipped decides instead.
  Selector().SetIsEquip([](BaseCardData*) { return true; });
  // The buttons are recomputed after the predicate is replaced. Card_10011 was offered for
  // equipping a moment ago, so a hidden equip button now can only come from the predicate.
  Selector().OnRefreshButton();
  EXPECT_FALSE(Shown(Selector().GoEquipButton));
  EXPECT_TRUE(Shown(Selector().GoOneButtonFrame));
}

TEST_F(CardTabTest, TheDeckRowShowsItsAverageBonusAndTabs) {
  OpenCards([this] {
    AddSideCards();
    // The keys are written straight into the deck, so the card data is refreshed right after; the
    // side cards must have joined before, since the first key is one of them.
    Game().GetDeckData()->keyList = {"Card_110002", "Card_10001", "Card_10002", "Card_10006", "Card_10011", "Card_10024"};
    Game().ReflashCardData();
  });
  auto* deck = dynamic_cast<UICardDeckFrame*>(List().GetCellViewAtDataIndex(0));
  ASSERT_NE(deck, nullptr);
  // Six cards costing 1 to 6 add up to 21, and 21 / 6 = 3.5, shown with one decimal.
  EXPECT_EQ(deck->TextAverageManaCost->text(), "Average Mana : 3.5") << "costs 1 to 6";
  EXPECT_EQ(AverageCostText(0, 0), "0.0") << "an empty deck divides by nothing";
  std::vector<int> numbers;
  for (auto& tab : deck->DeckTabList) numbers.push_back(tab->number);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
  for (auto& tab : deck->DeckTabList) EXPECT_EQ(tab->TextNumber->text(), std::to_string(tab->number));
  // Tab 2 tapped selects the second deck; the tab shows selected.
  Tap(deck->DeckTabList[1].get());
  engine.Step();
  // Tab numbers count from 1 and deck indices from 0, so tab 2 gives index 1 and the message for
  // deck 3 below gives index 2.
  EXPECT_EQ(User().deckCardIndex, 1);
  // Each tab names its own sprite for the selected and the unselected look, so the expected
  // sprites are taken from the tab itself and not fixed here.
  EXPECT_EQ(deck->DeckTabList[1]->ImageButton->sprite(), ResourceManager::GetSprite(deck->DeckTabList[1]->InteractableType));
  EXPECT_EQ(deck->DeckTabList[0]->ImageButton->sprite(), ResourceManager::GetSprite(deck->DeckTabList[0]->DeinteractableType));
  // Deck 3 fades its cards in one after another, card i at i x 0.1 s.
  UIStateManager::Send(EventName::OnDeckTab, 3);
  EXPECT_EQ(User().deckCardIndex, 2);
  // The frame is looked up again because changing the deck may have given the row another view;
  // the old pointer is not relied on.
  deck = dynamic_cast<UICardDeckFrame*>(List().GetCellViewAtDataIndex(0));
  ASSERT_NE(deck, nullptr);
  auto shownCount = [&] {
    int n = 0;
    for (auto& card : deck->CardList) n += card->gameObject().activeSelf();
    return n;
  };
  std::vector<int> shown;
  // Shifts the samples halfway between two appearances: they fall at about 0.05, 0.15 and so on to
  // 0.55 s, while the cards appear at 0, 0.1 and on to 0.5 s. Sampling at the multiples of 0.1
  // would make the counts hang on frame rounding.
  Run(0.05);
  for (int step = 0; step < 6; ++step) {
    shown.push_back(shownCount());
    Run(0.1);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "card 0 at once, then one every 0.1 s";
  // Decks that do not exist are ignored.
  for (int bad : {0, 6, -1}) {
    // 0 and 6 lie just outside the five tabs and -1 is negative; the index has to stay at 2, where
    // deck 3 left it.
    UIStateManager::Send(EventName::OnDeckTab, bad);
    EXPECT_EQ(User().deckCardIndex, 2) << bad;
  }
  // Three sorts come back to the first.
  const eCardSortType first = User().cardSortType;
  auto* middle = dynamic_cast<UICardMiddleFrame*>(List().GetCellViewAtDataIndex(1));
  ASSERT_NE(middle, nullptr);
  std::vector<std::string> labels;
  for (int i = 0; i < 3; ++i) {
    // The label itself takes no click; the button sits on the object that is the label's parent.
    Tap(middle->TextSort->transform().parent()->gameObject().GetComponent<Button>());
    engine.Step();
    middle = dynamic_cast<UICardMiddleFrame*>(List().GetCellViewAtDataIndex(1));
    labels.push_back(middle->TextSort->text());
  }
  EXPECT_EQ(User().cardSortType, first);
  // Each label is read after its tap, so the list starts with the second sort order, and "Level"
  // at its end is the order the test began with.
  EXPECT_EQ(labels, (std::vector<std::string>{"Grade", "Mana", "Level"}));
}

TEST_F(CardTabTest, EquippingPutsTheChosenCardInTheTappedPlaceOnce) {
  OpenCards([this] { OwnAllBut({}); });
  // A copy, taken before the swap, because Deck() returns the live list that the swap changes.
  const std::vector<std::string> before = Deck();
  Select("Card_10006");
  Tap(Selector().GoEquipButton.get());
  engine.Step();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"deck", "change"}));
  auto* change = dynamic_cast<UICardChangeFrame*>(List().GetCellViewAtDataIndex(1));
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->Card->GetBaseCardData(), Card("Card_10006")) << "the change row shows the chosen card";
  // The shake needs a little time to turn the cards away from zero; the rotation is sampled once,
  // at this moment.
  Run(0.1);
  auto* deck = dynamic_cast<UICardDeckFrame*>(List().GetCellViewAtDataIndex(0));
  EXPECT_NE(deck->CardAt(0)->transform().localRotation().z, 0.f) << "the deck cards shake";
  // The chosen card's own widget starts no swap.
  Tap(change->Card.get());
  EXPECT_EQ(Deck(), before);
  // A tap on the third deck card swaps it for the chosen one.
  Tap(deck->CardAt(2));
  engine.Step();
  std::vector<std::string> after = before;
  // Only the tapped place changes: index 2 takes the chosen key, the card that stood there leaves
  // the deck, and the others keep their positions.
  after[2] = "Card_10006";
  EXPECT_EQ(Deck(), after);
  EXPECT_EQ(std::count(Deck().begin(), Deck().end(), "Card_10006"), 1);
  EXPECT_EQ(Rows().front(), "deck");
  EXPECT_EQ(Rows()[1], "middle") << "back in the default mode";
  EXPECT_FALSE(cards->Model->IsEquipMode());
  // A card already in the deck is refused by the data: nothing changes.
  EXPECT_FALSE(cards->Model->ChangeCard(Card(after[0]), Card(after[1])));
  EXPECT_EQ(Deck(), after);
  // Without a selected deck nothing changes either.
  User().deckCardIndex = 99;
  // All cards are owned in this test, so ownership cannot be the reason for the refusal; what
  // stops the change is the index 99, which names no deck.
  EXPECT_FALSE(cards->Model->ChangeCard(Card(after[0]), Card("Card_10024")));
  // The index is put back before Deck() is read, so that the comparison looks at a real deck
  // again.
  User().deckCardIndex = 0;
  EXPECT_EQ(Deck(), after);
}

TEST_F(CardTabTest, AnUpgradeThroughTheInfoPopupOpensTheLevelUpAndFliesExperience) {
  OpenCards([this] {
    OwnAllBut({});
    User().gold = 1000;
    Card("Card_10006")->cardCount = 50;
    Game().SetTutorialComplete(eTutorialType::Battle);  // the card-upgrade tutorial is due: input held
  });
  Select("Card_10006");
  ASSERT_TRUE(Shown(Selector().GoUpgradeButton));
  Tap(Selector().GoUpgradeButton.get());
  engine.Step();
  ASSERT_EQ(infoOpened, (std::vector<CardData*>{Card("Card_10006")}));
  ASSERT_NE(CardInfoPopupDouble::current, nullptr);
  // Values from before the payment. The message count is taken as a baseline too, so messages sent
  // while the lobby opened do not matter.
  const int level = Card("Card_10006")->level, gold = User().gold, golds = Count(EventName::OnGold);
  // The double's button asks the tab whether it may upgrade, takes gold and copies, raises the
  // level and sends OnCardUpgrade. The gold message and the level-up popup checked below are the
  // lobby's reaction to that.
  Tap(CardInfoPopupDouble::current->button->GetComponent<ButtonEx>());
  engine.Step();
  EXPECT_EQ(Card("Card_10006")->level, level + 1);
  EXPECT_LT(User().gold, gold);
  EXPECT_EQ(Count(EventName::OnGold), golds + 1) << "the goods bar counts the gold down";
  EXPECT_EQ(levelupOpened, 1) << "one level-up popup per upgrade";
  // Closing the info popup after the upgrade flies the experience.
  const int levels = Count(EventName::OnUserLevel);
  // Leaving the popup clears the double's current pointer and, because an upgrade took place,
  // sends OnCardUpgradeComplete, which starts the flight.
  CardInfoPopupDouble::current->SelfRemove(true);
  engine.Step();
  ASSERT_EQ(CardInfoPopupDouble::current, nullptr) << "the popup closed";
  ASSERT_EQ(Count(EventName::OnCardUpgradeComplete), 1);
  // A precondition for the next check: without a tutorial that is due, a held input would have no
  // cause to be tested.
  ASSERT_NE(Data::Game().GetStartTutorialType(), eTutorialType::None);
  UIManager& manager = *UIManager::Instance();
  EXPECT_TRUE(manager.GoSreenLock->gameObject().activeSelf()) << "input is held for the due tutorial";
  std::vector<int> arrivals;
  // Steps frame by frame until the third level refresh and gives up after 600 frames, so a flight
  // that never lands fails the count below and does not hang the test.
  for (int i = 0; i < 600 && Count(EventName::OnUserLevel) - levels < 3; ++i) {
    const int before = Count(EventName::OnUserLevel);
    engine.Step();
    if (Count(EventName::OnUserLevel) > before) {
      // Stores the frame, not the message count. Two refreshes within one step would leave a
      // single entry, and the size check after the loop would then fail.
      arrivals.push_back(i);
      if (arrivals.size() == 1) {
        EXPECT_FALSE(manager.GoSreenLock->gameObject().activeSelf()) << "free at the first arrival";
      }
    }
  }
  ASSERT_EQ(Count(EventName::OnUserLevel) - levels, 3) << "three movers, one level refresh each";
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_TRUE(arrivals[0] < arrivals[1] && arrivals[1] < arrivals[2]) << "the movers left 0.1 s apart";
}

TEST_F(CardTabTest, AnUpgradeOfACardOffScreenRefreshesTheLevelOnceAndFreesTheInput) {
  // Finishing the battle tutorial makes the card-upgrade one due, the situation in which a
  // completed upgrade holds the input.
  OpenCards([this] { Game().SetTutorialComplete(eTutorialType::Battle); });
  const int levels = Count(EventName::OnUserLevel);
  // A card the list does not show: no flight has a start.
  UIStateManager::Send(EventName::OnCardUpgradeComplete, Card("Card_20005"));
  engine.Step();
  EXPECT_EQ(Count(EventName::OnUserLevel), levels + 1);
  EXPECT_FALSE(UIManager::Instance()->GoSreenLock->gameObject().activeSelf());
  // Another second gives a late mover the time to land; the count must still be the single refresh
  // from before.
  Run(1);
  EXPECT_EQ(Count(EventName::OnUserLevel), levels + 1);
}

TEST_F(CardTabTest, TheTabAnswersBothQuestionsAndOpensTheInfoPopupForAnyCard) {
  OpenCards();
  // Ask is true only if someone answered the message with a bool that is true; a question nobody
  // answers gives false.
  for (std::string_view question : {EventName::OnCheckCardUpgrade, EventName::OnCheckCardUse})
    EXPECT_TRUE(CardInfoPopupDouble::Ask(question)) << question;
  UIStateManager::Send(EventName::OnCardInfo, static_cast<BaseCardData*>(nullptr));
  engine.Step();
  // The popup double records each opening, with null when it gets no card. One entry therefore
  // proves that the popup opened, and its null value that no card came along.
  ASSERT_EQ(infoOpened.size(), 1u);
  EXPECT_EQ(infoOpened[0], nullptr) << "a non-card opens the popup with none";
}

TEST_F(CardTabTest, ASelectionNearTheBottomScrollsTheSelectorIntoViewAndFittingRowsStay) {
  OpenCards([this] { OwnAllBut({}); });
  ASSERT_FALSE(cards->Model->CardDataList.empty());
  // The first owned row sits low on the screen: its selector would reach past the bottom.
  const float before = List().scrollPosition();
  // Select jumps the list only for a card without a widget; for one already on screen the change
  // of position is the work of the selection itself.
  Select(cards->Model->CardDataList[0]->Key);
  EXPECT_GT(List().scrollPosition(), before);
  // Rows that fit their viewport have no length to scroll by.
  UIStateManager::Send(EventName::OnCardUse, static_cast<BaseCardData*>(Card("Card_10006")));
  engine.Step();
  ASSERT_EQ(List().scrollSize(), 0.f);
  auto* deck = dynamic_cast<UICardDeckFrame*>(List().GetCellViewAtDataIndex(0));
  // Called directly on the view because in equip mode a tap on a deck card would swap it for the
  // chosen one.
  CardView().OnSelect(*dynamic_cast<UICard*>(deck->CardAt(5)));
  EXPECT_EQ(List().scrollPosition(), 0.f);
  // A position of 0 divided by a scroll length of 0 would be NaN in floating point.
  EXPECT_FALSE(std::isnan(List().normalizedScrollPosition()));
}

}  // namespace
}  // namespace qm::lobbytest

namespace qm::lobbytest {
namespace {

// The drawn screen, read at a component's centre (plus an offset in pixels).
class CardScreenTest : public CardsFixture {
 protected:
  // No tutorial overlay dims the screen.
  CardScreenTest() { GlobalData::Data().IsShowTutorial = false; }
  // Centres count pixels from the bottom and framebuffer rows from the top, so y is flipped: in a
  // frame 100 pixels high, y = 10 reads row 89. A positive y offset therefore goes up. The pixel
  // comes from the frame as last drawn, so draw one after any change.
  Rgba8 At(const Component& c, Vector2 offset = {0, 0}) {
    const Framebuffer& frame = engine.Service<RenderSystem>().framebuffer();
    const Vector2 at = Centre(c) + offset;
    return frame.GetPixel(int(at.x), frame.height() - 1 - int(at.y));
  }
  // Neighbouring channels may differ by up to 13, which lets a slight tint pass: 100, 113, 126
  // still counts as grey.
  static bool Grey(Rgba8 p) { return std::abs(p.r - p.g) < 14 && std::abs(p.g - p.b) < 14; }
};

TEST_F(CardScreenTest, GradeFramesGreyCardsAndTheYellowUpgradeShow) {
  OpenCards([this] {
    OwnAllBut({"Card_10024", "Card_20005"});
    User().gold = 100000;
    Card("Card_10006")->cardCount = 50;
  });
  SaveShot(Frame(), "card_tab");
  auto* deck = dynamic_cast<UICardDeckFrame*>(List().GetCellViewAtDataIndex(0));
  ASSERT_NE(deck, nullptr);
  // A normal card's frame is grey, the rare one's (the last deck card) is not.
  auto* normal = dynamic_cast<UICard*>(deck->CardAt(0));
  auto* rare = dynamic_cast<UICard*>(deck->CardAt(5));
  ASSERT_EQ(rare->CardData()->GradeType(), eGradeType::Rare);
  // The samples lie a quarter of the rect's width left of the centre, moved 2 pixels inwards: a
  // width of 200 gives 50 and an offset of -48.
  const float edge = float(static_cast<const RectTransform&>(normal->transform()).rect().width) * 0.25f;
  const Rgba8 normalFrame = At(*normal, {-edge + 2, 0}), rareFrame = At(*rare, {-edge + 2, 0});
  EXPECT_TRUE(Grey(normalFrame)) << int(normalFrame.r) << "," << int(normalFrame.g) << "," << int(normalFrame.b);
  EXPECT_FALSE(uitest::Near(normalFrame, rareFrame, 40)) << "the grades' frames differ";
  // The owned card's picture has colour; a card not owned yet is grey.
  EXPECT_FALSE(Grey(At(*normal->ImageIcon.get(), {-30, -30})));
  const std::vector<std::string> rows = Rows();
  const int line = int(std::find(rows.begin(), rows.end(), "line") - rows.begin());
  // Also catches a missing line row: find then returns the end, line equals the number of rows,
  // and the comparison fails before any jump.
  ASSERT_LT(line + 1, int(rows.size()));
  List().JumpToDataIndex(line);
  engine.Step();
  auto* notOwned = dynamic_cast<UICardInvenFrame*>(List().GetCellViewAtDataIndex(line + 1));
  ASSERT_NE(notOwned, nullptr);
  auto* grey = dynamic_cast<UICard*>(notOwned->CardList[0].get());
  Frame();
  SaveShot(Frame(), "card_tab_not_owned");
  EXPECT_FALSE(grey->CardData()->IsExist());
  EXPECT_TRUE(Grey(At(*grey, {-edge + 2, 0}))) << "its frame";
  // The Upgrade button of a card that can pay is yellow.
  List().JumpToDataIndex(0);
  engine.Step();
  UICard* widget = nullptr;
  for (int i = 0; i < int(Rows().size()) && !widget; ++i) {
    List().JumpToDataIndex(i);
    engine.Step();
    widget = dynamic_cast<UICard*>(CardView().GetUICard("Card_10006"));
  }
  ASSERT_NE(widget, nullptr);
  Tap(widget);
  // Lets the selector's opening pop settle before the frame is drawn and its button sampled.
  Run(0.2);
  const Framebuffer& shot = Frame();
  SaveShot(shot, "card_tab_selector");
  const Rgba8 upgrade = At(*Selector().GoUpgradeButton->GetComponent<Image>(), {0, 20});
  EXPECT_GT(upgrade.r, 200);
  EXPECT_GT(upgrade.g, 140);
  EXPECT_LT(upgrade.b, 120) << "yellow";
}

TEST_F(CardScreenTest, TheChallengeCellsShowTheirArt) {
  OpenLobby([this] { User().level = 30; });
  Run(0.5);
  UIStateManager::Send(EventName::OnChallengeTab);
  Run(0.5);
  auto* challenge = hub->GetSubState<UILobbyChallengeState>();
  ASSERT_NE(challenge, nullptr);
  RecyclingList& list = *challenge->View->Scroll.Get();
  Frame();
  SaveShot(Frame(), "challenge_tab");
  auto art = [&](int row) -> Component& {
    // The picture is found by its child name, and only while its row has a view; rows 0 and 1 are
    // read, PvP first and then coming soon.
    return *list.GetCellViewAtDataIndex(row)->transform().Find("Art")->gameObject().GetComponent<Image>();
  };
  const Rgba8 pvp = At(art(0), {-40, 10}), soon = At(art(1), {0, -35});
  EXPECT_GT(pvp.r, pvp.g + 80) << "the red PvP shield";
  EXPECT_TRUE(uitest::Near(soon, {0x5C, 0x5F, 0x7A, 255}, 30)) << "the grey coming-soon hexagon";
  const Rgba8 button = At(*list.GetCellViewAtDataIndex(0)->transform().Find("Button")->gameObject().GetComponent<Image>(), {0, 22});
  EXPECT_GT(button.b, button.g + 30) << "the purple battle button";
}

}  // namespace
}  // namespace qm::lobbytest
