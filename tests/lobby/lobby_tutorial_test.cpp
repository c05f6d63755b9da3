// Lobby tutorials on the real lobby screen: the spotlight over a marked
// button, a gift page moving on when its reward popup closes, and the
// guide quest's first and last pages.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "app/alert_popup_param.h"
#include "ui/ui_alert_popup.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "lobby/ui_stand_in_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "lobby_screen_fixture.h"
#include "tests/data/reward_holding.h"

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

TEST_F(LobbyTutorialTest, TheQuitAlertStandsAboveTheTutorialsOverlayAndAnswersATap) {
  OpenLobby([this] { User().level = 10; });
  Run(0.5);
  UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::Quest);
  ASSERT_EQ(Page(), "Tutorial_1010001");
  Run(0.6);
  // The lobby's question whether to quit, as its back key asks it.
  bool quit = false, cancelled = false;
  UIStateManager::Send(EventName::OpenAlertPopup, AlertPopupParam::Create()
                                                      .SetDescription("Quit the game?")
                                                      .SetButtonType({ePopupButtonType::Confirm, ePopupButtonType::Cancel})
                                                      .SetConfirmCallback([&] { quit = true; })
                                                      .SetCancelCallback([&] { cancelled = true; }));
  Run(0.5);
  auto* alert = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  ASSERT_NE(alert, nullptr);
  ASSERT_NE(alert->View(), nullptr);
  auto centre = [](const Component& c) {
    auto corners = static_cast<const RectTransform&>(c.transform()).GetWorldCorners();
    return Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  };
  const Vector2 cancel = centre(*alert->View()->ButtonCancel.Get());
  const Vector2 panel = centre(*alert->View()->TextDescription.Get()) + Vector2{0, 40};
  const Framebuffer& frame = Frame();
  SaveShot(frame, "lobby_quit_alert_over_tutorial");
  const int height = frame.height();
  auto pixel = [&](Vector2 at) { return Frame().GetPixel(int(at.x), height - 1 - int(at.y)); };
  const Rgba8 cancelShown = pixel(cancel), panelShown = pixel(panel);
  // The same frame without the overlay: whatever lies above the overlay looks the same.
  Overlay()->gameObject().SetActive(false);
  const Rgba8 cancelAlone = pixel(cancel), panelAlone = pixel(panel);
  Overlay()->gameObject().SetActive(true);
  EXPECT_TRUE(uitest::Near(cancelShown, cancelAlone, 6)) << "the cancel button is not dimmed by the overlay";
  EXPECT_TRUE(uitest::Near(panelShown, panelAlone, 6)) << "nor the question's panel";
  // A tap on "Cancel" reaches the alert, not the overlay beneath it.
  InputState& input = *engine.FindService<InputState>();
  input.QueuePointer(PointerAction::Press, cancel.x, cancel.y);
  engine.Step();
  input.QueuePointer(PointerAction::Release, cancel.x, cancel.y);
  Run(0.3);
  EXPECT_TRUE(cancelled) << "the tap answered the alert";
  EXPECT_FALSE(quit);
  EXPECT_EQ(dynamic_cast<UIAlertPopupState*>(lobby->Popup), nullptr);
  EXPECT_EQ(Page(), "Tutorial_1010001") << "the tutorial waits where it was";
}

// A gift page: its reward popup grants the gift as it opens (the profile
// after the page is the profile plus the gift), the page moves on when the
// popup closes, and the profile saved at the tutorial's end holds the gift
// once, with the tutorial done, so a restart grants it no second time.
TEST_F(LobbyTutorialTest, AGiftPageGrantsItsGiftOnceAndMovesOnWhenItsRewardPopupCloses) {
  OpenLobby([this] { User().level = 10; });
  const testing::Holding before = testing::HeldBy(User());
  UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::BattlePass);
  ASSERT_EQ(Page(), "Tutorial_1009001");
  Overlay()->CutSceneFocus->OnFocusClick();  // the season-pass button in the spotlight
  for (int i = 0; i < 30 && Count(EventName::OpenRewardPopup) == 0; ++i) engine.Step();
  ASSERT_EQ(Page(), "Tutorial_1009002");
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
  EXPECT_FALSE(lobby->IsLockClosePopup) << "a gift page lets its reward popup close";
  auto* gift = dynamic_cast<UIRewardPopupState*>(lobby->Popup);
  ASSERT_NE(gift, nullptr);
  const testing::Holding granted = testing::HeldBy(User());
  EXPECT_EQ(granted.gem - before.gem, 30) << "the season-pass tutorial's gems, granted as the popup opens";
  TapThroughRewards(3);  // the gift's reveal tapped through
  EXPECT_FALSE(Tutorial()->IsRunning());
  EXPECT_TRUE(Game().IsTutorialComplete(eTutorialType::BattlePass));
  EXPECT_EQ(testing::HeldBy(User()), granted) << "granted once";
  Run(0.1);
  auto saved = std::make_unique<GameData>();
  saved->Initialize();
  saved->LoadData();
  saved->OnStart();
  EXPECT_TRUE(saved->IsTutorialComplete(eTutorialType::BattlePass));
  EXPECT_EQ(testing::HeldBy(saved->User()), granted) << "the saved profile holds the gift once";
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
