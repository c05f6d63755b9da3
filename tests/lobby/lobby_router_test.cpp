// The running lobby's popup router, its battle entry and the end of the
// arena season.
#include <gtest/gtest.h>

#include <memory>
#include <ranges>
#include <set>

#include "app/event_state_manager.h"
#include "app/ui_transition.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "lobby/lobby_popup_router.h"
#include "lobby/ui_stand_in_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "lobby_screen_fixture.h"
#include "tests/data/reward_holding.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_popup_registry.h"

namespace qm::lobbytest {
namespace {

// Checks how an "Open...Popup" message turns into a popup state, first on the bare name table and
// then through a lobby that is running. The later tests follow two longer chains: the battle
// entry, which waits for the loader behind the transition, and the season's end, which runs from
// an alert through the result and the gift to the new season. They replace registry entries and
// flow hooks, send messages and read the lobby's popup chain, the recorded messages and the
// profile.
TEST(LobbyRouterTable, EveryMessageNamesItsPopupState) {
  // Messages whose state doesn't follow the naming rule below. The keys are matched letter by
  // letter, so OpenUserLevelUpPpoup must stay as it is; the usual spelling is among the unknown
  // names at the end.
  const std::map<std::string_view, std::string> exceptions = {
      {"OpenArtifactLevelupPopup", "UIArtifactLevelUpPopupState"},
      {"OpenCardLevelupPopup", "UICardLevelUpPopupState"},
      {"OpenBattleFindInvaderPopup", "UIBattleFindInvaderState"},
      {"OpenIdleCurrencyMultiAdsChancePopup", "UIIdleCurrencyMultiAdChancePopupState"},
      {"OpenLocalizePopup", "UILanguagePopupState"},
      {"OpenPersonalPackagePromotionPopup", "UIPersonalPackagePromoPopupState"},
      {"OpenRewardSummaryPopup", "UIGetRewardSummaryPopupState"},
      {"OpenUserLevelUpPpoup", "UIUserLevelUpPopupState"},
  };
  const auto& messages = LobbyRouterMessages();
  // A fixed count, so adding or dropping a route has to be a deliberate change here too.
  EXPECT_EQ(messages.size(), 54u);
  EXPECT_EQ(std::set<std::string_view>(messages.begin(), messages.end()).size(), messages.size()) << "no message twice";
  for (std::string_view msg : messages) {
    // The rule cuts "Open" (4) and "Popup" (5): OpenQuestPopup has 14 characters, 14 - 9 leaves
    // the 5 of "Quest", and the result is UIQuestPopupState.
    std::string expected;
    if (auto it = exceptions.find(msg); it != exceptions.end())
      expected = it->second;
    else
      expected = "UI" + std::string(msg.substr(4, msg.size() - 9)) + "PopupState";
    EXPECT_EQ(LobbyPopupStateName(msg), expected) << msg;
  }
  // The loop above looks up only routed messages, so an exception for a message that is no longer
  // routed would go unnoticed without this.
  for (std::string_view msg : exceptions | std::views::keys)
    EXPECT_NE(std::find(messages.begin(), messages.end(), msg), messages.end()) << msg;
  EXPECT_EQ(LobbyPopupStateName("OpenRewardPopup"), "UIRewardPopupState");
  // Compared exactly: no near matches, no other shapes.
  for (std::string_view unknown : {"OpenFooPopup", "openAlertPopup", "OpenAlertPopup ", "OpenUserLevelUpPopup",
                                   "OpenPopup", "Open", ""})
    EXPECT_EQ(LobbyPopupStateName(unknown), "") << "\"" << unknown << "\"";
}

// Keeps what it was opened with.
class ProbePopup : public UISubState_Base {
 public:
  // Static because the registry creates the popup from its type and the test has no instance to
  // ask. Statics outlive a test, so the fixture's constructor resets both.
  static inline int opened = 0;
  static inline ParamSet last;
  void OnEnter() override {
    UISubState_Base::OnEnter();
    ++opened;
    last = StateParams;
  }
};

class LobbyRouterTest : public LobbyScreenFixture {
 protected:
  LobbyRouterTest() {
    ProbePopup::opened = 0;
    ProbePopup::last.reset();
    // The router's season-end chain on its own: the lobby's self-closing
    // stand-in answers for the season result, which the player would close.
    UIPopupRegistry::Current().Add<StandInSeasonResultPopupState>("UISeasonResultPopupState");
  }
  // Counts the warnings logged while `act` runs. The callback holds a reference to the local
  // counter, so it has to be removed before the function returns.
  int Warnings(const std::function<void()>& act) {
    int warnings = 0;
    int id = Log::AddCallback([&](std::string_view, std::string_view, LogKind kind) { warnings += kind == LogKind::Warning; });
    act();
    Log::RemoveCallback(id);
    return warnings;
  }
};

TEST_F(LobbyRouterTest, ARoutedMessageOpensItsStateWithTheParametersAsSent) {
  OpenLobby();
  UIPopupRegistry::Current().Add<ProbePopup>("UIUserLevelUpPopupState");
  UIStateManager::Send("OpenUserLevelUpPpoup", 7);
  EXPECT_EQ(ProbePopup::opened, 1);
  ASSERT_TRUE(IsType<int>(ProbePopup::last));
  EXPECT_EQ(Cast<int>(ProbePopup::last)->item1, 7);
  EXPECT_NE(dynamic_cast<ProbePopup*>(lobby->Popup), nullptr) << "on the running lobby's own chain";
}

TEST_F(LobbyRouterTest, UnknownAndMissingPopupsOpenNothingAndAreLoggedOnce) {
  OpenLobby();
  // Takes away the state but not the route: the message is still known to the router, which is a
  // different failure from a message it has never heard of.
  UIPopupRegistry::Current().Remove("UIQuestPopupState");  // as content without that popup
  // The two sends differ in their parameters and still give one warning, so the logging goes by
  // the message's name.
  const int unknown = Warnings([] {
    UIStateManager::Send("OpenNowherePopup", 1);
    UIStateManager::Send("OpenNowherePopup");
  });
  EXPECT_EQ(unknown, 1);
  const int missing = Warnings([] {
    UIStateManager::Send("OpenQuestPopup");
    UIStateManager::Send("OpenQuestPopup");
  });
  EXPECT_EQ(missing, 1) << "a popup state the game does not have yet";
  EXPECT_TRUE(lobby->IsEmptyPopup());
}

TEST_F(LobbyRouterTest, APopupAskedForWhileInactiveIsRefusedNotQueued) {
  OpenLobby();
  UIPopupRegistry::Current().Add<ProbePopup>("UIQuestPopupState");
  lobby->OnInactive();
  UIStateManager::Send("OpenQuestPopup");
  EXPECT_EQ(ProbePopup::opened, 0);
  // Only the flag is put back, and then 0.2 s pass, in which a popup kept from before would have
  // had time to open.
  lobby->IsActive = true;
  Run(0.2);
  EXPECT_EQ(ProbePopup::opened, 0) << "nothing comes later";
  UIStateManager::Send("OpenQuestPopup");
  EXPECT_EQ(ProbePopup::opened, 1);
}

TEST_F(LobbyRouterTest, TheBattleEntryWaitsForTheSceneAndASecondOfGameTime) {
  OpenLobby();
  bool loading = true;
  int entered = 0;
  LobbyGameFlow& flow = LobbyGameFlow::Current();
  flow.enterBattle = [&] { ++entered; };
  flow.isBattleLoading = [&] { return loading; };
  UITransition* transition = manager->Transition.Get();
  ASSERT_NE(transition, nullptr);

  UIStateManager::Send(EventName::ArenaScene);
  EXPECT_EQ(entered, 0) << "only once the screen is covered";
  // Long enough for the screen to be covered and the battle entered; `loading` is still true, so
  // the transition must not have lifted.
  Run(3);
  EXPECT_EQ(entered, 1);
  EXPECT_NE(transition->phase(), UITransition::Phase::Hidden) << "kept up while the battle loads";
  loading = false;
  // The wait is measured from the moment the loader is gone. The loop below gives up after 5 s, so
  // a transition that never lifts fails the upper bound instead of hanging the test.
  const double gone = engine.time().time;
  while (transition->phase() == UITransition::Phase::Covered && engine.time().time < gone + 5) engine.Step();
  EXPECT_GT(engine.time().time - gone, 1.0) << "more than a second after the load";
  // The margin above one second leaves room for the frames between the polls.
  EXPECT_LT(engine.time().time - gone, 1.3);
  EXPECT_EQ(entered, 1);
}

TEST(LobbyBattleWait, ThePredicateMarksTheLastLoadingPoll) {
  Engine engine;
  bool loading = true;
  LobbyGameFlow::Current().isBattleLoading = [&] { return loading; };
  auto wait = LobbyUI_Running::BattleLoadWait();
  auto at = [&](double t) {
    while (engine.time().time < t) engine.Step();
  };
  at(2);
  EXPECT_FALSE(wait()) << "loading";
  loading = false;
  // The poll at 2 s set the mark. At 2.9 s only 0.9 s have passed since, at 3.1 s it is 1.1 s; the
  // poll in between doesn't move the mark because the loader is already gone.
  at(2.9);
  EXPECT_FALSE(wait());
  at(3.1);
  EXPECT_TRUE(wait()) << "more than 1 s after the last poll that saw the loader";
  // A loader gone at the first poll: the mark is 0, so the wait ends once the clock is past 1 s.
  Engine fresh;
  LobbyGameFlow::Current().isBattleLoading = [] { return false; };
  auto quick = LobbyUI_Running::BattleLoadWait();
  EXPECT_FALSE(quick());
  while (fresh.time().time <= 1.05) fresh.Step();
  EXPECT_TRUE(quick());
}

TEST_F(LobbyRouterTest, TheSeasonEndWaitsBehindARewardPopupAndStartsWhenTheLobbyIsActiveAgain) {
  OpenLobby();
  UserData& user = User();
  user.season = 0;  // the season has run out
  ASSERT_TRUE(user.IsSeasonOut());
  UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::Gold, 10, ""), PopupCallback());
  ASSERT_NE(dynamic_cast<UIRewardPopupState*>(lobby->Popup), nullptr);
  // Sent while the reward popup is open. It is not sent again in this test: the alert found after
  // the taps comes from the lobby's own check.
  EventStateManager::Send(EventName::OnCheckSeason);
  EXPECT_EQ(dynamic_cast<UIAlertPopupState*>(lobby->Popup), nullptr) << "deferred behind the reward popup";
  TapThroughRewards(1.5);  // the reveal tapped through; the lobby is active again and checks the season
  auto* alert = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->Model->Param.PopupButtonMask, 4) << "confirm only";

  const int trophies = user.trophy;
  Game().ArenaTropy = 0;
  // Emptied here, so the order below starts with the confirm.
  messages.clear();
  alert->View()->OnConfirmClick();
  EXPECT_GE(user.season, 1) << "the next season started";
  EXPECT_FALSE(user.IsSeasonOut());
  TapThroughRewards(8);  // the season's gift revealed and summed up
  const std::vector<std::string> order = {"OnClearStar", "ClearPopup", "OpenSeasonResultPopup", "OpenRewardPopup",
                                          "OnForceArenaTab", "OnToastMessage"};
  // Keeps only the messages named in `order`. Others may come in between, but a missing, repeated
  // or swapped one of the six fails the comparison.
  std::vector<std::string> seen;
  for (const std::string& m : messages)
    if (std::find(order.begin(), order.end(), m) != order.end()) seen.push_back(m);
  EXPECT_EQ(seen, order);
  EXPECT_EQ(user.trophy, trophies);
  EventStateManager::Send(EventName::OnCheckSeason);
  EXPECT_TRUE(lobby->IsEmptyPopup()) << "the new season runs";
}

// The season end's gift: the profile after its page is the profile plus the
// gift, saved, and a restart neither loses it nor grants it again.
TEST_F(LobbyRouterTest, TheSeasonEndsGiftIsGrantedOnceAndARestartKeepsItOnce) {
  OpenLobby();
  UserData& user = User();
  user.season = 0;
  EventStateManager::Send(EventName::OnCheckSeason);
  auto* alert = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  ASSERT_NE(alert, nullptr);
  alert->View()->OnConfirmClick();
  // Taken after the confirm and before the gift opens, so the difference later on is the gift
  // alone.
  const testing::Holding before = testing::HeldBy(user);
  UIRewardPopupState* gift = nullptr;
  // Looks every 0.02 s for up to 8 s, so the gift is caught soon after it opens and before
  // anything is tapped.
  for (int i = 0; i < 400 && !gift; ++i) {
    Run(0.02);
    gift = dynamic_cast<UIRewardPopupState*>(lobby->Popup);
  }
  ASSERT_NE(gift, nullptr) << "the season's gift opens";
  ASSERT_NE(gift->Model, nullptr);
  const testing::Holding granted = testing::Granted(gift->Model->RewardData);
  EXPECT_NE(granted, testing::Holding{}) << "the gift gives something";
  // Nothing has been tapped yet, so the grant can't depend on the player finishing the reveal.
  EXPECT_EQ(testing::HeldBy(user), before + granted) << "granted as it opens";
  TapThroughRewards(8);  // the gift's reveal (and its summary, for a box) tapped through
  EXPECT_EQ(dynamic_cast<UIRewardPopupState*>(lobby->Popup), nullptr);
  EXPECT_EQ(testing::HeldBy(user), before + granted) << "once";

  // A restart reads the profile as saved: the gift is there, the season is
  // running, so no second season end and no second gift.
  auto saved = std::make_unique<GameData>();
  // A second GameData shares no memory with the running one, so what it holds after LoadData shows
  // what was really saved.
  saved->Initialize();
  saved->LoadData();
  saved->OnStart();
  EXPECT_EQ(testing::HeldBy(saved->User()), before + granted);
  EXPECT_FALSE(saved->User().IsSeasonOut());
}

TEST_F(LobbyRouterTest, ATutorialHoldingPopupsHoldsTheSeasonEnd) {
  OpenLobby();
  User().season = 0;
  // While the lock is on, the season check opens nothing, although the season has run out.
  UIStateManager::Send(EventName::SetLockClosePopup, true);
  EventStateManager::Send(EventName::OnCheckSeason);
  EXPECT_TRUE(lobby->IsEmptyPopup());
  UIStateManager::Send(EventName::SetLockClosePopup, false);
  // The check is sent again after the release; the test doesn't expect the held one to come back
  // by itself.
  EventStateManager::Send(EventName::OnCheckSeason);
  EXPECT_NE(dynamic_cast<UIAlertPopupState*>(lobby->Popup), nullptr);
}

}  // namespace
}  // namespace qm::lobbytest
