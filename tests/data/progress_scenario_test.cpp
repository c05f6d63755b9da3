// Five game days of a new player on the stepped clock, then a save and a
// reload that must give back every saved field and every answer of the
// live state.
#include "data/profile_json.h"
#include "progress_fixture.h"

namespace qm::testing {
namespace {

using T = eNoticeIconType;

// What the lobby and the shop would show, for comparing two live states.
struct Answers {
  // The entries of marks and counts at one index belong to the same place, the one at that index
  // in the list Of walks.
  std::vector<eNoticeMarkType> marks;
  std::vector<int> counts;
  bool expBooster, noAds, pass, pvpPass;
  std::string guide;
  int attendance;
  std::vector<std::string> tasks;

  // Copies every answer out, strings and task keys included, so the result can still be compared
  // after the live state it came from is dropped. No current guide step becomes an empty string
  // and no current attendance day becomes -1.
  static Answers Of(GameData& game) {
    Answers a;
    for (T place : {T::CardTab, T::ArenaTab, T::RuneTab, T::ShopTab, T::TavrendelTab, T::ChallangeTab, T::ArenaReward,
                    T::BattlePass, T::LevelQuest, T::Quest, T::Attendance, T::FreeCardPack, T::GuideQuest, T::PvP,
                    T::PvPTierReward, T::PvPBattlePass, T::Castle, T::Artifact, T::Skin, T::GemMain, T::TrophyShop,
                    T::NewShopGoods, T::NewPvPDeck}) {
      a.marks.push_back(game.GetNoticeIconMark(place));
      a.counts.push_back(game.GetNoticeIconCount(place));
    }
    a.expBooster = game.HasReward(eRewardType::ExpBooster);
    a.noAds = game.HasReward(eRewardType::NoAds);
    a.pass = game.IsBattlePassPurchased();
    a.pvpPass = game.IsPvPBattlePassPurchased();
    a.guide = game.CurrentGuideData() ? game.CurrentGuideData()->Key : "";
    a.attendance = game.CurrentAttendanceData() ? game.User().attendanceIndex : -1;
    for (const QuestTaskData& task : game.User().questData.taskDataList) a.tasks.push_back(task.Key);
    return a;
  }
  bool operator==(const Answers&) const = default;
};

class ScenarioTest : public ProgressTest {
 protected:
  GameData& game() { return Data::Game(); }

  // Takes the reward by value, so a chest or shop slot passed in from the profile keeps its own
  // object whatever AddReward does to the list.
  void Grant(RewardData reward) {
    std::vector<RewardData> list{std::move(reward)};
    game().AddReward(list);
  }
  // A failed ASSERT in a helper returns from the helper alone; the day's remaining steps would
  // still run.
  void ClaimAttendance() {
    AttendanceData* today = game().CurrentAttendanceData();
    ASSERT_TRUE(today && today->IsReward());
    today->isRewarded = true;
    Grant(today->RewardData());
  }
  // The isReward flag keeps a second call from paying a task again. taskClearRewardCount grows
  // with each claim and DailyReset puts it back to 0.
  void ClaimFinishedTasks() {
    QuestData& quests = User().questData;
    for (QuestTaskData& task : quests.taskDataList) {
      if (!task.IsAchieve() || task.isReward) continue;
      task.isReward = true;
      quests.taskClearRewardCount += 1;
      game().AddReward(task.rewardDataList);
    }
  }
  // The position of a chest in the list decides its opening hour, so the index and not the chest
  // is passed to the time check.
  void ClaimOpenChests() {
    QuestData& quests = User().questData;
    for (size_t i = 0; i < quests.rewardDataList.size(); ++i) {
      RewardData& chest = quests.rewardDataList[i];
      if (chest.isRewarded || !QuestData::IsDailyRewardPassTime(int(i))) continue;
      chest.isRewarded = true;
      Grant(chest);
    }
  }
  // Claims the free tiers one after another from the first unclaimed one. With rewardFreeTier 2
  // and Tier() 4 it pays tiers 3 and 4, then a repeated call finds nothing left.
  void ClaimPass(BaseBattlePassData& pass) {
    for (int tier = pass.rewardFreeTier + 1; tier <= pass.Tier(); ++tier) {
      const BattlePassRewardInfo info = pass.GetBattlePassRewardInfo(tier);
      Grant(RewardData(std::string_view(info.freeGiftKey), info.freeAmount, eRewardCondition::Arena));
      pass.SetRewardFree(tier);
    }
  }
  void TakeFreeSlot() {
    // Slot 0 is the free one. It is held by reference, so isRewarded is set in the live shop data
    // and not in a copy.
    ShopDailyData& slot = *game().ShopMenuDailyData().ReflashShopDailyDataList()[0];
    if (!slot.CanPurchase()) return;
    slot.rewardData.isRewarded = true;
    Grant(slot.rewardData);
  }
  // A battle day: entries counted by the lobby, kills and launches by the battle.
  void PlayArena(bool win) {
    // The play is counted before the battle starts, so a lost battle counts as played too. The
    // FixedDungeon goes in after OnEnter_Arena and before the result call, the same order as the
    // fixture's own helpers.
    game().AssignQuest(eQuestTimingType::StagePlay, nullptr);
    game().OnEnter_Arena();
    game().dungeonData = std::make_unique<FixedDungeon>(win ? 0.95f : 0.f);
    QuestCheckCardUse launch;
    launch.gradeType = eGradeType::Normal;
    launch.key = "Card_101";
    QuestCheckEnemyKill kill;
    kill.isSlingKill = true;
    for (int i = 0; i < 4; ++i) {
      game().AssignQuest(eQuestTimingType::CardUse, &launch);
      game().AssignQuest(eQuestTimingType::EnemyKill, &kill);
    }
    // A loss leaves here, before StageClear is reported, but its four launches and four kills have
    // already counted.
    if (!win) {
      game().Failed_Arena();
      User().SubTrophy(15);  // the loss popup takes the trophies
      return;
    }
    game().Clear_Arena();
    game().AddCardDeckTrophy(game().ArenaTropy);  // the win popup gives the deck its trophies
    game().AssignQuest(eQuestTimingType::StageClear, nullptr);
  }
  void PlayPvP(bool win) {
    game().AssignQuest(eQuestTimingType::PvPPlay, nullptr);
    game().OnEnter_PvP();
    game().dungeonData = std::make_unique<FixedDungeon>(0.6f);
    if (win) {
      game().OnClear_PvP();
      game().AssignQuest(eQuestTimingType::PvPClear, nullptr);
    } else {
      game().OnFailed_PvP();
      User().pvpContinueWin = 0;  // the loss popup confirmed
    }
  }
  void Lobby() {
    // Ended seasons are replaced first, so the guide and level rewards below are handled in the
    // season that is current now.
    UserData& user = User();
    if (user.IsSeasonOut()) user.StartSeason();
    if (user.IsPvPSeasonOut()) game().StartSeasonPvP();
    game().OnGuide();
    if (game().IsGuideComplete()) {
      Grant(RewardData(std::string_view("Gift_Gem"), 20, eRewardCondition::None));
      game().OnRewardGuide();
    }
    // The levels must go upwards: claiming a level quest also counts the levels below it as
    // claimed, so starting from the top would lose their rewards.
    for (int level = 1; level <= user.level; ++level) game().OnRewardLevelQuest(level);
  }
};

TEST_F(ScenarioTest, FiveDaysOfPlaySaveAndReloadToTheSameState) {
  // Seasons of 28 days from 2026-12-01 begin on 29 December and 26 January, so the change falls on
  // day 3 of this run.
  SetClock(At(2027, 1, 24, 9, 0));  // two days before the season ends
  ASSERT_EQ(Data::InitializeGameData(), eDataResult::Success);
  ASSERT_EQ(User().version, 3);
  GameData& first = game();
  for (eTutorialType chapter : {eTutorialType::Battle, eTutorialType::CardUpgrade}) {
    first.BeginTutorial(chapter);
    first.CompleteTutorial();
  }
  const int seasonAtStart = User().season;

  for (int day = 1; day <= 5; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    Lobby();
    ClaimAttendance();
    TakeFreeSlot();
    // Battle 2 is the lost one, which gives three wins and one loss a day.
    for (int battle = 0; battle < 4; ++battle) PlayArena(battle != 2);
    PlayPvP(true);
    PlayPvP(day % 2 == 0);
    Lobby();
    ClaimFinishedTasks();
    // At 19:00 the last chest, which opens at 18:00, can be claimed as well.
    SetClock(Now().Date() + TimeSpan(19 * kTicksPerHour));
    ClaimOpenChests();
    ClaimPass(User().battlePassData);
    ClaimPass(User().pvpBattlePassData);
    switch (day) {
      case 1: {  // a gem pack, doubled the first time
        ShopGemData* pack = game().ShopMenuGemData().Find("Shop_Gem_1");
        // IsFirstPurchase has to be asked before OnPurchase records the purchase, or the first
        // pack would not be doubled.
        Grant(RewardData(std::string_view("Gift_Gem"), pack->IsFirstPurchase() ? 200.f : 100.f, eRewardCondition::None));
        pack->OnPurchase();
        User().consumeCash += 4.99f;
        break;
      }
      case 2:  // the no-ads package and the experience booster
        game().ShopMenuNoAdsPackageData().Find("Shop_NoAds_1")->OnPurchase();
        game().ShopMenuGrowthBoosterPackageData().GetProduct(eRewardType::ExpBooster)->OnPurchase();
        break;
      case 3: {  // the piggy bank, then a restore of purchases (run twice)
        ShopPigBankData* bank = game().ShopMenuPigBankeData().GetShopData();
        ASSERT_TRUE(bank->CanPurchase());
        // The gold in the bank is credited before OnPurchase is called on it.
        User().AddGold(bank->gold);
        bank->OnPurchase();
        // Four restore calls are made here, yet purchasedProductList ends with 3 entries, so
        // repeating a product id must not add it again.
        for (int run = 0; run < 2; ++run) {
          game().OnRestoreProduct("InAppNonConsumableArenaPackage_1");
          game().OnRestoreProduct("InAppNonConsumableNoAds_1");
        }
        break;
      }
      case 4:  // the premium pass
        // Bought on day 4, after the season change, so the check after the loop looks at a pass of
        // the running season.
        game().ShopMenuBattlePassData().GetPurchaseData()->OnPurchase();
        break;
      default: break;
    }
    // The reset runs at midnight and the clock then goes on to 09:00. This also happens after day
    // 5, so the state saved below is that of the sixth morning, before any lobby visit.
    NextDay();
    SetClock(Now() + TimeSpan(9 * kTicksPerHour));
  }

  UserData& user = User();
  EXPECT_GT(user.season, seasonAtStart);  // a season ended on the way
  EXPECT_EQ(user.pvpSeason, user.season);
  // Three arena wins on five days make 15. The seven PvP wins of the run are not part of this
  // number.
  EXPECT_EQ(user.win, 15);
  EXPECT_EQ(user.attendanceIndex, 5);
  EXPECT_GT(user.levelQuestRewardedNum, 0);
  EXPECT_TRUE(first.HasReward(eRewardType::NoAds));
  EXPECT_TRUE(first.HasReward(eRewardType::ExpBooster));
  EXPECT_TRUE(first.IsBattlePassPurchased());
  EXPECT_EQ(user.purchasedProductList.size(), 3u);
  EXPECT_FALSE(user.guideDataList.empty());
  EXPECT_EQ(user.shopMenuPigBankData.GetShopData()->purchageCount, 1);

  // Save, drop the live state, load the file and rebuild.
  ASSERT_TRUE(first.SaveData());
  const std::string saved = WriteProfileJson(user);
  // Taken while the old state still exists. After NewGameData the references first and user must
  // not be used any more.
  const Answers before = Answers::Of(first);
  Data::NewGameData();
  GameData& reloaded = game();
  reloaded.LoadData();
  EXPECT_FALSE(reloaded.Initialize());  // not a first run
  reloaded.OnStart();
  reloaded.OnVersionCheck();
  // Compared after the rebuild and the version check, so those steps must not alter a saved field
  // either. The clock has not moved since the save, which rules out a new day as a cause of
  // differences.
  EXPECT_EQ(WriteProfileJson(reloaded.User()), saved);
  EXPECT_TRUE(Answers::Of(reloaded) == before);
}

}  // namespace
}  // namespace qm::testing
