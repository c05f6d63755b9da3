// The battle display's buttons, tapped through the event system in a
// running battle of the shipped content: the arena's pause button freezes
// the battle under the pause popup until its continue button is tapped, the
// monster button opens the portal's monster information, and in PvP the
// same corner button asks whether to give up while the battle goes on.
#include <gtest/gtest.h>

#include "battle/flow/ui/ui_battle_info_popups.h"
#include "battle/flow/ui/ui_dungeon_view.h"
#include "battle_road_fixture.h"
#include "engine/core/world.h"
#include "foundation/event_name.h"

namespace qm::testing {
namespace {

class BattleHudButtonsTest : public ::testing::Test {
 protected:
  // A battle entered and running, its start banner past.
  void Enter(eDungeonType type) {
    ASSERT_TRUE(road.BootToLobby());
    BattleSetup setup;
    setup.type = type;
    setup.player = false;
    ASSERT_TRUE(road.EnterBattle(setup));
    road.StepFrames(90);
    ASSERT_TRUE(road.TopPopupName().empty()) << road.TopPopupName();
  }
  // The part of the open pause popup's view at `path`.
  const Transform* PausePart(const std::string& path) {
    auto* pause = dynamic_cast<UIGamePausePopupState*>(road.TopPopup());
    UIGamePausePopupView* view = pause ? pause->View() : nullptr;
    return view ? view->transform().Find(path) : nullptr;
  }
  BattleRoad road{51};
};

TEST_F(BattleHudButtonsTest, ThePauseButtonFreezesTheArenaUntilContinueIsTapped) {
  Enter(eDungeonType::Arena);
  auto* view = road.engine.world().FindObjectOfType<UIDungeonArenaView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(road.Tap(view->Hud.GoPauseButton.Get())) << "the pause button is on screen";
  road.StepFrames(2);
  EXPECT_EQ(road.TopPopupName(), "UIGamePausePopupState");
  EXPECT_FLOAT_EQ(road.engine.time().timeScale, 0.f) << "the battle stands still";
  const double frozenAt = road.engine.time().fixedTime;
  road.StepFrames(30);
  EXPECT_DOUBLE_EQ(road.engine.time().fixedTime, frozenAt);

  // A second tap on the covered button opens no second pause.
  road.Tap(view->Hud.GoPauseButton.Get());
  EXPECT_EQ(road.CountUI(EventName::OpenGamePausePopup), 1);

  road.StepFrames(30);  // the popup's open animation
  ASSERT_TRUE(road.Tap(PausePart("Panel/Continue")));
  road.StepFrames(2);
  EXPECT_TRUE(road.TopPopupName().empty()) << road.TopPopupName();
  EXPECT_FLOAT_EQ(road.engine.time().timeScale, 1.f);
  road.StepFrames(10);
  EXPECT_GT(road.engine.time().fixedTime, frozenAt) << "the battle goes on";
}

TEST_F(BattleHudButtonsTest, TheMonsterButtonOpensTheArenasMonsterInformation) {
  Enter(eDungeonType::Arena);
  auto* view = road.engine.world().FindObjectOfType<UIDungeonArenaView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->GoMonsterInfoButton && view->GoMonsterInfoButton->gameObject().activeInHierarchy())
      << "the first arena describes its monsters";
  ASSERT_TRUE(road.Tap(view->GoMonsterInfoButton.Get()));
  road.StepFrames(2);
  EXPECT_EQ(road.TopPopupName(), "UIArenaMonsterInfoPopupState");
  EXPECT_EQ(road.CountUI(EventName::OpenArenaMonsterInfoPopupView), 1);
  EXPECT_FLOAT_EQ(road.engine.time().timeScale, 0.f);
  UIStateManager::Send(EventName::ClosePopup);
  road.StepFrames(2);
  EXPECT_TRUE(road.TopPopupName().empty());
  EXPECT_FLOAT_EQ(road.engine.time().timeScale, 1.f);
}

TEST_F(BattleHudButtonsTest, InPvPTheCornerButtonAsksWhetherToGiveUpAndTheBattleGoesOn) {
  Enter(eDungeonType::PvP);
  auto* view = road.engine.world().FindObjectOfType<UIDungeonPvPView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(road.Tap(view->Hud.GoPauseButton.Get()));
  road.StepFrames(2);
  EXPECT_EQ(road.TopPopupName(), "UIGamePvPSurrenderPopupState");
  EXPECT_FLOAT_EQ(road.engine.time().timeScale, 1.f) << "no pause in PvP";
}

}  // namespace
}  // namespace qm::testing
