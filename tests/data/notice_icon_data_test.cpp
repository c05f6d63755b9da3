/*
 * Checks which places in the menus show a notice mark or a count for a given player state. One
 * builder makes a player with nothing to claim, and a second starts from that player and leaves
 * something waiting for each place, so a test can change a single source and see what lights up.
 * Marks follow the current player, clock and lock flag: tests change these between queries on the
 * same game and expect the new answer without a refresh.
 */
#include "progress_fixture.h"

namespace qm::testing {
namespace {

constexpr eNoticeMarkType kNone = eNoticeMarkType::None;
constexpr eNoticeMarkType kNotice = eNoticeMarkType::Notice;

// Holds the same 24 places as the registry, whose size is checked at the end. A newly registered
// place must be added here too, or the loops over this list skip it.
const eNoticeIconType kPlaces[] = {
    eNoticeIconType::CardTab,      eNoticeIconType::ArenaTab,      eNoticeIconType::RuneTab,
    eNoticeIconType::ShopTab,      eNoticeIconType::TavrendelTab,  eNoticeIconType::ChallangeTab,
    eNoticeIconType::ArenaReward,  eNoticeIconType::BattlePass,    eNoticeIconType::LevelQuest,
    eNoticeIconType::Quest,        eNoticeIconType::Attendance,    eNoticeIconType::FreeCardPack,
    eNoticeIconType::GuideQuest,   eNoticeIconType::PvP,           eNoticeIconType::PvP2,
    eNoticeIconType::PvPTierReward, eNoticeIconType::PvPBattlePass, eNoticeIconType::Castle,
    eNoticeIconType::Artifact,     eNoticeIconType::Skin,          eNoticeIconType::GemMain,
    eNoticeIconType::TrophyShop,   eNoticeIconType::NewShopGoods,  eNoticeIconType::NewPvPDeck,
};

class NoticeTest : public ProgressTest {
 protected:
  // A player of level 5 (every content open) at 19:00, with nothing to claim.
  GameData& Quiet() {
    // 19:00 is past the 18:00 opening of the second chest, so the chests are quiet because they
    // are marked as rewarded, not because of the hour.
    SetClock(At(2027, 1, 5, 19, 0));
    GameData& game = Start();
    UserData& user = game.User();
    user.level = 5;
    // Equal to the level, so no level quest is left to claim; 4 against level 5 would leave one.
    user.levelQuestRewardedNum = 5;
    user.gold = 0;
    for (auto& card : user.cardDataList) card->markType = kNone;
    user.trophy = 0;
    user.pvpTrophy = 0;
    // Free rewards count as claimed up to the tier reached, so none is left; setting this to 0
    // makes them claimable again.
    user.battlePassData.SetRewardFree(user.battlePassData.Tier());
    user.pvpBattlePassData.SetRewardFree(user.pvpBattlePassData.Tier());
    for (RewardData& chest : user.questData.rewardDataList) chest.isRewarded = true;
    game.CurrentAttendanceData()->isRewarded = true;
    // A stamp of the current time keeps the card pack quiet, while a default-constructed one makes
    // it due.
    user.freeRewardCardPackTime = Now();
    ShopMenuDailyData& daily = game.ShopMenuDailyData();
    daily.ReflashShopDailyDataList();
    daily.ReflashShopDailyDataList();
    // The first daily slot holds the free item; until it is marked as rewarded it lights ShopTab.
    daily.shopDataList[0]->rewardData.isRewarded = true;
    return game;
  }
  // The same player with something waiting at every place.
  GameData& Busy() {
    GameData& game = Quiet();
    UserData& user = game.User();
    user.levelQuestRewardedNum = 4;
    game.GetCardData("Card_201")->markType = eNoticeMarkType::New;
    const SerializeDateTime yesterday(Now() - TimeSpan::Of(1, 0, 0, 0));
    // The getters return different building types, and a braced list in a range-for needs one
    // element type, hence the casts to the base pointer.
    for (BuildingData* building : {static_cast<BuildingData*>(game.BuildingCastleData()),
                                   static_cast<BuildingData*>(game.BuildingArtifactData()),
                                   static_cast<BuildingData*>(game.BuildingSkinData()),
                                   static_cast<BuildingData*>(game.BuildingGemMineData()),
                                   static_cast<BuildingData*>(game.BuildingTrophyShopData())}) {
      building->startLevelUpTime = yesterday;
    }
    game.ShopMenuDailyData().shopDataList[0]->rewardData.isRewarded = false;
    user.trophy = 40;     // the first road reward of arena 1
    user.pvpTrophy = 25;  // the first of tier 1
    user.battlePassData.SetRewardFree(0);
    user.pvpBattlePassData.SetRewardFree(0);
    // This is the chest that opens at 18:00; the clock left at 19:00 lets it show.
    user.questData.rewardDataList[2].isRewarded = false;
    game.CurrentAttendanceData()->isRewarded = false;
    user.freeRewardCardPackTime = SerializeDateTime();
    user.noticeNewGoodsType = eShopType::Scroll;
    user.pvpDeckPool.isDailyNewDeck = true;
    game.SetForceTutorialComplete(eTutorialType::CardUpgrade);
    game.Start_Guide();
    // The count goes in after Start_Guide, on the guide quest current at that point. The
    // single-source table has no GuideQuest case, so its lit mark is checked only through this
    // state.
    game.CurrentGuideData()->count = 2;
    return game;
  }
};

TEST_F(NoticeTest, EveryPlaceIsQuietWhenNothingWaits) {
  GameData& game = Quiet();
  for (eNoticeIconType place : kPlaces) {
    EXPECT_EQ(game.GetNoticeIconMark(place), kNone) << int(place);
    EXPECT_EQ(game.GetNoticeIconCount(place), 0) << int(place);
  }
}

TEST_F(NoticeTest, EveryPlaceShowsItsMarkWhenSomethingWaits) {
  GameData& game = Busy();
  for (eNoticeIconType place : kPlaces) EXPECT_EQ(game.GetNoticeIconMark(place), kNotice) << int(place);
}

TEST_F(NoticeTest, EachSourceLightsItsPlaceAndTheTabsAboveIt) {
  // prepare changes one source on a quiet player; lit must name all the places that light up,
  // since the others are checked to be dark.
  struct Case {
    const char* what;
    std::function<void(GameData&)> prepare;
    std::vector<eNoticeIconType> lit;
  };
  using T = eNoticeIconType;
  // A mark climbs to the places above it: a PvP road reward lights PvPTierReward, PvP, PvP2,
  // ChallangeTab and ArenaTab. Others stay put, such as the card pack, which lights FreeCardPack
  // alone and not ShopTab.
  const Case cases[] = {
      {"level quest", [](GameData& g) { g.User().levelQuestRewardedNum = 4; }, {T::LevelQuest, T::ArenaTab}},
      {"road reward", [](GameData& g) { g.User().trophy = 30; }, {T::ArenaReward, T::ArenaTab}},
      {"attendance", [](GameData& g) { g.CurrentAttendanceData()->isRewarded = false; }, {T::Attendance, T::ArenaTab}},
      {"chest", [](GameData& g) { g.User().questData.rewardDataList[0].isRewarded = false; }, {T::Quest, T::ArenaTab}},
      {"pass", [](GameData& g) { g.User().battlePassData.SetRewardFree(0); }, {T::BattlePass, T::ArenaTab}},
      {"pvp road", [](GameData& g) { g.User().pvpTrophy = 20; },
       {T::PvPTierReward, T::PvP, T::PvP2, T::ChallangeTab, T::ArenaTab}},
      {"pvp pass", [](GameData& g) { g.User().pvpBattlePassData.SetRewardFree(0); },
       {T::PvPBattlePass, T::PvP, T::PvP2, T::ChallangeTab, T::ArenaTab}},
      {"skin workshop", [](GameData& g) { g.BuildingSkinData()->startLevelUpTime = SerializeDateTime(1); },
       {T::Skin, T::TavrendelTab}},
      {"artifact upgrade",
       [](GameData& g) {
         g.User().artifactUpgradeKey = "Rune_UserHP";
         // One tick is the very start of the calendar, so measured against a clock in 2027 the
         // upgrade time has long run out.
         g.User().artifactUpgradeTime = SerializeDateTime(1);
       },
       {T::Artifact, T::RuneTab, T::TavrendelTab}},
      {"full castle",
       [](GameData& g) {
         g.BuildingCastleData()->isExist = true;
         g.BuildingCastleData()->startGoodsMineTime = SerializeDateTime(1);
       },
       {T::Castle, T::TavrendelTab}},
      {"free slot", [](GameData& g) { g.ShopMenuDailyData().shopDataList[0]->rewardData.isRewarded = false; }, {T::ShopTab}},
      {"card pack", [](GameData& g) { g.User().freeRewardCardPackTime = SerializeDateTime(); }, {T::FreeCardPack}},
      {"new goods", [](GameData& g) { g.User().noticeNewGoodsType = eShopType::PersonalPackage; }, {T::NewShopGoods}},
      {"new deck", [](GameData& g) { g.User().pvpDeckPool.isDailyNewDeck = true; }, {T::NewPvPDeck}},
  };
  for (const Case& c : cases) {
    // Replaces the previous case's game. Quiet itself does not write the building times,
    // noticeNewGoodsType or isDailyNewDeck, so those changes must not be left to it to undo.
    Data::NewGameData();
    GameData& game = Quiet();
    c.prepare(game);
    for (eNoticeIconType place : kPlaces) {
      const bool lit = std::find(c.lit.begin(), c.lit.end(), place) != c.lit.end();
      EXPECT_EQ(game.GetNoticeIconMark(place), lit ? kNotice : kNone) << c.what << ", place " << int(place);
    }
  }
}

TEST_F(NoticeTest, TheCardTabCountsCardsToLevelAndANewCardWins) {
  GameData& game = Quiet();
  CardData* normal = game.GetCardData("Card_101");
  normal->cardCount = 2;
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::CardTab), kNone);  // 20 gold short
  // Enough for the 20 gold that Card_101 needs. The mark turns from none to Count, because cards
  // and gold are both required.
  game.User().gold = 40;
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::CardTab), eNoticeMarkType::Count);
  EXPECT_EQ(game.GetNoticeIconCount(eNoticeIconType::CardTab), 1);
  game.GetCardData("Card_102")->cardCount = 2;
  EXPECT_EQ(game.GetNoticeIconCount(eNoticeIconType::CardTab), 2);
  // Card_101 drops out of the count, leaving Card_102: 2 becomes 1.
  normal->level = 3;  // the last row: nothing more to level
  EXPECT_EQ(game.GetNoticeIconCount(eNoticeIconType::CardTab), 1);
  // Card_102 can still be levelled, yet the tab answers Notice instead of Count: a new card takes
  // precedence.
  game.GetCardData("Card_302")->markType = eNoticeMarkType::New;
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::CardTab), kNotice);
  // A locked tab shows nothing, whatever waits.
  game.User().level = 0;
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::CardTab), kNone);
}

TEST_F(NoticeTest, TheSecondChestWaitsForSixOClock) {
  GameData& game = Quiet();
  game.User().questData.rewardDataList[2].isRewarded = false;
  // One second before the hour is too early, and 18:00:00 itself already counts.
  SetClock(At(2027, 1, 5, 17, 59, 59));
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::Quest), kNone);
  SetClock(At(2027, 1, 5, 18, 0));
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::Quest), kNotice);
  // A chest held back by the arena condition shows nothing.
  game.User().bestArena = 0;
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::Quest), kNone);
}

TEST_F(NoticeTest, APremiumRewardAloneNeedsThePackageBought) {
  GameData& game = Quiet();
  BattlePassData& pass = game.User().battlePassData;
  pass.SetRewardPremium(0);
  // Stops the test if a free reward were still open, since that would light the pass without the
  // package and prove nothing about the premium one.
  ASSERT_EQ(pass.rewardFreeTier, pass.Tier());
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::BattlePass), kNone);
  game.ShopMenuBattlePassData().GetPurchaseData()->OnPurchase();
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::BattlePass), kNotice);
}

TEST_F(NoticeTest, LocksHideTheirPlacesButTheMinesStillShow) {
  GameData& game = Busy();
  // These lock levels belong to this fixture's tables; the lock contents tests use others, with
  // the town at 4.
  game.User().level = 1;  // the town (2) and PvP (3) locked, the pass (2) too
  using T = eNoticeIconType;
  for (T place : {T::TavrendelTab, T::Skin, T::Artifact, T::RuneTab, T::TrophyShop, T::ChallangeTab, T::PvP,
                  T::PvPBattlePass, T::PvPTierReward, T::BattlePass}) {
    EXPECT_EQ(game.GetNoticeIconMark(place), kNone) << int(place);
  }
  EXPECT_EQ(game.GetNoticeIconMark(T::Castle), kNotice);
  EXPECT_EQ(game.GetNoticeIconMark(T::GemMain), kNotice);
  // ArenaTab has sources besides PvP and the pass, so hiding those two does not darken it.
  EXPECT_EQ(game.GetNoticeIconMark(T::ArenaTab), kNotice);
  // Nothing is locked when the build turns locks off.
  GlobalData::Data().IsContentLock = false;
  // The level is still 1: the waiting items were there all along, and only the lock hid them.
  EXPECT_EQ(game.GetNoticeIconMark(T::TavrendelTab), kNotice);
}

TEST_F(NoticeTest, UnregisteredPlacesAndSettingMarksChangeNothing) {
  GameData& game = Busy();
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::None), kNone);
  // A value outside the registry answers with no mark and a count of 0 instead of failing.
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType(999)), kNone);
  EXPECT_EQ(game.GetNoticeIconCount(eNoticeIconType(999)), 0);
  // Setting a mark has no effect: Attendance still shows Notice because its reward is still
  // waiting. To clear a mark, change the state behind it.
  game.SetNoticeIconMark(eNoticeIconType::Attendance, kNone, nullptr);
  game.SetNoticeIconMark(eNoticeIconType(999), kNotice, nullptr);
  EXPECT_EQ(game.GetNoticeIconMark(eNoticeIconType::Attendance), kNotice);
  // The registry is built once per live state.
  const INoticeIconData* record = game.noticeIconDic.at(eNoticeIconType::PvP).get();
  game.Start_NoticeIcon();
  // The same address shows that a second start keeps the existing records instead of replacing
  // them.
  EXPECT_EQ(game.noticeIconDic.at(eNoticeIconType::PvP).get(), record);
  EXPECT_EQ(game.noticeIconDic.size(), 24u);
  // PvP and PvP2 light together in the table above, but each has its own record.
  EXPECT_NE(game.noticeIconDic.at(eNoticeIconType::PvP).get(), game.noticeIconDic.at(eNoticeIconType::PvP2).get());
}

}  // namespace
}  // namespace qm::testing
