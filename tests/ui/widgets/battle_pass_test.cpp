// The season-pass widgets: the bar with its cap and count-up, the track
// states of a row, both press cascades, the countdown row and its shared
// timer, the PvP skin-scroll note, and rewards drawn once per tier.
#include <gtest/gtest.h>

#include <set>

#include "app/timer_manager.h"
#include "data/battle_pass_data.h"
#include "data/table_progress.h"
#include "data/user_data.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "ui/widgets/ui_battle_pass.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

// Sets up a season pass by hand (stars, the last claimed tier of each track, premium bought or
// not) and checks what the bar and the reward rows draw and send. Rows are drawn on entry, so the
// pass is changed first and a row is then built or refreshed. Presses are compared as short
// strings made from the recorded messages. Countdown rows hang callbacks on one timer found by a
// shared key, and the tests count these to see that a row leaves it. Reuse is checked on a single
// re-entered row and in a real recycling list.
template <class Menu>
void SetPremium(Menu& menu, bool bought) {
  // Every entry of the menu gets the same purchase count, so it does not matter which of them the
  // pass looks at. Null entries are skipped.
  for (auto& entry : menu.shopDataList)
    if (entry) entry->userPurchaseCount = bought ? 1000 : 0;
}

class BattlePassTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // Arena 1 is enough for the rewards the tests claim. The last step of the arena cascade lowers
    // this to 0 to bring out the arena toast.
    Data::User().bestArena = 1;
  }
  BattlePassData& Pass() { return Data::BattlePass(); }
  void Premium(bool bought) {
    // The arena pass and the PvP pass have separate shop menus; both are switched together so that
    // one call serves tests of either pass.
    SetPremium(Data::User().shopMenuBattlePassData, bought);
    SetPremium(Data::User().shopMenuPvPBattlePassData, bought);
  }
  // Tiers count from 1 and OnEnter takes an index from 0, so tier 9 is entered as index 8. Each
  // call builds a new row. For PvP rows the type and the template path have to be given together,
  // since the defaults are those of the arena pass.
  template <class Row = UIBattlePassRewardFrame>
  Row& RowFor(BaseBattlePassData& pass, int tier, const char* path = "ui/widgets/UIBattlePassRewardFrame") {
    auto& row = MakeWidget<Row>(path);
    row.OnEnter(&pass, tier - 1);
    return row;
  }
  // Calls the card's handler directly rather than clicking a button, because the rows switch the
  // cards' own button off (isButtonEnable is false).
  std::vector<std::string> PressFree(UIBaseBattlePassRewardFrame& row) { return Sent([&] { row.FreeRewardCard->OnRewardCardClick(); }); }
  std::vector<std::string> PressPremium(UIBaseBattlePassRewardFrame& row) {
    return Sent([&] { row.PremiumRewardCard->OnRewardCardClick(); });
  }
  // The first Take drops messages recorded earlier, so the result holds what the action sent, in
  // order. A toast becomes "toast:" and its text, a message with a reward and a number becomes its
  // name and the number, as in "OnBattlePassRewardFree:2", and others keep their bare name.
  std::vector<std::string> Sent(const std::function<void()>& action) {
    Take();
    action();
    std::vector<std::string> seen;
    for (const auto& e : Take()) {
      if (e.msg == "OnToastMessage") seen.push_back("toast:" + Cast<ToastParam>(e.params)->item1.text);
      else if (IsType<RewardData*, int>(e.params)) seen.push_back(e.msg + ":" + std::to_string(Cast<RewardData*, int>(e.params)->item2));
      else seen.push_back(e.msg);
    }
    return seen;
  }
  static std::string Toast(const char* key) { return "toast:" + Text(key); }
};

TEST_F(BattlePassTest, BarShowsStarsOrMaxWithAnEmptyFillAtTheCap) {
  BattlePassData& pass = Pass();
  auto& bar = MakeWidget<UIBattlePassProgress>("ui/widgets/UIBattlePassProgress");
  pass.star = 3;
  bar.OnRefresh(pass);
  EXPECT_EQ(TextOf(bar, "Bar/Text"), Format("{0}/10", pass.ViewStar()));
  EXPECT_FLOAT_EQ(bar.ImageFill->fillAmount(), float(pass.ViewStar()) / 10);
  EXPECT_EQ(TextOf(bar, "Tier/Text"), std::to_string(pass.Tier()));
  EXPECT_TRUE(Shown(bar, "Star"));
  // At the star cap the text changes to MAX and the fill drops to 0 rather than to a full bar.
  pass.star = pass.GetMaxStarCount();
  bar.OnRefresh(pass);
  EXPECT_EQ(TextOf(bar, "Bar/Text"), "MAX");
  EXPECT_FLOAT_EQ(bar.ImageFill->fillAmount(), 0);
  // Every tier claimed: the max mark, whatever the stars.
  pass.star = 0;
  pass.rewardFreeTier = pass.GetBattlePassCount();
  pass.rewardPrimiumTier = pass.GetBattlePassCount();
  bar.OnRefresh(pass);
  EXPECT_TRUE(Shown(bar, "Max"));
  EXPECT_FALSE(Shown(bar, "Star"));
}

TEST_F(BattlePassTest, CountUpWritesTheShownStarsAtEveryStep) {
  Pass().star = 7;
  // Judging by the checks below, these are tier 1, 7 stars and 2 stars shown last, so the bar has
  // five stars to count up.
  UILobbyArenaModel model{1, 7, 2};
  auto& bar = MakeWidget<UIBattlePassProgress>("ui/widgets/UIBattlePassProgress");
  bar.OnRefresh(model);
  EXPECT_EQ(TextOf(bar, "Tier/Text"), "1");
  engine.StepSeconds(0.25);
  // A quarter of a second lands inside the count-up. The bar writes the number it shows back into
  // the model, which is why prevStar moves here and the text can be compared with it.
  EXPECT_GT(model.prevStar, 2);
  EXPECT_LT(model.prevStar, 7);
  EXPECT_EQ(TextOf(bar, "Bar/Text"), Format("{0}/10", model.prevStar));
  engine.StepSeconds(0.5);
  EXPECT_EQ(model.prevStar, 7);
  EXPECT_EQ(TextOf(bar, "Bar/Text"), "7/10");
  EXPECT_FLOAT_EQ(bar.ImageFill->fillAmount(), 0.7f);
  // Downwards (a new tier) shows at once, on the same tween.
  TweenOf<int> kept = bar.starTweener;
  model.star = 1;
  bar.OnRefresh(model);
  EXPECT_EQ(model.prevStar, 1);
  EXPECT_EQ(TextOf(bar, "Bar/Text"), "1/10");
  EXPECT_TRUE(bar.starTweener == kept);

  UIChallengePvPPopupGoods hub;
  hub.pvpBattlePassTier = 2;
  hub.pvpStar = 4;
  bar.OnRefresh(hub);
  // 0.75 seconds is the same total as the two waits above, enough for the count-up to end.
  engine.StepSeconds(0.75);
  EXPECT_EQ(hub.prevPvPStar, 4);
  EXPECT_EQ(TextOf(bar, "Tier/Text"), "2");
}

TEST_F(BattlePassTest, TrackStatesOfARow) {
  BattlePassData& pass = Pass();
  pass.star = 40;  // tier 5 reached
  // The table below expects tier 4 to be reached and tier 9 not to be, so the star count must keep
  // the pass between the two.
  ASSERT_GE(pass.Tier(), 4);
  pass.rewardFreeTier = 2;
  pass.rewardPrimiumTier = 1;
  // A dot marks a reached, unclaimed reward, while "next" marks the single tier straight after the
  // last claimed one. Without premium the premium dot and next mark stay off and the lock shows.
  struct Case {
    bool premium;
    int tier;
    bool freeReceived, freeDot, freeNext;
    bool premiumReceived, premiumDot, premiumNext, lock;
  };
  // The tracks advance separately: with free claimed up to 2 and premium up to 1, tier 3 is next
  // on the free track (2 + 1) but waits on the premium track, whose next is tier 2 (1 + 1).
  const Case cases[] = {
      {false, 2, true, false, false, false, false, false, true},   // free claimed, premium locked
      {false, 3, false, true, true, false, false, false, true},    // free next to claim
      {false, 4, false, true, false, false, false, false, true},   // free waiting on tier 3
      {true, 2, true, false, false, false, true, true, false},     // premium next
      {true, 3, false, true, true, false, true, false, false},     // premium waiting
      {true, 1, true, false, false, true, false, false, false},    // both claimed
      {true, 9, false, false, false, false, false, false, false},  // not reached
  };
  for (const Case& c : cases) {
    Premium(c.premium);
    auto& row = RowFor(pass, c.tier);
    SCOPED_TRACE(std::to_string(c.tier) + (c.premium ? " premium" : ""));
    EXPECT_EQ(TextOf(row, "Num/Text"), std::to_string(c.tier));
    EXPECT_EQ(Shown(row, "Free/UIRewardSmallCard/Rewarded"), c.freeReceived);
    EXPECT_EQ(Shown(row, "Free/Notice/Dot"), c.freeDot);
    EXPECT_EQ(Shown(row, "FreeNext"), c.freeNext);
    EXPECT_EQ(Shown(row, "Premium/UIRewardSmallCard/Rewarded"), c.premiumReceived);
    EXPECT_EQ(Shown(row, "Premium/Notice/Dot"), c.premiumDot);
    EXPECT_EQ(Shown(row, "PremiumNext"), c.premiumNext);
    EXPECT_EQ(Shown(row, "Premium/Lock"), c.lock);
    EXPECT_FALSE(row.FreeRewardCard->isButtonEnable);
  }
}

TEST_F(BattlePassTest, RowIsOpenWhilePremiumOrWithinTheOpenTiers) {
  BattlePassData& pass = Pass();
  Premium(false);
  const int open = pass.MaxTier();
  // The test needs at least one tier beyond the open ones to show as closed.
  ASSERT_LT(open, pass.GetBattlePassCount());
  EXPECT_TRUE(Shown(RowFor(pass, open), "Open"));
  auto& closed = RowFor(pass, open + 1);
  EXPECT_FALSE(Shown(closed, "Open"));
  EXPECT_TRUE(Shown(closed, "Closed"));
  Premium(true);
  // The same row is redrawn without a new entry, so buying premium has to open it through
  // OnRefresh alone.
  closed.OnRefresh();
  EXPECT_TRUE(Shown(closed, "Open"));
}

TEST_F(BattlePassTest, ArenaPressCascades) {
  BattlePassData& pass = Pass();
  pass.star = 40;
  pass.rewardFreeTier = 1;
  pass.rewardPrimiumTier = 1;
  Premium(false);
  EXPECT_EQ(PressFree(RowFor(pass, 1)), (std::vector<std::string>{Toast("Localize_Toast_3")}));
  EXPECT_EQ(PressFree(RowFor(pass, 9)), (std::vector<std::string>{Toast("Localize_Toast_21")}));
  // Tier 3 is reached but tier 2 is still unclaimed, so the press sends two messages: first the
  // one about the earlier reward, then the toast.
  EXPECT_EQ(PressFree(RowFor(pass, 3)), (std::vector<std::string>{"OnBattlePassPrevRewardFree", Toast("Localize_Toast_18")}));
  EXPECT_EQ(PressFree(RowFor(pass, 2)), (std::vector<std::string>{"OnBattlePassRewardFree:2"}));
  EXPECT_EQ(PressPremium(RowFor(pass, 2)), (std::vector<std::string>{Toast("Localize_Toast_22")}));
  // A claimed tier gives the claimed toast even without premium, so that test comes before the
  // purchase test.
  EXPECT_EQ(PressPremium(RowFor(pass, 1)), (std::vector<std::string>{Toast("Localize_Toast_3")}));
  Premium(true);
  EXPECT_EQ(PressPremium(RowFor(pass, 9)), (std::vector<std::string>{Toast("Localize_Toast_21")}));
  EXPECT_EQ(PressPremium(RowFor(pass, 3)), (std::vector<std::string>{"OnBattlePassPrevRewardPremium", Toast("Localize_Toast_18")}));
  EXPECT_EQ(PressPremium(RowFor(pass, 2)), (std::vector<std::string>{"OnBattlePassRewardPremium:2"}));
  // A reward whose arena is not reached yet.
  Data::User().bestArena = 0;
  // Tier 2 was claimable above with the same stars and claims, so the arena is the one thing that
  // changes the answer.
  EXPECT_EQ(PressFree(RowFor(pass, 2)), (std::vector<std::string>{"toast:" + Format(Text("Localize_Toast_25"), 1)}));
}

TEST_F(BattlePassTest, PvPPressCascadeHasItsOwnPremiumToastAndNoArenaTest) {
  PvPBattlePassData& pass = Data::PvPBattlePass();
  pass.star = 40;
  pass.rewardFreeTier = 1;
  pass.rewardPrimiumTier = 1;
  Premium(false);
  // With this arena the arena pass refuses its tier 2 reward; the PvP pass must still send the
  // claim.
  Data::User().bestArena = 0;
  const char* path = "ui/widgets/UIPvPBattlePassRewardFrame";
  EXPECT_EQ(PressFree(RowFor<UIPvPBattlePassRewardFrame>(pass, 2, path)), (std::vector<std::string>{"OnBattlePassRewardFree:2"}));
  EXPECT_EQ(PressPremium(RowFor<UIPvPBattlePassRewardFrame>(pass, 2, path)), (std::vector<std::string>{Toast("Localize_Toast_74")}));
  Premium(true);
  EXPECT_EQ(PressPremium(RowFor<UIPvPBattlePassRewardFrame>(pass, 2, path)),
            (std::vector<std::string>{"OnBattlePassRewardPremium:2"}));
}

TEST_F(BattlePassTest, PvPLastRowNotesTheSkinScrolls) {
  PvPBattlePassData& pass = Data::PvPBattlePass();
  const int last = pass.GetBattlePassCount();
  const char* path = "ui/widgets/UIPvPBattlePassRewardFrame";
  auto& row = RowFor<UIPvPBattlePassRewardFrame>(pass, last, path);
  EXPECT_TRUE(Shown(row, "SkinScroll"));
  EXPECT_EQ(TextOf(row, "SkinScroll"), Format(Text("Localize_Common_305"),
                                              TableData::GetTablePvPBattlePassDataWithNumber(last)->premium_amount));
  EXPECT_FALSE(Shown(RowFor<UIPvPBattlePassRewardFrame>(pass, last - 1, path), "SkinScroll"));
}

TEST_F(BattlePassTest, CountdownShowsOnTheFirstClosedTierOnlyWithoutPremium) {
  BattlePassData& pass = Pass();
  Premium(false);
  // MaxTier is the last open tier, so the one after it is the first closed tier and the place for
  // the countdown.
  const int next = pass.MaxTier() + 1;
  auto& row = RowFor(pass, next);
  EXPECT_TRUE(Shown(row, "Countdown"));
  EXPECT_EQ(TextOf(row, "Countdown/Text"),
            TimeSpanExtensions::ToStringColon(Data::User().GetRemainDayTime(),
                                              eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second));
  EXPECT_EQ(TextOf(row, "Countdown/Text").size(), 8u) << "hh:mm:ss";
  EXPECT_NE(TimerManager::Instance().GetTimer(UIBaseBattlePassRewardFrame::TimerTireKey), nullptr);
  EXPECT_FALSE(Shown(RowFor(pass, next - 1), "Countdown"));
  Premium(true);
  row.OnRefresh();
  EXPECT_FALSE(Shown(row, "Countdown"));
  // Buying premium removes the whole timer, not just this row's callback.
  EXPECT_EQ(TimerManager::Instance().GetTimer(UIBaseBattlePassRewardFrame::TimerTireKey), nullptr);
}

TEST_F(BattlePassTest, TheCountdownLeavesRowsReenteredDisabledOrDestroyed) {
  BattlePassData& pass = Pass();
  Premium(false);
  const int next = pass.MaxTier() + 1;
  // Returns 0 both for no timer and for a timer without callbacks, so the end of the test asks for
  // the timer itself.
  auto timerEvents = [] {
    Timer* t = TimerManager::Instance().GetTimer(UIBaseBattlePassRewardFrame::TimerTireKey);
    return t ? t->onEvent.size() : size_t(0);
  };
  auto& row = RowFor(pass, next);
  EXPECT_EQ(timerEvents(), 1u);
  row.OnEnter(&pass, 0);  // recycled for the first tier
  EXPECT_EQ(timerEvents(), 0u);
  const std::string firstTier = TextOf(row, "Countdown/Text");
  // Moving the clock is not enough: the frames after it give the timer a chance to tick and call
  // whoever is still attached.
  Advance(std::chrono::seconds(5));
  engine.StepFrames(12);
  EXPECT_EQ(TextOf(row, "Countdown/Text"), firstTier) << "no longer written with the other row's time";

  // Time moved on: the first closed tier may be another one now.
  auto& hidden = RowFor(pass, pass.MaxTier() + 1);
  EXPECT_EQ(timerEvents(), 1u);
  hidden.gameObject().SetActive(false);
  EXPECT_EQ(timerEvents(), 0u);

  auto& gone = RowFor(pass, pass.MaxTier() + 1);
  EXPECT_EQ(timerEvents(), 1u);
  engine.world().Destroy(gone.gameObject());
  // Destruction needs a step before the callback is gone, whereas disabling above takes effect at
  // once.
  engine.Step();
  EXPECT_EQ(timerEvents(), 0u);
  Advance(std::chrono::seconds(5));
  engine.StepFrames(12);  // the shared timer keeps running with no row to call
  EXPECT_NE(TimerManager::Instance().GetTimer(UIBaseBattlePassRewardFrame::TimerTireKey), nullptr);
}

TEST_F(BattlePassTest, TierRewardsAreDrawnOnceAcrossRecycling) {
  BattlePassData& pass = Pass();
  auto& table = TableData::Current().TableBattlePassDictionaryGetter();
  // Tier 2's free gift is pointed at a random one, because a fixed gift would look the same
  // however often it was drawn.
  TableBattlePassData* row2 = table.FindMutable(TableData::GetTableBattlePassDataWithNumber(2)->Key);
  row2->free_gift_key = "Gift_Daily_Free";  // four weighted entries
  std::set<std::string> shown;
  auto& cell = RowFor(pass, 1);
  for (int i = 0; i < 40; ++i) {
    // Even passes enter index 1 (tier 2), odd ones index 0 (tier 1). Tier 2 is thus entered 20
    // times, each time after the cell showed tier 1; a draw per entry would be expected to leave
    // more than one text in the set.
    cell.OnEnter(&pass, i % 2 ? 0 : 1);
    if (cell.num == 2) shown.insert(std::string(EnumName(cell.FreeRewardData.rewardType)) + "/" + std::to_string(cell.FreeRewardData.amount));
  }
  EXPECT_EQ(shown.size(), 1u);
  // The claim message carries the reward the row shows.
  pass.star = 40;
  pass.rewardFreeTier = 1;
  cell.OnEnter(&pass, 1);
  Take();
  cell.FreeRewardCard->OnRewardCardClick();
  auto sent = Take();
  ASSERT_EQ(sent.size(), 1u);
  // The message points into the cell itself, so the reward has to be read before the cell is
  // entered for another tier.
  EXPECT_EQ((Cast<RewardData*, int>(sent[0].params)->item1), &cell.FreeRewardData);
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

// The rows as a recycling list uses them: made from their template by kind and reused.
class PassRows : public RecyclingListDataSource {
 public:
  int GetNumberOfCells(RecyclingList&) override { return 30; }
  float GetCellViewSize(RecyclingList&, int) override { return 170; }
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int) override {
    // The list hands back a cell of this kind, new or used, so OnEnter must run each time to
    // replace the former tier. A null result is passed on as it is.
    auto* row = dynamic_cast<UIBattlePassRewardFrame*>(list.GetCellView("ui/widgets/UIBattlePassRewardFrame"));
    if (row) row->OnEnter(&Data::BattlePass(), dataIndex);
    return row;
  }
};

TEST_F(BattlePassTest, RowsLiveInARecyclingListAndShowTheirTierAfterReuse) {
  auto rect = [&](const std::string& name, Transform& parent) -> RectTransform& {
    GameObject& obj = engine.world().CreateObject(name, &parent, std::make_unique<RectTransform>());
    return static_cast<RectTransform&>(obj.transform());
  };
  RectTransform& view = rect("List", canvas->transform());
  view.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform& viewport = rect("Viewport", view);
  viewport.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform& content = rect("Content", viewport);
  // Content spans the full width at the top edge with its pivot at the top centre, so added height
  // extends downwards.
  content.SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0});
  content.SetPivot({0.5f, 1});
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetViewport(&viewport);
  RecyclingList& list = view.gameObject().AddComponent<RecyclingList>();
  PassRows rows;
  // The source is passed by address and has to exist for as long as the list asks it for cells.
  list.SetDataSource(&rows);
  engine.Step();
  list.ReloadData(0);
  ASSERT_FALSE(list.activeCells().empty());
  // 20 rows of 170 put the top at 3400 of 5100, far enough for the first cells to leave the view
  // and be used again.
  list.SetScrollPosition(170 * 20);
  for (RecyclingCell* cell : list.activeCells())
    EXPECT_EQ(TextOf(*cell, "Num/Text"), std::to_string(cell->dataIndex() + 1));
  // Held cells may exceed the active ones by two at most, so the list cannot keep one for each of
  // the 30 rows.
  EXPECT_LE(list.heldCellCount(), int(list.activeCells().size()) + 2);
}

}  // namespace
}  // namespace qm::testing
