// The upgrade-info popups over a building's popup: the request follows the
// one-builder rule (a free builder pays at once, a busy one needs a watched
// video, a shortfall toasts or goes to the payment step), a paid request
// starts the step and closes the popup, a step already taken is not asked
// again; the castle lists its requirements with the player's values, the
// others the castle level they need; unlock lists follow the next level.
#include <gtest/gtest.h>

#include "data/skin_data.h"
#include "data/table_town.h"
#include "data/user_data.h"
#include "engine/render/sprite.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "popups/progress/ui_tavrendel_build_popups.h"
#include "popups/progress/ui_tavrendel_artifact_popup.h"
#include "popups/progress/ui_tavrendel_building_popups.h"
#include "popups/progress/ui_tavrendel_mine_popups.h"
#include "popups/progress/ui_tavrendel_upgrade_info_popups.h"
#include "popups/progress/ui_town_video_offers.h"
#include "services/service_settings.h"
#include "town_popup_fixture.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_toast.h"

namespace qm::towntest {
namespace {

// Fixture for the upgrade-info popups. Each popup is opened by its message or by a tap on the
// popup under it, and is then looked up as a sub-popup of that building's state, so the building's
// own popup has to be on top first.
class TownUpgradeInfoTest : public TownPopupTest {
 protected:
  static constexpr const char* kCastle = "Tavrendel_10001";
  static constexpr const char* kSkin = "Tavrendel_30001";

  // Hides the base's Start, so tests here take the shipped tables without edits. English is set
  // after the base has started, because the tests compare popup texts and toasts with localized
  // strings.
  void Start() {
    TownPopupTest::Start();
    LocalizeManager::Instance().Initialize(LocalizeManager::kEnglish);
  }
  // The workshop's popup, then its upgrade-info popup through the upgrade button.
  UITavrendelArtifactUpgradeInfoPopupView* OpenWorkshopInfo() {
    // Returns null when either popup fails to open, so callers assert on the result before using
    // it. The view belongs to the open popup: fetch it again after CloseAll instead of keeping the
    // pointer.
    UIStateManager::Send(EventName::OpenTavrendelArtifactPopup);
    auto* popup = Top<UITavrendelArtifactPopupState>();
    if (!popup || !popup->View()) return nullptr;
    Tap(*popup->View()->BuildingFrame->ButtonUpgrade.get());
    auto* info = popup->FindSubPopup<UITavrendelArtifactUpgradeInfoPopupState>();
    return info ? info->View() : nullptr;
  }
  // Everything between the workshop (level 1) and its next step: the castle at 2.
  void MakeWorkshopUpgradable() {
    Building().SetExist();
    BuildingData& castle = Building(kCastle);
    castle.SetExist();
    castle.level = 2;
  }
  // Closes popups one at a time, with a second for each to go. The loop ends only at depth zero,
  // so call it when every open popup accepts ClosePopup.
  void CloseAll() {
    while (Depth() > 0) {
      UIStateManager::Send(EventName::ClosePopup);
      StepReal(1);
    }
  }
  using TownPopupTest::Shown;
  // Joins the inherited overloads for parts held in a Slot; an empty slot counts as not shown.
  static bool Shown(const Slot<GameObject>& part) { return part.get() && part.get()->activeInHierarchy(); }
  // Matches the whole localized text against the toasts gathered since the list was last cleared,
  // so a test that repeats a case clears the list first.
  bool Toasted(const char* key) const {
    const std::string text = LocalizeManager::Localize(key);
    return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
  }
};

TEST_F(TownUpgradeInfoTest, TheRequestFollowsTheOneBuilderRule) {
  struct Case {
    const char* name;
    bool builderBusy;
    int goldOverPrice;
    // What the player sees next: "started", "short toast", "payment alert", "hire offer".
    std::string_view outcome;
  };
  Start();
  MakeWorkshopUpgradable();
  // Read once for all the cases: a started step only stamps the workshop, whose level stays at 1,
  // so the price of its next step does not move.
  const int price = int(Building().GetLevelUpPrice());
  ASSERT_GT(price, 0);
  // The gold is set from the price: 0 means exactly enough and -1 one coin short, which puts both
  // sides of the affordability limit under test.
  for (const Case c : {Case{"free builder", false, 0, "started"}, Case{"free builder, short", false, -1, "payment alert"},
                       Case{"busy builder, short", true, -1, "short toast"}, Case{"busy builder", true, 0, "hire offer"}}) {
    SCOPED_TRACE(c.name);
    BuildingData& workshop = Building();
    // An empty stamp takes back the step that the first case starts; without it the later cases
    // would meet a workshop that is already upgrading.
    workshop.startLevelUpTime = SerializeDateTime();
    BuildingData& mine = Building("Tavrendel_40001");
    mine.SetExist();
    // The mine is what occupies the builder: a stamp of now leaves its step running, an empty one
    // frees the builder. The workshop itself has to be idle for the assertion below to hold.
    mine.startLevelUpTime = c.builderBusy ? SerializeDateTime(UtilTime::Now()) : SerializeDateTime();
    ASSERT_EQ(User().tavrendelData.IsUpgrading(), c.builderBusy);
    User().gold = price + c.goldOverPrice;
    User().gem = 0;
    toasts.clear();
    UITavrendelArtifactUpgradeInfoPopupView* info = OpenWorkshopInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Shown(info->GoUpgrade));
    EXPECT_EQ(info->TextPrice->text(), std::to_string(price));
    const std::string face = info->ImageUpgradeButton->sprite() ? info->ImageUpgradeButton->sprite()->name : "";
    // The button's colour follows the gold alone. With a busy builder and the exact price it is
    // still yellow, although the tap then leads to the hire offer instead of starting the step.
    EXPECT_EQ(face, c.goldOverPrice < 0 ? "Img_Button_Gray" : "Img_Button_Yellow");
    const int gold = User().gold;
    // Taken before the tap, so that only an alert raised by this request counts.
    const int alerts = Count("OpenAlertPopup");
    Tap(info->ButtonUpgrade);
    StepReal(0.5);
    const bool started = c.outcome == "started";
    EXPECT_EQ(workshop.IsUpgrading(), started);
    // Only a started step takes gold. The free builder case goes from the exact price to 0, while
    // the hire offer case keeps the full amount because no video has been watched yet.
    EXPECT_EQ(User().gold, started ? gold - price : gold);
    EXPECT_EQ(Toasted("Localize_Toast_56"), started);
    EXPECT_EQ(Toasted("Localize_Toast_1"), c.outcome == "short toast");
    EXPECT_EQ(Count("OpenAlertPopup") > alerts, c.outcome == "payment alert");
    EXPECT_EQ(Top<UIHireCarpenterAdPopupState>() != nullptr, c.outcome == "hire offer");
    if (started) {
      EXPECT_EQ(Top<UITavrendelArtifactPopupState>()->FindSubPopup<UITavrendelArtifactUpgradeInfoPopupState>(), nullptr)
          << "a started step closes the info popup";
      // Reads the stamp back from the saved profile: the step has to be saved when it starts, not
      // just held in memory.
      EXPECT_EQ(SavedProfile()->GetBuildingData(kArtifact)->startLevelUpTime.Ticks, workshop.startLevelUpTime.Ticks);
    }
    CloseAll();
  }
}

TEST_F(TownUpgradeInfoTest, AHiredCarpenterPaysOnlyAfterAWatchedVideoAndOnce) {
  Start();
  MakeWorkshopUpgradable();
  BuildingData& mine = Building("Tavrendel_40001");
  mine.SetExist();
  mine.startLevelUpTime = SerializeDateTime(UtilTime::Now());
  const int price = int(Building().GetLevelUpPrice());
  // Three prices, so that a second payment would show as one price left instead of being stopped
  // by a lack of gold.
  User().gold = price * 3;
  UITavrendelArtifactUpgradeInfoPopupView* info = OpenWorkshopInfo();
  ASSERT_NE(info, nullptr);
  Tap(info->ButtonUpgrade);
  ASSERT_NE(Top<UIHireCarpenterAdPopupState>(), nullptr);
  // This switch decides how the video ends. The failed one comes first, and the offer must survive
  // it, since the second tap below uses the same popup.
  ServiceSettings::Get().adsWatchedWithoutAdapter = false;
  Tap(Top<UIHireCarpenterAdPopupState>()->View()->ButtonAds);
  StepReal(8);
  EXPECT_EQ(User().gold, price * 3) << "a failed video pays nothing";
  EXPECT_FALSE(Building().IsUpgrading());
  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  Tap(Top<UIHireCarpenterAdPopupState>()->View()->ButtonAds);
  StepReal(2);
  EXPECT_EQ(User().gold, price * 2) << "paid once";
  EXPECT_TRUE(Building().IsUpgrading());
  EXPECT_TRUE(Toasted("Localize_Toast_56"));
  EXPECT_NE(Top<UITavrendelArtifactPopupState>(), nullptr) << "back on the workshop, the info popup closed";
  EXPECT_EQ(Top<UITavrendelArtifactPopupState>()->FindSubPopup<UITavrendelArtifactUpgradeInfoPopupState>(), nullptr);
}

TEST_F(TownUpgradeInfoTest, AStepAlreadyTakenIsNotRequestedAgain) {
  Start();
  MakeWorkshopUpgradable();
  // Plenty of gold, so a shortfall cannot be the reason why nothing is paid.
  User().gold = 100000;
  // Seconds past the end of the step: -600 leaves ten minutes to run, 5 means the time ran out
  // five seconds ago but the level has not been granted. Both count as a step already taken.
  for (double overBy : {-600.0, 5.0}) {
    SCOPED_TRACE(overBy < 0 ? "running" : "complete");
    BuildingData& b = Stamped(1, overBy);
    const int64_t stamp = b.startLevelUpTime.Ticks;
    UIStateManager::Send(EventName::OpenTavrendelArtifactPopup);
    // The section hides the upgrade button now; a late tap still reaches the request.
    UIStateManager::Send(EventName::OpenTavrendelArtifactUpgradeInfoPopup);
    auto* info = Top<UITavrendelArtifactPopupState>()->FindSubPopup<UITavrendelArtifactUpgradeInfoPopupState>();
    ASSERT_TRUE(info && info->View());
    Tap(info->View()->ButtonUpgrade);
    StepReal(0.5);
    EXPECT_EQ(User().gold, 100000);
    // An unchanged stamp shows that the step was not started over, which would have reset its
    // remaining time.
    EXPECT_EQ(b.startLevelUpTime.Ticks, stamp);
    EXPECT_EQ(Top<UIHireCarpenterAdPopupState>(), nullptr);
    CloseAll();
  }
}

TEST_F(TownUpgradeInfoTest, TheCastleListsItsRequirementsWithThePlayersValues) {
  Start();
  BuildingData& castle = Building(kCastle);
  castle.SetExist();
  User().level = 7;
  UIStateManager::Send(EventName::OpenTavrendelCastlePopup);
  UIStateManager::Send(EventName::OpenTavrendelCastleUpgradeInfoPopup);
  auto* state = Top<UITavrendelCastlePopupState>()->FindSubPopup<UITavrendelCastleUpgradeInfoPopupState>();
  ASSERT_TRUE(state && state->View());
  UITavrendelCastleUpgradeInfoPopupView& view = *state->View();
  const auto& goals = castle.TableNextLevelData()->conditionList;
  // These assertions pin the table values that the literals below rest on: a single goal, player
  // level 5. If the table changes, the test stops here and not at a puzzling text mismatch.
  ASSERT_EQ(goals.size(), 1u);
  ASSERT_EQ(goals[0].first, eTavrendelConditionType::UserLevel);
  ASSERT_EQ(goals[0].second, 5.f);
  ASSERT_GE(view.UIConditions.size(), 2u);
  UITavrendelCastleCondition& row = *view.UIConditions[0].Get();
  // The player's value is shown as it is, not capped at the goal: level 7 against 5 reads (7/5).
  EXPECT_EQ(row.TextCondition->text(), Format(LocalizeManager::Localize("Localize_Tavrendel_Condition_2"), 5) + "(7/5)");
  EXPECT_TRUE(Shown(row.GoCheck)) << "met";
  for (size_t i = 1; i < view.UIConditions.size(); ++i) EXPECT_FALSE(Shown(view.UIConditions[i])) << "row " << i;
  EXPECT_TRUE(Shown(view.GoUpgrade));
  // Level 1 -> 2: 2 gold a minute for 120 minutes, then 4 for 180.
  EXPECT_EQ(view.TextCurrentTimePerGold->text(), "2");
  EXPECT_EQ(view.TextNextTimePerGold->text(), "4");
  // The maximum is the rate times the minutes: 2 x 120 = 240 now and 4 x 180 = 720 at the next
  // level.
  EXPECT_EQ(view.TextCurrentMaxGold->text(), "240");
  EXPECT_EQ(view.TextNextTimeMaxGold->text(), "720");
  EXPECT_EQ(view.TextCurrentBuildingLevel->text(), "Lv.1");
  EXPECT_EQ(view.TextNextBuildingLevel->text(), "Lv.2");
  EXPECT_EQ(view.TextCurrentLevel->text(), "LV.1");
  EXPECT_EQ(view.TextNextLevel->text(), "LV.2");
  StepReal(1);
  SaveShot(Frame(), "town_castle_upgrade_info");
  CloseAll();

  // The popups are opened again so that they read the new level, and the state is looked up afresh
  // because the earlier view and row belong to the popup just closed.
  User().level = 3;
  UIStateManager::Send(EventName::OpenTavrendelCastlePopup);
  UIStateManager::Send(EventName::OpenTavrendelCastleUpgradeInfoPopup);
  state = Top<UITavrendelCastlePopupState>()->FindSubPopup<UITavrendelCastleUpgradeInfoPopupState>();
  ASSERT_TRUE(state && state->View());
  EXPECT_FALSE(Shown(state->View()->UIConditions[0].Get()->GoCheck)) << "3 of 5 is not met";
  EXPECT_NE(state->View()->UIConditions[0].Get()->TextCondition->text().find("(3/5)"), std::string::npos);
  EXPECT_TRUE(Shown(state->View()->GoNotUpgrade));
  EXPECT_FALSE(Shown(state->View()->GoUpgrade));
}

TEST_F(TownUpgradeInfoTest, TheOtherBuildingsNameTheCastleLevelTheyNeed) {
  Start();
  Building().SetExist();
  Building(kCastle).SetExist();  // level 1; the workshop's level 2 needs the castle at 2
  UITavrendelArtifactUpgradeInfoPopupView* info = OpenWorkshopInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(Shown(info->GoNotUpgrade));
  EXPECT_EQ(info->TextNotUpgrade->text(), Format(LocalizeManager::Localize("Localize_Common_197"), 2));
  EXPECT_EQ(info->TextCurrentArtifactMaxLevel->text(), "Lv.3");
  EXPECT_EQ(info->TextNextArtifactMaxLevel->text(), "Lv.5");
  Tap(info->ButtonUpgrade);
  EXPECT_FALSE(Building().IsUpgrading()) << "unmet conditions: the button does nothing";
}

TEST_F(TownUpgradeInfoTest, TheSkinWorkshopListsTheNextLevelsUnlocksAfreshAfterALevelUp) {
  Start();
  BuildingData& workshop = Building(kSkin);
  workshop.SetExist();
  // Builds the expected list from the tables in the order of the player's skin list. The
  // comparison with the cards therefore checks their order as well as their keys.
  auto unlockingAt = [&](int level) {
    std::vector<std::string> keys;
    for (const auto& skin : User().skinDataList)
      if (const TableSkinData* row = skin->TableSkinData(); row && row->unlock_skin_level == level) keys.push_back(skin->Key);
    return keys;
  };
  // Counts only cards that are visible and hold a skin, so a card left hidden from a longer list
  // does not matter.
  auto shownKeys = [](UITavrendelSkinUpgradeInfoPopupView& view) {
    std::vector<std::string> keys;
    for (const Ref<UISkinSmall>& card : view.UISkinSmalls)
      if (Shown(card) && card->SkinData()) keys.push_back(card->SkinData()->Key);
    return keys;
  };
  auto open = [&]() -> UITavrendelSkinUpgradeInfoPopupView& {
    UIStateManager::Send(EventName::OpenTavrendelSkinPopup);
    UIStateManager::Send(EventName::OpenTavrendelSkinUpgradeInfoPopup);
    auto* state = Top<UITavrendelSkinPopupState>()->FindSubPopup<UITavrendelSkinUpgradeInfoPopupState>();
    EXPECT_TRUE(state && state->View());
    return *state->View();
  };
  std::vector<std::string> want = unlockingAt(2);
  ASSERT_FALSE(want.empty());
  // The popup shows at most four cards, so six unlocks would be cut to the first four, while two
  // stay two.
  want.resize(std::min(want.size(), size_t(4)));
  UITavrendelSkinUpgradeInfoPopupView& first = open();
  EXPECT_EQ(shownKeys(first), want);
  EXPECT_FALSE(Shown(first.TextNone));
  StepReal(1);
  SaveShot(Frame(), "town_skin_upgrade_info");
  CloseAll();

  // The level rises as the effect popup grants it; the list follows.
  workshop.startLevelUpTime = UtilTime::Now() - workshop.GetLevelUpTime() - TimeSpan::FromSeconds(1);
  // The stamp above lies one second past the step's length, so the step is complete when the
  // effect popup opens. The level is checked only after the popups have closed.
  UIStateManager::Send(EventName::OpenTavrendelBuildingUpgradeEffectPopup, &workshop);
  CloseAll();
  ASSERT_EQ(workshop.level, 2);
  std::vector<std::string> next = unlockingAt(3);
  next.resize(std::min(next.size(), size_t(4)));
  UITavrendelSkinUpgradeInfoPopupView& second = open();
  EXPECT_EQ(shownKeys(second), next);
  // Holds whether or not level 3 unlocks anything: the text for an empty list must appear exactly
  // when there are no keys.
  EXPECT_EQ(Shown(second.TextNone), next.empty());
  CloseAll();

  // A level that unlocks nothing says so (a profile without the last level's skins).
  workshop.level = workshop.GetMaxLevel() - 1;
  auto& skins = User().skinDataList;
  // Kept alive: the game's skin index (which the workshop's list reads) still points at them.
  std::vector<std::unique_ptr<SkinData>> kept;
  for (auto& skin : skins)
    if (const TableSkinData* row = skin->TableSkinData(); row && row->unlock_skin_level == workshop.GetMaxLevel())
      kept.push_back(std::move(skin));
  // Moving the skins out leaves null entries behind. They have to go before unlockingAt runs
  // again, as it dereferences every entry in the list.
  std::erase(skins, nullptr);
  ASSERT_TRUE(unlockingAt(workshop.GetMaxLevel()).empty());
  UITavrendelSkinUpgradeInfoPopupView& none = open();
  EXPECT_TRUE(shownKeys(none).empty());
  EXPECT_TRUE(Shown(none.TextNone));
}

}  // namespace
}  // namespace qm::towntest
