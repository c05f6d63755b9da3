// The level-quest row: experience totals, the claim state and press cascade
// for rows around the player's level, and a reward drawn once per level.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "data/table_progress.h"
#include "data/user_data.h"
#include "ui/widgets/reward_draws.h"
#include "ui/widgets/ui_level_quest_frame.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

// Builds level-quest rows on shared player and table data and checks what they show and which
// messages a press sends. Row makes a widget and enters it, which draws it at once, so a test sets
// the player's level, the claimed count or the gift before calling it. Press clicks the claim
// button and turns the messages sent into short strings that a case table can compare. The last
// test ties the row's reward to the draw kept in RewardDraws.
class LevelQuestFrameTest : public WidgetTest {
 protected:
  UILevelQuestFrame& Row(int level) {
    auto& row = MakeWidget<UILevelQuestFrame>("ui/widgets/UILevelQuestFrame");
    // OnEnter takes an index from 0, so Row(4) enters index 3.
    row.OnEnter(level - 1);
    return row;
  }
  std::vector<std::string> Press(UILevelQuestFrame& row) {
    // Empties the message log first, so that messages from drawing or from an earlier row are not
    // counted as the press's own.
    Take();
    Child<Button>(row, "Claim")->Click();
    std::vector<std::string> seen;
    for (const auto& e : Take()) {
      if (e.msg == "OnToastMessage") seen.push_back("toast:" + Cast<ToastParam>(e.params)->item1.text);
      else if (e.msg == "OnLevelQuestRewardClick") seen.push_back(e.msg + ":" + std::to_string(Cast<int>(e.params)->item1));
      else seen.push_back(e.msg);
    }
    return seen;
  }
};

TEST_F(LevelQuestFrameTest, ExperienceTotalsFromLevelOne) {
  const UserData& user = Data::User();
  EXPECT_EQ(UILevelQuestFrame::ExpText(1), "EXP\n0");
  // Each level's amount is cut to a whole number before it is added: 10.6 and 20.7 would give 30,
  // not 31. Level 1 adds nothing, so the sum begins at level 2.
  const int64_t three = int64_t(std::trunc(user.GetLevelUserExp(2))) + int64_t(std::trunc(user.GetLevelUserExp(3)));
  EXPECT_EQ(UILevelQuestFrame::ExpText(3), "EXP\n" + std::to_string(three));
  EXPECT_EQ(TextOf(Row(1), "Exp"), "EXP\n0");
}

TEST_F(LevelQuestFrameTest, RowsAroundThePlayersLevel) {
  UserData& user = Data::User();
  user.level = 5;
  user.levelQuestRewardedNum = 3;
  struct Case {
    int level;
    bool lit, done;
    std::vector<std::string> sent;
  };
  // With three rewards claimed, level 4 is next and its press asks for the claim. Level 5 is
  // reached and lit too, but while 4 is unclaimed its press only brings a toast. Level 6 lies
  // above the player's level and stays gray.
  const Case cases[] = {
      {1, false, true, {"toast:" + Text("Localize_Toast_3")}},
      {4, true, false, {"OnLevelQuestRewardClick:4"}},
      {5, true, false, {"toast:" + Text("Localize_Toast_18")}},
      {6, false, false, {"toast:" + Text("Localize_Toast_4")}},
  };
  for (const Case& c : cases) {
    UILevelQuestFrame& row = Row(c.level);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(TextOf(row, "Level/Text"), std::to_string(c.level));
    EXPECT_EQ(SpriteOf(row, "Claim"), c.lit ? "Img_Button_Yellow" : "Img_Button_Gray");
    EXPECT_EQ(Shown(row, "Claim/Notice/Dot"), c.lit);
    EXPECT_EQ(Shown(row, "Done"), c.done);
    EXPECT_FALSE(Shown(row, "Reward/UIRewardSmallCard/Rewarded")) << "never the received look here";
    EXPECT_EQ(Press(row), c.sent);
    // The reward icon names the reward.
    row.RewardSmallCard->OnRewardCardClick();
    EXPECT_EQ(Names(), (std::vector<std::string>{"OnPopover"}));
  }
}

TEST_F(LevelQuestFrameTest, ALevelWithoutItsRowDrawsNothing) {
  const int count = TableData::GetTableLevelQuestCount();
  auto& row = MakeWidget<UILevelQuestFrame>("ui/widgets/UILevelQuestFrame");
  // An index past the end of the table: the row keeps a null TableQuestData, and a press on it
  // must send nothing.
  row.OnEnter(count + 5);
  EXPECT_EQ(row.TableQuestData, nullptr);
  EXPECT_EQ(TextOf(row, "Level/Text"), "");
  row.OnRewardClick();
  EXPECT_TRUE(Names().empty());
}

TEST_F(LevelQuestFrameTest, TheRewardIsDrawnOncePerLevelForTheRun) {
  // A level whose gift has several weighted entries.
  auto& table = TableData::Current().TableLevelQuestDictionaryGetter();
  TableLevelQuestData* row4 = table.FindMutable(TableData::GetTableLevelQuestDataWithLevel(4)->Key);
  // Set before Row(4), because entering the row already draws the reward.
  row4->gift_key = "Gift_Daily_Free";
  std::set<std::string> shown;
  auto& row = Row(4);
  // If each refresh drew again, 40 draws would almost surely bring a second entry into the set.
  for (int i = 0; i < 40; ++i) {
    row.OnRefresh();
    shown.insert(std::string(EnumName(row.RewardData.rewardType)) + "/" + std::to_string(row.RewardData.amount));
  }
  auto& reused = MakeWidget<UILevelQuestFrame>("ui/widgets/UILevelQuestFrame");
  reused.OnEnter(0);
  reused.OnEnter(3);  // a recycled cell comes back to level 4
  shown.insert(std::string(EnumName(reused.RewardData.rewardType)) + "/" + std::to_string(reused.RewardData.amount));
  EXPECT_EQ(shown.size(), 1u);
  // Takes the level itself, not the row's index.
  const RewardData& kept = RewardDraws::LevelQuest(4);
  EXPECT_EQ(kept.rewardType, row.RewardData.rewardType) << "the claim grants what the row shows";
  EXPECT_EQ(kept.amount, row.RewardData.amount);
}

}  // namespace
}  // namespace qm::testing
