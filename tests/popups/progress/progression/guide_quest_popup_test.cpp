// The guide quest popup: the legendary-bundle bar over the chain, the go
// button's places, and a claim that moves the chain on at once, grants once
// however often it is asked, and finishes the chain only after the reward.
#include <gtest/gtest.h>

#include "data/building_trophy_shop_data.h"
#include "data/guide_data.h"
#include "popups/progress/ui_guide_quest_popup.h"
#include "progression_fixture.h"
#include "reward_holding.h"

namespace qm::progresstest {
namespace {

class GuideQuestPopupTest : public ProgressionTest {
 protected:
  // The chain stands at goal `num` (1-based), nothing before it paid for here.
  void At(int num) {
    char key[32];
    std::snprintf(key, sizeof key, "Guide_%05d", 10000 + num);
    User().guideDataList.clear();
    User().guideDataList.emplace_back(std::string(key));
    Game().CurrentGuideIndex = 0;
  }
  UIGuideQuestPopupState* Open() {
    UIStateManager::Send(EventName::OpenGuideQuestPopup);
    engine.Step();
    return Top<UIGuideQuestPopupState>();
  }
  void Close(UIGuideQuestPopupState* popup) {
    popup->SelfRemove(true);
    StepReal(0.5);
  }
};

TEST_F(GuideQuestPopupTest, TheLegendBarCountsTheGoalsToTheNextLegendaryBundle) {
  // Goals 4 and 8 give legendary bundles.
  Start({{"\"translation_local_key\": \"Localize_GuideGo_4\", \"count_type\": \"Arrival\", \"amount_min_list\": [1], \"amount_max_list\": [], \"gift_key_list\": [\"Gift_SilverBox\"]",
          "\"translation_local_key\": \"Localize_GuideGo_4\", \"count_type\": \"Arrival\", \"amount_min_list\": [1], \"amount_max_list\": [], \"gift_key_list\": [\"Gift_LegendCardBundle\"]"},
         {"\"translation_local_key\": \"Localize_GuideGo_8\", \"count_type\": \"Arrival\", \"amount_min_list\": [30], \"amount_max_list\": [], \"gift_key_list\": [\"Gift_SkinScroll\"]",
          "\"translation_local_key\": \"Localize_GuideGo_8\", \"count_type\": \"Arrival\", \"amount_min_list\": [30], \"amount_max_list\": [], \"gift_key_list\": [\"Gift_LegendCardBundle\"]"}});
  const struct {
    int current;
    bool shown;
    float fill;
    std::string left;
  } cases[] = {
      {1, true, 0.f, "3"},          // before the first legendary goal the bar runs from goal 1
      {3, true, 2.f / 3.f, "1"},
      {4, false, 0, ""},            // the current goal is the legendary one
      {5, true, 0.25f, "3"},        // from then on it starts at the first legendary goal
      {9, false, 0, ""},            // no legendary goal left
  };
  for (const auto& c : cases) {
    At(c.current);
    UIGuideQuestPopupState* popup = Open();
    ASSERT_NE(popup, nullptr);
    UIGuideQuestPopupView& view = *popup->View();
    EXPECT_EQ(Shown(view.GoLegendRemain), c.shown) << c.current;
    ASSERT_TRUE(view.goPopup);
    EXPECT_EQ(view.goPopup->transform().localPosition().y, c.shown ? 212.f : 0.f) << c.current;
    if (c.shown) {
      EXPECT_NEAR(view.ImageLegendRemainProgress->fillAmount(), c.fill, 1e-5) << c.current;
      EXPECT_EQ(TextOf(view.TextLegendRemainCount), c.left) << c.current;
    }
    Close(popup);
  }
}

TEST_F(GuideQuestPopupTest, TheGoButtonLeadsToTheGoalsPlaceAndExplainsIt) {
  Start();
  const struct {
    int num;
    std::string nick, message;
  } cases[] = {{1, "", "OnArenaTab"},   {2, "", "OnCardTab"},     {3, "", "OpenLevelQuestPopup"},
               {4, "", "OpenArenaListPopup"}, {7, "", "OpenNickNamePopup"}, {7, "Rook", "OpenChallengePvPPopup"},
               {9, "", "OnTavrendelTab"}, {12, "", "OnTavrendelTab"}};
  for (const auto& c : cases) {
    User().nickName = c.nick;
    At(c.num);
    UIGuideQuestPopupState* popup = Open();
    ASSERT_NE(popup, nullptr);
    StepReal(0.5);
    ASSERT_TRUE(Shown(popup->View()->GoTransitionButton)) << c.num;
    ASSERT_FALSE(Shown(popup->View()->GoRewardButton)) << c.num;
    const std::string go = Text(Game().CurrentGuideData()->TableGuideData()->translation_local_key);
    ClearMessages();
    Tap(popup->View()->ButtonTransition);
    EXPECT_EQ(Count(c.message), 1) << c.num;
    ASSERT_EQ(toasts.size(), 1u) << c.num;
    EXPECT_EQ(toasts[0], go);
    StepReal(0.5);
    // Close whatever the message opened (a popup may open the next one as it closes).
    for (int closed = 0; closed < 10 && scene->Popup; ++closed) {
      scene->Popup->SelfRemove(true);
      StepReal(0.4);
    }
  }
}

TEST_F(GuideQuestPopupTest, TwoClaimsBeforeTheRewardClosesGrantOnceAndTheFinishWaitsForTheClose) {
  Start();
  At(12);  // the chain's last goal: one trophy trade
  Game().BuildingTrophyShopData()->accuTradeCount = 1;
  UIGuideQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  StepReal(0.5);
  ASSERT_TRUE(Shown(popup->View()->GoRewardButton));
  const RewardData shown = popup->Model->RewardData;
  const testing::Holding before = testing::HeldBy(User());
  ClearMessages();
  Tap(popup->View()->ButtonReward);
  Send(EventName::OnGuideQuestRewardClick);
  Send(EventName::OnGuideQuestRewardClick);
  engine.Step();
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
  EXPECT_EQ(Game().CurrentGuideData(), nullptr) << "the chain moved on with the claim";
  EXPECT_TRUE(User().guideDataList.back().isRewarded);
  EXPECT_EQ(testing::HeldBy(User()), before + testing::Granted(shown));
  EXPECT_EQ(Count(EventName::OnStartTutorial), 0);
  TapThroughRewards(8);
  StepReal(0.5);
  EXPECT_EQ(Count(EventName::OnStartTutorial), 1);
  EXPECT_EQ(Top<UIGuideQuestPopupState>(), nullptr) << "closed after the last goal";
  EXPECT_EQ(testing::HeldBy(User()), before + testing::Granted(shown));
  // A claim message for the finished chain changes nothing.
  Send(EventName::OnGuideQuestRewardClick);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
}

TEST_F(GuideQuestPopupTest, AClaimOfAGoalNotReachedIsRefused) {
  Start();
  At(12);
  Game().BuildingTrophyShopData()->accuTradeCount = 0;
  UIGuideQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  ClearMessages();
  Send(EventName::OnGuideQuestRewardClick);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_NE(Game().CurrentGuideData(), nullptr);
  EXPECT_FALSE(Game().CurrentGuideData()->isRewarded);
}

}  // namespace
}  // namespace qm::progresstest
