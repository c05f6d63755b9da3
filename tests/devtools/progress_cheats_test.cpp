// The progress cheats on a live game with the shipped tables: the daily
// tasks reach their targets, the guide quest is completed by its goal or the
// chain walked forward, tutorials are made unfinished and started again, and
// the personal offer popups are opened with an offer the player qualifies for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/building_skin_data.h"
#include "data/building_trophy_shop_data.h"
#include "data/guide_data.h"
#include "data/quest_data.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "foundation/event_name.h"
#include "cheat_fixture.h"

namespace qm::lobbytest {
namespace {

// Keeps the parameters of "OnStartTutorial" and "OpenPersonalPackagePromotionPopup".
class ParamCatch : public UISubState_Base {
 public:
  static inline std::vector<eTutorialType>* tutorials = nullptr;
  static inline std::vector<ShopPersonalPackageData*>* offers = nullptr;
  void OnEvent(EventMessage& msg) override {
    if (tutorials && msg.Msg == EventName::OnStartTutorial && IsType<eTutorialType>(msg.InParams))
      tutorials->push_back(Cast<eTutorialType>(msg.InParams)->item1);
    if (offers && msg.Msg == EventName::OpenPersonalPackagePromotionPopup && IsType<ShopPersonalPackageData*>(msg.InParams))
      offers->push_back(Cast<ShopPersonalPackageData*>(msg.InParams)->item1);
  }
};

class ProgressCheatsTest : public CheatFixture {
 protected:
  void SetUp() override {
    CheatFixture::SetUp();
    RecordUI();
    ParamCatch::tutorials = &tutorials;
    ParamCatch::offers = &offers;
    hub->AddSubStateImmediately<ParamCatch>();
  }
  void TearDown() override {
    ParamCatch::tutorials = nullptr;
    ParamCatch::offers = nullptr;
  }
  // Makes the guide quest of that row the current one, as if the chain had reached it.
  void SetGuide(const TableGuideData& row) {
    User().guideDataList.clear();
    User().guideDataList.emplace_back(row.Key);
    Game().CurrentGuideIndex = 0;
  }
  std::vector<eTutorialType> tutorials;
  std::vector<ShopPersonalPackageData*> offers;
};

TEST_F(ProgressCheatsTest, EveryDailyTaskReachesItsTarget) {
  ASSERT_FALSE(Game().QuestData().taskDataList.empty());
  Type("CompleteQuestTaskAll ignored");
  for (const QuestTaskData& task : Game().QuestData().taskDataList) EXPECT_TRUE(task.IsAchieve()) << task.Key;
}

TEST_F(ProgressCheatsTest, TheGuideQuestIsCompletedByItsGoal) {
  Type("CompleteGuideQuest");  // a new player has no guide quest yet
  EXPECT_EQ(Count(EventName::OnGuideQuestReflash), 0);
  // The goals the cheat reaches by itself, each from a fresh guide of its type.
  const eGuideType reached[] = {eGuideType::BattleWin, eGuideType::UserLevel,   eGuideType::Arena,
                                eGuideType::SkinBuilding, eGuideType::PvPPlay, eGuideType::TrophyTrade};
  int refreshes = 0;
  for (const TableGuideData& row : TableData::GetTableGuideDictionary()) {
    SetGuide(row);
    if (Game().IsGuideComplete()) continue;
    Type("CompleteGuideQuest");
    EXPECT_EQ(Count(EventName::OnGuideQuestReflash), ++refreshes) << row.Key;
    if (std::find(std::begin(reached), std::end(reached), row.guide_type) != std::end(reached)) {
      EXPECT_TRUE(Game().IsGuideComplete()) << row.Key;
    }
    if (row.guide_type == eGuideType::SkinBuilding) {
      EXPECT_TRUE(Game().BuildingSkinData()->isExist);
    }
    // A complete guide quest is left alone, without a refresh.
    if (Game().IsGuideComplete()) {
      Type("CompleteGuideQuest");
      EXPECT_EQ(Count(EventName::OnGuideQuestReflash), refreshes) << row.Key;
    }
  }
  EXPECT_GE(refreshes, 6);
}

TEST_F(ProgressCheatsTest, TheGuideChainIsWalkedForward) {
  const auto& guides = TableData::GetTableGuideDictionary();
  ASSERT_GE(guides.Count(), 4);
  SetGuide(guides.At(0));
  Type("CompleteGuideQuestAll 2");
  ASSERT_EQ(User().guideDataList.size(), 3u);
  EXPECT_TRUE(User().guideDataList[0].isRewarded);
  EXPECT_TRUE(User().guideDataList[1].isRewarded);
  EXPECT_EQ(Game().CurrentGuideData()->Key, guides.At(2).Key);
  EXPECT_EQ(User().bestArena, 3);
  Type("CompleteGuideQuestAll -1");
  EXPECT_EQ(Game().CurrentGuideData()->Key, guides.At(2).Key);
  EXPECT_TRUE(Printed("CompleteGuideQuestAll: -1 is refused"));
  Type("CompleteGuideQuestAll 0");  // up to the last, which stays to be claimed
  EXPECT_EQ(Game().CurrentGuideData()->Key, guides.At(guides.Count() - 1).Key);
  EXPECT_FALSE(Game().CurrentGuideData()->isRewarded);
  Game().CurrentGuideIndex = -1;
  const size_t before = User().guideDataList.size();
  Type("CompleteGuideQuestAll 3");
  EXPECT_EQ(User().guideDataList.size(), before);
}

TEST_F(ProgressCheatsTest, AFinishedTutorialIsMadeUnfinishedAndStarted) {
  TutorialData& record = User().tutorialDataList.front();
  const TableTutorialData* row = TableData::GetTableTutorialData(record.Key);
  ASSERT_NE(row, nullptr);
  record.isComplete = true;
  Game().TutorialCompletes.insert(int(row->tutorial_type));
  Type("TutorialRemove " + record.Key);
  EXPECT_FALSE(record.isComplete);
  EXPECT_FALSE(Game().IsTutorialComplete(row->tutorial_type));
  EXPECT_TRUE(tutorials.empty());

  record.isComplete = true;
  Game().TutorialCompletes.insert(int(row->tutorial_type));
  Type("Tutorial " + record.Key);
  EXPECT_FALSE(record.isComplete);
  EXPECT_EQ(tutorials, std::vector<eTutorialType>{row->tutorial_type});

  for (const char* line : {"Tutorial", "Tutorial Tutorial_Nothing", "TutorialRemove ../x"}) Type(line);
  EXPECT_EQ(tutorials.size(), 1u);
  EXPECT_TRUE(Printed("Tutorial: no tutorial row for the key 'Tutorial_Nothing'"));
  EXPECT_TRUE(Printed("TutorialRemove: no tutorial row for the key '../x'"));
}

TEST_F(ProgressCheatsTest, ThePromotionOffersOneThePlayerQualifiesFor) {
  auto& menu = Game().ShopMenuPersonalPackageData();
  ASSERT_FALSE(menu.shopDataList.empty());
  const int shown = User().personalPromotionCount;
  Type("OpenPromotionPopup");
  int qualifying = 0;
  for (auto& offer : menu.shopDataList) qualifying += offer->CheckPurchaseAll() ? 1 : 0;
  if (qualifying > 0) {
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0]->CheckPurchaseAll());
    EXPECT_EQ(User().personalPromotionCount, shown + 1);
  } else {
    EXPECT_TRUE(offers.empty());
  }
  // With no offer the player meets, nothing opens and nothing is counted.
  std::vector<std::unique_ptr<ShopPersonalPackageData>> kept;
  for (auto& offer : menu.shopDataList)
    if (offer->CheckPurchaseAll()) kept.push_back(std::move(offer));
  std::erase(menu.shopDataList, nullptr);
  offers.clear();
  const int counted = User().personalPromotionCount;
  Type("OpenPromotionPopup");
  EXPECT_TRUE(offers.empty());
  EXPECT_EQ(User().personalPromotionCount, counted);
}

TEST_F(ProgressCheatsTest, ThePersonalOffersAreSortedBuyableFirst) {
  auto& list = Game().ShopMenuPersonalPackageData().shopDataList;
  ASSERT_GE(list.size(), 2u);
  std::reverse(list.begin(), list.end());
  Type("ShopPersonalReflash");
  bool unbuyableSeen = false;
  for (auto& offer : list) {
    const bool buyable = offer->CanPurchase();
    EXPECT_FALSE(buyable && unbuyableSeen) << offer->Key;
    unbuyableSeen = unbuyableSeen || !buyable;
  }
}

}  // namespace
}  // namespace qm::lobbytest
