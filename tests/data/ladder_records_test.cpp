// The ladders' progress records: claiming arena and PvP milestones in order,
// the current milestone the lobby shows, the road notice marks, the arena's
// monster information and unlocked cards, and the records across a save.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/global_data.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// The profile tables with a trophy road: arena 1 has milestones 1..3 at
// 10/20/30 trophies, arena 2 two at 100/150, arena 3 none, arena 4 (which
// describes its monsters) one at 700; PvP tier 1 has two at 20/40 crowns
// and tier 2 none. As in the shipped tables, the numbers run on across the
// ladder: arena 2's are 4 and 5, arena 4's is 6.
TableAsset LadderTables() {
  // Builds on the profile tables, so arenas 1 to 3, the PvP tiers and the cards come from there;
  // only the rows below are added.
  TableAsset asset = ProfileTables();
  // Here num is the running number across the ladder, while arena names the rung that the
  // milestone belongs to.
  auto arenaReward = [&](const std::string& key, int num, int arena, int trophy) {
    asset.Row(key, "ArenaReward",
              "\"num\": " + std::to_string(num) + ", \"arena_num\": " + std::to_string(arena) +
                  ", \"trophy\": " + std::to_string(trophy) + R"(, "amount": 5, "gift_key": "Gift_Gold")");
  };
  arenaReward("ArenaReward_11", 1, 1, 10);
  arenaReward("ArenaReward_12", 2, 1, 20);
  arenaReward("ArenaReward_13", 3, 1, 30);
  arenaReward("ArenaReward_21", 4, 2, 100);
  arenaReward("ArenaReward_22", 5, 2, 150);
  arenaReward("ArenaReward_41", 6, 4, 700);
  asset.Row("Arena_4", "Arena", R"("arena_num": 4, "open_trophy": 600, "desc_monster_key": "Localize_Monster_4")");
  asset.Row("PvPReward_11", "PvPReward", R"("num": 1, "pvp_tier": 1, "pvp_trophy": 20, "amount": 2, "gift_key": "Gift_Gold")");
  asset.Row("PvPReward_12", "PvPReward", R"("num": 2, "pvp_tier": 1, "pvp_trophy": 40, "amount": 3, "gift_key": "Gift_Gold")");
  // The single entry has probability 1, so the drawn reward is the same in every run and tests can
  // check it exactly.
  asset.Row("Gift_Gold", "Gift", R"("reward_probability_list": [1], "reward_type_list": ["Gold"], "reward_key_list": [""])");
  return asset;
}

class LadderTest : public GameDataTest {
 protected:
  // With the content lock on, the challenge tab depends on the player's level, which the notice
  // test needs.
  LadderTest() {
    GlobalData::Data().IsShowTutorial = true;
    GlobalData::Data().IsContentLock = true;
  }
  // Loads these tables instead of calling the base SetUp.
  void SetUp() override { LoadTables(LadderTables()); }

  // The milestones reach the running game's ladders, so tests use its live state.
  GameData& Start() {
    GameData& game = Data::Game();
    StartNewProfile(game);
    return game;
  }
  // The index is the position in the ladder and starts at 0, so Arena(0) is arena 1. The result is
  // dereferenced unchecked and must exist.
  ArenaData& Arena(int index) { return *Data::Game().GetArenaData(index); }
  PvPData& Tier(int index) { return *Data::Game().GetPvPData(index); }
  // Takes the common base type, so one helper serves arenas and PvP tiers. Its index is a position
  // in the rung's list, not the milestone's number.
  static BaseBattleRewardData& Milestone(BaseBattleData& rung, int index) { return *rung.GetRewardData(index); }
};

TEST_F(LadderTest, RungsListTheirMilestonesInRowOrder) {
  Start();
  ArenaData& first = Arena(0);
  EXPECT_EQ(first.battleNum(), 1);
  const auto& list = first.GetArenaRewardDataList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Key, "ArenaReward_11");
  EXPECT_EQ(list[2]->Key, "ArenaReward_13");
  EXPECT_EQ(first.GetRewardDataFirst(), list[0].get());
  EXPECT_EQ(first.GetRewardDataLast(), list[2].get());
  EXPECT_EQ(first.GetRewardData(1), list[1].get());
  // An index outside the list gives nullptr on either side, so callers may step past the ends.
  EXPECT_EQ(first.GetRewardData(-1), nullptr);
  EXPECT_EQ(first.GetRewardData(3), nullptr);
  EXPECT_EQ(first.GetFirstTrophy(), 10);
  EXPECT_EQ(first.GetLastTrophy(), 30);
  // Built once: later calls hand out the same milestones.
  EXPECT_EQ(&first.GetArenaRewardDataList(), &list);
  // The general list and the typed one point to the same objects, so a change through one shows in
  // the other.
  EXPECT_EQ(first.GetRewardDataList()[0], list[0].get());

  const BaseBattleRewardData& m = *list[1];
  EXPECT_EQ(m.battleNum(), 1);
  // The number comes from the row and is one more than the position here only because arena 1
  // opens the ladder.
  EXPECT_EQ(m.rewardNum(), 2);
  EXPECT_EQ(m.rewardTrophy(), 20);
  EXPECT_EQ(m.amount(), 5);
  EXPECT_EQ(m.giftKey(), "Gift_Gold");

  PvPData& tier = Tier(0);
  EXPECT_EQ(tier.battleNum(), 1);
  ASSERT_EQ(tier.GetPvPRewardDataList().size(), 2u);
  EXPECT_EQ(tier.GetRewardDataLast()->rewardTrophy(), 40);
  EXPECT_EQ(tier.GetRewardDataLast()->amount(), 3);
}

TEST_F(LadderTest, MilestonesOfAnArenaAreClaimedInOrder) {
  GameData& game = Start();
  // 25 trophies reach the milestones at 10 and 20, but not the one at 30.
  game.User().trophy = 25;
  ArenaData& arena = Arena(0);
  BaseBattleRewardData& m1 = Milestone(arena, 0);
  BaseBattleRewardData& m2 = Milestone(arena, 1);
  BaseBattleRewardData& m3 = Milestone(arena, 2);
  // rewardNum holds the next number to claim, not how many were claimed, so an untouched record
  // has 1.
  ASSERT_EQ(arena.rewardNum, 1);
  EXPECT_TRUE(m1.IsReward());
  // IsReward looks only at the trophies and the milestone's own claim, so milestone 2 says yes
  // while 1 is still open. A caller that wants the order kept must also ask IsPrevReward.
  EXPECT_TRUE(m2.IsReward());
  EXPECT_FALSE(m3.IsReward());  // 30 trophies not reached
  EXPECT_FALSE(m1.IsPrevReward());
  EXPECT_TRUE(m2.IsPrevReward());  // milestone 1 waits first
  EXPECT_TRUE(arena.IsReward());
  // The arena counts as rewarded only once its last milestone is claimed.
  EXPECT_FALSE(arena.IsRewarded());
  EXPECT_EQ(arena.GetCurrentRewardData(), &m1);

  m1.SetReward();
  // A claim sets the counter to the milestone's number plus one.
  EXPECT_EQ(arena.rewardNum, 2);
  EXPECT_TRUE(m1.IsRewarded());
  EXPECT_FALSE(m1.IsReward());
  EXPECT_FALSE(m2.IsRewarded());
  EXPECT_FALSE(m2.IsPrevReward());
  EXPECT_EQ(arena.GetCurrentRewardData(), &m2);
  // The counter's own questions by number.
  EXPECT_TRUE(arena.IsRewarded(1));
  EXPECT_FALSE(arena.IsRewarded(2));
  EXPECT_FALSE(arena.IsReward(1));
  // These overloads compare the number with the counter: 2 is the next to claim, and 1 lies behind
  // it.
  EXPECT_TRUE(arena.IsReward(2));

  // A claim may skip milestones: the order rests on IsPrevReward.
  m3.SetReward();
  // Claiming number 3 sets the counter to 4, and number 2 now reads as claimed although its own
  // SetReward never ran.
  EXPECT_EQ(arena.rewardNum, 4);
  EXPECT_TRUE(m2.IsRewarded());
  EXPECT_TRUE(arena.IsRewarded());
  EXPECT_FALSE(arena.IsReward());
  // Past the last milestone there is no current one, so callers must expect nullptr.
  EXPECT_EQ(arena.GetCurrentRewardData(), nullptr);
  game.User().trophy = 1000;
  EXPECT_FALSE(m3.IsReward());  // claimed, whatever the trophies

  // The counter is set outright, even backwards: from 4 to 1 + 1 = 2, which opens milestones 2 and
  // 3 again.
  arena.SetReward(1);
  EXPECT_EQ(arena.rewardNum, 2);
}

TEST_F(LadderTest, RungsWithoutMilestonesHaveNothingToClaim) {
  GameData& game = Start();
  // Both totals are far above the thresholds, so a no below comes from the missing milestones and
  // not from too few trophies.
  game.User().trophy = 1000;
  game.User().pvpTrophy = 1000;
  // The casts give both elements one pointer type, which the braced list needs.
  for (BaseBattleData* rung : {static_cast<BaseBattleData*>(&Arena(2)), static_cast<BaseBattleData*>(&Tier(1))}) {
    SCOPED_TRACE(rung->Key);
    EXPECT_TRUE(rung->GetRewardDataList().empty());
    EXPECT_FALSE(rung->IsReward());
    // An empty rung is neither claimable nor finished. Code that walks the ladder can't wait for
    // IsRewarded here, or it would stop at this rung for good.
    EXPECT_FALSE(rung->IsRewarded());
    EXPECT_EQ(rung->GetFirstTrophy(), 0);
    EXPECT_EQ(rung->GetLastTrophy(), 0);
    EXPECT_EQ(rung->GetRewardDataFirst(), nullptr);
    EXPECT_EQ(rung->GetRewardDataLast(), nullptr);
    EXPECT_EQ(rung->GetCurrentRewardData(), nullptr);
    EXPECT_EQ(rung->GetRewardData(0), nullptr);
  }
  // A record whose row left the table has none either.
  ArenaData gone("Arena_Gone");
  // Without a row the number falls back to 0, which no rung here uses.
  EXPECT_EQ(gone.battleNum(), 0);
  EXPECT_TRUE(gone.GetArenaRewardDataList().empty());
  EXPECT_FALSE(gone.IsReward());
}

TEST_F(LadderTest, AnUnclaimedMilestoneOfAnEarlierArenaBlocksLaterArenas) {
  GameData& game = Start();
  // High enough for every milestone, so only the order can hold one back.
  game.User().trophy = 5000;
  BaseBattleRewardData& second = Milestone(Arena(1), 0);
  BaseBattleRewardData& secondNext = Milestone(Arena(1), 1);
  BaseBattleRewardData& fourth = Milestone(Arena(3), 0);
  // Being blocked does not change IsReward; the two answers are independent.
  EXPECT_TRUE(second.IsReward());
  EXPECT_TRUE(second.IsPrevReward());
  EXPECT_TRUE(fourth.IsPrevReward());

  // The claim of milestone 2 covers 1 as well, and milestone 3 alone keeps arena 2 blocked.
  Milestone(Arena(0), 1).SetReward();  // milestones 1 and 2 of arena 1
  EXPECT_TRUE(second.IsPrevReward());
  Milestone(Arena(0), 2).SetReward();
  // Arena 2's first milestone (number 4) is next; its second waits for it.
  EXPECT_FALSE(second.IsPrevReward());
  // Inside an arena the order holds too: number 5 waits until 4 is claimed.
  EXPECT_TRUE(secondNext.IsPrevReward());
  EXPECT_TRUE(fourth.IsPrevReward());  // arena 2 still has two
  second.SetReward();
  // The counter jumps from its starting 1 to 4 + 1 = 5, since it follows the running numbers of
  // the ladder and not positions within the arena.
  EXPECT_EQ(Arena(1).rewardNum, 5);
  EXPECT_FALSE(secondNext.IsPrevReward());
  EXPECT_TRUE(fourth.IsPrevReward());
  secondNext.SetReward();
  // Arena 3 has no milestones, so nothing stands before arena 4.
  EXPECT_FALSE(fourth.IsPrevReward());
  // With no unclaimed milestone before it and enough trophies, both conditions for a claim now
  // hold.
  EXPECT_TRUE(fourth.IsReward());
}

TEST_F(LadderTest, AMilestoneWithoutItsRungRecordAnswersNoAndClaimsNothing) {
  GameData& game = Start();
  UserData& user = game.User();
  user.trophy = 5000;
  user.pvpTrophy = 5000;
  Arena(0).SetReward(3);  // no earlier arena blocks
  // Destroys the records of arenas 2 to 4, so references to them would dangle from here on.
  user.arenaList.resize(1);
  // The milestone is built from its row alone. The row exists, but the arena record that would
  // hold its counter does not.
  ArenaRewardData orphan("ArenaReward_21");
  EXPECT_FALSE(orphan.IsReward());
  EXPECT_FALSE(orphan.IsRewarded());
  EXPECT_FALSE(orphan.IsPrevReward());
  orphan.SetReward();
  // The claim has no record to write to. It must not fall back on arena 1, whose counter stays at
  // 3 + 1 = 4, nor create a new record.
  EXPECT_EQ(Arena(0).rewardNum, 4);
  EXPECT_EQ(user.arenaList.size(), 1u);

  // The same for PvP, with no rung record left at all.
  user.pvpList.clear();
  PvPRewardData crown("PvPReward_11");
  EXPECT_FALSE(crown.IsReward());
  EXPECT_FALSE(crown.IsRewarded());
  EXPECT_FALSE(crown.IsPrevReward());
  crown.SetReward();
  EXPECT_TRUE(user.pvpList.empty());
}

TEST_F(LadderTest, PvPMilestonesFollowTheCrownsNotTheTrophies) {
  GameData& game = Start();
  UserData& user = game.User();
  // Plenty of arena trophies, so a PvP milestone that read the wrong total would be claimable at
  // once.
  user.trophy = 5000;
  user.pvpTrophy = 25;
  PvPData& tier = Tier(0);
  BaseBattleRewardData& c1 = Milestone(tier, 0);
  BaseBattleRewardData& c2 = Milestone(tier, 1);
  // On a PvP milestone, trophy() returns the player's crowns, not the row's threshold; that one is
  // rewardTrophy().
  EXPECT_EQ(c1.trophy(), 25);
  EXPECT_TRUE(c1.IsReward());
  EXPECT_FALSE(c2.IsReward());
  // A total equal to the threshold is enough.
  user.pvpTrophy = 40;
  EXPECT_TRUE(c2.IsReward());
  // Both are reached now, so the second waits for the first, as on the arena road.
  EXPECT_TRUE(c2.IsPrevReward());
  c1.SetReward();
  EXPECT_EQ(tier.rewardNum, 2);
  EXPECT_FALSE(c2.IsPrevReward());
  EXPECT_EQ(tier.GetCurrentRewardData(), &c2);
}

TEST_F(LadderTest, AMilestoneRewardIsDrawnOnceAndKept) {
  Start();
  BaseBattleRewardData& m = Milestone(Arena(0), 0);
  RewardData& reward = m.GetRewardData();
  // The draw happens at the first call and later calls return the same object. A screen can
  // therefore show the reward first and grant exactly that one afterwards.
  EXPECT_EQ(&m.GetRewardData(), &reward);
  EXPECT_EQ(reward.rewardType, eRewardType::Gold);
  // The amount of 5 is the one from the milestone's row.
  EXPECT_FLOAT_EQ(reward.amount, 5.f);
  EXPECT_EQ(reward.conditionMask, eRewardCondition::Arena);
  // The reference leads to the kept reward, so this change lasts for later callers.
  reward.SetRewardTiming(eRewardTiming::AchieveTrophy);
  EXPECT_EQ(m.GetRewardData().rewardTiming, eRewardTiming::AchieveTrophy);
}

TEST_F(LadderTest, TheLobbyShowsTheFirstUnclaimedMilestoneOfTheLadder) {
  GameData& game = Start();
  // Turns nullptr into a word, so a failed check prints a readable key instead of crashing.
  auto key = [](const BaseBattleRewardData* m) { return m ? m->Key : std::string("none"); };
  EXPECT_EQ(key(game.GetCurrentArenaRewardData()), "ArenaReward_11");
  // Arena(0).SetReward(1) makes the counter 2, which names the next milestone.
  Arena(0).SetReward(1);
  EXPECT_EQ(key(game.GetCurrentArenaRewardData()), "ArenaReward_12");
  // With arena 1 claimed to its end, the search goes on to the next rung.
  Arena(0).SetReward(3);
  EXPECT_EQ(key(game.GetCurrentArenaRewardData()), "ArenaReward_21");
  Arena(1).SetReward(5);
  // Arena 3 has no milestones and is passed over.
  EXPECT_EQ(key(game.GetCurrentArenaRewardData()), "ArenaReward_41");
  // Number 6 is the last on the whole ladder.
  Arena(3).SetReward(6);
  EXPECT_EQ(key(game.GetCurrentArenaRewardData()), "none");

  EXPECT_EQ(key(game.GetCurrentPvPRewardData()), "PvPReward_11");
  Tier(0).SetReward(2);
  // Tier 2 has no milestones, so claiming tier 1 ends the crown road.
  EXPECT_EQ(key(game.GetCurrentPvPRewardData()), "none");
}

TEST_F(LadderTest, RoadNoticeMarksAskTheMilestones) {
  GameData& game = Start();
  UserData& user = game.User();
  auto mark = [&](eNoticeIconType place) { return game.GetNoticeIconMark(place); };
  EXPECT_EQ(mark(eNoticeIconType::ArenaReward), eNoticeMarkType::None);
  user.trophy = 10;
  // The mark lights as soon as the first milestone at 10 is reached and unclaimed.
  EXPECT_EQ(mark(eNoticeIconType::ArenaReward), eNoticeMarkType::Notice);
  Arena(0).SetReward(1);
  // 15 lies between the claimed milestone at 10 and the open one at 20, so nothing is waiting.
  user.trophy = 15;
  EXPECT_EQ(mark(eNoticeIconType::ArenaReward), eNoticeMarkType::None);
  // All of arena 1 must be claimed first; otherwise its open milestones would light the mark at
  // 100 trophies by themselves.
  Arena(0).SetReward(3);
  user.trophy = 100;  // the next arena's first
  EXPECT_EQ(mark(eNoticeIconType::ArenaReward), eNoticeMarkType::Notice);

  // The crown road stays dark while the challenge tab is locked (level 5).
  user.pvpTrophy = 20;
  // The milestone at 20 crowns is reached, so only the locked tab keeps the mark dark.
  EXPECT_EQ(mark(eNoticeIconType::PvPTierReward), eNoticeMarkType::None);
  user.level = 5;
  EXPECT_EQ(mark(eNoticeIconType::PvPTierReward), eNoticeMarkType::Notice);
  Tier(0).SetReward(1);
  // With 20 claimed, the next milestone at 40 is out of reach for 20 crowns.
  EXPECT_EQ(mark(eNoticeIconType::PvPTierReward), eNoticeMarkType::None);
}

TEST_F(LadderTest, MonsterInformationNeedsADescriptionAndThePlayersConsent) {
  Start();
  struct Case {
    int arena;
    bool isMonsterInfo;
    bool view;
  };
  // Index 3 is arena 4, the one with a monster description; index 2 is arena 3, which has none.
  // Only a description together with the flag gives a view.
  const Case cases[] = {{3, true, true}, {3, false, false}, {2, true, false}, {2, false, false}};
  for (const Case& c : cases) {
    ArenaData& arena = Arena(c.arena);
    arena.SetMonsterInfoView(c.isMonsterInfo);
    EXPECT_EQ(arena.IsMonsterInfoView(), c.view) << arena.Key << " " << c.isMonsterInfo;
  }
  // A new record starts with the flag on, so the information shows until the player turns it off.
  EXPECT_TRUE(ArenaData("Arena_1").isMonsterInfo);
}

TEST_F(LadderTest, UnlockedCardsAreTheProfilesLiveRecords) {
  GameData& game = Start();
  // The list holds pointers into the profile's card records and owns none of them. They are valid
  // only as long as those records live.
  const std::vector<CardData*>& cards = Arena(0).GetUnlockCardDatList();
  // Highest grade first.
  ASSERT_EQ(cards.size(), 2u);
  // The same address as GetCardData means that later changes to a card show here without a
  // rebuild.
  EXPECT_EQ(cards[0], game.GetCardData("Card_10002"));
  EXPECT_EQ(cards[1], game.GetCardData("Card_10001"));
  // The list is built once and kept, like the milestones.
  EXPECT_EQ(&Arena(0).GetUnlockCardDatList(), &cards);
  ASSERT_EQ(Arena(1).GetUnlockCardDatList().size(), 1u);
  EXPECT_EQ(Arena(1).GetUnlockCardDatList()[0], game.GetCardData("Card_10003"));
  EXPECT_TRUE(Arena(2).GetUnlockCardDatList().empty());
}

TEST_F(LadderTest, TheRecordsSurviveASaveAndLoad) {
  GameData& game = Start();
  UserData& user = game.User();
  // Leaves the counter at 3, which is the value expected after loading.
  Arena(0).SetReward(2);
  Arena(3).SetMonsterInfoView(false);
  Tier(0).SetReward(1);
  const SerializeDateTime deckDay(DateTime::FromCivil(2027, 1, 1));
  // Each deck field is set to a value of its own, so one that was dropped or mixed up in the file
  // would show below.
  user.pvpDeckPool.deckTime = deckDay;
  user.pvpDeckPool.keyList = {"Card_10001", "Card_10003"};
  user.pvpDeckPool.deck.keyList = {"Card_10001"};
  user.pvpDeckPool.reflashCount = 2;
  user.pvpDeckPool.isDailyNewDeck = true;
  user.pvpTicket.pvpTicket = 3;
  user.pvpTicket.useTime = SerializeDateTime(DateTime::FromCivil(2026, 12, 31, 23, 40));
  ASSERT_TRUE(game.SaveData());

  Data::NewGameData();  // the old profile is gone from here on
  GameData& loaded = Data::Game();
  loaded.LoadData();
  // LoadData only brings the profile back; OnStart then matches the ladder lists to the tables.
  loaded.OnStart();
  UserData& back = loaded.User();
  ASSERT_EQ(back.arenaList.size(), 4u);
  EXPECT_EQ(back.arenaList[0]->rewardNum, 3);
  // Only arena 4 had the flag turned off, so arena 1 still has it on.
  EXPECT_TRUE(back.arenaList[0]->isMonsterInfo);
  EXPECT_FALSE(back.arenaList[3]->isMonsterInfo);
  ASSERT_EQ(back.pvpList.size(), 2u);
  EXPECT_EQ(back.pvpList[0]->rewardNum, 2);
  EXPECT_EQ(back.pvpDeckPool.deckTime, deckDay);
  EXPECT_EQ(back.pvpDeckPool.keyList, (std::vector<std::string>{"Card_10001", "Card_10003"}));
  EXPECT_EQ(back.pvpDeckPool.deck.keyList, (std::vector<std::string>{"Card_10001"}));
  EXPECT_EQ(back.pvpDeckPool.reflashCount, 2);
  EXPECT_TRUE(back.pvpDeckPool.isDailyNewDeck);
  EXPECT_EQ(back.pvpTicket.pvpTicket, 3);
  EXPECT_EQ(back.pvpTicket.useTime, SerializeDateTime(DateTime::FromCivil(2026, 12, 31, 23, 40)));
  // The milestones are rebuilt from the loaded counters.
  ASSERT_NE(loaded.GetCurrentArenaRewardData(), nullptr);
  // A counter of 3 leads to the milestone with number 3, and the tier's counter of 2 to
  // PvPReward_12.
  EXPECT_EQ(loaded.GetCurrentArenaRewardData()->Key, "ArenaReward_13");
  EXPECT_EQ(loaded.GetCurrentPvPRewardData()->Key, "PvPReward_12");
}

// On the shipped tables the whole road can be claimed in order: the ladder
// positions match the rung numbers and each rung's milestone numbers rise
// along its list, which the claim counter relies on. The numbers run on
// across the ladder (arena 2 starts at 6).
TEST_F(GameDataTest, TheShippedRoadsAreClaimedInOrderToTheEnd) {
  // Replaces the fixture's small tables before the profile is made, so the ladder lists are built
  // from the shipped rows.
  TableLoadResult loaded = Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
  ASSERT_TRUE(loaded.ok) << loaded.message;
  GameData& game = Data::Game();
  StartNewProfile(game);
  // Meant to lie above every threshold; the IsReward check in the claim loop below fails if one is
  // higher.
  game.User().trophy = 1'000'000;
  game.User().pvpTrophy = 1'000'000;
  // Takes either ladder, checks its order and returns the number of milestones, which the claims
  // are counted against later.
  auto check = [](const auto& rungs, const char* ladder) {
    size_t milestones = 0;
    for (size_t i = 0; i < rungs.size(); ++i) {
      const BaseBattleData& rung = *rungs[i];
      // Position and number must agree, because code finds a rung by position while rows name it
      // by number.
      EXPECT_EQ(rung.battleNum(), int(i) + 1) << ladder << " " << rung.Key;
      const BattleRewardList& list = rung.GetRewardDataList();
      // Starts over at each rung, since the rise is checked only within one list.
      int previous = 0;
      for (const BaseBattleRewardData* milestone : list) {
        // The numbers must rise strictly. If 3 stood before 2, claiming 3 would set the counter to
        // 4 and 2 would never be offered.
        EXPECT_GT(milestone->rewardNum(), previous) << milestone->Key;
        EXPECT_EQ(milestone->battleNum(), rung.battleNum()) << milestone->Key;
        previous = milestone->rewardNum();
      }
      milestones += list.size();
    }
    return milestones;
  };
  const size_t arenaMilestones = check(game.User().arenaList, "arena");
  const size_t tierMilestones = check(game.User().pvpList, "tier");
  // Empty ladders would otherwise pass everything that follows.
  EXPECT_GT(arenaMilestones, 0u);
  EXPECT_GT(tierMilestones, 0u);

  auto claimAll = [](const std::function<BaseBattleRewardData*()>& current) {
    size_t claimed = 0;
    while (BaseBattleRewardData* milestone = current()) {
      EXPECT_TRUE(milestone->IsReward()) << milestone->Key;
      // The current milestone must never wait for an earlier one, or the road would be stuck at
      // this point.
      EXPECT_FALSE(milestone->IsPrevReward()) << milestone->Key;
      milestone->SetReward();
      // Ends the loop if a claim fails to move the counter, since current() would then return the
      // same milestone forever.
      if (++claimed > 1000) break;
    }
    return claimed;
  };
  // Equal counts mean that each claim moved on by exactly one milestone and none was skipped.
  EXPECT_EQ(claimAll([&] { return game.GetCurrentArenaRewardData(); }), arenaMilestones);
  EXPECT_EQ(claimAll([&] { return game.GetCurrentPvPRewardData(); }), tierMilestones);
  // Nothing may stay claimable behind the end of the road.
  for (const auto& arena : game.User().arenaList) EXPECT_FALSE(arena->IsReward()) << arena->Key;
}

}  // namespace
}  // namespace qm::testing
