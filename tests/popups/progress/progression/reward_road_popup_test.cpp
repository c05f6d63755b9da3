// The reward roads: the row the road centres on (a table of roads built from
// small stand-in battles), a claim from the arena road through the reward
// popup that moves the focus on, the claims a row would have refused, the
// store review rule after the reward closes, and the PvP road's own close.
#include <gtest/gtest.h>

#include <memory>

#include "data/arena_data.h"
#include "data/base_battle_data.h"
#include "popups/progress/ui_battle_list_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "progression_fixture.h"
#include "reward_holding.h"
#include "ui/widgets/ui_battle_list.h"

namespace qm::progresstest {
namespace {

using Model = UIBaseBattleListPopupModel;
using Cell = Model::eCellType;

// A road of stand-in battles: each battle lists its rewards' thresholds; the
// player's count and each battle's claim counter are the road's.
struct StandInRoad {
  struct Reward;
  // Each answer is worked out from this battle's own reward list, and an empty list gives null for
  // the first and the last reward, as a battle without rewards needs.
  struct Battle : BaseBattleData {
    // Borrowed pointers: the road's own rewards vector holds the objects, so this list is good
    // only while the road lives.
    BattleRewardList rewards;
    int num = 0;
    int battleNum() const override { return num; }
    const BattleRewardList& GetRewardDataList() const override { return rewards; }
    BaseBattleRewardData* GetRewardDataFirst() const override { return rewards.empty() ? nullptr : rewards.front(); }
    BaseBattleRewardData* GetRewardDataLast() const override { return rewards.empty() ? nullptr : rewards.back(); }
    BaseBattleRewardData* GetCurrentRewardData() const override { return CurrentOf(rewards); }
    BaseBattleRewardData* GetRewardData(int index) const override { return At(rewards, index); }
  };
  struct Reward : BaseBattleRewardData {
    StandInRoad* road = nullptr;
    int battle = 0, num = 0, threshold = 0;
    Reward() : BaseBattleRewardData("StandIn") {}
    int battleNum() const override { return battle; }
    std::string_view giftKey() const override { return "Gift_Gold"; }
    int amount() const override { return 1; }
    int trophy() const override { return road->count; }
    int rewardNum() const override { return num; }
    int rewardTrophy() const override { return threshold; }
    // The index counts from 0 while battleNum counts from 1; an index below 0 or past the last
    // battle gives null.
    BaseBattleData* GetBattleData(int index) const override {
      return index >= 0 && size_t(index) < road->battles.size() ? road->battles[size_t(index)].get() : nullptr;
    }
  };

  // Thresholds per battle; the first `claimed[i]` rewards of battle i are taken.
  StandInRoad(std::vector<std::vector<int>> thresholds, std::vector<int> claimed, int trophies) : count(trophies) {
    for (size_t b = 0; b < thresholds.size(); ++b) {
      auto battle = std::make_unique<Battle>();
      // Battles and rewards are numbered from 1, so the battle at index 0 answers 1.
      battle->num = int(b) + 1;
      // rewardNum is the number of the next reward to claim, not a count of those taken: with 2
      // claimed of {10, 20} it becomes 3, one past the last reward. A claimed list shorter than
      // the thresholds leaves the remaining battles at 1, nothing taken.
      battle->rewardNum = 1 + (b < claimed.size() ? claimed[b] : 0);
      for (size_t j = 0; j < thresholds[b].size(); ++j) {
        auto reward = std::make_unique<Reward>();
        // Each reward points back at this road for its count and its battles, so the road has to
        // stay where it was built; moving it would leave these pointers on the old object.
        reward->road = this, reward->battle = int(b) + 1, reward->num = int(j) + 1, reward->threshold = thresholds[b][j];
        // The plain pointer is handed to the battle before the next line moves the ownership away;
        // after that move the local pointer is null.
        battle->rewards.push_back(reward.get());
        rewards.push_back(std::move(reward));
      }
      battles.push_back(std::move(battle));
    }
  }
  // The player's count, shared by Reward::trophy and StandInModel::PlayerCount, so the model and
  // its rewards cannot disagree on what is in reach.
  int count = 0;
  // The road owns its battles here and its rewards below; the battles' lists and the model's list
  // only borrow from them.
  std::vector<std::unique_ptr<Battle>> battles;
  std::vector<std::unique_ptr<Reward>> rewards;
};

// Feeds a road to the real model by overriding just its inputs; the row list and the focus under
// test are the base class's own work. It keeps a reference, so the road must outlive the model.
class StandInModel : public Model {
 public:
  explicit StandInModel(StandInRoad& road) : road_(road) {}
  std::vector<BaseBattleData*>& BattleList() override {
    // Filled on the first call and reused afterwards, so repeated calls do not add the battles
    // twice. An empty road stays empty however often it is asked.
    if (battleList.empty())
      for (auto& b : road_.battles) battleList.push_back(b.get());
    return battleList;
  }
  int PlayerCount() const override { return road_.count; }
  eContentsInfoType InfoType() const override { return eContentsInfoType::ArenaTrophy; }
  eRewardTiming ClaimTiming() const override { return eRewardTiming::AchieveTrophy; }
  float BattleRowSize() const override { return 1300; }

 private:
  StandInRoad& road_;
};

// The rule in the table: the first claimable reward in list order wins; failing that, the first
// reward out of reach; failing that, the first battle. If the reward out of reach opens its
// battle, the focus is the battle's own row instead of the reward's.
TEST(RewardRoadFocus, TheRoadCentresOnTheFirstClaimThenTheFirstRowOutOfReach) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> thresholds;
    std::vector<int> claimed;
    int trophies;
    // The expected row as type, battle index and reward index, both from 0; a battle's own row has
    // -1 for its reward.
    Model::CellData focus;
  };
  // Two cases traced: with {2, 0} claimed and 25 trophies, the next reward needs 30 and is its
  // arena's first, so arena index 1's own row is the focus. With {2, 1} claimed and 35 trophies,
  // 30 is taken and 40 is out of reach but second in its arena, so the focus is reward row 1 of
  // that arena.
  const Case cases[] = {
      {"claimable in two arenas: the first in list order", {{10, 20}, {30, 40}}, {0, 0}, 35, {Cell::BattleRewardFrame, 0, 0}},
      {"the first arena's claims taken: the next claimable", {{10, 20}, {30, 40}}, {2, 0}, 35, {Cell::BattleRewardFrame, 1, 0}},
      {"short of an arena's first reward: that arena's row", {{10, 20}, {30, 40}}, {2, 0}, 25, {Cell::BattleFrame, 1, -1}},
      {"within an arena: its first reward out of reach", {{10, 20}, {30, 40}}, {2, 1}, 35, {Cell::BattleRewardFrame, 1, 1}},
      {"every reward reached and taken: the first battle", {{10, 20}, {30, 40}}, {2, 2}, 50, {Cell::BattleFrame, 0, -1}},
      {"a battle without rewards is passed over", {{10}, {}, {30}}, {1, 0, 0}, 20, {Cell::BattleFrame, 2, -1}},
      {"a battle without rewards before a claim", {{}, {10}}, {0, 0}, 10, {Cell::BattleRewardFrame, 1, 0}},
  };
  for (const Case& c : cases) {
    StandInRoad road(c.thresholds, c.claimed, c.trophies);
    StandInModel model(road);
    model.OnEnter(PopupCallback());
    // One row for each battle and one for each reward: {{10, 20}, {30, 40}} makes 2 + 4 = 6 rows,
    // and a battle without rewards still has its own.
    size_t rows = road.battles.size() + road.rewards.size();
    ASSERT_EQ(model.CellDataList.size(), rows) << c.name;
    const int focus = model.GetFocusIndex();
    // Fatal, because the focus is used as an index on the next line and -1 would become a huge
    // one.
    ASSERT_GE(focus, 0) << c.name;
    const Model::CellData& cell = model.CellDataList[size_t(focus)];
    EXPECT_EQ(cell.cellType, c.focus.cellType) << c.name;
    EXPECT_EQ(cell.battleIndex, c.focus.battleIndex) << c.name;
    EXPECT_EQ(cell.rewardIndex, c.focus.rewardIndex) << c.name;
  }
  StandInRoad empty({}, {}, 0);
  StandInModel none(empty);
  none.OnEnter(PopupCallback());
  EXPECT_EQ(none.GetFocusIndex(), -1) << "no rows, no focus";
}

// Opens the roads by message as the game does and finds their rows on screen, so that a test can
// either click a row or send the claim message past it.
class RewardRoadPopupTest : public ProgressionTest {
 protected:
  // The message is handled in one engine step, then half a second lets the popup settle and draw
  // its rows. The result is null when another popup is on top, so callers assert it.
  UIArenaListPopupState* Open() {
    UIStateManager::Send(EventName::OpenArenaListPopup);
    engine.Step();
    StepReal(0.5);
    return Top<UIArenaListPopupState>();
  }
  // Both numbers count from 0: arena 1's first reward is (0, 0). The arena list is indexed
  // directly, so Start must have run and the arena must exist.
  BaseBattleRewardData* ArenaReward(int arena, int index) { return User().arenaList[size_t(arena)]->GetRewardData(index); }
  // The reward row on screen for that reward; null when it is not drawn.
  static UIBaseBattleListRewardFrame* RowOf(UIArenaListPopupState& popup, const BaseBattleRewardData* reward) {
    RecyclingList* list = popup.View()->Scroll.get();
    // Only cells in use are searched. Rows are matched by the reward they carry now rather than by
    // position, and the arenas' own rows drop out at the cast.
    for (RecyclingCell* cell : list->activeCells())
      if (auto* row = dynamic_cast<UIBaseBattleListRewardFrame*>(cell); row && row->BattleRewardData() == reward) return row;
    return nullptr;
  }
  static int Focused(UIArenaListPopupState& popup) { return popup.Model->GetFocusIndex(); }
};

TEST_F(RewardRoadPopupTest, AClaimGrantsTheRowsRewardAndTheRoadMovesOn) {
  Start();
  BaseBattleRewardData* first = ArenaReward(0, 0);
  BaseBattleRewardData* second = ArenaReward(0, 1);
  ASSERT_TRUE(first && second);
  // Exactly the second reward's threshold: the first two rewards are in reach, and the second can
  // be refused only for its turn. It is set before opening, as the trophy text and the focus
  // depend on it.
  User().trophy = second->rewardTrophy();
  UIArenaListPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup->View()->TextTrophy), std::to_string(User().trophy));
  EXPECT_EQ(TextOf(popup->View()->TextSeason), Text("Localize_Common_34") + " " + std::to_string(User().season));
  EXPECT_FALSE(TextOf(popup->View()->TextSeasonTime).empty());
  EXPECT_EQ(Focused(*popup), 1) << "the first reward row, under arena 1's row";
  SaveShot(Frame(), "arena_road");
  UIBaseBattleListRewardFrame* row = RowOf(*popup, first);
  ASSERT_NE(row, nullptr) << "the focused row is on screen";

  // The second reward first: an earlier one waits.
  ClearMessages();
  UIBaseBattleListRewardFrame* later = RowOf(*popup, second);
  ASSERT_NE(later, nullptr);
  // The second reward is reached but not next, so the row answers with a toast and opens nothing.
  // The whole toast list is compared, which is why it was cleared first.
  later->OnRewardClick();
  EXPECT_EQ(toasts, std::vector<std::string>{Text("Localize_Toast_18")});
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);

  // Taken before the click, because the claim grants at once and not when the reward popup is
  // closed.
  const testing::Holding before = testing::HeldBy(User());
  const RewardData shown = first->GetRewardData();
  row->OnRewardClick();
  auto* reward = Top<UIRewardPopupState>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->Model->RewardData.key, shown.key);
  EXPECT_EQ(reward->Model->RewardData.rewardTiming, eRewardTiming::AchieveTrophy);
  EXPECT_TRUE(first->IsRewarded());
  // Compared with what the reward popup itself holds, so the gift shown and the gift granted have
  // to be the same one.
  EXPECT_EQ(testing::HeldBy(User()), before + testing::Granted(reward->Model->RewardData));
  EXPECT_EQ(Count(EventName::OnRefreshLobbyArena), 1);
  // Row 0 is the arena, row 1 the reward just taken, row 2 the second reward, which the trophies
  // already reach.
  EXPECT_EQ(Focused(*popup), 2) << "on to the next claimable reward";
  TapThroughRewards(8);
  // The very same road popup is back on top, not a new one opened after the reward.
  ASSERT_EQ(Top<UIArenaListPopupState>(), popup);

  // The claim has already sent OnRefreshLobbyArena once; without clearing, the check for silence
  // on close would count that one.
  ClearMessages();
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);
  EXPECT_EQ(Top<UIArenaListPopupState>(), nullptr);
  EXPECT_EQ(Count(EventName::OnRefreshLobbyArena), 0) << "the arena road sends nothing on close";
  EXPECT_EQ(Count(EventName::OnRefreshPvPPopup), 0);
}

// Sends the claim message directly, past the checks a row makes on a click, so the refusals here
// are those of the code that handles the message.
TEST_F(RewardRoadPopupTest, ClaimMessagesTheRowsWouldRefuseGrantNothing) {
  Start();
  BaseBattleRewardData* first = ArenaReward(0, 0);
  ASSERT_NE(first, nullptr);
  User().trophy = ArenaReward(0, 1)->rewardTrophy();
  UIArenaListPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_FALSE(User().pvpList.empty());
  BaseBattleRewardData* pvp = User().pvpList[0]->GetRewardData(0);
  // Set high so that the PvP reward is refused for belonging to the other road and not for want of
  // crowns.
  User().pvpTrophy = 100000;
  // A reward with threshold 0 on a road with count 10, first in turn: reached and next by its own
  // account, it is refused only because it is not in the user's road.
  StandInRoad stranger({{0}}, {0}, 10);
  const testing::Holding before = testing::HeldBy(User());
  ClearMessages();
  // The last two sets carry a string in place of a reward and nothing at all. The stranger is cast
  // to the base type so that it goes in as the same pointer type as the real rewards.
  for (ParamSet params : {MakeParamSet(ArenaReward(0, 1)),                                   // an earlier one waits
                          MakeParamSet(ArenaReward(0, 2)),                                   // out of reach
                          MakeParamSet(pvp),                                                 // the other road's
                          MakeParamSet(static_cast<BaseBattleRewardData*>(stranger.rewards[0].get())),  // no reward of the road
                          MakeParamSet(std::string("ArenaReward_10001")), ParamSet()}) {
    Send(EventName::OnBattleRewardClick, std::move(params));
    engine.Step();
  }
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_EQ(testing::HeldBy(User()), before);
  // Still 1: no refused message has moved the arena on, so its first reward remains the next to
  // claim.
  EXPECT_EQ(User().arenaList[0]->rewardNum, 1);
  // The right one twice: granted once.
  Send(EventName::OnBattleRewardClick, MakeParamSet(first));
  // Sent before the engine steps, so no frame passes between the two claims; the second must find
  // the reward already taken.
  Send(EventName::OnBattleRewardClick, MakeParamSet(first));
  engine.Step();
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
}

// The prompt needs a state other than Never and a claimed reward whose threshold is at or past the
// stored one. If the reward needs 10, a stored 10 prompts and a stored 11 does not.
TEST_F(RewardRoadPopupTest, TheReviewPromptFollowsAClaimAtOrPastTheStoredThreshold) {
  struct Case {
    eReviewState state;
    int thresholdOffset;  // the stored threshold against the reward's own
    bool prompt;
  };
  Start();
  BaseBattleRewardData* first = ArenaReward(0, 0);
  ASSERT_NE(first, nullptr);
  // Exactly the threshold, which is enough to claim.
  User().trophy = first->rewardTrophy();
  for (const Case& c : {Case{eReviewState::Start, 0, true}, Case{eReviewState::Start, 1, false},
                        Case{eReviewState::Positive, -1, true}, Case{eReviewState::Never, 0, false}}) {
    // Puts the arena back to its first reward; without this the second round would find it taken
    // and no reward popup would open.
    User().arenaList[0]->rewardNum = 1;
    User().reviewState = c.state;
    User().reviewTrophy = first->rewardTrophy() + c.thresholdOffset;
    UIArenaListPopupState* popup = Open();
    ASSERT_NE(popup, nullptr);
    ClearMessages();
    Send(EventName::OnBattleRewardClick, MakeParamSet(first));
    ASSERT_EQ(Count(EventName::OpenRewardPopup), 1);
    EXPECT_EQ(Count(EventName::OpenReviewPopup), 0) << "not before the reward closes";
    TapThroughRewards(8);
    EXPECT_EQ(Count(EventName::OpenReviewPopup), c.prompt ? 1 : 0)
        << "state " << int(c.state) << ", threshold offset " << c.thresholdOffset;
    // Clears the road and any review prompt, so that the next round's Open starts with nothing on
    // top.
    UIStateManager::Send(EventName::ClearPopup);
    StepReal(0.5);
  }
}

TEST_F(RewardRoadPopupTest, ThePvPRoadCountsCrownsAndRedrawsThePvPHubOnClose) {
  Start();
  // The PvP road has its own counter, apart from the trophies, and its popup shows this one.
  User().pvpTrophy = 7;
  UIStateManager::Send(EventName::OpenPvPListPopup);
  engine.Step();
  StepReal(0.5);
  auto* popup = Top<UIPvPListPopupState>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup->View()->TextTrophy), "7");
  // The same row rule as the arena road: a tier with 3 rewards takes 4 rows, its own included.
  EXPECT_EQ(popup->Model->CellDataList.size(),
            [&] {
              size_t n = 0;
              for (auto& tier : User().pvpList) n += 1 + tier->GetRewardDataList().size();
              return n;
            }());
  ClearMessages();
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);
  // Unlike the arena road, which closes in silence, this one tells the PvP popup to redraw.
  EXPECT_EQ(Count(EventName::OnRefreshPvPPopup), 1);
}

}  // namespace
}  // namespace qm::progresstest
