// The build popup (its price and button face, the paid first step stamped
// once, "OpenTavrendelBuildPopupComplete" after its opening, a shortfall
// changes nothing) and the upgrade effect popup (grants only a stamped step
// whose time is over, once; shows the old and the new level; a tap during
// its opening speeds it up and the level stays).
#include <gtest/gtest.h>

#include "data/table_town.h"
#include "engine/render/sprite.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "popups/progress/ui_tavrendel_build_popups.h"
#include "town_popup_fixture.h"
#include "ui/ui_alert_popup.h"

namespace qm::towntest {
namespace {

class TownBuildPopupsTest : public TownPopupTest {
 protected:
  // The price comes from the level row the building now points at, so the tests follow the table
  // instead of a fixed number.
  int BuildPrice() { return Building().TableLevelData()->level_up_price; }
  static std::string SpriteOf(const Ref<Image>& image) {
    return image && image->sprite() ? image->sprite()->name : std::string("<none>");
  }
};

TEST_F(TownBuildPopupsTest, TheBuildPopupPaysAndStampsTheFirstStepOnlyWhenTheGoldIsThere) {
  struct Case {
    const char* name;
    // Added to the price to set the player's gold: 0 is just enough and -1 is one short, the two
    // sides of the payment's limit.
    int goldOverPrice;
    const char* face;
    bool stamped;
  };
  Start();
  for (const Case c : {Case{"exactly the price", 0, "Img_Button_Yellow", true},
                       Case{"one gold short", -1, "Img_Button_Gray", false}}) {
    SCOPED_TRACE(c.name);
    BuildingData& b = Building();
    // The paid case leaves its stamp on the same building, so each round clears it first;
    // otherwise the shortfall case would begin with a step already running.
    b.startLevelUpTime = SerializeDateTime();
    User().gold = BuildPrice() + c.goldOverPrice;
    // Taken before the message goes out, so that the later check for one more counts this opening
    // alone and not the one of the round before.
    const int completes = Count(EventName::OpenTavrendelBuildPopupComplete);
    UIStateManager::Send(EventName::OpenTavrendelBuildPopup, &b);
    auto* popup = Top<UITavrendelBuildPopupState>();
    ASSERT_TRUE(popup && popup->View());
    UITavrendelBuildPopupView& view = *popup->View();
    EXPECT_EQ(view.TextPrice->text(), std::to_string(BuildPrice()));
    EXPECT_EQ(SpriteOf(view.ImageBuyButton), c.face);
    EXPECT_FALSE(view.TextDesc->text().empty());
    // Lets the opening run to its end, because the complete event is expected only then.
    StepReal(1);
    EXPECT_EQ(Count(EventName::OpenTavrendelBuildPopupComplete), completes + 1) << "once its opening has ended";
    if (c.stamped) SaveShot(Frame(), "town_build_popup");
    const int gold = User().gold;
    Tap(view.ButtonBuild);
    StepReal(0.5);
    EXPECT_EQ(b.startLevelUpTime.Ticks != 0, c.stamped);
    // The price is looked up again after the tap. That works because starting a step only stamps
    // it: the level, and with it the price row, stays the same. Paying exactly the price leaves 0
    // gold, and the short case keeps its price minus 1.
    EXPECT_EQ(User().gold, c.stamped ? gold - BuildPrice() : gold);
    EXPECT_EQ(b.IsUpgrading(), c.stamped);
    if (c.stamped) {
      // The top popup is asked for anew here, since the pointer taken before the tap may no longer
      // belong to an open popup.
      EXPECT_EQ(Top<UITavrendelBuildPopupState>(), nullptr) << "it closes once started";
      EXPECT_EQ(SavedProfile()->GetBuildingData(kArtifact)->startLevelUpTime.Ticks, b.startLevelUpTime.Ticks) << "saved";
    } else {
      // The payment step's shortfall answer sits above; both go.
      while (Depth() > 0) {
        UIStateManager::Send(EventName::ClosePopup);
        StepReal(1);
      }
    }
  }
}

TEST_F(TownBuildPopupsTest, ASecondStartMessageKeepsTheRunningStepsStamp) {
  Start();
  // The second argument of Stamped counts seconds past the step's end, so -30 means a step at
  // level 1 that still has 30 seconds to run.
  BuildingData& b = Stamped(1, -30);
  const int64_t stamp = b.startLevelUpTime.Ticks;
  UIStateManager::Send(EventName::OpenTavrendelBuildPopup, &b);
  ASSERT_NE(Top<UITavrendelBuildPopupState>(), nullptr);
  Run(2);
  // Sends the start request directly instead of tapping the button, so the code that answers the
  // message has to keep the old stamp by itself.
  UIStateManager::Send(EventName::OnTavrendelBuildingUpgrade, &b);
  StepReal(0.5);
  EXPECT_EQ(b.startLevelUpTime.Ticks, stamp) << "a running step is not restarted";
}

TEST_F(TownBuildPopupsTest, TheEffectPopupGrantsOnlyARunOutStepAndOnlyOnce) {
  Start();
  // Level 2 with its step over for 5 seconds, which is ready to be granted.
  BuildingData& b = Stamped(2, 5);
  // The grant below goes to level 3, so the table must have that level for the test to mean
  // anything.
  ASSERT_GE(b.GetMaxLevel(), 3);
  UIStateManager::Send(EventName::OpenTavrendelBuildingUpgradeEffectPopup, &b);
  auto* popup = Top<UITavrendelBuildingUpgradeEffectPopupState>();
  ASSERT_TRUE(popup && popup->View());
  UITavrendelBuildingUpgradeEffectPopupView& view = *popup->View();
  // The grant is checked before any frame is stepped: it belongs to the opening and does not wait
  // for the animation or the closing tap.
  EXPECT_EQ(b.level, 3) << "granted as it opens";
  EXPECT_EQ(b.startLevelUpTime.Ticks, 0) << "the stamp is cleared";
  EXPECT_EQ(view.TextBeforeLevel->text(), "LV.2");
  EXPECT_EQ(view.TextLevel->text(), "LV.3");
  EXPECT_EQ(SavedProfile()->GetBuildingData(kArtifact)->level, 3) << "saved while it shows";
  // A tap during the opening only speeds it up; the next closes.
  Tap(view.ButtonFrame);
  // The same state object must still be on top, which shows that the first tap neither closed the
  // popup nor replaced it.
  EXPECT_EQ(Top<UITavrendelBuildingUpgradeEffectPopupState>(), popup);
  EXPECT_EQ(view.OpenAnimation->TimeScale, UITavrendelBuildingUpgradeEffectPopupView::kFastOpenScale);
  StepReal(0.5);
  SaveShot(Frame(), "town_upgrade_effect");
  Tap(view.ButtonFrame);
  StepReal(1);
  EXPECT_EQ(Depth(), 0);

  // The stamp is now 0, so this opening finds no step to grant; without that condition the level
  // would go on to 4.
  UIStateManager::Send(EventName::OpenTavrendelBuildingUpgradeEffectPopup, &b);
  ASSERT_NE(Top<UITavrendelBuildingUpgradeEffectPopupState>(), nullptr);
  EXPECT_EQ(b.level, 3) << "a second opening only shows";
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(1);

  // Ten minutes are left on this step. Both the level and the stamp must survive, or opening the
  // popup would hand out or cancel a step that is still running.
  BuildingData& running = Stamped(3, -600);
  UIStateManager::Send(EventName::OpenTavrendelBuildingUpgradeEffectPopup, &running);
  EXPECT_EQ(running.level, 3) << "a running, unpaid step is not granted";
  EXPECT_NE(running.startLevelUpTime.Ticks, 0);
}

TEST_F(TownBuildPopupsTest, TheEffectPopupRunsTheCallersCloseActionAndTheBarePopupsOpen) {
  Start();
  BuildingData& b = Stamped(1, 1);
  // The callback captures this counter by reference, so it has to outlive the popup; a value of
  // exactly 1 shows that the action ran and was not repeated.
  int closed = 0;
  UIStateManager::Send(EventName::OpenTavrendelBuildingUpgradeEffectPopup, &b,
                       PopupCallback().SetCloseCallback([&] { ++closed; }));
  ASSERT_NE(Top<UITavrendelBuildingUpgradeEffectPopupState>(), nullptr);
  EXPECT_EQ(b.level, 2);
  UIStateManager::Send(EventName::ClosePopup);  // at once: the level stays
  StepReal(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(b.level, 2);
  EXPECT_EQ(Depth(), 0);
}

}  // namespace
}  // namespace qm::towntest
