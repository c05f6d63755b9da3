// The attendance popup: days claimed in order (an earlier day open first
// refuses with a toast), the video bonus after today's claim and the done
// mark after it, a failed video that changes nothing, the checks a claim
// message meets again, one draw per day so what is shown is what is granted,
// the cycle's restart after day 7, and the day backgrounds on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/backend_service.h"
#include "data/attendance_data.h"
#include "popups/progress/ui_attendance_reward_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "progression_fixture.h"
#include "reward_holding.h"
#include "services/log_manager.h"
#include "services/service_settings.h"

namespace qm::progresstest {
namespace {

class AttendancePopupTest : public ProgressionTest {
 protected:
  ~AttendancePopupTest() override { ServiceSettings::Get().adsWatchedWithoutAdapter = true; }
  void Start(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    ProgressionTest::Start(edits);
    RecordEvents();
  }
  // Today is day `today` (1-based); the days before `claimedUpTo` are taken.
  void Calendar(int today, int claimedUpTo) {
    User().attendanceIndex = today - 1;
    auto& list = Game().AttendanceDataList();
    for (int i = 0; i < int(list.size()); ++i) list[size_t(i)].isRewarded = i + 1 < claimedUpTo;
  }
  UIAttendanceRewardPopupState* Open() {
    UIStateManager::Send(EventName::OpenAttendanceRewardPopup);
    engine.Step();
    StepReal(0.5);
    return Top<UIAttendanceRewardPopupState>();
  }
  static UIAttendanceRewardElement& Day(UIAttendanceRewardPopupState& popup, int day) {
    return *popup.View()->Elements[size_t(day - 1)].get();
  }
  AttendanceData& Entry(int day) { return Game().AttendanceDataList()[size_t(day - 1)]; }
};

TEST_F(AttendancePopupTest, DaysAreClaimedInOrderThenTheVideoBonusThenTheDoneMark) {
  Start();
  Calendar(3, 2);  // day 1 taken, day 2 missed, day 3 today
  UIAttendanceRewardPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->View()->Elements.size(), 7u);
  EXPECT_EQ(TextOf(Day(*popup, 3).TextDay), Format(Text("Localize_Common_173"), 3));
  EXPECT_TRUE(Shown(Day(*popup, 2).GoReward)) << "a day that came stays claimable";
  EXPECT_TRUE(Shown(Day(*popup, 3).GoReward));
  EXPECT_FALSE(Shown(Day(*popup, 4).GoReward)) << "a day ahead";
  EXPECT_TRUE(Shown(Day(*popup, 1).GoDone));
  EXPECT_TRUE(Shown(Day(*popup, 7).GoTextBox));
  EXPECT_FALSE(Shown(Day(*popup, 6).GoTextBox));

  // Day 3 first: refused, with the reason.
  ClearMessages();
  Tap(Day(*popup, 3).ButtonReward);
  EXPECT_EQ(toasts, std::vector<std::string>{Text("Localize_Toast_18")});
  EXPECT_FALSE(Entry(3).isRewarded);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);

  // Day 2, then day 3: each granted through the reward popup, saved before it shows.
  for (int day : {2, 3}) {
    const testing::Holding before = testing::HeldBy(User());
    Tap(Day(*popup, day).ButtonReward);
    auto* reward = Top<UIRewardPopupState>();
    ASSERT_NE(reward, nullptr) << "day " << day;
    EXPECT_EQ(reward->Model->RewardData.rewardTiming, eRewardTiming::AttendanceReward);
    EXPECT_TRUE(Entry(day).isRewarded);
    EXPECT_EQ(testing::HeldBy(User()), before + testing::Granted(reward->Model->RewardData)) << "day " << day;
    engine.Step();  // the reveal's first frame: the grant's save is written
    EXPECT_TRUE(SavedProfile()->User().attendanceDataList[size_t(day - 1)].isRewarded) << "day " << day;
    TapThroughRewards(8);
  }
  EXPECT_EQ(Logged("get_attendancereward"), 2);
  EXPECT_EQ(Logged("get_attendancereward_03"), 1) << "the day as its number";
  EXPECT_FALSE(Shown(Day(*popup, 2).GoAdsReward)) << "the bonus is today's only";
  EXPECT_TRUE(Shown(Day(*popup, 2).GoDone));
  ASSERT_TRUE(Shown(Day(*popup, 3).GoAdsReward));
  EXPECT_FALSE(Shown(Day(*popup, 3).GoReward));

  // A failed video: nothing changes and the bonus stays on offer.
  ServiceSettings::Get().adsWatchedWithoutAdapter = false;
  ClearMessages();
  Tap(Day(*popup, 3).ButtonAdsReward);
  StepReal(8);
  EXPECT_EQ(Entry(3).adsRewardCount, 0);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_TRUE(Shown(Day(*popup, 3).GoAdsReward));

  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  const testing::Holding before = testing::HeldBy(User());
  Tap(Day(*popup, 3).ButtonAdsReward);
  StepReal(1.5);
  auto* reward = Top<UIRewardPopupState>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(Entry(3).adsRewardCount, 1);
  EXPECT_EQ(testing::HeldBy(User()), before + testing::Granted(reward->Model->RewardData));
  EXPECT_EQ(Logged("get_attendancereward"), 2) << "no claim event for the bonus";
  TapThroughRewards(8);
  EXPECT_TRUE(Shown(Day(*popup, 3).GoDone));
  EXPECT_FALSE(Shown(Day(*popup, 3).GoAdsReward));
}

TEST_F(AttendancePopupTest, ClaimMessagesTheButtonsWouldRefuseGrantNothing) {
  Start();
  Calendar(3, 2);
  UIAttendanceRewardPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  AttendanceData stranger = Entry(2);
  const testing::Holding before = testing::HeldBy(User());
  ClearMessages();
  const std::pair<std::string_view, ParamSet> refused[] = {
      {EventName::OnAttendanceRewardClick, MakeParamSet(&Entry(3))},   // day 2 is still open
      {EventName::OnAttendanceRewardClick, MakeParamSet(&Entry(4))},   // not come yet
      {EventName::OnAttendanceRewardClick, MakeParamSet(&Entry(1))},   // taken
      {EventName::OnAttendanceRewardClick, MakeParamSet(&stranger)},   // no day of the calendar
      {EventName::OnAttendanceRewardClick, MakeParamSet(std::string("Attendance_10002"))},
      {EventName::OnAttendanceRewardClick, ParamSet()},
      {EventName::OnAttendanceAdsRewardClick, MakeParamSet(&Entry(3))},  // before today's claim
      {EventName::OnAttendanceAdsRewardClick, MakeParamSet(&Entry(1))},  // not today
  };
  for (const auto& [msg, params] : refused) {
    Send(msg, params);
    engine.Step();
  }
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_EQ(testing::HeldBy(User()), before);
  EXPECT_FALSE(Entry(2).isRewarded);
  EXPECT_FALSE(Entry(3).isRewarded);
  EXPECT_EQ(Entry(3).adsRewardCount, 0);

  // The right day twice in a row, and the bonus twice: each granted once.
  Send(EventName::OnAttendanceRewardClick, MakeParamSet(&Entry(2)));
  Send(EventName::OnAttendanceRewardClick, MakeParamSet(&Entry(2)));
  Send(EventName::OnAttendanceRewardClick, MakeParamSet(&Entry(3)));
  Send(EventName::OnAttendanceAdsRewardClick, MakeParamSet(&Entry(3)));
  Send(EventName::OnAttendanceAdsRewardClick, MakeParamSet(&Entry(3)));
  engine.Step();
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 3);
  EXPECT_EQ(Entry(3).adsRewardCount, 1);
}

// A day whose amount is drawn from a range: the calendar's card, the claim
// and the bonus all carry the one draw.
TEST_F(AttendancePopupTest, WhatADayShowsIsWhatItsClaimAndBonusGrant) {
  Start({{R"("day": 2, "amount_min_list": [20], "amount_max_list": [])", R"("day": 2, "amount_min_list": [10], "amount_max_list": [90])"}});
  std::set<float> redraws;
  for (int i = 0; i < 8; ++i) redraws.insert(Entry(2).RewardData().amount);
  ASSERT_GT(redraws.size(), 1u) << "the range draws differ from read to read";
  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  Calendar(2, 2);
  UIAttendanceRewardPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  UIRewardSmallCard* card = Day(*popup, 2).RewardCard.get();
  ASSERT_TRUE(card && card->RewardData);
  const float shown = card->RewardData->amount;
  EXPECT_EQ(TextOf(card->TextCount), UIRewardSmallCard::CountText(*card->RewardData));
  for (int pass = 0; pass < 2; ++pass) {
    const int gems = User().gem;
    if (pass == 0) {
      Tap(Day(*popup, 2).ButtonReward);
    } else {
      Tap(Day(*popup, 2).ButtonAdsReward);
      StepReal(1.5);
    }
    auto* reward = Top<UIRewardPopupState>();
    ASSERT_NE(reward, nullptr) << "pass " << pass;
    EXPECT_EQ(reward->Model->RewardData.amount, shown) << "pass " << pass;
    EXPECT_EQ(User().gem, gems + int(shown)) << "pass " << pass;
    TapThroughRewards(8);
    EXPECT_EQ(Day(*popup, 2).RewardCard->RewardData->amount, shown) << "the refreshed card keeps the draw";
  }
}

TEST_F(AttendancePopupTest, ANewDayAfterTheSeventhStartsTheCycleAgainWhileOpen) {
  Start();
  Calendar(7, 8);  // every day taken
  UIAttendanceRewardPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shown(Day(*popup, 7).GoAdsReward));
  Game().OnNewDayAttendance();  // the daily reset moves the index on
  Send(EventName::OnNewDay);
  EXPECT_EQ(User().attendanceIndex, 0);
  EXPECT_TRUE(Shown(Day(*popup, 1).GoReward));
  EXPECT_FALSE(Shown(Day(*popup, 1).GoDone));
  EXPECT_FALSE(Shown(Day(*popup, 2).GoReward));
  Tap(Day(*popup, 1).ButtonReward);
  EXPECT_TRUE(Entry(1).isRewarded) << "the new cycle's buttons act on the new list";
  TapThroughRewards(8);
  ClearMessages();
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);
  EXPECT_EQ(Top<UIAttendanceRewardPopupState>(), nullptr);
  EXPECT_EQ(Count(EventName::OnRefreshLobbyArena), 1);
}

TEST_F(AttendancePopupTest, TheBubbleSaysOneOfItsFourLines) {
  Start();
  UIAttendanceRewardPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  const std::set<std::string> lines = {Text("Localize_Common_169"), Text("Localize_Common_170"), Text("Localize_Common_171"),
                                       Text("Localize_Common_172")};
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    popup->View()->OnRefresh();
    seen.insert(TextOf(popup->View()->TextBubble));
  }
  EXPECT_TRUE(std::includes(lines.begin(), lines.end(), seen.begin(), seen.end()));
  EXPECT_GT(seen.size(), 1u);
}

// Drawn headless: the days open to a claim or a bonus on gold, the others on brown.
TEST_F(AttendancePopupTest, OpenDaysAreDrawnOnGoldAndTheRestOnBrown) {
  Start();
  Calendar(2, 2);  // day 1 taken, day 2 today
  UIAttendanceRewardPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  StepReal(0.5);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "attendance");
  auto background = [&](int day) {
    auto corners = dynamic_cast<const RectTransform&>(Day(*popup, day).transform()).GetWorldCorners();
    // Inside the left edge, halfway up: the day's own background.
    const float x = corners[0].x + (corners[2].x - corners[0].x) * 0.05f;
    const float y = corners[0].y + (corners[2].y - corners[0].y) * 0.5f;
    return frame.GetPixel(int(x), 959 - int(y));
  };
  const Rgba8 gold{255, 200, 30, 255}, brown{113, 65, 37, 255};
  for (auto [day, expected] : {std::pair{1, brown}, std::pair{2, gold}, std::pair{3, brown}, std::pair{7, brown}}) {
    const Rgba8 got = background(day);
    EXPECT_EQ(got, expected) << "day " << day << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
}

}  // namespace
}  // namespace qm::progresstest
