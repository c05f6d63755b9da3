// The freeze count of the battle's popups: the time stands still while any
// freezing popup is open and runs again only when the last one closes.
#include <gtest/gtest.h>

#include "battle/flow/ui/battle_freeze.h"
#include "battle_ui_fixture.h"

namespace qm::testing {
namespace {

class BattleFreezeTest : public BattleUITest {};

TEST_F(BattleFreezeTest, TheLastPopupOutRestartsTheBattle) {
  engine.time().timeScale = 0.1f;  // the player was aiming in slow motion
  BattleFreeze::Enter();           // the pause
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  BattleFreeze::Enter();  // the monster information over it
  BattleFreeze::Exit();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0) << "the pause is still open";
  EXPECT_TRUE(BattleFreeze::IsFrozen());
  BattleFreeze::Exit();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1) << "continue after a slow-motion aim plays at full speed";
  EXPECT_EQ(BattleFreeze::Count(), 0);

  // An extra exit never counts below zero nor unfreezes a later popup.
  BattleFreeze::Exit();
  BattleFreeze::Enter();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  BattleFreeze::Exit();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

}  // namespace
}  // namespace qm::testing
