// The unit stats popup in a running arena battle of the shipped content: it
// follows the unit it was opened for, lists current and maximum stats with
// the animation speed, re-targets when opened again on top, and its close
// button puts the game back to normal speed.
#include <gtest/gtest.h>

#include "battle/units/ability_data.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_unit_model.h"
#include "battle/units/unit_monster.h"
#include "battle_road_fixture.h"
#include "engine/core/enum_table.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "foundation/util_wait.h"
#include "popups/pvp_offers_settings/ui_debug_stat_popup.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_ability.h"

namespace qm::testing {
namespace {

TEST(UnitStatsText, StatsShowOneOrTwoDecimals) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{1.234f, "1.23"}, Case{2.f, "2.0"}, Case{0.5f, "0.5"}, Case{12.345678f, "12.35"},
                        Case{-1.5f, "-1.5"}, Case{0.f, "0.0"}})
    EXPECT_EQ(UIDebugStatPopupView::StatText(c.value), c.text) << c.value;
}

class UnitStatsPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(road.BootToLobby());
    BattleSetup setup;
    setup.type = eDungeonType::Arena;
    setup.player = false;
    ASSERT_TRUE(road.EnterBattle(setup));
    road.StepFrames(90);
  }
  UIDebugStatPopupState* Open(GameUnit* unit) {
    UIStateManager::Send(EventName::OpenGameDebugStatPopup, unit);
    road.Step();
    return dynamic_cast<UIDebugStatPopupState*>(road.TopPopup());
  }
  // The shown rows of a list as "name=value".
  static std::vector<std::string> Rows(const std::vector<Ref<UIAbility>>& list) {
    std::vector<std::string> out;
    for (const Ref<UIAbility>& row : list)
      if (UIAbility* a = row.Get(); a && a->gameObject().activeInHierarchy())
        out.push_back(a->TextName->text() + "=" + a->TextValue->text());
    return out;
  }
  // What the rows must say for the unit: its stats in order, then the animation speed.
  static std::vector<std::string> Expected(GameUnit& unit, bool isMax, size_t rows) {
    std::vector<std::string> out;
    AbilityData* ability = unit.UnitModel()->Ability();
    for (auto [type, value] : *ability->GetStatDict())
      out.push_back(std::string(EnumName(type)) + "=" +
                    UIDebugStatPopupView::StatText(isMax ? ability->GetStatMax(type) : ability->GetStat(type)));
    out.push_back("AnimationTimeScale=" + UIDebugStatPopupView::StatText(unit.UnitModel()->AnimationTimeScale));
    if (out.size() > rows) out.resize(rows);
    return out;
  }
  BattleRoad road{77};
};

TEST_F(UnitStatsPopupTest, FollowsItsUnitAndSwitchesToASecondOne) {
  UnitMonster* first = ActorManager::Instance().CloneMonster("Monster_10001", 1);
  UnitMonster* second = ActorManager::Instance().CloneMonster("Monster_10002", 3);
  ASSERT_TRUE(first && second);
  first->SetPosition({1, 2, 0});
  second->SetPosition({-2, 3, 0});

  UIDebugStatPopupState* popup = Open(first);
  ASSERT_TRUE(popup && popup->View());
  UIDebugStatPopupView& view = *popup->View();
  EXPECT_EQ(view.TextLevel->text(), "LV 1");
  EXPECT_EQ(Rows(view.TextStatList), Expected(*first, false, view.TextStatList.size()));
  EXPECT_EQ(Rows(view.TextStatMaxList), Expected(*first, true, view.TextStatMaxList.size()));
  EXPECT_EQ(Rows(view.TextStatList).back().rfind("AnimationTimeScale=", 0), 0u) << "a row is left for it";

  // Every frame: the window goes where the unit is and the values follow it.
  first->SetPosition({0.5f, -1, 0});
  first->UnitModel()->AnimationTimeScale = 1.234f;
  road.Step();
  EXPECT_FLOAT_EQ(view.RTWindow->position().x, first->position().x);
  EXPECT_FLOAT_EQ(view.RTWindow->position().y, first->position().y);
  EXPECT_EQ(Rows(view.TextStatList).back(), "AnimationTimeScale=1.23");
  // A unit that left the field keeps its last values on screen.
  first->gameObject().SetActive(false);
  first->UnitModel()->AnimationTimeScale = 2;
  road.Step();
  EXPECT_EQ(Rows(view.TextStatList).back(), "AnimationTimeScale=1.23");

  // Opened again while on top: the same popup, on the second unit.
  UIDebugStatPopupState* again = Open(second);
  EXPECT_EQ(again, popup) << "re-targeted, not stacked";
  EXPECT_EQ(popup->PreState, nullptr);
  EXPECT_EQ(view.TextLevel->text(), "LV 3");
  EXPECT_EQ(Rows(view.TextStatList), Expected(*second, false, view.TextStatList.size()));
  road.Step();
  EXPECT_FLOAT_EQ(view.RTWindow->position().x, second->position().x);
}

TEST_F(UnitStatsPopupTest, ClosingPutsTheGameBackToNormalSpeed) {
  UnitMonster* unit = ActorManager::Instance().CloneMonster("Monster_10001", 1);
  ASSERT_NE(unit, nullptr);
  UIDebugStatPopupState* popup = Open(unit);
  ASSERT_TRUE(popup && popup->View());
  const Transform* close = popup->View()->transform().Find("Window/Close");
  Util::SetTimeScale(0.3f);
  ASSERT_TRUE(road.Tap(close));
  road.Step();
  EXPECT_EQ(dynamic_cast<UIDebugStatPopupState*>(road.TopPopup()), nullptr);
  EXPECT_FLOAT_EQ(Util::timeScale(), 1.f);
}

}  // namespace
}  // namespace qm::testing
