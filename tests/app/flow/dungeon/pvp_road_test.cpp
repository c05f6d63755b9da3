// The PvP road as a player takes it, seeded and headless on fixed frames:
// the lobby's challenge tab, its PvP cell, the hub, play, the search and the
// match, the PvP battle against the castle AI (the artifact pick answered),
// its result popups, the lobby, the hub opening by itself to fly the crowns
// and stars in, and its close. The profile keeps one ticket fewer and the
// crowns, stars and streak the result gave.
#include <gtest/gtest.h>

#include "battle_road_fixture.h"
#include "data/user_data.h"
#include "engine/input/input_state.h"
#include "engine/ui/object_path.h"
#include "foundation/event_name.h"
#include "foundation/global_data.h"
#include "lobby/ui_lobby_challenge.h"
#include "popups/pvp_offers_settings/ui_challenge_pvp_popup.h"
#include "popups/pvp_offers_settings/ui_pvp_match_popups.h"

namespace qm::testing {
namespace {

template <class T>
T* Top(const BattleRoad& road) {
  return dynamic_cast<T*>(road.TopPopup());
}

void TapAt(BattleRoad& road, float x, float y) {
  InputState& input = road.engine.Service<InputState>();
  input.QueuePointer(PointerAction::Press, x, y);
  road.Step();
  input.QueuePointer(PointerAction::Release, x, y);
  road.Step();
}

TEST(PvPRoadTest, FromTheChallengeTabThroughTheHubIntoABattleAndBackToItsResult) {
  BattleRoad road(41);
  GlobalData::Data().IsContentLock = false;
  ASSERT_TRUE(road.BootToLobby());
  GameData& game = road.game();
  UserData& user = game.User();
  user.nickName = "Tester";
  const int tickets = user.pvpTicket.GetTicket(game), crowns = user.pvpTrophy, wins = user.pvpWin;
  const int stars = user.pvpBattlePassData.Star(), streak = user.pvpContinueWin;
  UIChallengePvPPopupState* hub = nullptr;
  BattleSetup setup;
  setup.type = eDungeonType::PvP;
  setup.playSeconds = 20;
  setup.enemyHP = 100;
  const bool entered = road.EnterBattleBy(setup, [&] {
    TapAt(road, 495, 50);  // the challenge tab, rightmost on the tab bar
    UIChallengePvPFrame* cell = nullptr;
    ASSERT_TRUE(road.StepUntil([&] {
      cell = road.engine.world().FindObjectOfType<UIChallengePvPFrame>();
      return cell && cell->gameObject().activeInHierarchy();
    }, 120));
    road.StepFrames(15);
    Transform* button = FindRelative(cell->transform(), "Button");
    ASSERT_TRUE(road.Tap(button ? button : &cell->transform()));
    ASSERT_TRUE(road.StepUntil([&] { return (hub = Top<UIChallengePvPPopupState>(road)) != nullptr; }, 60));
    road.StepFrames(20);
    ASSERT_NE(hub->View(), nullptr);
    ASSERT_TRUE(road.Tap(&hub->View()->ButtonPvP->transform()));
    EXPECT_EQ(user.pvpTicket.GetTicket(game), tickets - 1) << "play spends one ticket";
    ASSERT_TRUE(road.StepUntil([&] { return Top<UIPvPMatchOpponentPopupState>(road) != nullptr; }, 200));
  });
  ASSERT_TRUE(entered);
  EXPECT_EQ(road.CountUI(EventName::OpenPvPFindOpponentPopup), 1);
  EXPECT_EQ(road.CountUI(EventName::PvPScene), 1);
  ASSERT_TRUE(road.RunToResult(setup.playSeconds + 60));
  EXPECT_EQ(road.CountUI("OpenGamePvPArtifactSelectPopup"), 1) << "the artifact pick before the start";
  ASSERT_TRUE(road.ReturnToLobby());
  const BattleOutcome o = road.outcome;
  ASSERT_EQ(o.result, eDungeonResultType::Clear) << "player launches " << o.playerLaunches;
  EXPECT_GT(o.aiLaunches, 0);

  // Back in the lobby the hub opens by itself and plays the result.
  ASSERT_TRUE(road.StepUntil([&] { return (hub = Top<UIChallengePvPPopupState>(road)) != nullptr; }, 300));
  ASSERT_TRUE(road.StepUntil([&] { return game.PvPResultType == eDungeonResultType::None && game.PvPStar == 0; }, 300));
  road.StepFrames(90);
  ASSERT_TRUE(hub->IsPossibleClose());
  UIChallengePvPPopupView* view = hub->View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->TextTrophy->text(), std::to_string(user.pvpTrophy));
  ASSERT_TRUE(road.Tap(&view->ButtonClose->transform()));
  road.StepFrames(30);
  EXPECT_EQ(Top<UIChallengePvPPopupState>(road), nullptr) << "the hub closed";
  EXPECT_EQ(user.pvpTicket.GetTicket(game), tickets - 1) << "one ticket fewer";
  EXPECT_EQ(user.pvpTrophy, crowns + o.trophies);
  EXPECT_EQ(user.pvpBattlePassData.Star(), stars + o.stars);
  EXPECT_EQ(user.pvpWin, wins + 1);
  EXPECT_EQ(user.pvpContinueWin, streak + 1) << "the win streak grows";
  EXPECT_GE(road.CountUI(EventName::OnPvPTrophy), 10) << "the crowns flew in, ten parts";
  EXPECT_EQ(road.engine.time().timeScale, 1.f);
}

}  // namespace
}  // namespace qm::testing
