// The artifact information popup over its owner on the stepped clock: the
// upgrade's refusals in their order, its payment and start, the finish-now
// price falling with time (and collecting unpaid at 0), an upgrade saved and
// read back after its time, collects that raise once, the countdown written
// at refresh with its timer started, and the buy granted once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "collection_fixture.h"
#include "data/building_artifact_data.h"
#include "foundation/game_clock.h"

namespace qm::collectiontest {
namespace {

class ArtifactInfoPopupTest : public CollectionFixture {
 protected:
  void SetUp() override {
    OpenOwner();
    Workshop(3);
  }
  void Workshop(int level) {
    BuildingArtifactData* workshop = Game().BuildingArtifactData();
    ASSERT_NE(workshop, nullptr);
    workshop->isExist = true;
    workshop->level = level;
  }
  ArtifactData& Owned(const std::string& key = "Rune_UserHP", int level = 1) {
    ArtifactData& a = *Game().GetArtifactData(key);
    a.isExist = true;
    a.level = level;
    return a;
  }
  UIArtifactInfoPopupState* Open(ArtifactData& a) {
    Send(EventName::OpenArtifactInfoPopup, CreateEventParam(&a));
    Run(0.3);
    return Top<UIArtifactInfoPopupState>();
  }
  UIArtifactInfoPopupView& View() { return *Top<UIArtifactInfoPopupState>()->View(); }
  using CollectionFixture::Tap;
  void Tap(const Slot<Button>& button) { CollectionFixture::Tap(button.get()); }
  std::string LastToast() const { return toasts.empty() ? std::string() : toasts.back(); }
  // An upgrade of `a` that started `ago` seconds back.
  void Running(ArtifactData& a, double ago) {
    User().artifactUpgradeKey = a.Key;
    User().artifactUpgradeTime = UtilTime::Now() - TimeSpan::FromSeconds(ago);
  }
  double UpgradeSeconds(const ArtifactData& a) { return a.GetNextLevelData()->CostUpgradeTime(); }
};

TEST_F(ArtifactInfoPopupTest, UpgradeRefusalsComeInOrderAndNothingIsCharged) {
  struct Case {
    std::string what;
    bool max, atCap, otherRunning;
    std::string toast;
  };
  const Case cases[] = {
      {"at the maximum, capped, another running", true, true, true, "Localize_Toast_10"},
      {"capped, another running", false, true, true, "Localize_Toast_47"},
      {"another running", false, false, true, "Localize_Toast_13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArtifactData& a = Owned("Rune_UserHP", c.max ? Game().GetArtifactData("Rune_UserHP")->GetMaxLevel() : 1);
    Workshop(c.atCap ? 1 : 3);
    if (c.atCap && !c.max) a.level = a.GetBuildUpgradeMaxLevel();
    User().artifactUpgradeKey = c.otherRunning ? "Rune_TurretAtk" : "";
    User().gold = 1000000;
    ASSERT_NE(Open(a), nullptr);
    if (!c.max && c.atCap) {
      EXPECT_EQ(View().ImageUpgradeButtonBG->sprite(), ResourceManager::GetSprite(eButtonSprite::Gray));
    }
    // The handler itself: at the maximum the button is not even shown.
    View().OnUpgradeClick();
    EXPECT_EQ(LastToast(), Text(c.toast));
    EXPECT_EQ(User().gold, 1000000);
    EXPECT_EQ(User().artifactUpgradeKey, c.otherRunning ? "Rune_TurretAtk" : "");
    Send(EventName::ClosePopup);
    Run(0.3);
  }
}

TEST_F(ArtifactInfoPopupTest, APaidUpgradeStartsStampedAndThePopupLeavesWithItsToast) {
  ArtifactData& a = Owned();
  const int cost = a.GetNextLevelData()->CostGoods();
  User().gold = cost + 5;
  ASSERT_NE(Open(a), nullptr);
  EXPECT_EQ(TextOf(View().TextUpgradeCost), std::to_string(cost));
  Tap(View().ButtonUpgrade);
  EXPECT_EQ(User().gold, 5);
  EXPECT_EQ(User().artifactUpgradeKey, a.Key);
  EXPECT_EQ(User().artifactUpgradeTime.Ticks, SerializeDateTime(UtilTime::Now()).Ticks);
  EXPECT_EQ(a.level, 1) << "the level waits for the collect";
  EXPECT_EQ(owner->upgradesStarted, 1);
  EXPECT_EQ(LastToast(), Text("Localize_Toast_7"));
  Run(0.5);
  EXPECT_EQ(Top<UIArtifactInfoPopupState>(), nullptr);
}

TEST_F(ArtifactInfoPopupTest, TheFinishNowPriceFallsWithTimeAndAtZeroItCollectsUnpaid) {
  ScopedDefine rate("DefineValue_ARTIFACT_GEM_COST_RATE", 0.5f);
  ASSERT_TRUE(rate);
  ArtifactData& a = Owned("Rune_UserHP", 3);
  const double total = UpgradeSeconds(a);
  ASSERT_GT(total, 120);
  Running(a, total - 59.2);
  ASSERT_NE(Open(a), nullptr);
  // Written at once, before any tick of the timer, which the popup started.
  EXPECT_EQ(TextOf(View().TextDirectUpgradeCost), "30");
  EXPECT_TRUE(Shown(View().GoDirectUpgradeButton));
  EXPECT_FALSE(Shown(View().GoCompleteUpgradeButton));
  EXPECT_NE(TimerManager::Instance().GetTimer(a.Key), nullptr);
  Run(20.0);
  EXPECT_EQ(TextOf(View().TextDirectUpgradeCost), "20") << "the price falls as time passes";
  // The countdown ticks with its timer, a few frames behind at most.
  EXPECT_THAT(TextOf(View().TextUpgradeTime), ::testing::MatchesRegex("00:(38|39|40)"));

  User().gem = 100;
  Tap(View().ButtonDirectUpgrade);
  EXPECT_EQ(User().gem, 80);
  EXPECT_EQ(owner->collects, 1);
  EXPECT_EQ(a.level, 4);
  EXPECT_TRUE(User().artifactUpgradeKey.empty());
  EXPECT_NE(Top<UIArtifactLevelUpPopupState>(), nullptr) << "the owner opens the level-up";
  Tap(Top<UIArtifactLevelUpPopupState>()->View()->Frame.get());
  Tap(Top<UIArtifactLevelUpPopupState>()->View()->Frame.get());
  Run(0.5);

  // A price that has fallen to nothing is never charged (a negative one would pay the player).
  ScopedDefine none("DefineValue_ARTIFACT_GEM_COST_RATE", 0.f);
  Running(a, 1);
  ASSERT_NE(Top<UIArtifactInfoPopupState>(), nullptr);
  Send(EventName::OnArtifactReflash);
  Tap(View().ButtonDirectUpgrade);
  EXPECT_EQ(User().gem, 80);
  EXPECT_EQ(owner->collects, 2);
  EXPECT_EQ(a.level, 5);
}

TEST_F(ArtifactInfoPopupTest, AnUpgradeSavedAndReadBackAfterItsTimeShowsCollectAndTwoCollectsRaiseOnce) {
  ArtifactData& a = Owned("Rune_UserHP", 2);
  Running(a, 0);
  ASSERT_TRUE(Game().SaveData());
  engine.device().clock.Advance(std::chrono::seconds(int64_t(UpgradeSeconds(a)) + 5));
  Game().LoadData();
  Game().OnStart();  // the game's start-up indexes the records read
  ArtifactData& back = *Game().GetArtifactData("Rune_UserHP");
  ASSERT_EQ(User().artifactUpgradeKey, back.Key);
  ASSERT_NE(Open(back), nullptr);
  EXPECT_TRUE(Shown(View().GoCompleteUpgradeButton));
  EXPECT_FALSE(Shown(View().GoDirectUpgradeButton));
  EXPECT_EQ(TextOf(View().TextUpgradeTime), "00:00");

  Tap(View().ButtonCompleteUpgrade);
  Send(EventName::OnArtifactLevelUpReward, CreateEventParam(&back));  // a second collect, as from the list's cell
  EXPECT_EQ(back.level, 3) << "raised once";
  EXPECT_EQ(owner->collects, 1);
  EXPECT_TRUE(User().artifactUpgradeKey.empty());

  // A collect of an upgrade not yet due sends nothing.
  UIArtifactInfoPopupState* info = nullptr;
  Tap(Top<UIArtifactLevelUpPopupState>()->View()->Frame.get());
  Tap(Top<UIArtifactLevelUpPopupState>()->View()->Frame.get());
  Run(0.5);
  info = Top<UIArtifactInfoPopupState>();
  ASSERT_NE(info, nullptr);
  Running(back, 0);
  info->View()->OnUpgradeComplete();
  EXPECT_EQ(owner->collects, 1);
  EXPECT_EQ(back.level, 3);
}

TEST_F(ArtifactInfoPopupTest, ABuyIsGrantedOnceAndABuyOfAnOwnedArtifactGivesItsGoldBack) {
  ArtifactData& a = *Game().GetArtifactData("Rune_TurretAtk");
  a.isExist = false;
  a.level = 1;
  const int price = a.GetLevelData(a.level)->CostGoods();
  User().gold = price * 3;
  // A buy that comes back to find the artifact owned meanwhile grants nothing and gives the gold back.
  ASSERT_NE(Open(a), nullptr);
  Top<UIArtifactInfoPopupState>()->Model->payment->paid = price;
  User().gold -= price;
  a.isExist = true;
  Send(EventName::OnArtifactBuy, CreateEventParam(&a));
  EXPECT_EQ(a.level, 1) << "no free level";
  EXPECT_EQ(User().gold, price * 3);
  EXPECT_NE(Top<UIArtifactInfoPopupState>(), nullptr) << "no reward popup";
  Send(EventName::ClosePopup);
  Run(0.3);

  a.isExist = false;
  ASSERT_NE(Open(a), nullptr);
  EXPECT_TRUE(Shown(View().GoBuyButton));
  EXPECT_EQ(TextOf(View().TextBuyPrice), std::to_string(price));
  Tap(View().ButtonBuy);
  // A second tap, where the reward popup above leaves the button reachable.
  if (auto* still = Top<UIArtifactInfoPopupState>()) Tap(still->View()->ButtonBuy);
  EXPECT_TRUE(a.isExist) << "the reward popup committed the artifact as it opened";
  EXPECT_EQ(a.level, 1) << "the second tap bought nothing";
  EXPECT_EQ(User().gold, price * 2);

}

}  // namespace
}  // namespace qm::collectiontest
