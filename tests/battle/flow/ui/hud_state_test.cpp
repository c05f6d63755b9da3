// The battle display's sub-state: the display kept current every frame, its
// companion sub-states, the display messages, the mana flight that adds
// only on arrival, the soft haptic per sling hit, and the PvP form's own
// messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/flow/ui/ui_dungeon_state.h"
#include "battle_ui_fixture.h"
#include "data/data.h"
#include "data/option_data.h"
#include "engine/input/haptics.h"
#include "foundation/event_name.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "ui/ui_popover.h"
#include "ui/ui_toast.h"

namespace qm::testing {
namespace {

// Drives the battle display through its sub-state instead of calling the view directly. A test
// builds a scene root, enters the state on it, changes the shared dungeon() figures, then runs
// frames or sends a message and reads the result back from the Hud. The root has to exist before
// the state is entered, because the state finds its view in the scene. SetUp gives both sides full
// castles and a mana maximum of 10, and the expected texts follow from those figures.
class HudStateTest : public BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    dungeon().mine.StageHPMAX = 1500;
    dungeon().mine.StageHP = 1500;
    dungeon().mine.StageMPMax = 10;
    dungeon().enemy.StageHPMAX = 2000;
    dungeon().enemy.StageHP = 2000;
    dungeon().enemy.StageMPMax = 10;
    dungeon().PlayRemainTime = 180;
  }
  template <class S>
  S* Enter(const char* root) {
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning a pointer cannot do. Callers check the state and its view themselves.
    EXPECT_NE(MakeRoot(root), nullptr);
    return UIStateManager::Instance().AddSubStateImmediately<S>();
  }
  int Received(std::string_view msg) {
    // Works on the entries recorded since the previous Take(), so a count covers only the stretch
    // between two calls.
    std::vector<RecordingScene::Entry> got = Take();
    return int(std::count_if(got.begin(), got.end(), [&](const RecordingScene::Entry& e) { return e.msg == msg; }));
  }
};

TEST_F(HudStateTest, TheTimerAndTheManaGaugeFollowTheBattleEveryFrame) {
  UIDungeonArenaState* state = Enter<UIDungeonArenaState>("Prefab/UI/UIRootDungeonArena");
  ASSERT_NE(state, nullptr);
  ASSERT_NE(state->View(), nullptr) << "the display is found in the scene";
  UIDungeonHud& hud = state->View()->Hud;
  EXPECT_EQ(hud.TextTimer->text(), "03:00");
  // The last pass leaves 177 s and 7.5 mana: the timer reads 02:57, the count is cut to 7, and the
  // exact fill stands at 7.5 / 10 = 0.75.
  for (int second = 1; second <= 3; ++second) {
    dungeon().PlayRemainTime = 180.0f - float(second);
    dungeon().mine.StageMP = 2.5f * float(second);
    Run(0.02f);
  }
  EXPECT_EQ(hud.TextTimer->text(), "02:57") << "no message needed: every frame";
  EXPECT_EQ(hud.TextMP->text(), "7 / 10");
  EXPECT_NEAR(hud.ImageGaugeMPGoast->fillAmount(), 0.75f, 1e-5);
  // The whole-unit fill climbs over a short time instead of jumping, so it is read only after the
  // climb has ended, at 7 / 10.
  Run(0.3f);
  EXPECT_NEAR(hud.ImageGaugeMPReal->fillAmount(), 0.7f, 1e-5) << "the whole units climbed";

  // The companions live with the display and leave with it.
  UIStateManager& ui = UIStateManager::Instance();
  // Enter added only the display's own state; these three came in with it.
  EXPECT_NE(ui.GetSubState<UIToastState>(), nullptr);
  EXPECT_NE(ui.GetSubState<UITutorialState>(), nullptr);
  EXPECT_NE(ui.GetSubState<UIPopoverState>(), nullptr);
  ui.SetRemoveSubStateImmediately(state);
  // Read before the next frame runs, while the companions below are checked one frame after the
  // removal.
  EXPECT_EQ(state->View(), nullptr) << "the view is forgotten";
  Run(0.02f);
  EXPECT_EQ(ui.GetSubState<UIToastState>(), nullptr);
  EXPECT_EQ(ui.GetSubState<UITutorialState>(), nullptr);
  EXPECT_EQ(ui.GetSubState<UIPopoverState>(), nullptr);
  // A display still being updated would now read 01:40.
  dungeon().PlayRemainTime = 100;
  Run(0.02f);
  EXPECT_EQ(hud.TextTimer->text(), "02:57") << "a display left alone";
}

TEST_F(HudStateTest, DisplayMessagesReachTheDisplay) {
  UIDungeonArenaState* state = Enter<UIDungeonArenaState>("Prefab/UI/UIRootDungeonArena");
  ASSERT_TRUE(state && state->View());
  UIDungeonHud& hud = state->View()->Hud;
  dungeon().mine.StageHP = 750;
  UIStateManager::Send(EventName::OnCastleDamage, eTeamType::Mine);
  EXPECT_EQ(hud.TextCastleHPPer->text(), "750/1500");

  UIStateManager::Send(EventName::ShotColliderEnable, false);
  EXPECT_FALSE(hud.GoControllPanels[0]->gameObject().activeSelf());
  EXPECT_FALSE(hud.GoControllPanels[1]->gameObject().activeSelf());
  // Index 0 is the left panel and 1 the right; the one-sided message must leave the other panel as
  // it was.
  UIStateManager::Send(EventName::ShotColliderLeftEnable, true);
  EXPECT_TRUE(hud.GoControllPanels[0]->gameObject().activeSelf());
  EXPECT_FALSE(hud.GoControllPanels[1]->gameObject().activeSelf());

  UIStateManager::Send(EventName::ShotRight);
  EXPECT_TRUE(hud.AnimationMPCosts[1]->IsPlaying());
  EXPECT_FALSE(hud.AnimationMPCosts[0]->IsPlaying());

  // The count-down shows from 10 s downwards, so 7 is inside its range.
  dungeon().PlayRemainTime = 7;
  UIStateManager::Send(EventName::OnSuddenDeathCountDown);
  EXPECT_EQ(hud.TextCountDown->text(), "7");
}

TEST_F(HudStateTest, EachSlingHitTapsOnceWhileVibrationIsOn) {
  UIDungeonArenaState* state = Enter<UIDungeonArenaState>("Prefab/UI/UIRootDungeonArena");
  ASSERT_TRUE(state && state->View());
  Haptics& haptics = engine.Service<Haptics>();
  // Drops any haptic made while the display was entered, so the count below belongs to the hits
  // alone.
  haptics.ClearCalls();
  for (bool vibration : {true, false}) {
    SCOPED_TRACE(vibration);
    Data::Option().isVibration = vibration;
    // Both hits carry the same key, so the total of 2 also shows that a repeated key taps again
    // and that the hide message adds nothing.
    UIStateManager::Send(EventName::OnSlingInfoShow, std::string("unit-1"), 40.0f);
    UIStateManager::Send(EventName::OnSlingInfoShow, std::string("unit-1"), 60.0f);
    UIStateManager::Send(EventName::OnSlingInfoHide, std::string("unit-1"));
  }
  ASSERT_EQ(haptics.calls().size(), 2u) << "one per hit, none with vibration off";
  EXPECT_EQ(haptics.calls()[0].kind, HapticKind::SoftImpact);
}

TEST_F(HudStateTest, PotionManaCountsOnlyWhenItsFlightArrives) {
  UIDungeonPvPState* state = Enter<UIDungeonPvPState>("Prefab/UI/UIRootDungeonPvP");
  ASSERT_TRUE(state && state->View());
  // Equal starts with unequal potions tell the sides apart: 1 + 2 = 3 for the player, 1 + 3 = 4
  // for the opponent.
  dungeon().mine.StageMP = 1;
  dungeon().enemy.StageMP = 1;
  // Empties the record, so that mana messages from entering the state are not counted.
  Take();
  UIStateManager::Send(EventName::OnManaPotionEffect, eTeamType::Mine, 2.0f, Vector3{0, 5, 0});
  UIStateManager::Send(EventName::OnManaPotionEffect, eTeamType::Enemy, 3.0f, Vector3{0, 5, 0});
  Run(0.5f);
  EXPECT_FLOAT_EQ(dungeon().mine.StageMP, 1) << "not while it flies";
  EXPECT_FLOAT_EQ(dungeon().enemy.StageMP, 1);
  EXPECT_EQ(Received(EventName::OnMana), 0);
  Run(4);
  EXPECT_FLOAT_EQ(dungeon().mine.StageMP, 3);
  EXPECT_FLOAT_EQ(dungeon().enemy.StageMP, 4) << "the opponent's potion reaches the opponent's gauge";
  EXPECT_EQ(Received(EventName::OnMana), 2);

  // The opponent's castle: the PvP form refreshes its bar too.
  dungeon().enemy.StageHP = 500;
  // The player's own bar must stay at 1500/1500, which shows that the team in the message selects
  // the bar.
  UIStateManager::Send(EventName::OnCastleDamage, eTeamType::Enemy);
  EXPECT_EQ(state->View()->TextEnemyHP->text(), "500/2000");
  EXPECT_EQ(state->View()->Hud.TextCastleHPPer->text(), "1500/1500");
}

}  // namespace
}  // namespace qm::testing
