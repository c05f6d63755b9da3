// The PvP deck popup on the shipped content: the pool four to a row in its
// order, equipping a pool card by tapping the deck card it replaces, the
// card path's messages and questions, the recommended deck, a new pool after
// a video (and none past the day's limit), the average cost and the day's
// first showing of a new pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/localize_manager.h"
#include "app/timer_manager.h"
#include "data/card_data.h"
#include "data/pvp_deck_pool.h"
#include "data/table_card.h"
#include "data/user_data.h"
#include "engine/ui/label.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "lobby/cards/card_selector.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/ui_challenge_pvp_popup.h"
#include "popups/pvp_offers_settings/ui_pvp_deck_popup.h"
#include "services/service_settings.h"
#include "ui/widgets/ui_card.h"

namespace qm::offertest {
namespace {

// Each test plants a pool and a deck straight into the live profile, opens the popup and reads
// back the model, the widgets or the saved profile. Planting comes before opening, since the popup
// builds its list from the profile. The widget helpers answer null for a missing row, place or
// card, so a test can assert on the result before using it.
class PvPDeckPopupTest : public OfferPopupTest {
 protected:
  PvPDeckPool& Pool() { return User().pvpDeckPool; }
  // Profile cards that pass `keep`, at most `n`, each owned as `owned` says.
  std::vector<CardData*> Cards(size_t n, const std::function<bool(const CardData&)>& keep = nullptr) {
    // Cards come in the profile's order, without those that have no table row. Fewer than `n` may
    // come back, so tests that index far into the result depend on the shipped tables holding
    // enough cards.
    std::vector<CardData*> out;
    for (const auto& card : User().cardDataList) {
      if (out.size() == n) break;
      if (card && card->TableCardData() && (!keep || keep(*card))) out.push_back(card.get());
    }
    return out;
  }
  // Today's pool of `pool`, its first `deck` cards the PvP deck.
  void Plant(const std::vector<CardData*>& pool, size_t deck) {
    Pool().deckTime = SerializeDateTime(UtilTime::Now());
    // With this flag set, the next opening would fade the deck in card by card and hide widgets
    // the tests want to tap.
    Pool().isDailyNewDeck = false;
    Pool().keyList.clear();
    Pool().deck.keyList.clear();
    for (size_t i = 0; i < pool.size(); ++i) {
      // Every planted card becomes owned, so a test that needs an unowned card clears isExist
      // after this call. With 8 cards and a deck of 6, cards 0 to 5 form the deck and 6 and 7 are
      // spare.
      pool[i]->isExist = true;
      Pool().keyList.push_back(pool[i]->Key);
      if (i < deck) Pool().deck.keyList.push_back(pool[i]->Key);
    }
  }
  // Runs half a second before returning, so the popup can be tapped. A test that watches the first
  // moments sends the message itself.
  UIPvPDeckPopupState* Open() {
    UIStateManager::Send(EventName::OpenPvPDeckPopup, PopupCallback());
    StepReal(0.5);
    return Top<UIPvPDeckPopupState>();
  }
  static UIPvPCardInvenFrame* Row(UIPvPDeckPopupView& view, int index) {
    return view.Scroll ? dynamic_cast<UIPvPCardInvenFrame*>(view.Scroll->GetCellViewAtDataIndex(index)) : nullptr;
  }
  // An index past the end gives null rather than reading outside the list, as does a place whose
  // widget is not a UICard.
  static UICard* Widget(const std::vector<Slot<IUICard>>& cards, size_t i) {
    return i < cards.size() ? dynamic_cast<UICard*>(cards[i].get()) : nullptr;
  }
  static UICard* DeckWidget(UIPvPDeckPopupView& view, size_t i) { return Widget(view.DeckFrame->CardList, i); }
  // The pool widget showing `key`; null when no shown row has it.
  static UICard* PoolWidget(UIPvPDeckPopupView& view, const std::string& key) {
    for (int i = 0; i < view.Scroll->numberOfCells(); ++i)
      if (UIPvPCardInvenFrame* row = Row(view, i))
        for (size_t j = 0; j < row->CardList.size(); ++j)
          if (UICard* card = Widget(row->CardList, j); card && card->GetBaseCardData() && card->GetBaseCardData()->Key == key)
            return card;
    return nullptr;
  }
  static bool Active(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static bool Active(const GameObject* o) { return o && o->activeInHierarchy(); }
};

TEST_F(PvPDeckPopupTest, ThePoolShowsFourCardsARowAndHidesTheLastRowsEmptyPlaces) {
  Start();
  struct Case {
    size_t cards;
    int rows;
    size_t shownInLastRow;
  };
  // Rows are the cards divided by four, rounded up: 12 fill three rows, 9 need a third row for one
  // card, and 4 fill exactly one row with no empty row after it.
  for (const Case& c : {Case{12, 3, 4}, Case{9, 3, 1}, Case{4, 1, 4}}) {
    Plant(Cards(c.cards), 0);
    UIPvPDeckPopupState* popup = Open();
    ASSERT_TRUE(popup && popup->View()) << c.cards;
    UIPvPDeckPopupView& view = *popup->View();
    EXPECT_EQ(int(popup->Model->CellInvenDataList.size()), c.rows) << c.cards;
    ASSERT_EQ(view.Scroll->numberOfCells(), c.rows) << c.cards;
    EXPECT_EQ(view.Scroll->GetCellSize(0), UIPvPDeckPopupView::kRowHeight);
    UIPvPCardInvenFrame* last = Row(view, c.rows - 1);
    ASSERT_NE(last, nullptr) << c.cards;
    size_t shown = 0;
    // The last row keeps its places even when there are no cards for them, so the active ones are
    // counted: with 9 cards, 9 - 8 = 1.
    for (size_t j = 0; j < last->CardList.size(); ++j) shown += Active(last->CardList[j].get()) ? 1 : 0;
    EXPECT_EQ(shown, c.shownInLastRow) << c.cards;
    if (c.cards == 12) SaveShot(Frame(), "pvp_deck");
    // Closed before the next case, whose pool is then read by a newly opened popup.
    UIStateManager::Send(EventName::ClosePopup);
    StepReal(0.5);
  }
}

TEST_F(PvPDeckPopupTest, APoolKeyWithoutACardIsAnEmptyPlaceAtTheEnd) {
  Start();
  const std::vector<CardData*> cards = Cards(3);
  Plant(cards, 1);
  // Goes in between the first and second card, so a null that merely kept its place would be found
  // at index 1 and not at the back. The four keys still make one row.
  Pool().keyList.insert(Pool().keyList.begin() + 1, "Card_NotInTheTables");
  UIPvPDeckPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  ASSERT_EQ(popup->Model->CardInvenDataList.size(), 4u);
  EXPECT_EQ(popup->Model->CardInvenDataList.back(), nullptr);
  EXPECT_EQ(popup->View()->Scroll->numberOfCells(), 1);
  UIPvPCardInvenFrame* row = Row(*popup->View(), 0);
  ASSERT_NE(row, nullptr);
  // cards[0] is the only deck card and all three are owned, so it leads whatever the grades of the
  // other two.
  EXPECT_EQ(Widget(row->CardList, 0)->GetBaseCardData(), cards[0]) << "the cards lead the row";
}

TEST_F(PvPDeckPopupTest, ThePoolListsOwnedThenDeckCardsThenHigherGradesThenTheTablesOrder) {
  Start();
  auto grade = [](const CardData& c) { return c.TableCardData()->grade_type; };
  std::vector<CardData*> legends = Cards(1, [&](const CardData& c) { return grade(c) == eGradeType::Legend; });
  std::vector<CardData*> normals = Cards(3, [&](const CardData& c) { return grade(c) == eGradeType::Normal; });
  ASSERT_EQ(legends.size(), 1u);
  ASSERT_EQ(normals.size(), 3u);
  std::sort(normals.begin(), normals.end(), [](const CardData* a, const CardData* b) {
    return a->TableCardData()->sort_index < b->TableCardData()->sort_index;
  });
  // The order must be strict here: with equal indexes the sort index rule checked below would have
  // no defined winner.
  ASSERT_LT(normals[0]->TableCardData()->sort_index, normals[1]->TableCardData()->sort_index);
  CardData* legend = legends[0];
  CardData* deckNormal = normals[2];  // in the deck, the table's last of the three
  CardData* notOwned = normals[0];    // the table's first, but not owned
  // The pool in the worst order; the deck holds one normal card.
  Plant({notOwned, normals[1], legend, deckNormal}, 0);
  // Plant can only put the first cards of the pool in the deck, so the deck is set by hand to the
  // pool's last card.
  Pool().deck.keyList = {deckNormal->Key};
  // Has to follow Plant, which marks every pool card as owned.
  notOwned->isExist = false;

  struct Case {
    CardData *first, *second;
    const char* rule;
  };
  for (const Case& c : {Case{legend, notOwned, "owned first"}, Case{deckNormal, legend, "deck cards first"},
                        Case{legend, normals[1], "higher grade first"}}) {
    // Each rule is checked both ways round, because a sort comparison that holds in both
    // directions gives no valid order.
    EXPECT_TRUE(UIPvPDeckPopupModel::CompareCardInven(*c.first, *c.second)) << c.rule;
    EXPECT_FALSE(UIPvPDeckPopupModel::CompareCardInven(*c.second, *c.first)) << c.rule;
  }
  // The sort index decides only when ownership, deck and grade all tie. Owning the card for a
  // moment makes it tie with normals[1]: both are normal and neither is in the deck.
  notOwned->isExist = true;
  EXPECT_TRUE(UIPvPDeckPopupModel::CompareCardInven(*notOwned, *normals[1])) << "lower sort index first";
  notOwned->isExist = false;

  UIPvPDeckPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  // The deck card passes the legend despite its lower grade, the legend passes normals[1] by
  // grade, and the unowned card comes last although its sort index is the lowest.
  const std::vector<CardData*> want = {deckNormal, legend, normals[1], notOwned};
  EXPECT_EQ(popup->Model->CardInvenDataList, want);
  UIPvPCardInvenFrame* row = Row(*popup->View(), 0);
  ASSERT_NE(row, nullptr);
  for (size_t j = 0; j < want.size(); ++j) {
    UICard* widget = Widget(row->CardList, j);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetBaseCardData(), want[j]) << "place " << j;
  }
  EXPECT_TRUE(Active(Widget(row->CardList, 0)->GoEquip.get())) << "the deck mark on the deck card";
  EXPECT_FALSE(Active(Widget(row->CardList, 1)->GoEquip.get()));
}

TEST_F(PvPDeckPopupTest, EquippingSwapsTheTappedDeckSlotInPlaceAndTheEquippedCardIgnoresTaps) {
  Start();
  const std::vector<CardData*> cards = Cards(8);
  ASSERT_EQ(cards.size(), 8u);
  // Leaves cards 6 and 7 as spares and makes two rows of four, the count the list must return to
  // after equipping.
  Plant(cards, 6);
  UIPvPDeckPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  UIPvPDeckPopupView& view = *popup->View();
  CardSelector& selector = *view.Selector.Get();

  // A pool card already in the deck is not picked from the pool; a deck card is.
  UICard* pooled = PoolWidget(view, cards[0]->Key);
  ASSERT_NE(pooled, nullptr);
  Tap(*pooled);
  EXPECT_FALSE(Active(&selector)) << "a deck card in the pool list";
  Tap(*DeckWidget(view, 1));
  EXPECT_TRUE(Active(&selector));
  EXPECT_EQ(selector.CardData, cards[1]);
  StepReal(0.2);
  EXPECT_NEAR(selector.transform().localScale().x, UIPvPDeckPopupView::kDeckSelectorScale, 1e-3) << "over the deck";

  // A spare pool card: selected, then equipped through the selector's button.
  UICard* spare = PoolWidget(view, cards[7]->Key);
  ASSERT_NE(spare, nullptr);
  Tap(*spare);
  ASSERT_EQ(selector.CardData, cards[7]);
  StepReal(0.2);
  EXPECT_NEAR(selector.transform().localScale().x, UIPvPDeckPopupView::kInvenSelectorScale, 1e-3) << "over the pool";
  ASSERT_TRUE(Active(selector.GoEquipButton.get()));
  Tap(selector.GoEquipButton->transform());
  ASSERT_EQ(popup->Model->EquipData, cards[7]);
  EXPECT_TRUE(popup->Model->CellInvenDataList.empty()) << "the pool list empties while equipping";
  EXPECT_EQ(view.Scroll->numberOfCells(), 0);
  ASSERT_TRUE(Active(view.ChangeFrame.Get()));

  // A copy, since the deck list itself changes when the swap goes through.
  const std::vector<std::string> before = Pool().deck.keyList;
  Tap(*dynamic_cast<UICard*>(view.ChangeFrame->Card.get()));
  EXPECT_EQ(popup->Model->EquipData, cards[7]) << "the card being equipped does nothing";
  EXPECT_EQ(Pool().deck.keyList, before);

  Tap(*DeckWidget(view, 2));
  std::vector<std::string> want = before;
  // Only slot 2 changes: 0 1 2 3 4 5 becomes 0 1 7 3 4 5.
  want[2] = cards[7]->Key;
  EXPECT_EQ(Pool().deck.keyList, want) << "that slot, the order kept";
  EXPECT_FALSE(popup->Model->IsEquipMode());
  EXPECT_EQ(view.Scroll->numberOfCells(), 2);
  EXPECT_FALSE(Active(view.ChangeFrame.Get()));
  EXPECT_EQ(Count("OnCardUse"), 1);
  StepReal(0.1);
  // Read through a second GameData, so it passes only if the swap has reached the disk and not
  // just the live profile.
  EXPECT_EQ(SavedProfile()->User().pvpDeckPool.deck.keyList, want) << "saved";

  // Equip mode left by its cancel button: the pool comes back, the deck unchanged.
  UIStateManager::Send(EventName::OnCardUse, static_cast<BaseCardData*>(cards[2]));
  ASSERT_TRUE(popup->Model->IsEquipMode());
  // The button is found by its child name in the prefab, so renaming that child breaks this step.
  Tap(view.ChangeFrame->transform().Find("Cancel")->gameObject().transform());
  EXPECT_FALSE(popup->Model->IsEquipMode());
  EXPECT_EQ(view.Scroll->numberOfCells(), 2);
  EXPECT_EQ(Pool().deck.keyList, want);
}

TEST_F(PvPDeckPopupTest, TheHubsEditDeckButtonOpensTheDeckAndClosingItRedrawsTheHub) {
  Start();
  const std::vector<CardData*> cards = Cards(8);
  Plant(cards, 6);
  UIStateManager::Send(EventName::OpenChallengePvPPopup);
  UIChallengePvPPopupState* hub = Top<UIChallengePvPPopupState>();
  ASSERT_TRUE(hub && hub->View());
  StepReal(0.6);
  Tap(hub->View()->ButtonDeck);
  StepReal(0.5);
  UIPvPDeckPopupState* popup = Top<UIPvPDeckPopupState>();
  ASSERT_TRUE(popup && popup->View());
  // Sends the message the selector's equip button would send, so the test goes straight to equip
  // mode.
  UIStateManager::Send(EventName::OnCardUse, static_cast<BaseCardData*>(cards[7]));
  Tap(*DeckWidget(*popup->View(), 0));
  ASSERT_EQ(Pool().deck.keyList[0], cards[7]->Key);
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);
  // The same hub instance must come back, since it stayed in the popup chain beneath the deck
  // popup.
  ASSERT_EQ(Top<UIChallengePvPPopupState>(), hub);
  UICardSmall* first = hub->View()->CardSmalls.empty() ? nullptr : hub->View()->CardSmalls[0].Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetBaseCardData(), cards[7]) << "the hub shows the edited deck";
}

TEST_F(PvPDeckPopupTest, ACardAlreadyInTheDeckIsNotEquippedASecondTime) {
  Start();
  const std::vector<CardData*> cards = Cards(8);
  Plant(cards, 6);
  UIPvPDeckPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  // The card sits in slot 3, so equip mode is refused. The tap on slot 0 is then an ordinary
  // selection and cannot write the same key into a second slot.
  UIStateManager::Send(EventName::OnCardUse, static_cast<BaseCardData*>(cards[3]));
  EXPECT_FALSE(popup->Model->IsEquipMode());
  Tap(*DeckWidget(*popup->View(), 0));
  EXPECT_EQ(std::count(Pool().deck.keyList.begin(), Pool().deck.keyList.end(), cards[3]->Key), 1);
}

TEST_F(PvPDeckPopupTest, TheCardPathOpensItsPopupsAndAnswersBothQuestionsYes) {
  Start();
  const std::vector<CardData*> cards = Cards(8);
  Plant(cards, 6);
  UIPvPDeckPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  Tap(*DeckWidget(*popup->View(), 0));
  CardSelector& selector = *popup->View()->Selector.Get();
  ASSERT_TRUE(Active(selector.GoInfoButton.get()));
  messages.clear();
  Tap(selector.GoInfoButton->transform());
  const auto open = std::find(messages.begin(), messages.end(), "OpenCardInfoPopup");
  ASSERT_NE(open, messages.end());
  // The search starts at the open message, so the enable message only counts when it comes later;
  // an earlier one would not satisfy the check.
  EXPECT_NE(std::find(open, messages.end(), "OnCardInfoPopupUseButtonEnable"), messages.end()) << "right after it";

  for (std::string_view question : {EventName::OnCheckCardUse, EventName::OnCheckCardUpgrade}) {
    // The returned handle gives access to the answer in OutParams once the popup has handled the
    // question.
    MessageHandle answer = UIStateManager::SendDontRemove(question, {});
    ASSERT_TRUE(answer && IsType<bool>(answer->OutParams)) << question;
    EXPECT_TRUE(Cast<bool>(answer->OutParams)->item1) << question;
  }
  messages.clear();
  UIStateManager::Send(EventName::OnCardUpgrade, cards[0]);
  ASSERT_EQ(Count("OnGold"), 1);
  EXPECT_EQ(Count("OpenCardLevelupPopup"), 1);
}

TEST_F(PvPDeckPopupTest, AVideoDrawsANewPoolOnceAndPastTheLimitNoVideoIsOffered) {
  Start();
  Plant(Cards(12), 6);
  // Read from the shipped table, so the test follows a change of the value. It must be above zero,
  // or the first draw would already be past the limit.
  const int limit = TableData::GetDefineInt("DefineValue_PVP_DECKPOOL_REFLASH_DAILTY_COUNT");
  ASSERT_GT(limit, 0);
  UIPvPDeckPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  UIPvPDeckPopupView& view = *popup->View();
  EXPECT_EQ(view.TextDeckReflash->text(),
            LocalizeManager::Localize("Localize_Common_276") + "\n(0/" + std::to_string(limit) + ")");
  EXPECT_FALSE(Active(view.GoReflashDeckDone.Get()));

  // A video that fails changes nothing.
  const std::vector<std::string> pool = Pool().keyList;
  ServiceSettings::Get().adsWatchedWithoutAdapter = false;
  Tap(view.ButtonAdsReflash);
  // Waits much longer than the 1.5 s used for a watched video, so an unchanged pool is not just
  // one read too early.
  StepReal(8);
  EXPECT_EQ(Pool().reflashCount, 0);
  EXPECT_EQ(Pool().keyList, pool);
  EXPECT_EQ(Count("OnPvPDeckReflashAll"), 0);

  // A video watched: one more draw, the toast, the deck fading in card by card.
  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  Tap(view.ButtonAdsReflash);
  StepReal(1.5);
  EXPECT_EQ(Pool().reflashCount, 1);
  // The count runs from the start of the test: the failed video added nothing, so this single
  // message belongs to the watched one.
  EXPECT_EQ(Count("OnPvPDeckReflashAll"), 1);
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), LocalizeManager::Localize("Localize_Toast_65")), toasts.end());
  EXPECT_EQ(SavedProfile()->User().pvpDeckPool.reflashCount, 1) << "the draw is counted in the save";

  // At the limit: the done mark, and the button offers no video.
  Pool().reflashCount = limit;
  // The count was written straight into the profile, which does not redraw the view, so the
  // refresh is called by hand.
  view.OnRefresh();
  EXPECT_TRUE(Active(view.GoReflashDeckDone.Get()));
  // Calls the handler directly rather than tapping, so the limit check inside it is tested even if
  // the done mark covers the button.
  view.OnAdsReflashDeckAllClick();
  StepReal(1.5);
  EXPECT_EQ(Pool().reflashCount, limit);
  EXPECT_EQ(Count("OnPvPDeckReflashAll"), 1);
}

TEST_F(PvPDeckPopupTest, TheNewDeckFadesInAtTenthSecondSteps) {
  Start();
  Plant(Cards(12), 6);
  // The day's pool not seen yet: the first showing fades the deck in, once.
  Pool().isDailyNewDeck = true;
  // Open is not used because its half second would run through most of the fade before the first
  // check.
  UIStateManager::Send(EventName::OpenPvPDeckPopup, PopupCallback());
  UIPvPDeckPopupState* popup = Top<UIPvPDeckPopupState>();
  ASSERT_TRUE(popup && popup->View());
  UIPvPDeckPopupView& view = *popup->View();
  EXPECT_FALSE(Pool().isDailyNewDeck);
  // The last of the six cards is due at 0.5 s, so right after opening it is still hidden.
  EXPECT_FALSE(Active(DeckWidget(view, 5)));
  auto shown = [&] {
    int n = 0;
    for (size_t i = 0; i < 6; ++i) n += Active(DeckWidget(view, i)) ? 1 : 0;
    return n;
  };
  // Card i appears at i x 0.1 s. At 0.25 s cards 0, 1 and 2 are in, and at 0.55 s card 5, due at
  // 0.5 s, is in as well.
  Run(0.25);
  EXPECT_EQ(shown(), 3) << "0, 0.1 and 0.2 s";
  Run(0.3);
  EXPECT_EQ(shown(), 6);
  // The timer's later refreshes play nothing more.
  DeckWidget(view, 0)->gameObject().SetActive(false);
  Run(0.5);
  EXPECT_FALSE(Active(DeckWidget(view, 0)));
}

TEST_F(PvPDeckPopupTest, TheAverageManaCostHasOneDecimalAndAnEmptyDeckShowsZero) {
  Start();
  std::vector<CardData*> deck;
  // The costs add up to 24, and 24 / 6 gives 4.0. Cost 4 appears twice, so the filter skips cards
  // already picked and the deck gets six different cards.
  for (int cost : {3, 4, 5, 2, 6, 4}) {
    std::vector<CardData*> found = Cards(1, [&](const CardData& c) {
      return c.TableCardData()->cost == cost && std::find(deck.begin(), deck.end(), &c) == deck.end();
    });
    ASSERT_EQ(found.size(), 1u) << "a card costing " << cost;
    deck.push_back(found[0]);
  }
  const std::string prefix = LocalizeManager::Localize(UIPvPCardDeckFrame::kAverageText) + " : ";
  struct Case {
    size_t cards;
    std::string shown;
  };
  // The second case keeps all six cards in the pool and empties only the deck, where an average
  // would otherwise divide by zero.
  for (const Case& c : {Case{6, "4.0"}, Case{0, "0.0"}}) {
    Plant(deck, c.cards);
    UIPvPDeckPopupState* popup = Open();
    ASSERT_TRUE(popup && popup->View());
    EXPECT_EQ(popup->View()->DeckFrame->TextAverageManaCost->text(), prefix + c.shown);
    UIStateManager::Send(EventName::ClosePopup);
    StepReal(0.5);
  }
}

TEST_F(PvPDeckPopupTest, TheEquipModeScreenShowsTheChosenCardOverTheDeck) {
  Start();
  const std::vector<CardData*> cards = Cards(12);
  Plant(cards, 6);
  UIPvPDeckPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  // cards[9] is outside the six deck cards, so the message starts equip mode.
  UIStateManager::Send(EventName::OnCardUse, static_cast<BaseCardData*>(cards[9]));
  StepReal(0.3);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "pvp_deck_equip_mode");
  // Pixel rows from the top on the 540 x 960 screen: the chosen card's
  // frame in the middle with the red cancel button below, and no pool card
  // beside it; the tool buttons stay above.
  EXPECT_TRUE(uitest::Near(frame.GetPixel(205, 640), Rgba8{0xFF, 0xAA, 0x46, 255}, 30)) << "the chosen card";
  EXPECT_TRUE(uitest::Near(frame.GetPixel(210, 800), Rgba8{0xD9, 0x53, 0x4F, 255}, 30)) << "the cancel button";
  // Equip mode empties the pool list, so the dark background must show beside the chosen card.
  // These points are tied to the popup's layout and need new positions when it moves.
  EXPECT_TRUE(uitest::Near(frame.GetPixel(120, 640), Rgba8{0x05, 0x09, 0x14, 255}, 20)) << "no pool card";
  EXPECT_TRUE(uitest::Near(frame.GetPixel(235, 352), Rgba8{0x4C, 0xAF, 0x6A, 255}, 30)) << "the recommend button";
  EXPECT_TRUE(Active(popup->View()->ChangeFrame.Get()));
}

}  // namespace
}  // namespace qm::offertest
