// The user level-up popup: the stats before and at the new level, the tap
// that speeds the opening and the next that closes, and what its close does
// in order.
#include <gtest/gtest.h>

#include "popups/progress/ui_user_level_up_popup.h"
#include "progression_fixture.h"

namespace qm::progresstest {
namespace {

class UserLevelUpPopupTest : public ProgressionTest {
 protected:
  UIUserLevelUpPopupState* Open() {
    UIStateManager::Send(EventName::OpenUserLevelUpPpoup);
    engine.Step();
    return Top<UIUserLevelUpPopupState>();
  }
};

TEST_F(UserLevelUpPopupTest, ShowsTheStatsOfThePreviousAndTheNewLevel) {
  Start();
  // The expected numbers are built from the table's constants, so a change of balance in the table
  // does not break the test.
  const float hp = TableData::GetDefineValue("DefineValue_USER_HP");
  const float atk = TableData::GetDefineValue("DefineValue_TURRET_ATK");
  struct Case {
    int level;
    std::string prevHp, hp, prevAtk, atk;
  };
  // At level 2 the level before is level 1: the base constants themselves.
  const Case cases[] = {
      {2, std::to_string(int(hp)), std::to_string(UIUserLevelUpPopupModel::GetCalsCastleHPStat(2)), std::to_string(int(atk)),
       std::to_string(UIUserLevelUpPopupModel::GetCalcTurretStat(2))},
      {10, std::to_string(int(hp + 8 * TableData::GetDefineValue("DefineValue_USER_HP_INCREACE"))),
       std::to_string(int(hp + 9 * TableData::GetDefineValue("DefineValue_USER_HP_INCREACE"))),
       std::to_string(int(atk + 8 * TableData::GetDefineValue("DefineValue_TURRET_ATK_INCRACE"))),
       std::to_string(int(atk + 9 * TableData::GetDefineValue("DefineValue_TURRET_ATK_INCRACE")))},
  };
  // With a growth rate of 1 each level adds the same amount, so level n has the base plus n - 1
  // increases: level 10 shows 9 of them and, as the level before, 8. Any other rate would make
  // these sums wrong, so the test stops here. Fractions are cut off, not rounded.
  ASSERT_EQ(TableData::GetDefineValue("DefineValue_USER_HP_INCREACE_RATE"), 1.f) << "the cases assume a flat growth";
  for (const Case& c : cases) {
    User().level = c.level;
    UIUserLevelUpPopupState* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->View(), nullptr);
    UIUserLevelUpPopupView& view = *popup->View();
    EXPECT_EQ(TextOf(view.TextLevel), std::to_string(c.level));
    EXPECT_EQ(TextOf(view.TextCastleHPPrev), c.prevHp) << c.level;
    EXPECT_EQ(TextOf(view.TextCastleHPCurrent), c.hp) << c.level;
    EXPECT_EQ(TextOf(view.TextTurretAtkPrev), c.prevAtk) << c.level;
    EXPECT_EQ(TextOf(view.TextTurretAtkCurrent), c.atk) << c.level;
    popup->SelfRemove(true);
    StepReal(0.5);
  }
}

TEST_F(UserLevelUpPopupTest, ATapDuringTheOpeningSpeedsItUpAndTheNextClosesInTheExitOrder) {
  Start();
  // A level at which content opens, and one at which none does.
  int unlockLevel = 0, plainLevel = 0;
  // Keeps the first level of each kind: the reference picks the variable to fill, and one that is
  // no longer 0 is left alone.
  for (int level = 2; level < 60; ++level) {
    int& found = Game().IsNewLockContents(level) ? unlockLevel : plainLevel;
    if (!found) found = level;
  }
  ASSERT_GT(unlockLevel, 0);
  ASSERT_GT(plainLevel, 0);
  for (int level : {unlockLevel, plainLevel}) {
    User().level = level;
    UIUserLevelUpPopupState* popup = Open();
    ASSERT_NE(popup, nullptr);
    AnimationPlayer* opening = popup->View()->OpenAnimation.Get();
    ASSERT_NE(opening, nullptr);
    ASSERT_TRUE(opening->IsPlaying());
    // Cleared in each round once the popup is open, so the toasts and messages counted below come
    // from this round's taps and close alone.
    ClearMessages();
    Tap(popup->View()->Frame);
    EXPECT_EQ(opening->TimeScale, 10.f);
    EXPECT_EQ(Top<UIUserLevelUpPopupState>(), popup) << "the first tap only speeds the opening";
    // Time for the rest of the opening at ten times the speed, about 3 seconds of animation; the
    // second tap closes only once it has stopped.
    StepReal(0.3);
    ASSERT_FALSE(opening->IsPlaying());
    Tap(popup->View()->Frame);
    StepReal(0.3);
    EXPECT_EQ(Top<UIUserLevelUpPopupState>(), nullptr);
    const bool unlocks = level == unlockLevel;
    EXPECT_EQ(toasts.size(), unlocks ? 1u : 0u) << level;
    if (unlocks) {
      EXPECT_EQ(toasts[0], Text("Localize_Toast_24"));
    }
    // The top bar is redrawn before the lobby checks for a tutorial.
    auto at = [&](std::string_view m) { return std::find(messages.begin(), messages.end(), std::string(m)) - messages.begin(); };
    // The counts come before the order, since a message that was never sent is placed at the end
    // of the list and would still pass as the later one.
    ASSERT_EQ(Count(EventName::OnRefreshLobbyArenaTopUI), 1) << level;
    ASSERT_EQ(Count(EventName::OnCheckTutorial), 1) << level;
    EXPECT_LT(at(EventName::OnRefreshLobbyArenaTopUI), at(EventName::OnCheckTutorial));
    if (unlocks) {
      // The whole order on a level that opens content: the toast, then the top bar, then the
      // tutorial check. On a plain level the toast is left out and the rest stays the same.
      EXPECT_LT(at(EventName::OnToast), at(EventName::OnRefreshLobbyArenaTopUI));
    }
  }
}

}  // namespace
}  // namespace qm::progresstest
