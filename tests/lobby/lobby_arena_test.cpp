// The arena home tab: every button's message, the more menu folding out and
// back; after a battle the new-arena path, the flights with their part counts
// and delays, a level-up holding the screen, and the promotion offer's draw.
#include <gtest/gtest.h>

#include <chrono>

#include "data/arena_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/global_data.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "lobby/ui_lobby_arena.h"
#include "ui/notice_icon.h"
#include "lobby_screen_fixture.h"

namespace qm::lobbytest {
namespace {

// Plays the arena tab's after-battle chain against game time and checks what it sends, clears and
// locks at each point. Tests put gains and results into the profile inside Open's callback, then
// move forward with RunUntil or CountBetween, both measured from `opened`. Time only moves
// forward, so windows have to be asked for in rising order. The promotion tests further down open
// no lobby: they call the tab's static offer checks on a bare profile and watch the hub for the
// popup messages.
class LobbyArenaTest : public LobbyScreenFixture {
 protected:
  // Counts of a message in the time windows of the chain (seconds after the lobby opened).
  int CountBetween(std::string_view msg, double from, double to) {
    // Moves to the start of the window before taking the first count, so messages sent earlier
    // stay out of it. If `from` has already passed, no frame is stepped and the window starts at
    // the current time.
    RunUntil(from);
    const int before = Count(msg);
    RunUntil(to);
    return Count(msg) - before;
  }
  // The small slack keeps a rounding error in the summed frame times from costing one frame more.
  void RunUntil(double sinceOpen) {
    while (engine.time().time < opened + sinceOpen - 1e-6) engine.Step();
  }
  void Open(const std::function<void()>& prepare) {
    OpenLobby(prepare);
    // Taken after OpenLobby returns, so the game time spent in opening is not part of the windows.
    opened = engine.time().time;
  }
  // A lock object that is not set counts as unlocked instead of being dereferenced.
  bool ScreenLocked() const { return manager->GoSreenLock.Get() && manager->GoSreenLock->gameObject().activeSelf(); }

  double opened = 0;
};

TEST_F(LobbyArenaTest, ReachingANewArenaOpensTheArenaListInsteadOfFlights) {
  Open([&] {
    const TableArenaData* second = TableData::GetTableArenaData("Arena_2");
    ASSERT_NE(second, nullptr);
    // Ten trophies past the second arena's threshold while the best arena is still 1: this
    // mismatch is what makes the arena a new one. The battle gains and the result are set too, to
    // show that this path drops them.
    User().trophy = second->open_trophy + 10;
    User().bestArena = 1;
    GameData& game = Game();
    game.ArenaTropy = 30, game.ArenaCardTropy = 4, game.ArenaStar = 3, game.ArenaExp = 20, game.ArenaPigGold = 50;
    game.ArenaResultType = eDungeonResultType::Clear;
  });
  // Later than the last flight in the tests below, which lands near 3 s, so the whole chain has
  // had its time.
  RunUntil(3.5);
  GameData& game = Game();
  // The gains went in as 30, 4, 3, 20 and 50; one sum of 0 stands for all five being cleared.
  EXPECT_EQ(game.ArenaTropy + game.ArenaCardTropy + game.ArenaStar + game.ArenaExp + game.ArenaPigGold, 0) << "all gains cleared";
  EXPECT_EQ(User().bestArena, 2);
  EXPECT_EQ(Count("OpenArenaListPopup"), 1);
  EXPECT_EQ(Count("OnArenaListCurrentArenaScroll"), 1);
  EXPECT_EQ(toasts.size(), 1u);
  EXPECT_EQ(Count(EventName::OnStartTutorial), 0) << "no tutorial";
  EXPECT_EQ(game.ArenaResultType, eDungeonResultType::None) << "no offer";
  EXPECT_EQ(Count("OpenAdRewardChancePopup") + Count("OpenPersonalPackagePromotionPopup"), 0);
}

// A tap on each of the tab's buttons sends its message; the more menu's rows
// are there only while it is folded out, and a closing popup folds it back.
TEST_F(LobbyArenaTest, EachButtonSendsItsMessageAndTheMoreMenuFoldsOutAndBack) {
  Open([&] { GlobalData::Data().IsContentLock = false; });
  UILobbyArenaView* arena = View() ? View()->ArenaView.Get() : nullptr;
  ASSERT_NE(arena, nullptr);
  // Runs the click on the object itself, without a pointer position, so this test doesn't depend
  // on layout or on what lies on top. A failed ASSERT in here leaves the lambda only; the test
  // body goes on.
  auto tap = [&](const char* path) {
    Transform* part = arena->transform().Find(path);
    ASSERT_NE(part, nullptr) << path;
    ASSERT_TRUE(part->gameObject().activeInHierarchy()) << path << " is shown";
    PointerEventData data;
    EventSystem::Execute(&part->gameObject(), UiEventType::PointerClick, data);
  };
  Transform* menu = arena->transform().Find("MoreMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->gameObject().activeInHierarchy()) << "folded at first";
  tap("More");
  EXPECT_TRUE(menu->gameObject().activeInHierarchy());
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"Quest", "OpenQuestPopup"},
      {"LevelQuest", "OpenLevelQuestPopup"},
      {"Pass", "OpenBattlePassPopup"},
      {"Attendance", "OpenAttendanceRewardPopup"},
      {"FreeCardPack", "OpenFreeCardPackPopup"},
      {"PigBank", "OpenPiggyBankPopup"},
      {"MoreMenu/UserInfo", "OpenUserInfoPopup"},
      {"MoreMenu/Option", "OpenOptionPopup"},
  };
  for (const Case& c : cases) {
    const int before = Count(c.message);
    tap(c.path);
    EXPECT_EQ(Count(c.message), before + 1) << c.path;
    // Clears the popup directly instead of sending ClosePopup: that message folds the more menu,
    // and the two MoreMenu rows at the end of the table still need it open.
    lobby->ClearPopup();
    engine.Step();
  }
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_FALSE(menu->gameObject().activeInHierarchy()) << "a closing popup folds the menu";
}


// The free pack's cool-down counts down on the arena tab and, when it ends,
// the pack is offered again without the tab being opened anew.
TEST_F(LobbyArenaTest, TheFreePacksCountdownRunsAndItsEndOffersThePack) {
  // Starts the cool-down five seconds in the past, so it is already running when the tab opens.
  // The assertion after it makes sure that it has not ended yet.
  Open([&] { User().freeRewardCardPackTime = UtilTime::Now() - TimeSpan::FromSeconds(5); });
  ASSERT_FALSE(User().IsFreeCardPackReward());
  UILobbyArenaView* arena = View() ? View()->ArenaView.Get() : nullptr;
  ASSERT_NE(arena, nullptr);
  Label* countdown = arena->TextFreeCardPackCoolTime.Get();
  ASSERT_NE(countdown, nullptr);
  RunUntil(0.5);
  const std::string shown = countdown->text();
  EXPECT_FALSE(shown.empty()) << "the cool-down is shown";
  // Counted only now, so a state message sent while the tab opened is not taken for the one at the
  // end of the cool-down.
  const int before = Count(EventName::OnFreeCardPackRewardState);
  // The rest of the cool-down passes on the wall clock; a few frames let the timer see it.
  engine.device().clock.Advance(std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::duration<double>(User().GetFreeCardPackRemainTime().TotalSeconds() + 1)));
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_TRUE(User().IsFreeCardPackReward());
  EXPECT_EQ(Count(EventName::OnFreeCardPackRewardState) - before, 1);
  EXPECT_EQ(countdown->text(), "") << "the countdown is cleared once the pack is there";
}

// The windows fit a chain that starts about 1 s after opening: the delays of 0.5, 1 and 2 s put
// the flights at 1.5, 2 and 3 s, and each window reaches 0.05 s to either side. The windows
// between them check that nothing arrives early.
TEST_F(LobbyArenaTest, TrophiesStarsAndExperienceFlyInTheirPartsAfterTheirDelays) {
  Open([&] {
    GlobalData::Data().IsShowTutorial = false;  // no tutorial holds the chain
    // The profile already holds the 30 trophies; ArenaTropy only tells the tab how many to let
    // fly.
    User().trophy += 30;
    // Set after the trophies, since the current arena follows from them. With the best arena level
    // with it, the chain goes to the flights and not to the new-arena path.
    User().bestArena = Game().GetCurrentArenaIndex() + 1;
    // Above the 20 gained, so the battle raised no level. The level-up test uses 5 for the
    // opposite case.
    User().exp = 25;
    GameData& game = Game();
    game.ArenaTropy = 30, game.ArenaStar = 3, game.ArenaExp = 20;
  });
  EXPECT_EQ(CountBetween(EventName::OnTrophy, 0, 1.45), 0) << "nothing before the flight";
  EXPECT_EQ(Game().ArenaTropy, 0) << "cleared when the flight is scheduled";
  EXPECT_EQ(CountBetween(EventName::OnTrophy, 1.45, 1.55), 10) << "0.5 s after the chain, 10 parts";
  // Each gain is cleared for its own flight: the trophies are already at 0 here while the stars
  // still wait for their turn.
  EXPECT_EQ(Game().ArenaStar, 3) << "not yet flying";
  EXPECT_EQ(CountBetween(EventName::OnStar, 1.55, 1.95), 0);
  // The part count is capped by the amount: 30 trophies fly in 10 parts, 3 stars in 3.
  EXPECT_EQ(CountBetween(EventName::OnStar, 1.95, 2.05), 3) << "1 s after, fewer parts than 10 for 3 stars";
  EXPECT_EQ(CountBetween(EventName::OnUserLevel, 2.05, 2.95), 0);
  EXPECT_EQ(CountBetween(EventName::OnUserLevel, 2.95, 3.05), 5) << "2 s after, 5 parts";
  EXPECT_EQ(Game().ArenaStar + Game().ArenaExp, 0);
  RunUntil(4);
  Label* score = View()->ArenaView->TextScore.Get();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->text(), std::to_string(User().trophy)) << "every part redraws the counter up to the trophies";
  // Global data outlives the test, so the flag is put back; the fixture's constructor also sets it
  // for each new test.
  GlobalData::Data().IsShowTutorial = true;
}

TEST_F(LobbyArenaTest, ALevelUpHoldsTheScreenUntilTheFirstExperiencePartAndNoOfferFollows) {
  Open([&] {
    User().bestArena = Game().GetCurrentArenaIndex() + 1;
    Game().SetTutorialComplete(eTutorialType::Battle);  // the card upgrade is due next
    User().exp = 5;  // below the battle's 20: the battle's experience raised the level
    Game().ArenaExp = 20;
    Game().ArenaResultType = eDungeonResultType::Clear;
    // Proves that a tutorial really is due. Without this, the count of 0 started tutorials at the
    // end would say nothing about the level-up holding it back.
    ASSERT_NE(Game().GetStartTutorialType(), eTutorialType::None);
  });
  // Just past the start of the chain at about 1 s: the lock is on and the result is already used
  // up, long before the experience flies.
  RunUntil(1.1);
  EXPECT_TRUE(ScreenLocked());
  EXPECT_EQ(Game().ArenaResultType, eDungeonResultType::None) << "no offer in this chain";
  // 2.95 and 3.05 s bracket the first experience part at about 3 s, so the lock is seen on one
  // side of it and gone on the other.
  RunUntil(2.95);
  EXPECT_TRUE(ScreenLocked());
  RunUntil(3.05);
  EXPECT_FALSE(ScreenLocked()) << "the first experience part lets go";
  RunUntil(4);
  EXPECT_EQ(Count(EventName::OnStartTutorial), 0) << "the level-up popup comes first";
  EXPECT_EQ(Count("OpenAdRewardChancePopup") + Count("OpenPersonalPackagePromotionPopup"), 0);
}

TEST_F(LobbyArenaTest, AEntryWithAPvPResultOpensThePvPHub) {
  Open([&] {
    Game().PvPResultType = eDungeonResultType::Clear;
    // A battle result is set as well, to show that the PvP path clears it and doesn't leave an
    // offer for later.
    Game().ArenaResultType = eDungeonResultType::Clear;
  });
  // Checked without stepping a frame after Open: the hub is asked for during the opening itself.
  EXPECT_EQ(Count("OpenChallengePvPPopup"), 1);
  EXPECT_EQ(Game().ArenaResultType, eDungeonResultType::None);
  RunUntil(2);
  EXPECT_EQ(Count("OpenArenaListPopup"), 0) << "no chain";
}

// Each notice button opens its popup on a finger's tap; a locked one toasts
// the level it opens at instead.
TEST_F(LobbyArenaTest, TheNoticeButtonsOpenTheirPopupsOrToastTheirLock) {
  GlobalData::Data().IsShowTutorial = false;  // no chapter holding the popups open
  Open([&] {
    User().level = 10;
    Game().OnGuide();  // the guide button shows while a guide quest runs
  });
  // The popups themselves are not looked at here: no help bubble over them.
  UIPopupRegistry::Current().Remove("UIContentsInfoPopupState");
  UILobbyArenaView* arena = View() ? View()->ArenaView.Get() : nullptr;
  ASSERT_NE(arena, nullptr);
  RunUntil(1.5);
  struct Case {
    // A pointer to member, so the table can name a button before any view exists;
    // `arena->*c.button` picks it from the open view.
    Ref<UINoticeButton> UILobbyArenaView::*button;
    int level;
    std::string_view opens;  // empty: the lock's toast instead
  };
  const Case cases[] = {
      {&UILobbyArenaView::NoticeButtonLevelQuest, 10, EventName::OpenLevelQuestPopup},
      {&UILobbyArenaView::NoticeButtonBattlePass, 10, EventName::OpenBattlePassPopup},
      {&UILobbyArenaView::NoticeButtonQuest, 10, EventName::OpenQuestPopup},
      {&UILobbyArenaView::NoticeButtonAttendance, 10, EventName::OpenAttendanceRewardPopup},
      {&UILobbyArenaView::NoticeButtonGuideQuest, 10, EventName::OpenGuideQuestPopup},
      {&UILobbyArenaView::NoticeButtonBattlePass, 1, {}},
  };
  for (const Case& c : cases) {
    UINoticeButton* button = (arena->*c.button).Get();
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->gameObject().name() + " at level " + std::to_string(c.level));
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    // Changed only after the tab was opened at level 10, so the last row finds the same battle
    // pass button shown and yet locked at level 1.
    User().level = c.level;
    // Both logs are emptied for each case, which lets the checks below use plain counts instead of
    // differences.
    messages.clear();
    toasts.clear();
    auto corners = static_cast<const RectTransform&>(button->transform()).GetWorldCorners();
    InputState& input = *engine.FindService<InputState>();
    // Corners 0 and 2 lie opposite each other, so their mean is the button's centre: x values of
    // 100 and 160 give 130.
    const float x = (corners[0].x + corners[2].x) / 2, y = (corners[0].y + corners[2].y) / 2;
    // Press and release go in on separate frames, so the whole way from pointer input to the
    // button is tested, unlike the direct click in the test of the messages.
    input.QueuePointer(PointerAction::Press, x, y);
    engine.Step();
    input.QueuePointer(PointerAction::Release, x, y);
    engine.Step();
    if (c.opens.empty()) {
      EXPECT_EQ(toasts.size(), 1u) << "the lock's toast";
      // Names the battle pass because the one locked row is for that button; a locked row for
      // another button needs its own message here.
      EXPECT_EQ(Count(EventName::OpenBattlePassPopup), 0);
    } else {
      EXPECT_EQ(Count(c.opens), 1);
      EXPECT_TRUE(toasts.empty());
    }
    // The popup closed again.
    for (int i = 0; i < 2 && lobby->Popup; ++i) {
      UIStateManager::Send(EventName::ClosePopup);
      // RunUntil counts from `opened`, so the present offset plus 0.5 gives the popup half a
      // second to close. A second round covers a popup that comes up after the first.
      RunUntil(engine.time().time - opened + 0.5);
    }
    ASSERT_EQ(lobby->Popup, nullptr) << lobby->Popup->Type().Name();
  }
}

// ---------------------------------------------------------------- the offer

class PromotionTest : public LobbyScreenFixture {
 protected:
  void SetUp() override {
    // Only the profile and a recorder on the hub are needed, because the offer checks are static
    // functions.
    StartProfile();
    const TableArenaData* third = TableData::GetTableArenaData("Arena_3");
    ASSERT_NE(third, nullptr);
    // Exactly the threshold, which already counts as the third arena; the next assertion confirms
    // it. The gem check below relies on this 3.
    User().trophy = third->open_trophy;
    ASSERT_EQ(Game().GetCurrentArenaNum(), 3);
    // The chance that each win adds. At 0 the sum would never grow and the test of the draw could
    // not see it rise.
    p = TableData::GetDefineValue("DefineValue_BM_BATTLE_CLEAR_PROMOTION_OPEN_PROBABILITY");
    ASSERT_GT(p, 0);
    hub->AddSubStateImmediately<UIRecorder>();
  }
  float p = 0;
};

TEST_F(PromotionTest, WinsAddUpTheChanceLossesDoNotAndTheKindsTakeTurns) {
  GameData& game = Game();
  float expected = 0;
  int opened = 0;
  for (int i = 0; i < 40; ++i) {
    const ePromotionType kind = game.PromotionType;
    // Two wins, then a loss: of the 40 attempts 27 are wins and 13 are losses.
    const bool win = i % 3 != 2;
    const int offers = Count("OpenAdRewardChancePopup") + Count("OpenPersonalPackagePromotionPopup");
    const bool shown = UILobbyArenaState::CheckArenaResultPopupOpen(win ? eDungeonResultType::Clear : eDungeonResultType::Failed);
    // Follows the sum by hand: with no offer opened, attempts 0, 1 and 2 leave p, 2p and again 2p,
    // as the third is a loss. An opened offer sets it back to 0 below.
    if (win) expected += p;
    // A changed kind is the sign that the draw passed. It is required only when an offer opened; a
    // change without an offer is not a failure, and the sum is then expected to stay.
    const bool drawn = game.PromotionType != kind;
    if (shown) {
      ++opened;
      expected = 0;
      EXPECT_TRUE(drawn) << "an opened offer was drawn";
      EXPECT_EQ(Count("OpenAdRewardChancePopup") + Count("OpenPersonalPackagePromotionPopup"), offers + 1);
    }
    // The game adds up floats, so the sum is compared with a small tolerance.
    EXPECT_NEAR(game.PromotionSumProbatilityRate, expected, 1e-4) << "attempt " << i;
    EXPECT_EQ(game.ArenaResultType, eDungeonResultType::None);
  }
  EXPECT_GT(opened, 0) << "some attempt passes the draw";
  // From a sum of 0, the check after the skipped win shows that this win added nothing either.
  game.PromotionSumProbatilityRate = 0;
  const ePromotionType kind = game.PromotionType;
  game.IsArenaClearAdsGoldWatch = true;
  EXPECT_FALSE(UILobbyArenaState::CheckArenaResultPopupOpen(eDungeonResultType::Clear));
  EXPECT_FALSE(game.IsArenaClearAdsGoldWatch) << "the ad bonus skips one offer";
  EXPECT_EQ(game.PromotionType, kind) << "and the kind stays";
  EXPECT_FLOAT_EQ(game.PromotionSumProbatilityRate, 0);
  EXPECT_FALSE(UILobbyArenaState::CheckArenaResultPopupOpen(eDungeonResultType::None));
  EXPECT_EQ(game.PromotionType, kind) << "no result: nothing touched";
}

TEST_F(PromotionTest, TheAdChanceOffersGemsByArenaOrGoldByTheArenasReward) {
  std::vector<RewardData> offered;
  class Catch : public UISubState_Base {
   public:
    // Set only after the sub-state has been added, so OnEvent checks it for null in case a message
    // comes first.
    std::vector<RewardData>* into = nullptr;
    void OnEvent(EventMessage& msg) override {
      if (msg.Msg == "OpenAdRewardChancePopup" && IsType<RewardData>(msg.InParams) && into)
        into->push_back(Cast<RewardData>(msg.InParams)->item1);
    }
  };
  hub->AddSubStateImmediately<Catch>()->into = &offered;
  const TableArenaData* third = TableData::GetTableArenaData("Arena_3");
  const float gemRate = TableData::GetDefineValue("DefineValue_BM_BATTLE_RESULT_ADCHANCE_GEM_RATE");
  const float goldRate = TableData::GetDefineValue("DefineValue_BM_BATTLE_RESULT_ADCHANCE_GOLD_RATE");
  // Asks until both kinds of reward have been offered, at most 30 times. Comparing the first with
  // the last is enough, because the loop stops at the first one that differs: gold, gold, gem ends
  // after three.
  for (int i = 0; i < 30 && (offered.size() < 2 || offered.front().rewardType == offered.back().rewardType); ++i)
    ASSERT_TRUE(UILobbyArenaState::CheckAdsChancePopupOpen());
  bool gem = false, gold = false;
  for (const RewardData& r : offered) {
    if (r.rewardType == eRewardType::Gem) {
      gem = true;
      EXPECT_FLOAT_EQ(r.amount, gemRate * 3) << "the gem rate times the arena number";
    } else {
      gold = true;
      EXPECT_EQ(r.rewardType, eRewardType::Gold);
      EXPECT_FLOAT_EQ(r.amount, third->reward_gold * goldRate);
    }
  }
  EXPECT_TRUE(gem && gold);
  // Pins the table's value: a gem rate of 2 in arena 3 makes 6 gems.
  EXPECT_FLOAT_EQ(gemRate * 3, 6);
  // The daily limit refuses only past it.
  User().adsChanceRewardCount = int(TableData::GetDefineValue("DefineValue_BM_BATTLE_RESULT_ADCHANCE_WATCH_DAILY_LIMIT"));
  // A count equal to the limit still gets an offer; one more is refused.
  EXPECT_TRUE(UILobbyArenaState::CheckAdsChancePopupOpen());
  User().adsChanceRewardCount += 1;
  EXPECT_FALSE(UILobbyArenaState::CheckAdsChancePopupOpen());
}

TEST_F(PromotionTest, APersonalOfferWaitsOutItsCoolDown) {
  // Raises the trophies to the offer's threshold only if the third arena's are lower, so this
  // condition can't be what refuses the offer.
  User().trophy = std::max(User().trophy, int(TableData::GetDefineValue("DefineValue_BM_BATTLE_RESULT_PERSONALPROMOTION_OPEN_TROPHY")));
  User().gold = 50;  // short of gold: the gold rescue package is for sale
  auto& menu = Game().ShopMenuPersonalPackageData();
  int buyable = 0;
  for (auto& entry : menu.shopDataList) buyable += entry->CanPurchase() && entry->CheckPurchaseAll();
  // Checks the setup first: with nothing to buy, a refused offer would look like a fault of the
  // cool-down.
  ASSERT_GT(buyable, 0) << menu.shopDataList.size() << " entries";
  ASSERT_TRUE(UILobbyArenaState::CheckPersonalPromotionPopupOpen());
  EXPECT_EQ(User().personalPromotionCount, 1);
  EXPECT_FALSE(UILobbyArenaState::CheckPersonalPromotionPopupOpen()) << "within the cool-down";
  const float cool = TableData::GetDefineValue("DefineValue_BM_BATTLE_RESULT_PERSONALPROMOTION_OPEN_COOLTIME_SECOND");
  // The cast drops a fraction and the added second goes past it: a cool-down of 10.5 s advances
  // the clock by 11.
  engine.device().clock.Advance(std::chrono::seconds(int64_t(cool) + 1));
  EXPECT_TRUE(UILobbyArenaState::CheckPersonalPromotionPopupOpen()) << "after it";
  User().trophy = 0;
  // The cool-down is waited out again, so the refusal can only come from the trophies.
  engine.device().clock.Advance(std::chrono::seconds(int64_t(cool) + 1));
  EXPECT_FALSE(UILobbyArenaState::CheckPersonalPromotionPopupOpen()) << "below the trophy threshold";
}

}  // namespace
}  // namespace qm::lobbytest
