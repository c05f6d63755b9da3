// Lobby tutorials on the real lobby screen: the spotlight over a marked
// button, a gift page moving on when its reward popup closes, and the
// guide quest's first and last pages.
#include <gtest/gtest.h>

#include <map>

#include "foundation/event_name.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "lobby_screen_fixture.h"

namespace qm::lobbytest {
namespace {

class LobbyTutorialTest : public LobbyScreenFixture {
 protected:
  UITutorialState* Tutorial() const { return hub->GetSubState<UITutorialState>(); }
  UITutorialOverlay* Overlay() const { return FindTutorialOverlay(); }
  std::string Page() const {
    UITutorialState* state = Tutorial();
    if (!state || !state->IsRunning()) return {};
    const TableTutorialData* row = state->Model->CurrentTutorialData->CurrentTableTutorialData;
    return row ? row->Key : std::string();
  }
};

TEST_F(LobbyTutorialTest, TheSpotlightDimsTheLobbyAroundTheMarkedButton) {
  OpenLobby([this] { User().level = 10; });
  Run(0.5);  // before the arena tab's own tutorial check
  // The points looked at, as the lobby shows them without a tutorial.
  const std::pair<int, int> points[] = {{270, 470}, {400, 700}, {47, 355}};
  std::map<std::pair<int, int>, Rgba8> before;
  for (auto point : points) before[point] = Frame().GetPixel(point.first, point.second);
  UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::Quest);
  ASSERT_EQ(Page(), "Tutorial_1010001");
  Run(0.6);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "lobby_tutorial_spotlight");
  UICutsceneFocus* focus = Overlay()->CutSceneFocus.Get();
  ASSERT_TRUE(focus->gameObject().activeSelf());
  EXPECT_TRUE(focus->IsFingerShown());
  // Far from the quest button the lobby is dimmed; inside the hole it shows as it was.
  auto darker = [&](int x, int y) {
    const Rgba8 a = before.at({x, y}), b = frame.GetPixel(x, y);
    return b.r + b.g + b.b + 60 < a.r + a.g + a.b;
  };
  EXPECT_TRUE(darker(270, 470)) << "the arena banner, away from the spotlight ";
  EXPECT_TRUE(darker(400, 700)) << "the arena field above the battle button";
  EXPECT_FALSE(darker(47, 355)) << "the quest button inside the spotlight";
}

TEST_F(LobbyTutorialTest, AGiftPageMovesOnWhenItsRewardPopupCloses) {
  OpenLobby([this] { User().level = 10; });
  UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::BattlePass);
  ASSERT_EQ(Page(), "Tutorial_1009001");
  Overlay()->CutSceneFocus->OnFocusClick();  // the season-pass button in the spotlight
  for (int i = 0; i < 30 && Count(EventName::OpenRewardPopup) == 0; ++i) engine.Step();
  ASSERT_EQ(Page(), "Tutorial_1009002");
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
  EXPECT_FALSE(lobby->IsLockClosePopup) << "a gift page lets its reward popup close";
  TapThroughRewards(3);  // the gift's reveal tapped through
  EXPECT_FALSE(Tutorial()->IsRunning());
  EXPECT_TRUE(Game().IsTutorialComplete(eTutorialType::BattlePass));
}

TEST_F(LobbyTutorialTest, TheGuideQuestPagesStartTheGuideAndToastItsEnd) {
  OpenLobby([this] { User().level = 10; });
  ASSERT_EQ(Game().CurrentGuideData(), nullptr);
  UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::GuideQuestStart);
  ASSERT_EQ(Page(), "Tutorial_1003001");
  EXPECT_NE(Game().CurrentGuideData(), nullptr) << "the first guide quest is current";
  EXPECT_GE(Count(EventName::OnRefreshLobbyArena), 1);
  Overlay()->CutSceneFocus->OnFocusClick();
  EXPECT_TRUE(Game().IsTutorialComplete(eTutorialType::GuideQuestStart));

  toasts.clear();
  UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::GuideQuestFinish);
  ASSERT_EQ(Page(), "Tutorial_1004001");
  EXPECT_TRUE(toasts.empty());
  UIStateManager::Send(EventName::OnTalkComplete);
  EXPECT_EQ(toasts, std::vector<std::string>{"All guide quests complete!"});
  EXPECT_TRUE(Game().IsTutorialComplete(eTutorialType::GuideQuestFinish));
}

}  // namespace
}  // namespace qm::lobbytest
