// The ladder widgets: arena rows with the cards they unlock, milestone rows
// and their claim order, and the milestone bar's rate, bubble divider and
// the cases the tables do not promise (below the bounds, equal bounds,
// nothing left to claim, a widget left before its bubble step).
#include <gtest/gtest.h>

#include <cmath>

#include "app/resource_manager.h"
#include "data/arena_data.h"
#include "data/card_data.h"
#include "data/pvp_data.h"
#include "data/table_ladder.h"
#include "data/user_data.h"
#include "ui/widgets/ui_battle_list.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

// Drives the ladder widgets by writing trophies and claim counts into the shared user data,
// entering a widget and reading back its texts, sprites, visible children and sent messages. The
// player state has to be in place before OnEnter, because that call draws it. The first test
// covers the bar's arithmetic alone; the bar tests after it repeat those rules on a built widget
// and step the engine, since the bubble is placed after entry.
class BattleListTest : public WidgetTest {
 protected:
  ArenaData& Arena(int index) { return *Data::User().arenaList.at(size_t(index)); }
  Vector3 WorldOf(const Component& w, const std::string& path) { return FindRelative(w.transform(), path)->position(); }
};

TEST_F(BattleListTest, RateAndBubbleDividerTable) {
  struct Case {
    float c, lower, upper;
    int segments;
    float rate;
    int index;
  };
  // The index is the rate times the segments, rounded down: 0.99 x 4 = 3.96 gives 3. At 80 the
  // rate keeps its sign, (80 - 100) / 100 = -0.2, while the index stops at 0, where rounding -0.8
  // down would give -1. Equal bounds leave no span to divide by, so the rate is 1 or 0.
  const Case cases[] = {
      {150, 100, 200, 4, 0.5f, 2},    // three milestones, halfway: the third divider
      {175, 100, 200, 4, 0.75f, 3},   // three quarters: index 3 = count, the end
      {199, 100, 200, 4, 0.99f, 3},
      {80, 100, 200, 4, -0.2f, 0},    // below the bounds: never a negative divider
      {100, 100, 100, 4, 1, 4},       // equal bounds, reached
      {99, 100, 100, 4, 0, 0},        // equal bounds, not yet
  };
  for (const Case& c : cases) {
    const float rate = UIBaseBattleProgress::Rate(c.c, c.lower, c.upper);
    EXPECT_FLOAT_EQ(rate, c.rate) << c.c << " in " << c.lower << ".." << c.upper;
    EXPECT_EQ(UIBaseBattleProgress::BubbleIndex(rate, c.segments), c.index) << c.c;
  }
}

TEST_F(BattleListTest, BarFillsBetweenTheRungsAndPutsTheBubbleOnItsDivider) {
  ArenaData& arena = Arena(1);
  // The bar runs from the last milestone of the arena before to the first milestone of the arena
  // after, so the arena under test needs a neighbour on both sides.
  const int lower = Arena(0).GetLastTrophy(), upper = Arena(2).GetFirstTrophy();
  const int count = int(arena.GetRewardDataList().size());
  struct Case {
    int trophy;
    std::string anchor;
  };
  // Halfway sits on divider floor(0.5 x segments); from count / segments of
  // the way on, the bubble sits at the end (the next arena opens just after).
  const int nearEnd = lower + int(std::ceil(float(count) / float(count + 1) * float(upper - lower)));
  // The integer (count + 1) / 2 is the same floor: 3 milestones give D2, 2 give D1. nearEnd is
  // rounded up because one trophy less would fall short: 2 milestones over 100 trophies need 66.7,
  // and 66 gives 0.66 x 3 = 1.98, still divider 1.
  const Case cases[] = {{(lower + upper) / 2, "Bar/Divides/D" + std::to_string((count + 1) / 2)}, {nearEnd, "Bar/End"}};
  for (const Case& c : cases) {
    Data::User().trophy = c.trophy;
    ASSERT_EQ(Data::Game().GetCurrentArenaData(), &arena);
    auto& bar = MakeWidget<UIArenaProgress>("ui/widgets/UIArenaProgress");
    engine.Step();
    bar.OnEnter(&arena);
    const float rate = float(Data::User().trophy - lower) / float(upper - lower);
    EXPECT_FLOAT_EQ(bar.ImageFill->fillAmount(), rate);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(bar, "Bar/Divides/D" + std::to_string(i)), i < count) << i;
    // OnEnter fills the bar at once but leaves the bubble's placement pending; the steps below let
    // it run.
    EXPECT_TRUE(bar.bubblePending());
    engine.StepFrames(2);
    EXPECT_FALSE(bar.bubblePending());
    Vector3 bubble = WorldOf(bar, "Bubble"), target = WorldOf(bar, c.anchor);
    EXPECT_NEAR(bubble.x, target.x, 0.01) << c.anchor;
    EXPECT_EQ(TextOf(bar, "Cur/Text"), "2");
    EXPECT_EQ(TextOf(bar, "Next/Text"), "3");
    // The bob runs on the bubble's inner part.
    const float y0 = dynamic_cast<RectTransform&>(*FindRelative(bar.transform(), "Bubble/Offset")).anchoredPosition().y;
    // The check needs a frame in which the bob stands higher than at y0, so a change to its period
    // or starting phase can call for another frame count.
    engine.StepFrames(9);
    EXPECT_GT(dynamic_cast<RectTransform&>(*FindRelative(bar.transform(), "Bubble/Offset")).anchoredPosition().y, y0);
  }
}

TEST_F(BattleListTest, AtTheLastArenaTheNextNumberIsAQuestionMark) {
  const int last = int(Data::User().arenaList.size()) - 1;
  ArenaData& arena = Arena(last);
  Data::User().trophy = arena.GetLastTrophy() + 500;
  auto& bar = MakeWidget<UIArenaProgress>("ui/widgets/UIArenaProgress");
  bar.OnEnter(&arena);
  EXPECT_EQ(TextOf(bar, "Next/Text"), "?");
  // No arena follows the last one, so the span ends at its own last milestone. The rate is
  // expected to pass 1: with bounds of 4000 and 5000, 5500 trophies give 1.5.
  EXPECT_FLOAT_EQ(bar.rate(), float(Data::User().trophy - Arena(last - 1).GetLastTrophy()) /
                                  float(arena.GetLastTrophy() - Arena(last - 1).GetLastTrophy()));
}

TEST_F(BattleListTest, WithEveryMilestoneClaimedTheBarReadsThePlayersTrophies) {
  // A claim count past the end of each list leaves no milestone to claim; arenas without
  // milestones are skipped.
  for (auto& a : Data::User().arenaList)
    if (!a->GetRewardDataList().empty()) a->SetReward(int(a->GetRewardDataList().size()) + 100);
  ASSERT_EQ(Data::Game().GetCurrentArenaRewardData(), nullptr);
  ArenaData& arena = Arena(1);
  const int lower = Arena(0).GetLastTrophy(), upper = Arena(2).GetFirstTrophy();
  Data::User().trophy = (lower + upper) / 2;
  auto& bar = MakeWidget<UIArenaProgress>("ui/widgets/UIArenaProgress");
  bar.OnEnter(&arena);
  // Halving in integers can lose half a trophy: bounds of 100 and 201 give 150, a rate of 50 / 101
  // = 0.495, which the tolerance accepts.
  EXPECT_NEAR(bar.rate(), 0.5f, 0.01f);
  engine.StepFrames(2);  // and the bubble step keeps the last picture
}

TEST_F(BattleListTest, ABubbleStepDoesNotOutliveADisableOrAReentry) {
  ArenaData& arena = Arena(1);
  Data::User().trophy = Arena(1).GetFirstTrophy();
  auto& bar = MakeWidget<UIArenaProgress>("ui/widgets/UIArenaProgress");
  bar.OnEnter(&arena);
  bar.gameObject().SetActive(false);
  // Read before a frame has run, so the pending step must be dropped by the disable itself.
  EXPECT_FALSE(bar.bubblePending());
  bar.gameObject().SetActive(true);
  bar.OnEnter(&arena);
  bar.OnEnter(&Arena(0));  // re-entered before the first step ran: only the newest one runs
  EXPECT_EQ(engine.tasks().runningCount() > 0, true);
  engine.StepFrames(2);
  // The expected index uses the segments of arena 0, the one entered last; a step left over from
  // arena 1 would place the bubble by the wrong count.
  EXPECT_EQ(bar.bubbleIndex(), UIBaseBattleProgress::BubbleIndex(bar.rate(), int(Arena(0).GetRewardDataList().size()) + 1));
  // No expectation follows. The check is that frames run after the destruction without a step
  // reaching the bar.
  engine.world().Destroy(bar.gameObject());
  engine.StepFrames(3);
}

TEST_F(BattleListTest, ArenaRowsShowTheUnlockedCardsWithoutLockOrGrey) {
  ArenaData* withCards = nullptr;
  ArenaData* without = nullptr;
  for (auto& a : Data::User().arenaList) {
    const size_t n = a->GetUnlockCardDatList().size();
    // One to three cards leave at least one of the four slots empty, so the loop below meets both
    // a filled and a hidden slot.
    if (n > 0 && n < 4 && !withCards) withCards = a.get();
    if (n == 0 && !without) without = a.get();
  }
  ASSERT_NE(withCards, nullptr);
  auto& row = MakeWidget<UIArenaListFrame>("ui/widgets/UIArenaListFrame");
  // The cards are made unowned because owned ones would show neither lock nor grey anyway, and the
  // row's own rule would go untested.
  for (CardData* card : withCards->GetUnlockCardDatList()) card->isExist = false;
  row.OnEnter(withCards);
  const size_t n = withCards->GetUnlockCardDatList().size();
  for (size_t j = 0; j < 4; ++j) {
    const std::string path = "Cards/Card" + std::to_string(j) + "/UICardSmall";
    EXPECT_EQ(Shown(row, path), j < n) << j;
    if (j < n) {
      EXPECT_FALSE(Shown(row, path + "/LockFrame"));
      EXPECT_EQ(Child<Image>(row, path + "/Icon")->materialName(), "Default") << "not drawn grey though not owned";
    }
  }
  EXPECT_FALSE(Shown(row, "NoCards"));
  const TableArenaData& table = *withCards->TableArenaData();
  EXPECT_EQ(TextOf(row, "Title"), Text("Localize_Common_4") + " " + std::to_string(table.arena_num));
  EXPECT_EQ(TextOf(row, "Trophy/Text"), std::to_string(table.open_trophy));
  EXPECT_EQ(SpriteOf(row, "Picture"), table.sprite_name);
  Child<Button>(row, "Info")->Click();
  ASSERT_EQ(Names(), (std::vector<std::string>{"OpenArenaInfoPopup"}));
  EXPECT_EQ(Cast<ArenaData*>(scene->received[0].params)->item1, withCards);

  if (without) {
    row.OnEnter(without);
    EXPECT_TRUE(Shown(row, "NoCards"));
    for (int j = 0; j < 4; ++j) EXPECT_FALSE(Shown(row, "Cards/Card" + std::to_string(j) + "/UICardSmall"));
  }
}

TEST_F(BattleListTest, MilestoneRowsClaimInOrder) {
  ArenaData& arena = Arena(0);
  const BattleRewardList& milestones = arena.GetRewardDataList();
  ASSERT_GE(milestones.size(), 3u);
  Data::User().trophy = milestones[2]->rewardTrophy();  // three reached
  arena.SetReward(1);                                    // the first claimed
  struct Case {
    int index;
    bool done, lit;
    std::vector<std::string> sent;
  };
  // Lit means reached and not claimed, so rows 1 and 2 both light up, yet row 1 alone can be
  // claimed. Row 2 has to wait for it and gets a toast of its own, while the claimed row 0 and the
  // unreached row 3 share one text.
  const Case cases[] = {
      {0, true, false, {"OnToastMessage:" + Text("Localize_Toast_17")}},
      {1, false, true, {"OnBattleRewardClick"}},
      {2, false, true, {"OnToastMessage:" + Text("Localize_Toast_18")}},
      {3, false, false, {"OnToastMessage:" + Text("Localize_Toast_17")}},
  };
  for (const Case& c : cases) {
    auto& row = MakeWidget<UIArenaListRewardFrame>("ui/widgets/UIArenaListRewardFrame");
    row.OnEnter(milestones[size_t(c.index)]);
    SCOPED_TRACE(c.index);
    EXPECT_EQ(Shown(row, "Done"), c.done);
    EXPECT_EQ(Shown(row, "Claim/Notice/Dot"), c.lit);
    EXPECT_EQ(SpriteOf(row, "Claim"), c.lit ? "Img_Button_Yellow" : "Img_Button_Gray");
    EXPECT_EQ(TextOf(row, "Threshold/Text"), std::to_string(milestones[size_t(c.index)]->rewardTrophy()));
    EXPECT_EQ(TextOf(row, "Claim/Text"), Text("Localize_Common_76"));
    Take();
    Child<Button>(row, "Claim")->Click();
    std::vector<std::string> seen;
    for (const auto& e : Take()) {
      seen.push_back(e.msg == "OnToastMessage" ? e.msg + ":" + Cast<ToastParam>(e.params)->item1.text : e.msg);
      if (e.msg == "OnBattleRewardClick") {
        EXPECT_EQ(Cast<BaseBattleRewardData*>(e.params)->item1, milestones[1]);
      }
    }
    EXPECT_EQ(seen, c.sent);
    // The reward icon names the reward and claims nothing.
    row.RewardCard->OnRewardCardClick();
    auto popover = Take();
    ASSERT_EQ(popover.size(), 1u);
    EXPECT_EQ(popover[0].msg, "OnPopover");
  }
}

TEST_F(BattleListTest, PvPRowsSayCrownsWhenNotReached) {
  PvPData& tier = *Data::User().pvpList.at(0);
  const BattleRewardList& milestones = tier.GetRewardDataList();
  ASSERT_FALSE(milestones.empty());
  // With no trophies the tier's last milestone is out of reach. The same press on an unreached
  // ladder row gives Localize_Toast_17 instead.
  Data::User().pvpTrophy = 0;
  auto& row = MakeWidget<UIPvPListRewardFrame>("ui/widgets/UIPvPListRewardFrame");
  row.OnEnter(milestones.back());
  Child<Button>(row, "Claim")->Click();
  EXPECT_EQ(LastToast(), Text("Localize_Toast_67"));

  auto& list = MakeWidget<UIPvPListFrame>("ui/widgets/UIPvPListFrame");
  list.OnEnter(&tier);
  EXPECT_EQ(SpriteOf(list, "Tier"), tier.TablePvPTierData()->sprite_name);
  EXPECT_EQ(TextOf(list, "Name"), Text(tier.TablePvPTierData()->name_key));
}

}  // namespace
}  // namespace qm::testing
