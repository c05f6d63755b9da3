// The card level-up popup on the stepped clock with its 120-frame opening
// clip: the upgrade from the card popup opens it over the raised card; a tap
// skips to the final state and the next closes; the back key is refused
// while it runs; the bar drains and counts on, the maximum reads MAX with no
// increases; a stopped clip never holds the presentation; stat types beyond
// the rows are dropped.
#include <gtest/gtest.h>

#include "app/animation_player.h"
#include "collection_fixture.h"
#include "data/table_card.h"
#include "data/table_stat.h"
#include "foundation/number_format.h"

namespace qm::collectiontest {
namespace {

class CardLevelUpPopupTest : public CollectionFixture {
 protected:
  // A card raised to `level` as the card popup leaves it, copies spent.
  CardData& Raised(int level = 0) {
    CardData& card = *Game().GetCardData("Card_10001");
    card.isExist = true;
    card.level = level > 0 ? level : card.GetGradeLevel() + 1;
    card.cardCount = 0;
    return card;
  }
  UICardLevelUpPopupState* Open(CardData& card) {
    Send(EventName::OpenCardLevelupPopup, CreateEventParam(&card, PopupCallback()));
    engine.Step();
    return Top<UICardLevelUpPopupState>();
  }
  UICardLevelUpPopupView& View() { return *Top<UICardLevelUpPopupState>()->View(); }
  void TapFrame() { Tap(View().Frame.get()); }
  int VisibleRows() {
    int n = 0;
    for (const Slot<UIAbility>& row : View().Abilitys) n += Shown(row);
    return n;
  }
  std::vector<std::string> RowTexts() {
    std::vector<std::string> out;
    for (const Slot<UIAbility>& row : View().Abilitys)
      if (Shown(row)) out.push_back(TextOf(row->TextValue) + "|" + TextOf(row->TextIncreaceValue));
    return out;
  }
  size_t StatTypeCount(const CardData& card) {
    return card.TableCardData()->TableStatIncreaseData->GetStatTypeEnumerator().size();
  }
};

TEST_F(CardLevelUpPopupTest, TheCardPopupsUpgradeOpensItOverTheRaisedCard) {
  OpenOwner();
  CardData& card = *Game().GetCardData("Card_10001");
  card.isExist = true;
  card.level = card.GetGradeLevel();
  auto next = card.GetNextLevelData();
  card.cardCount = next->CostCard();
  User().gold = next->CostGoods();
  Send(EventName::OpenCardInfoPopup, CreateEventParam(&card));
  Run(0.6);
  auto* info = Top<UICardInfoPopupState>();
  ASSERT_NE(info, nullptr);
  Tap(info->View()->ButtonUpgrade.get());
  auto* levelUp = Top<UICardLevelUpPopupState>();
  ASSERT_NE(levelUp, nullptr);
  EXPECT_EQ(levelUp->Model->CardData, &card);
  EXPECT_EQ(levelUp->Model->PrevCardData->level, card.level - 1) << "it sees the card already raised";
}

TEST_F(CardLevelUpPopupTest, ATapAtFrameTwentySkipsToTheEndTheNextClosesAndTheBackKeyWaits) {
  OpenOwner();
  // The full run first, to know the final picture.
  CardData& card = Raised();
  ASSERT_NE(Open(card), nullptr);
  ASSERT_NE(View().OpenAnimation.Get(), nullptr);
  BackKey();
  EXPECT_NE(Top<UICardLevelUpPopupState>(), nullptr) << "the back key is refused while it runs";
  Run(2.0 + 0.8 * double(std::min(StatTypeCount(card), View().Abilitys.size())) + 1.2);
  ASSERT_FALSE(Top<UICardLevelUpPopupState>()->Model->IsAnimation);
  const std::vector<std::string> finalRows = RowTexts();
  const std::string finalLevel = TextOf(View().CardProgress->TextLevelValue);
  const std::string finalStack = TextOf(View().CardProgress->TextCardStack);
  EXPECT_EQ(finalLevel, std::to_string(card.level));
  EXPECT_TRUE(Shown(View().TextSkip));
  BackKey();
  Run(0.5);
  EXPECT_EQ(owner->Popup, nullptr) << "complete, the back key closes it";

  ASSERT_NE(Open(card), nullptr);
  Steps(19);  // the opening clip stands at frame 20
  EXPECT_LT(View().OpenAnimation->GetAnimationFrame(), 35.f);
  EXPECT_FALSE(Shown(View().TextSkip));
  TapFrame();
  EXPECT_FALSE(Top<UICardLevelUpPopupState>()->Model->IsAnimation);
  EXPECT_EQ(RowTexts(), finalRows);
  EXPECT_EQ(TextOf(View().CardProgress->TextLevelValue), finalLevel);
  EXPECT_EQ(TextOf(View().CardProgress->TextCardStack), finalStack);
  EXPECT_TRUE(Shown(View().TextSkip));
  Run(1.0);
  EXPECT_EQ(RowTexts(), finalRows) << "nothing counts on after the skip";
  TapFrame();
  Run(0.5);
  EXPECT_EQ(owner->Popup, nullptr);
}

TEST_F(CardLevelUpPopupTest, TheBarDrainsAfterFrameThirtyFiveThenTheRowsCountOneByOne) {
  OpenOwner();
  CardData& card = Raised();
  auto reached = card.GetLevelData(card.level);
  ASSERT_NE(reached, nullptr);
  ASSERT_GT(reached->CostCard(), 0);
  ASSERT_NE(Open(card), nullptr);
  Steps(30);
  EXPECT_EQ(VisibleRows(), 0);
  Steps(6 + 24);  // past frame 35 and half the drain
  const std::string draining = TextOf(View().CardProgress->TextCardStack);
  EXPECT_EQ(TextOf(View().CardProgress->TextLevelValue), std::to_string(card.level - 1)) << "drains on the old level";
  EXPECT_NE(draining, Format("{0}/{1}", reached->CostCard(), reached->CostCard()));
  Run(0.5);
  EXPECT_EQ(TextOf(View().CardProgress->TextLevelValue), std::to_string(card.level));
  EXPECT_EQ(VisibleRows(), 0) << "the rows wait for the opening clip";
  Run(2.0 - 1.5 + 0.1);  // the clip has ended: the first row
  EXPECT_EQ(VisibleRows(), 1);
  Run(0.8);
  EXPECT_EQ(VisibleRows(), 2);
  EXPECT_TRUE(Top<UICardLevelUpPopupState>()->Model->IsAnimation);
}

TEST_F(CardLevelUpPopupTest, TheMaximumReadsMaxWithNoIncreasesAndAStoppedClipHoldsNothing) {
  OpenOwner();
  CardData& card = Raised();
  card.level = card.GetMaxLevel();
  ASSERT_NE(Open(card), nullptr);
  // The clip stops at once: every wait on it is over.
  View().OpenAnimation->OnStop();
  Run(0.8 * double(std::min(StatTypeCount(card), View().Abilitys.size())) + 2.5);
  ASSERT_FALSE(Top<UICardLevelUpPopupState>()->Model->IsAnimation) << "the presentation ended without the clip";
  EXPECT_EQ(TextOf(View().CardProgress->TextCardStack), "0/MAX");
  for (const Slot<UIAbility>& row : View().Abilitys) {
    if (!Shown(row)) continue;
    EXPECT_EQ(TextOf(row->TextIncreaceValue), "") << "no increase at the top";
  }
}

TEST_F(CardLevelUpPopupTest, StatTypesBeyondTheRowsAreDropped) {
  OpenOwner();
  CardData& card = Raised();
  auto& increases = const_cast<TableStatIncreaseData*>(card.TableCardData()->TableStatIncreaseData)->stat_dict;
  const auto kept = increases;
  // More stat types than the template has rows.
  for (eStatType extra : {eStatType::AtkSpeed, eStatType::MoveSpeed, eStatType::BattleTime, eStatType::HpRecovery})
    increases.push_back({extra, 1, 0});
  ASSERT_NE(Open(card), nullptr);
  const size_t rows = View().Abilitys.size();
  ASSERT_GT(rows, 0u);
  ASSERT_GT(increases.size(), rows);
  TapFrame();
  EXPECT_EQ(VisibleRows(), int(rows));
  increases = kept;
}

}  // namespace
}  // namespace qm::collectiontest
