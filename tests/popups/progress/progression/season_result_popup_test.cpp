// The season result popup: the ended season's texts and the estimate of
// players ahead (held in 0..100), a key without its arena row, the tap that
// speeds the opening and the next that closes, and the season end in the
// lobby granting the very gift the popup showed.
#include <gtest/gtest.h>

#include "app/event_state_manager.h"
#include "lobby_screen_fixture.h"
#include "ui/ui_alert_popup.h"
#include "popups/progress/ui_season_result_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "progression_fixture.h"
#include "reward_holding.h"

namespace qm::progresstest {
namespace {

// Opens the popup from a hand-made season record, so a test chooses the trophies and the arena key
// without playing a season to its end.
class SeasonResultPopupTest : public ProgressionTest {
 protected:
  // Only one engine step is run, so the opening animation is still playing when the popup is
  // returned; the tap test depends on that.
  UISeasonResultPopupState* Open(SeasonResultParam param, PopupCallback callback = {}) {
    UIStateManager::Send(EventName::OpenSeasonResultPopup, std::move(param), std::move(callback));
    engine.Step();
    return Top<UISeasonResultPopupState>();
  }
  // The season is fixed at 3, the number the season text is checked against.
  static SeasonResultParam Record(int trophy, std::string arena = "Arena_2") {
    SeasonResultParam param;
    param.season = 3;
    param.arenaKey = std::move(arena);
    param.trophy = trophy;
    return param;
  }
};

TEST_F(SeasonResultPopupTest, ShowsTheEndedSeasonAndThePercentileHeldInRange) {
  // Swaps one table value before the game starts, raising the rate from 0.01 to 0.25 so that a few
  // trophies move the estimate by large steps.
  Start({{"\"DefineValue_USER_TROPHY_RANK_DECREASE_RATE\": {\"_tblSchema\": \"DefineValue\", \"value\": 0.01}",
          "\"DefineValue_USER_TROPHY_RANK_DECREASE_RATE\": {\"_tblSchema\": \"DefineValue\", \"value\": 0.25}"}});
  // 120 and 149 both give 50%, so the estimate falls in steps and not with each trophy. 1000 and
  // -60 would run past the ends and are held at 0% and 100%.
  const struct {
    int trophy;
    std::string percent;
  } cases[] = {{120, "50%"}, {149, "50%"}, {0, "100%"}, {1000, "0%"}, {-60, "100%"}};
  for (const auto& c : cases) {
    UISeasonResultPopupState* popup = Open(Record(c.trophy));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->View(), nullptr);
    UISeasonResultPopupView& view = *popup->View();
    EXPECT_EQ(TextOf(view.TextUserPercentile), Format(Text("Localize_Common_126"), c.percent)) << c.trophy;
    EXPECT_EQ(TextOf(view.TextTrophy), std::to_string(c.trophy));
    EXPECT_EQ(TextOf(view.TextSeason), Format(Text("Localize_Common_46"), 3));
    // The number is the ended arena's, the picture the arena the player is in now.
    EXPECT_EQ(TextOf(view.TextArena), Text("Localize_Common_4") + " 2");
    ASSERT_TRUE(view.ImageArena);
    EXPECT_EQ(view.ImageArena->sprite(), ResourceManager::GetSprite("Img_Arena_1"));
    ASSERT_TRUE(Shown(view.RewardCard));
    // The addresses are compared: the card shows the model's own reward, which the opener reads as
    // well, and not a copy.
    EXPECT_EQ(view.RewardCard->RewardData, &popup->Model->RewardData);
    EXPECT_NE(popup->Model->RewardData.rewardType, eRewardType::None);
    popup->SelfRemove(true);
    StepReal(0.5);
  }
}

TEST_F(SeasonResultPopupTest, AKeyWithoutItsArenaRowShowsEmptyTextsAndNoGiftLoggedOnce) {
  Start();
  int warnings = 0;
  // Counts only warnings that name the missing key. The callback writes to a local variable, so it
  // has to be removed before the test returns.
  const int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning && text.find("Arena_99") != std::string_view::npos) ++warnings;
  });
  // Opened twice with the same key: both popups must show empty texts, but the warning may come
  // only once.
  for (int i = 0; i < 2; ++i) {
    UISeasonResultPopupState* popup = Open(Record(300, "Arena_99"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup->View()->TextSeason), "");
    EXPECT_EQ(TextOf(popup->View()->TextArena), "");
    EXPECT_EQ(TextOf(popup->View()->TextUserPercentile), "");
    EXPECT_FALSE(Shown(popup->View()->RewardCard));
    popup->SelfRemove(true);
    StepReal(0.5);
  }
  Log::RemoveCallback(id);
  EXPECT_EQ(warnings, 1);
  // Parameters of another shape open an empty popup.
  Send(EventName::OpenSeasonResultPopup, MakeParamSet(7));
  engine.Step();
  ASSERT_NE(Top<UISeasonResultPopupState>(), nullptr);
  EXPECT_EQ(TextOf(Top<UISeasonResultPopupState>()->View()->TextArena), "");
}

TEST_F(SeasonResultPopupTest, TheFirstTapSpeedsTheOpeningTheNextClosesAndOnlyTheOpenerGrants) {
  Start();
  int closed = 0;
  // Held against the holdings after closing: the popup shows a gift, but granting it is left to
  // whoever opened it.
  const testing::Holding before = testing::HeldBy(User());
  UISeasonResultPopupState* popup = Open(Record(250), PopupCallback().SetCloseCallback([&] { ++closed; }));
  ASSERT_NE(popup, nullptr);
  AnimationPlayer* opening = popup->View()->OpenAnimation.Get();
  ASSERT_TRUE(opening && opening->IsPlaying());
  Tap(popup->View()->Frame);
  EXPECT_EQ(opening->TimeScale, 10.f);
  EXPECT_EQ(Top<UISeasonResultPopupState>(), popup);
  // At ten times the speed, 0.3 seconds cover 3 seconds of animation, so the second tap meets a
  // finished opening and closes the popup.
  StepReal(0.3);
  Tap(popup->View()->Frame);
  StepReal(0.5);
  EXPECT_EQ(Top<UISeasonResultPopupState>(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_EQ(testing::HeldBy(User()), before);
}

// The season end as the lobby runs it, with the real popup in place of its stand-in.
class SeasonEndInTheLobbyTest : public lobbytest::LobbyScreenFixture {};

// Runs the whole chain: the season check raises an alert, confirming it leads to the result popup,
// and closing that opens the reward popup with the same gift.
TEST_F(SeasonEndInTheLobbyTest, TheLobbyGrantsTheGiftThePopupShowed) {
  // The real components and popups are registered and the popup pool is set up before the lobby
  // opens, so that the lobby finds them when it asks for a popup.
  RegisterProgressionComponents(engine.Service<ComponentRegistry>());
  RegisterProgressionPopups(UIPopupRegistry::Current());
  pools->InitializePool(PoolName::UIPopup);
  OpenLobby();
  // Puts the player behind the running season, so the check on the next line finds one that has
  // ended.
  User().season = 0;
  EventStateManager::Send(EventName::OnCheckSeason);
  auto* alert = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  ASSERT_NE(alert, nullptr);
  alert->View()->OnConfirmClick();
  UISeasonResultPopupState* result = nullptr;
  // Waits in short steps for up to 6 seconds (300 times 0.02) and stops as soon as the result
  // popup is the lobby's current one.
  for (int i = 0; i < 300 && !result; ++i) {
    Run(0.02);
    result = dynamic_cast<UISeasonResultPopupState*>(lobby->Popup);
  }
  ASSERT_NE(result, nullptr);
  // A copy, because the popup that holds the reward goes away before the gift is compared with it.
  const RewardData shown = result->Model->RewardData;
  ASSERT_NE(shown.rewardType, eRewardType::None);
  // Lets the opening finish; a click during it would only speed it up, and the gift would not
  // follow.
  Run(0.6);
  result->View()->OnFrameClick();
  UIRewardPopupState* gift = nullptr;
  for (int i = 0; i < 100 && !gift; ++i) {
    Run(0.02);
    gift = dynamic_cast<UIRewardPopupState*>(lobby->Popup);
  }
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->Model->RewardData.rewardType, shown.rewardType);
  EXPECT_EQ(gift->Model->RewardData.key, shown.key);
  EXPECT_EQ(gift->Model->RewardData.rewardTiming, eRewardTiming::SeasonReward);
}

}  // namespace
}  // namespace qm::progresstest
