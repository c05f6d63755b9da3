/*
 * Checks the daily attendance cycle: the entry list, today's index, claims, the ad bonus and the
 * drawn rewards. User().attendanceIndex picks the entry that CurrentAttendanceData returns, and
 * isRewarded on that entry decides whether a new day moves the index on. Once the last entry is
 * claimed, the next day sets the index back to 0 and clears the flags. The tests claim by writing
 * isRewarded themselves.
 */
#include "progress_fixture.h"

namespace qm::testing {
namespace {

// Copies the claim flags in list order, so a whole cycle can be compared in one expectation.
std::vector<bool> Taken(const std::vector<AttendanceData>& list) {
  std::vector<bool> taken;
  for (const AttendanceData& entry : list) taken.push_back(entry.isRewarded);
  return taken;
}

TEST_F(ProgressTest, ANewProfileHasSevenEntriesAndTodayIsTheFirst) {
  Start();
  GameData& game = Data::Game();
  ASSERT_EQ(game.AttendanceDataList().size(), 7u);
  EXPECT_EQ(User().attendanceIndex, 0);
  EXPECT_EQ(game.CurrentAttendanceData(), &game.AttendanceDataList()[0]);
  EXPECT_TRUE(game.IsAttendanceReward());
  EXPECT_EQ(game.AttendanceDataList()[6].Key, "Attendance_7");
  // A second check keeps the list.
  game.AttendanceDataList()[0].adsRewardCount = 1;
  game.CheckAttendanceData();
  EXPECT_EQ(game.AttendanceDataList()[0].adsRewardCount, 1);
}

TEST_F(ProgressTest, TheCycleMovesOnlyAfterAClaimAndStartsAgainAfterTheSeventhDay) {
  Start();
  GameData& game = Data::Game();
  for (int day = 0; day < 3; ++day) NextDay();  // nothing claimed
  EXPECT_EQ(User().attendanceIndex, 0);
  for (int entry = 0; entry < 7; ++entry) {
    ASSERT_EQ(User().attendanceIndex, entry);
    AttendanceData* today = game.CurrentAttendanceData();
    EXPECT_TRUE(today->IsReward());
    today->isRewarded = true;
    EXPECT_FALSE(game.IsAttendanceReward());
    EXPECT_FALSE(today->IsReward());
    // The seventh entry leaves the loop without a new day, because the NextDay after the loop
    // clears the flags that must first be seen all set.
    if (entry < 6) {
      NextDay();
      continue;
    }
    EXPECT_EQ(Taken(game.AttendanceDataList()), std::vector<bool>(7, true));
  }
  NextDay();
  EXPECT_EQ(User().attendanceIndex, 0);
  EXPECT_EQ(Taken(game.AttendanceDataList()), std::vector<bool>(7, false));
  EXPECT_TRUE(game.IsAttendanceReward());
}

TEST_F(ProgressTest, EntriesKnowTodayThePastAndTheAdBonus) {
  Start();
  GameData& game = Data::Game();
  auto& list = game.AttendanceDataList();
  list[0].isRewarded = true;
  User().attendanceIndex = 2;
  for (size_t i = 0; i < list.size(); ++i) {
    // Entry 2 has not been claimed and still offers its ad bonus, so the bonus depends on today's
    // index and not on isRewarded.
    EXPECT_EQ(list[i].IsAdsReward(), i == 2) << i;
    EXPECT_EQ(list[i].IsPastPresentRewardDay(), i <= 2) << i;
  }
  // One ad reward uses up the bonus, even though the entry is still today's.
  list[2].adsRewardCount = 1;
  EXPECT_FALSE(list[2].IsAdsReward());
  // Entry 2 waits for entry 1, which was not taken.
  EXPECT_TRUE(game.IsPrevAttendanceRewarded(list[1]));
  EXPECT_FALSE(game.IsPrevAttendanceRewarded(list[2]));
  list[1].isRewarded = true;
  EXPECT_TRUE(game.IsPrevAttendanceRewarded(list[2]));
  // The first entry has no predecessor to wait for.
  EXPECT_TRUE(game.IsPrevAttendanceRewarded(list[0]));
}

TEST_F(ProgressTest, AnAttendanceRewardIsDrawnAtEveryReadAndScaledByTheArena) {
  Start();
  auto& list = Data::Game().AttendanceDataList();
  const std::pair<int, float> cases[] = {{1, 2}, {2, 5}, {3, 8}};  // 2.5, 5 and 7.5 to the even neighbour
  for (const auto& [arena, amount] : cases) {
    User().bestArena = arena;
    // Read again after each change of bestArena, since the amount is worked out at the read: arena
    // 3 gives 7.5, which becomes 8.
    RewardData& reward = list[2].RewardData();
    EXPECT_EQ(reward.rewardType, eRewardType::Gem);
    EXPECT_EQ(reward.amount, amount) << "arena " << arena;
    EXPECT_EQ(reward.conditionMask, eRewardCondition::Arena);
    EXPECT_EQ(reward.rewardTiming, eRewardTiming::AttendanceReward);
  }
  RewardData& gold = list[1].RewardData();
  EXPECT_EQ(gold.rewardType, eRewardType::Gold);
  EXPECT_EQ(gold.amount, 200);
  // The seventh day's box: a fresh draw at each read, its contents drawn anew.
  RewardData& box = list[6].RewardData();
  EXPECT_EQ(box.rewardType, eRewardType::GoldBox);
  ASSERT_NE(box.GetRewardList(), nullptr);
  EXPECT_TRUE(list[6].RewardData().rewardDataList.empty());
}

TEST(AttendanceShortTable, AShortTableStartsAgainAfterItsLastEntry) {
  Engine engine;
  TableAsset asset;
  asset.Row("Gift_Gold100", "Gift", R"("reward_probability_list": [1], "reward_type_list": ["Gold"], "reward_key_list": [""])");
  for (int day = 1; day <= 3; ++day) {
    asset.Row("Attendance_" + std::to_string(day), "Attendance",
              "\"day\": " + std::to_string(day) + R"(, "amount_min_list": [10], "gift_key_list": ["Gift_Gold100"])");
  }
  ASSERT_TRUE(Data::Tables().LoadText(asset.Text(), "fixture").ok);
  GameData& game = Data::Game();
  // Builds the list from the loaded rows, here three entries.
  game.CheckAttendanceData();
  ASSERT_EQ(game.AttendanceDataList().size(), 3u);
  for (int entry = 0; entry < 3; ++entry) {
    ASSERT_NE(game.CurrentAttendanceData(), nullptr) << entry;
    game.CurrentAttendanceData()->isRewarded = true;
    // Called directly in place of NextDay. The index goes 0, 1, 2 and back to 0, so the wrap
    // follows the list's size and not a fixed seven.
    game.OnNewDayAttendance();
  }
  EXPECT_EQ(Data::User().attendanceIndex, 0);
  EXPECT_FALSE(game.AttendanceDataList()[0].isRewarded);
  EXPECT_TRUE(game.IsAttendanceReward());
}

}  // namespace
}  // namespace qm::testing
