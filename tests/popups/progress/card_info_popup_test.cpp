// The card information popup: the upgrade's refusals, payment and level
// gain, the one completion message after upgrades, the use request, the stat
// rows with their card markers, what an owned, locked and unlocked card
// shows, the skin button, the drag hint and the popovers.
#include <gtest/gtest.h>

#include <cmath>

#include "collection_fixture.h"
#include "data/table_card.h"
#include "data/table_stat.h"
#include "data/building_skin_data.h"
#include "foundation/number_format.h"
#include "ui/ui_popover.h"

namespace qm::collectiontest {
namespace {

// The popup is opened and closed by the game's own messages, then read through the view on top.
// There is no SetUp here, so a test calls OpenOwner or OpenOwnerWithoutLevelUps before its first
// Open.
class CardInfoPopupTest : public CollectionFixture {
 protected:
  // A Normal card, owned, at its start level with the copies and gold its next level costs.
  CardData& ReadyCard(const std::string& key = "Card_10001") {
    // This is the game's live record, not a copy: a later call for the same key resets the same
    // card, which lets a looping test start each case afresh.
    CardData& card = *Game().GetCardData(key);
    card.isExist = true;
    card.level = card.GetGradeLevel();
    // Read after the level is set, because the costs belong to the level above the current one. A
    // missing row fails the expectation and leaves copies and gold at 0.
    auto next = card.GetNextLevelData();
    EXPECT_NE(next, nullptr);
    card.cardCount = next ? next->CostCard() : 0;
    User().gold = next ? next->CostGoods() : 0;
    // High enough that a card's experience raises no player level.
    User().level = 30;
    User().exp = 0;
    return card;
  }
  // Null when the popup on top is not a card information popup, so callers assert the result
  // before they touch the view.
  UICardInfoPopupState* Open(CardData* card) {
    Send(EventName::OpenCardInfoPopup, CreateEventParam(card));
    Run(0.6);  // past the opening animation
    return Top<UICardInfoPopupState>();
  }
  // For use only while the popup is on top. The view is looked up on each call, so a test that
  // closes and reopens the popup reads the new opening.
  UICardInfoPopupView& View() {
    UICardInfoPopupState* popup = Top<UICardInfoPopupState>();
    EXPECT_NE(popup, nullptr);
    EXPECT_NE(popup->View(), nullptr);
    return *popup->View();
  }
  void TapUpgrade() { Tap(View().ButtonUpgrade.get()); }
  // With level-up popups off, the information popup stays on top after an upgrade, so a test can
  // tap again or read the view straight away.
  void OpenOwnerWithoutLevelUps() {
    OpenOwner();
    owner->openLevelUps = false;
  }
  void Close() {
    Send(EventName::ClosePopup);
    Run(0.6);
  }
  std::string LastToast() const { return toasts.empty() ? std::string() : toasts.back(); }
};

// Each case starts from a card that can just be upgraded and takes away what the refusal needs. A
// refusal must leave level, copies and gold as they were and send no upgrade message.
TEST_F(CardInfoPopupTest, UpgradeRefusalsPaymentAndTheLevelGained) {
  OpenOwnerWithoutLevelUps();
  struct Case {
    std::string what;
    bool answers;
    int level;        // 0: the start level, -1: the maximum
    int copiesShort;  // copies below the next level's cost
    int goldShort;
    std::string toast;  // "" when the upgrade goes through or the payment refuses
    bool upgraded;
  };
  // The order of the checks shows in the second case: with no answer and the maximum level both
  // true, the toast is 9 and not 10, so the answer is asked for first.
  const Case cases[] = {
      {"no answer", false, 0, 0, 0, "Localize_Toast_9", false},
      {"no answer at the maximum", false, -1, 0, 0, "Localize_Toast_9", false},
      {"at the maximum", true, -1, 0, 0, "Localize_Toast_10", false},
      {"a copy short", true, 0, 1, 0, "Localize_Toast_11", false},
      {"gold short", true, 0, 0, 1, "", false},
      {"exactly the cost", true, 0, 0, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CardData& card = ReadyCard();
    if (c.level < 0) card.level = card.GetMaxLevel();
    // Taken before the tap, because afterwards the same call would give the row one level higher;
    // the reward expected below is this row's.
    auto next = card.GetNextLevelData();
    card.cardCount -= c.copiesShort;
    User().gold -= c.goldShort;
    // Noted after the shortages are taken off, so a refused upgrade is compared with what the
    // player really held at the tap.
    const int level = card.level, copies = card.cardCount, gold = User().gold, exp = User().exp;
    owner->answers = c.answers;
    ASSERT_NE(Open(&card), nullptr);
    // Cleared after the opening, so what is read below comes from the tap alone. LastToast gives
    // an empty string for an empty list, which is how a case without a toast is matched.
    toasts.clear();
    messages.clear();
    TapUpgrade();
    EXPECT_EQ(LastToast(), c.toast.empty() ? "" : Text(c.toast));
    if (c.upgraded) {
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(card.level, level + 1);
      EXPECT_EQ(card.cardCount, 0);
      EXPECT_EQ(User().gold, 0);
      // The reward's fraction is dropped, not rounded: a reward of 4.9 would add 4.
      EXPECT_EQ(User().exp, exp + int(std::trunc(next->Reward())));
      EXPECT_EQ(Count(EventName::OnCardUpgrade), 1);
    } else {
      EXPECT_EQ(card.level, level);
      EXPECT_EQ(card.cardCount, copies);
      EXPECT_EQ(User().gold, gold);
      EXPECT_EQ(Count(EventName::OnCardUpgrade), 0);
    }
    // Whatever a refusal opened (the way to the shop) goes with the popup.
    while (owner->Popup) {
      owner->Popup->SelfRemove(true);
      Run(0.6);
    }
  }
}

// The completion message belongs to the closing of the popup and not to the single upgrade: none
// without an upgrade, one after two, and none again for a later visit without one.
TEST_F(CardInfoPopupTest, OneCompletionAfterTwoUpgradesNoneWithoutAndTheMaximumReadsMax) {
  OpenOwnerWithoutLevelUps();
  CardData& card = ReadyCard();
  ASSERT_NE(Open(&card), nullptr);
  messages.clear();
  Close();
  EXPECT_EQ(Count(EventName::OnCardUpgradeComplete), 0);

  // Two upgrades, the second one reaching the top when the grade has only two more levels.
  card.level = card.GetMaxLevel() - 2;
  ASSERT_NE(Open(&card), nullptr);
  for (int i = 0; i < 2; ++i) {
    // Fetched on every pass since the cost changes with the level. From two below the maximum, the
    // first pass reaches one below and the second the maximum.
    auto next = card.GetNextLevelData();
    ASSERT_NE(next, nullptr);
    card.cardCount = next->CostCard();
    User().gold = next->CostGoods();
    TapUpgrade();
  }
  EXPECT_EQ(card.level, card.GetMaxLevel());
  EXPECT_EQ(TextOf(View().TextUpgradeGoldCost), "MAX");
  EXPECT_EQ(TextOf(View().TextUpgradeExp), "MAX");
  EXPECT_FALSE(Shown(View().GoLevelUpButton));
  EXPECT_TRUE(Shown(View().GoLevelMaxButton));
  // Emptied between the last upgrade and the close, so the one completion counted below must have
  // been sent by closing.
  messages.clear();
  Close();
  EXPECT_EQ(owner->Popup, nullptr);
  EXPECT_EQ(Count(EventName::OnCardUpgradeComplete), 1);
  // The next opening starts afresh.
  ASSERT_NE(Open(&card), nullptr);
  messages.clear();
  Close();
  EXPECT_EQ(Count(EventName::OnCardUpgradeComplete), 0);
}

TEST_F(CardInfoPopupTest, UseAsksTheScreenBelowAndTheDeckPopupCanHideIt) {
  OpenOwner();
  CardData& card = ReadyCard("Card_10006");  // not in the starting deck
  ASSERT_FALSE(card.IsEquip());
  // The screen below refuses first: the player gets a toast and no card is recorded as used. With
  // answers on, the same tap hands over this very card.
  owner->answers = false;
  ASSERT_NE(Open(&card), nullptr);
  ASSERT_TRUE(Shown(View().ButtonUse));
  Tap(View().ButtonUse.get());
  EXPECT_EQ(LastToast(), Text("Localize_Toast_12"));
  EXPECT_TRUE(owner->used.empty());
  Close();

  owner->answers = true;
  ASSERT_NE(Open(&card), nullptr);
  Tap(View().ButtonUse.get());
  Run(0.6);
  ASSERT_EQ(owner->used.size(), 1u);
  EXPECT_EQ(owner->used[0], &card);
  EXPECT_EQ(owner->Popup, nullptr) << "the popup leaves for the equip mode";

  // Opened from the deck popup: hidden for the whole visit, shown again at the next opening.
  ASSERT_NE(Open(&card), nullptr);
  Send(EventName::OnCardInfoPopupUseButtonEnable, CreateEventParam(false));
  EXPECT_FALSE(Shown(View().ButtonUse));
  // A skin change reaches the open popup here, and the button must stay hidden: the deck popup's
  // request has to outlast such a message.
  Send(EventName::OnSkinEquip);
  EXPECT_FALSE(Shown(View().ButtonUse));
  Close();
  ASSERT_NE(Open(&card), nullptr);
  EXPECT_TRUE(Shown(View().ButtonUse));
  // A card of the deck has nothing to be put in.
  Close();
  CardData& deck = ReadyCard("Card_10001");
  ASSERT_TRUE(deck.IsEquip());
  ASSERT_NE(Open(&deck), nullptr);
  EXPECT_FALSE(Shown(View().ButtonUse));
}

// The stat view list of a card's row, changed for one test.
std::vector<StatViewEntry>& StatListOf(const std::string& key) {
  const TableCardData* row = TableData::GetTableCardData(key);
  // The reference is to the shared table's own list, so an assignment through it changes what the
  // popup draws and lasts until the old list is put back.
  return const_cast<TableStatViewData*>(row->TableStatViewData)->statList;
}

TEST_F(CardInfoPopupTest, StatRowsFollowCardMarkersAndEndAtOnesAlreadyMet) {
  OpenOwner();
  const std::string a = "Card_10001", b = "Card_10002";
  // Copies, not references: the loop overwrites both lists, and the cases and the restoring at the
  // end need the original entries.
  const std::vector<StatViewEntry> listA = StatListOf(a), listB = StatListOf(b);
  ASSERT_GE(listA.size(), 2u);
  ASSERT_GE(listB.size(), 2u);
  // A marker is an entry with no stat type whose name key is a card's key.
  auto marker = [](const std::string& key) { return StatViewEntry{eStatType::None, key, eStatExpressionType::None, 0}; };
  CardData& shown = *Game().GetCardData(a);
  shown.level = 3;
  struct Case {
    std::string what;
    std::vector<StatViewEntry> a, b;
    // Per slot: the card whose stats it reads ("" for a shown marker) and the entry's name key.
    std::vector<std::pair<std::string, std::string>> rows;
  };
  const std::vector<StatViewEntry> plainB = {listB[0], listB[1]};
  // A marker for a card not yet met switches to that card's list for good, so listA[1] is missing
  // from the second case. In the last case slot 0 is a's entry, the marker leads to b's entry in
  // slot 1, and b's marker back to a, already met, is drawn as an ordinary row of b in slot 2.
  const Case cases[] = {
      {"absent card: an ordinary row", {listA[0], marker("Card_99999"), listA[1]}, plainB,
       {{a, listA[0].nameKey}, {a, "Card_99999"}, {a, listA[1].nameKey}}},
      {"present card: its entries from the marker on", {listA[0], marker(b), listA[1]}, plainB,
       {{a, listA[0].nameKey}, {b, listB[0].nameKey}, {b, listB[1].nameKey}}},
      {"a card marking itself first", {marker(a), listA[0]}, plainB, {{a, a}, {a, listA[0].nameKey}}},
      {"two cards marking each other", {listA[0], marker(b)}, {listB[0], marker(a)},
       {{a, listA[0].nameKey}, {b, listB[0].nameKey}, {b, a}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatListOf(a) = c.a;
    StatListOf(b) = c.b;
    // Kept in scope beside the rows, whose cards are read through pointers until the end of the
    // case.
    std::vector<std::unique_ptr<CardData>> made;
    std::vector<CardStatRow> rows = WalkCardStatRows(shown, 10, made);
    // The order of the returned rows is not relied on. Once sorted, slot i at index i proves that
    // the slots run from 0 without gaps or duplicates.
    std::sort(rows.begin(), rows.end(), [](const CardStatRow& x, const CardStatRow& y) { return x.slot < y.slot; });
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].slot, int(i));
      EXPECT_EQ(rows[i].card->Key, c.rows[i].first) << i;
      EXPECT_EQ(rows[i].entry->nameKey, c.rows[i].second) << i;
      EXPECT_EQ(rows[i].card->level, 3) << "marked cards read the shown card's level";
    }
    // The popup draws the same rows and hides the rest.
    ASSERT_NE(Open(&shown), nullptr);
    int visible = 0;
    for (const Slot<UIAbility>& row : View().AbilityList) visible += Shown(row);
    EXPECT_EQ(visible, int(c.rows.size()));
    Close();
  }
  // The table outlives this test, so both lists go back for whatever reads them next.
  StatListOf(a) = listA;
  StatListOf(b) = listB;
}

TEST_F(CardInfoPopupTest, OwnedLockedAndUnlockedCardsAndTheGradeBadges) {
  OpenOwner();
  struct Case {
    std::string key;
    bool owned;
    int bestArena;
    std::string notAvailable;  // "" when owned
  };
  const TableCardData* ranger = TableData::GetTableCardData("Card_10006");
  ASSERT_NE(ranger, nullptr);
  ASSERT_GT(ranger->gain_arena, 1);
  // The two unowned cases sit on either side of the arena limit. With a gain_arena of 3, a best
  // arena of 2 names the arena still needed, while 3 already gives the other text; the lock frame
  // shows in both.
  const Case cases[] = {
      {"Card_10001", true, 1, ""},
      {"Card_10006", false, ranger->gain_arena - 1, Format(Text("Localize_Common_31"), ranger->gain_arena)},
      {"Card_10006", false, ranger->gain_arena, Text("Localize_Common_32")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " arena " + std::to_string(c.bestArena));
    CardData& card = *Game().GetCardData(c.key);
    card.isExist = c.owned;
    User().bestArena = c.bestArena;
    ASSERT_NE(Open(&card), nullptr);
    UICardInfoPopupView& view = View();
    const TableCardData* row = card.TableCardData();
    EXPECT_EQ(TextOf(view.TextName), Text(row->name_key));
    EXPECT_EQ(Shown(view.CardProgress), c.owned);
    EXPECT_EQ(Shown(view.GoAvailableFrame), c.owned);
    EXPECT_EQ(Shown(view.GoLockFrame), !c.owned);
    EXPECT_EQ(Shown(view.GoNotAvailableFrame), !c.owned);
    if (!c.owned) {
      EXPECT_EQ(TextOf(view.TextNotAvailable), c.notAvailable);
    }
    EXPECT_TRUE(Shown(view.GoCharacterInfo));
    EXPECT_FALSE(Shown(view.GoSkillInfo));
    Close();
  }
  const std::pair<eGradeType, Color> tints[] = {
      {eGradeType::Normal, Color::FromRgba8(216, 217, 229)},
      {eGradeType::Rare, Color::FromRgba8(255, 183, 58)},
      {eGradeType::Unique, Color::FromRgba8(219, 92, 255)},
      {eGradeType::None, Color::White()},
  };
  for (const auto& [grade, colour] : tints) EXPECT_EQ(UICardInfoPopupView::GradeColor(grade), colour);
}

TEST_F(CardInfoPopupTest, TheSkinButtonAndThePopovers) {
  OpenOwner();
  CardData& card = ReadyCard();
  ASSERT_NE(Open(&card), nullptr);
  BuildingSkinData& workshop = *Game().BuildingSkinData();
  // Without the skin workshop the tap ends in a toast. Once it exists, the answer depends on
  // whether this card has skins, so the test follows the card's own data.
  workshop.isExist = false;
  Tap(View().ButtonSkin.get());
  EXPECT_EQ(LastToast(), Text("Localize_Toast_48"));
  workshop.isExist = true;
  messages.clear();
  Tap(View().ButtonSkin.get());
  if (card.IsSkin()) {
    // The clock moves a little before the counts, so the messages need not come in the same frame
    // as the tap.
    Run(0.1);
    EXPECT_EQ(Count(EventName::OpenTavrendelSkinPopup), 1);
    EXPECT_EQ(Count(EventName::OnSkinTabScroll), 1);
  } else {
    EXPECT_EQ(LastToast(), Text("Localize_Toast_59"));
  }
  messages.clear();
  Tap(View().ButtonCardTrophyInfo.get());
  EXPECT_EQ(Count(EventName::OnPopover), 1);
}

TEST_F(CardInfoPopupTest, TheDragHintShowsOnlyAfterTheUpgradeTutorialUntilTheLastPage) {
  OpenOwner();
  CardData& card = ReadyCard();
  ASSERT_FALSE(Game().IsTutorialComplete(eTutorialType::CardUpgrade));
  ASSERT_NE(Open(&card), nullptr);
  EXPECT_FALSE(Shown(View().GoFinger));
  Close();
  // Set while the popup is closed, so the hint is judged at the next opening.
  Game().SetTutorialComplete(eTutorialType::CardUpgrade);
  ASSERT_NE(Open(&card), nullptr);
  EXPECT_TRUE(Shown(View().GoFinger));
  ASSERT_TRUE(View().ScrollSnap);
  ASSERT_EQ(View().ScrollSnap->panelCount(), 2);
  // With two panels, index 1 is the last page. Reaching it hides the hint and records it as done,
  // which is why the reopened popup below no longer shows it although the upgrade tutorial is
  // still complete.
  View().ScrollSnap->GoToPanel(1, false);
  EXPECT_FALSE(Shown(View().GoFinger));
  EXPECT_TRUE(Game().IsSimpleTutorialComplete(eSimpleTutorialType::CardInfoDragFinger));
  Close();
  ASSERT_NE(Open(&card), nullptr);
  EXPECT_FALSE(Shown(View().GoFinger));
}

}  // namespace
}  // namespace qm::collectiontest
