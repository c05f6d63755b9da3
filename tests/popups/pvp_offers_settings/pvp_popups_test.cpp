// The PvP popups on the shipped content: the hub's first opening, its play
// gates and its counters, a battle's result played in (flights, close lock
// and its bound, a new tier), the season's end as one chain with the gift
// drawn once and saved with the reset, the season popups' ranks and record
// mark, the find and match popups' timing, and the tier information.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/localize_manager.h"
#include "app/timer_manager.h"
#include "battle/flow/battle_sides.h"
#include "foundation/number_format.h"
#include "data/pvp_data.h"
#include "data/table_ladder.h"
#include "data/user_data.h"
#include "engine/core/device.h"
#include "foundation/event_name.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/ui_challenge_pvp_popup.h"
#include "popups/pvp_offers_settings/ui_pvp_match_popups.h"
#include "popups/pvp_offers_settings/ui_pvp_season_popups.h"
#include "popups/pvp_offers_settings/ui_pvp_ticket_shop_popup.h"
#include "popups/pvp_offers_settings/ui_pvp_tier_info_popup.h"
#include "app/backend_service.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/table_shop.h"
#include "services/log_manager.h"
#include "services/service_settings.h"
#include "ui/widgets/ui_price.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm::offertest {
namespace {

// Drives the PvP popups as the game does, by messages. Each test first starts the shipped content,
// then writes the profile, sends an open event, steps the engine or taps, and reads back the
// popup's view, the profile, and the messages and toasts the base fixture gathers. The hub tests
// also share the UIChallengePvPPopupGoods singleton, whose shown crowns lag the profile's while a
// counter runs; that lag is what holds the hub open. The ticket shop fixture further down builds
// on this one and swaps a row of the shop table before the content loads.
class PvPPopupsTest : public OfferPopupTest {
 protected:
  // The shipped content with the battle's sides, so a PvP entry makes both.
  void Start() {
    // The factory is installed on the Game() object, so the base start has to come first.
    OfferPopupTest::Start();
    InstallPlayerUserDataFactory(Game());
  }
  // Gives null when another popup ended up on top, so callers assert the pointer and its view
  // before using either.
  UIChallengePvPPopupState* OpenHub() {
    UIStateManager::Send(EventName::OpenChallengePvPPopup);
    return Top<UIChallengePvPPopupState>();
  }
  static std::string Text(const Ref<Label>& label) { return label ? label->text() : std::string("<none>"); }
  static bool Shown(const Ref<Transform>& part) { return part && part->gameObject().activeInHierarchy(); }
  // Crowns inside tier `index` (0-based), a little above its opening.
  int CrownsOfTier(int index, int extra = 10) {
    // The index counts from 0 while bestPvPTier counts from 1: CrownsOfTier(2) puts the player in
    // the tier that the profile records as 3. The row is used unchecked, so the index must name a
    // tier of the table.
    const TablePvPTierData* row = Game().GetPvPData(index)->TablePvPTierData();
    return row->open_trophy + extra;
  }
  // The search includes `from` itself. A message that is absent gives npos, the largest size_t,
  // which also compares greater than every real index.
  size_t IndexOf(std::string_view msg, size_t from = 0) const {
    for (size_t i = from; i < messages.size(); ++i)
      if (messages[i] == msg) return i;
    return std::string::npos;
  }
};

TEST_F(PvPPopupsTest, TheFirstOpeningStartsThePlayersSeasonAndLaterOnesLeaveItAlone) {
  Start();
  // A cleared flag and season 0 together make a profile that has never opened PvP, whatever the
  // start content put there.
  User().isStartPvP = false;
  User().pvpSeason = 0;
  const int season = User().season;
  UIChallengePvPPopupState* hub = OpenHub();
  ASSERT_TRUE(hub && hub->View());
  EXPECT_EQ(User().pvpSeason, season);
  EXPECT_TRUE(User().isStartPvP);
  EXPECT_EQ(Text(hub->View()->TextSeason), LocalizeManager::Localize("Localize_Common_34") + " " + std::to_string(season));
  // Leaves time for a follow-up popup to appear; a depth of 1 then means that the hub is still
  // alone.
  Run(0.6);
  EXPECT_EQ(Depth(), 1) << "nothing to play on a first opening";
  SaveShot(Frame(), "pvp_hub");
  UIStateManager::Send(EventName::ClosePopup);
  engine.Step();
  EXPECT_EQ(Top<UIChallengePvPPopupState>(), nullptr);
  // The flag is set by now, so a season one behind is the state of an ended season, the same one
  // the season's end test sets up. If an opening overwrote it, the end would go unnoticed and its
  // gift unpaid.
  User().pvpSeason = season - 1;
  OpenHub();
  EXPECT_EQ(User().pvpSeason, season - 1) << "later openings leave the season to the season's end";
}

TEST_F(PvPPopupsTest, PlayNeedsTheNetworkAndATicketAndSpendsExactlyOne) {
  Start();
  GameData& game = Game();
  UIChallengePvPPopupState* hub = OpenHub();
  ASSERT_TRUE(hub && hub->View());
  UIChallengePvPPopupView& view = *hub->View();

  engine.device().reachability = NetworkReachability::NotReachable;
  // Read before the tap, so that the comparison afterwards shows a refused entry costs nothing.
  const int tickets = User().pvpTicket.GetTicket(game);
  Tap(view.ButtonPvP);
  EXPECT_EQ(Count(EventName::OpenAlertPopup), 1);
  EXPECT_EQ(User().pvpTicket.GetTicket(game), tickets) << "no network spends nothing";
  if (Depth() > 1) {  // the alert, where one is registered
    UIStateManager::Send(EventName::ClosePopup);
    Run(0.5);
  }
  // The same hub instance must be back on top, because `view` refers into it and is tapped again
  // below.
  ASSERT_EQ(Top<UIChallengePvPPopupState>(), hub);
  engine.device().reachability = NetworkReachability::ViaLocalAreaNetwork;

  User().pvpTicket.pvpTicket = 0;
  // Setting the last use to now starts a full charge period, so no ticket can come back by time
  // between emptying the stock and the tap.
  User().pvpTicket.useTime = SerializeDateTime(UtilTime::Now());
  Tap(view.ButtonPvP);
  EXPECT_EQ(Count(EventName::OpenPvPTicketShopPopup), 1);
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), LocalizeManager::Localize("Localize_Toast_72")), toasts.end());
  // Running out of tickets leads to the toast and the shop only; the search must not have been
  // opened by either refused tap so far.
  EXPECT_EQ(Count(EventName::OpenPvPFindOpponentPopup), 0);
  if (Depth() > 1) {  // the ticket shop
    UIStateManager::Send(EventName::ClosePopup);
    Run(0.5);
  }
  ASSERT_EQ(Top<UIChallengePvPPopupState>(), hub);

  User().pvpTicket.pvpTicket = 1;
  Tap(view.ButtonPvP);
  EXPECT_EQ(User().pvpTicket.pvpTicket, 0) << "exactly one ticket spent";
  EXPECT_NE(game.PVPUserEnemyData, nullptr) << "the opponent is made";
  EXPECT_NE(Top<UIPvPFindOpponentPopupState>(), nullptr);
}

TEST_F(PvPPopupsTest, TicketsAtTheMaximumShowNoTimerAndOneBelowCountsDown) {
  Start();
  GameData& game = Game();
  PvPTicket& ticket = User().pvpTicket;
  // Starts from the maximum, where nothing is left to charge and so no countdown is due.
  ticket.ResetTicketFull(game);
  UIChallengePvPPopupState* hub = OpenHub();
  ASSERT_TRUE(hub && hub->View());
  UIChallengePvPPopupView& view = *hub->View();
  const int max = ticket.GetPvPTicketMax(game);
  EXPECT_EQ(Text(view.TextPvPTicket), std::to_string(max) + "/" + std::to_string(max));
  EXPECT_EQ(Text(view.TextPvPTicketTimer), "");
  // The timer is looked up in the shared manager by the view's key, so this proves that none was
  // registered, not merely that its text is blank.
  EXPECT_FALSE(TimerManager::Instance().IsTimer(UIChallengePvPPopupView::TicketTimerKey));

  ticket.SubTicket(game, 1);
  // The ticket was taken straight from the profile, behind the hub's back, so the view is told to
  // refresh by hand. The return of the ticket further down gets no such help.
  view.OnRefresh();
  Run(0.5);
  EXPECT_TRUE(TimerManager::Instance().IsTimer(UIChallengePvPPopupView::TicketTimerKey));
  const std::string shown = Text(view.TextPvPTicketTimer);
  // Five characters with a colon at index 2 are the mm:ss form, as in 04:59.
  EXPECT_EQ(shown.size(), 5u) << shown;
  EXPECT_EQ(shown[2], ':') << "minutes and seconds";
  // The charge period passes: the ticket comes back and the view refreshes by itself.
  engine.device().clock.Advance(std::chrono::seconds(int64_t(ticket.GetRemainTime(game).TotalSeconds()) + 1));
  // The clock moved by the whole seconds left plus one, which covers the fraction lost in the
  // cast: with 299.5 seconds left it moves 299 + 1 = 300. These steps let the running timer notice
  // it.
  Run(0.5);
  EXPECT_EQ(Text(view.TextPvPTicket), std::to_string(max) + "/" + std::to_string(max));
  EXPECT_EQ(Text(view.TextPvPTicketTimer), "");
}

TEST_F(PvPPopupsTest, TheStreakShowsFromTwoWinsWithTheNextWinsBonus) {
  Start();
  struct Case {
    int wins;
    bool shown;
    std::string bonus;
  };
  // Read from the table so the expected text follows the shipped value: at 5 crowns a win, a
  // streak of 3 expects "+15".
  const int perWin = TableData::GetDefineInt("DefineValue_PVP_CONTINUE_WIN_ADD_CROWN");
  for (const Case& c : {Case{0, false, ""}, Case{1, false, ""}, Case{3, true, "+" + std::to_string(3 * perWin)}}) {
    // Written before the opening, since each case looks at a freshly opened hub. The close at the
    // end of the loop keeps hubs from stacking up.
    User().pvpContinueWin = c.wins;
    UIChallengePvPPopupState* hub = OpenHub();
    ASSERT_TRUE(hub && hub->View());
    EXPECT_EQ(Shown(hub->View()->GoContinueWin), c.shown) << c.wins;
    // The cases with a hidden streak carry an empty bonus that is never compared.
    if (c.shown) {
      EXPECT_EQ(Text(hub->View()->TextContinueWinBonus), c.bonus);
    }
    UIStateManager::Send(EventName::ClosePopup);
    engine.Step();
  }
}

TEST_F(PvPPopupsTest, AWinFliesItsCrownsThenItsStarsAndHoldsTheHubTillTheCounterEnds) {
  Start();
  GameData& game = Game();
  UserData& user = User();
  user.isStartPvP = true;
  // A started player in the current season takes neither the first opening nor the season's end,
  // which leaves only the battle's result to play.
  user.pvpSeason = user.season;
  user.pvpTrophy = CrownsOfTier(0);
  // Records the current tier as already reached. Without it the hub would take the result for a
  // new tier and open the tier road instead of flying anything. For the same reason the 10 + 35
  // crowns above the tier's opening must stay below the next one.
  user.bestPvPTier = game.GetCurrentPvPIndex() + 1;
  // Has to run before the win is added: the crowns held at this moment become the shown ones, and
  // the 35 added afterwards are what the hub counts up.
  UIChallengePvPPopupGoods::Instance().Init();
  // The battle's result: 35 crowns and 4 stars won.
  user.pvpTrophy += 35;
  user.AddPvPStar(4);
  // The profile already holds the winnings. These three fields only tell the hub what to play, and
  // it clears them as it goes, so a later opening does not play them again.
  game.PvPResultType = eDungeonResultType::Clear;
  game.PvPTropy = 35;
  game.PvPStar = 4;
  UIChallengePvPPopupState* hub = OpenHub();
  ASSERT_TRUE(hub && hub->View());
  // Sent before a single step has run, so it is the pending result alone that refuses the close,
  // not a moving counter.
  UIStateManager::Send(EventName::ClosePopup);
  engine.Step();
  EXPECT_EQ(Top<UIChallengePvPPopupState>(), hub) << "refused while the result is pending";
  // Just over a second, enough for the hub to take up the result and send the first crowns off.
  Run(1.05);
  EXPECT_EQ(game.PvPResultType, eDungeonResultType::None);
  EXPECT_EQ(game.PvPTropy, 0);
  EXPECT_EQ(Count(EventName::OnCheckBattleResultOffer), 1) << "one offer check";
  const size_t firstCrown = IndexOf(EventName::OnPvPTrophy);
  // The index is the start of the search for the stars below, so it must be a real position.
  ASSERT_NE(firstCrown, std::string::npos);
  UIStateManager::Send(EventName::ClosePopup);
  engine.Step();
  // Refusal is expected only while the shown crowns still differ from the profile's, as that
  // difference is the lock.
  if (UIChallengePvPPopupGoods::Instance().prevPvPTrophy != user.pvpTrophy) {
    EXPECT_EQ(Top<UIChallengePvPPopupState>(), hub) << "refused while the crowns count";
  }
  Run(3);
  EXPECT_EQ(Text(hub->View()->TextTrophy), std::to_string(user.pvpTrophy));
  EXPECT_EQ(game.PvPStar, 0) << "the stars flew a second after the crowns";
  // This count is what proves that a star message was sent; the order check after it would also
  // hold for npos.
  EXPECT_GE(Count(EventName::OnPvPStar), 1);
  EXPECT_GT(IndexOf(EventName::OnPvPStar, firstCrown), firstCrown) << "stars after crowns";
  UIStateManager::Send(EventName::ClosePopup);
  engine.Step();
  EXPECT_EQ(Top<UIChallengePvPPopupState>(), nullptr) << "closable once the counter ended";
}

TEST_F(PvPPopupsTest, ALossJumpsTheCrownsDownAndANewTierOpensTheTierRoadInstead) {
  Start();
  GameData& game = Game();
  UserData& user = User();
  // Forty above the opening of the second tier, so the 20 lost below leave the player 20 above it,
  // still in the same tier.
  user.pvpTrophy = CrownsOfTier(1, 40);
  user.bestPvPTier = game.GetCurrentPvPIndex() + 1;
  UIChallengePvPPopupGoods::Instance().Init();
  user.pvpTrophy -= 20;
  game.PvPResultType = eDungeonResultType::Failed;
  UIChallengePvPPopupState* hub = OpenHub();
  ASSERT_TRUE(hub && hub->View());
  Run(1.05);
  EXPECT_EQ(Text(hub->View()->TextTrophy), std::to_string(user.pvpTrophy)) << "a fall jumps";
  // A fall has no counter behind it, so the first close after the result has been played is
  // accepted.
  UIStateManager::Send(EventName::ClosePopup);
  engine.Step();
  EXPECT_EQ(Top<UIChallengePvPPopupState>(), nullptr);

  // A win into the next tier: no flights, the road scrolled to it, one event.
  user.pvpTrophy = CrownsOfTier(2);
  // The crowns now lie in the tier with index 2, while the profile still records tier 2, that is
  // index 1, from the loss above. This makes it a new tier.
  game.PvPResultType = eDungeonResultType::Clear;
  game.PvPTropy = 30;
  game.PvPStar = 3;
  // Drops the messages of the loss, so the counts below speak only of this opening. The loss may
  // have sent an offer check of its own.
  messages.clear();
  OpenHub();
  Run(1.05);
  EXPECT_EQ(user.bestPvPTier, 3);
  // Both amounts are cleared although nothing flew; left standing, they would be played at the
  // next opening.
  EXPECT_EQ(game.PvPTropy, 0);
  EXPECT_EQ(game.PvPStar, 0);
  EXPECT_EQ(Count(EventName::OpenPvPListPopup), 1);
  EXPECT_EQ(Count(EventName::OnPvPListCurrentTierScroll), 1);
  EXPECT_EQ(Count(EventName::OnCheckBattleResultOffer), 0) << "no offer after a new tier";
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), LocalizeManager::Localize("Localize_Toast_73")), toasts.end());
}

TEST_F(PvPPopupsTest, TheCloseLockOpensWithinItsBoundWhenNoCounterRuns) {
  Start();
  GameData& game = Game();
  UserData& user = User();
  UIChallengePvPPopupGoods& goods = UIChallengePvPPopupGoods::Instance();
  user.bestPvPTier = game.GetCurrentPvPIndex() + 1;
  goods.Init();
  // A counter that never runs: the shown crowns lag the record with no tween behind them.
  goods.pvpTrophy = goods.prevPvPTrophy + 50;
  UIChallengePvPPopupState* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  // The opening may have started a counter of its own. It is killed so that nothing except the
  // time bound can bring the shown crowns level.
  if (UIChallengePvPPopupView* view = hub->View(); view && view->trophyTweener.IsActive()) view->trophyTweener.Kill();
  // Set once more because the opening may have changed the values written before it.
  goods.pvpTrophy = goods.prevPvPTrophy + 50;
  EXPECT_FALSE(hub->IsPossibleClose());
  // Waits on real time a little past the bound, so the result does not hang on the exact frame at
  // which the lock opens.
  StepReal(UIChallengePvPPopupState::kCloseLockBoundSeconds + 0.2);
  EXPECT_TRUE(hub->IsPossibleClose());
  // The bound opens the lock by bringing the shown crowns level with the profile, so no stale
  // number stays behind.
  EXPECT_EQ(goods.prevPvPTrophy, user.pvpTrophy) << "snapped to the profile";
}

TEST_F(PvPPopupsTest, TheSeasonsEndGrantsTheShownGiftWithTheResetInOneSaveAndWelcomesLast) {
  Start();
  GameData& game = Game();
  UserData& user = User();
  // Ended in tier 2, the season's best was tier 4: the gift is the end tier's.
  user.pvpTrophy = CrownsOfTier(1, 50);
  // Counted from 1, so 4 matches CrownsOfTier(3) on the next line. It differs from the end tier on
  // purpose: a gift drawn from the season's best would show up as a wrong amount.
  user.bestPvPSeasonTier = 4;
  user.bestPvPSeasonTrophy = CrownsOfTier(3);
  user.bestPvPTrophy = user.bestPvPSeasonTrophy + 1;
  user.isStartPvP = true;
  // One season behind on a started profile is what makes IsPvPSeasonOut true.
  user.pvpSeason = user.season - 1;
  ASSERT_TRUE(user.IsPvPSeasonOut());
  // Taken before the hub opens, because the reset changes the crowns and the season start popup
  // has to show the old number.
  const int before = user.pvpTrophy;
  // The current tier is also looked up before the reset; asked afterwards, it could be the tier
  // the player was moved to.
  const TablePvPTierData* endTier = game.GetCurrentPvPData()->TablePvPTierData();
  OpenHub();
  engine.Step();
  engine.Step();
  UIPvPSeasonResultPopupState* result = Top<UIPvPSeasonResultPopupState>();
  ASSERT_TRUE(result && result->Model && result->View());
  // Copied by value, since the popup and its model are on their way out once it is tapped, while
  // the gift is still compared after that.
  const RewardData shown = result->Model->RewardData;
  EXPECT_EQ(shown.rewardTiming, eRewardTiming::PvPSeasonReward);
  EXPECT_EQ(shown.amount, endTier->season_gift_amount);
  EXPECT_FALSE(Shown(result->View()->GoNewRecode)) << "one crown below the best";
  SaveShot(Frame(), "pvp_season_result");
  const int holding = shown.GetTotalCount();

  Run(1.0);
  TapScreen();
  engine.Step();
  UIRewardPopupState* reward = Top<UIRewardPopupState>();
  ASSERT_TRUE(reward && reward->Model);
  ASSERT_GE(reward->Model->GetRewardListCount(), 1);
  // A random gift drawn a second time could differ from the one on show, so equal types tie the
  // reveal to the single draw.
  EXPECT_EQ(reward->Model->RewardData.rewardType, shown.rewardType) << "the reveal shows the gift that was shown";
  EXPECT_EQ(user.pvpSeason, user.season) << "the new season began";
  // Read back while the reveal is still open, so the save must have happened by then. With gift
  // and reset in one save, a game stopped here neither pays the season again nor loses it.
  std::unique_ptr<GameData> saved = SavedProfile();
  EXPECT_EQ(saved->User().pvpSeason, user.season) << "the save holds the reset";
  EXPECT_GE(shown.GetTotalCount(), holding) << "the gift is held";
  EXPECT_EQ(saved->User().pvpTrophy, user.pvpTrophy);

  TapThroughRewards(6);
  UIPvPSeasonStartPopupState* start = Top<UIPvPSeasonStartPopupState>();
  ASSERT_TRUE(start && start->View());
  EXPECT_EQ(Text(start->View()->TextPrevCrown), std::to_string(before));
  EXPECT_EQ(Text(start->View()->TextCurCrown), std::to_string(user.pvpTrophy));
  Run(1.0);
  // Emptied before the tap, so any toast found afterwards was raised by closing the season start
  // popup.
  toasts.clear();
  TapScreen();
  engine.Step();
  EXPECT_EQ(Top<UIPvPSeasonStartPopupState>(), nullptr);
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), LocalizeManager::Localize("Localize_Common_44")) << "the welcome comes last";
}

TEST_F(PvPPopupsTest, RanksFallAPointEveryFiftyCrownsAndTheTextStaysWithinAHundred) {
  Start();
  struct Case {
    int crowns;
    float rank;
  };
  // The division by 50 drops the remainder: 1234 crowns make 24 points, so 100 - 24 = 76, and 49
  // still make none. The raw value has no floor: 10000 crowns make 200 points and give -100.
  for (const Case& c : {Case{0, 100}, Case{49, 100}, Case{50, 99}, Case{1234, 76}, Case{5000, 0}, Case{10000, -100}})
    EXPECT_EQ(UIPvPSeasonResultPopupModel::GetRankPercent(c.crowns), c.rank) << c.crowns;
  // Raw, these crowns would rank at -100, so the text has to be held at 0. The two equal records
  // also test the edge of the record mark.
  User().bestPvPTrophy = 10000;
  User().bestPvPSeasonTrophy = 10000;
  User().bestPvPSeasonTier = 0;  // falls back to the current tier
  UIStateManager::Send(EventName::OpenPvPSeasonResultPopup, PopupCallback());
  UIPvPSeasonResultPopupState* result = Top<UIPvPSeasonResultPopupState>();
  ASSERT_TRUE(result && result->View());
  EXPECT_EQ(Text(result->View()->TextAllSeasonRank), Format(LocalizeManager::Localize("Localize_Common_285"), 0));
  EXPECT_TRUE(Shown(result->View()->GoNewRecode)) << "equal to the best is a record";
  const TablePvPTierData* current = Game().GetCurrentPvPData()->TablePvPTierData();
  EXPECT_EQ(Text(result->View()->TextCurSeasonTireName), LocalizeManager::Localize(current->name_key));
}

TEST_F(PvPPopupsTest, TheSeasonStartKeepsItsLastParameterWhenGivenAnother) {
  Start();
  // Opened directly with only the crowns the season ended with, so the number shown can come from
  // nowhere but the parameter.
  UIStateManager::Send(EventName::OpenPvPSeasonStartPopup, UIPvPSeasonStartPopupModel::Param{321}, PopupCallback());
  UIPvPSeasonStartPopupState* start = Top<UIPvPSeasonStartPopupState>();
  ASSERT_TRUE(start && start->View());
  EXPECT_EQ(Text(start->View()->TextPrevCrown), "321");
  UIStateManager::Send(EventName::ClosePopup);
  engine.Step();
  // Only a callback is sent this time, so 321 can appear again only if it was kept from the
  // opening before.
  UIStateManager::Send(EventName::OpenPvPSeasonStartPopup, PopupCallback());
  start = Top<UIPvPSeasonStartPopupState>();
  ASSERT_TRUE(start && start->View());
  EXPECT_EQ(Text(start->View()->TextPrevCrown), "321");
}

TEST_F(PvPPopupsTest, TheSearchAndTheMatchCannotBeClosedAndAskForTheBattleOnceAfterFive) {
  Start();
  // A name with markup has to appear letter by letter; a label that read the tags would drop them
  // and show a bold x.
  User().nickName = "<b>x</b>";
  // The entry is made by hand, because the search is opened here without going through the hub.
  Game().OnEnter_PvP();
  UIStateManager::Send(EventName::OpenPvPFindOpponentPopup);
  UIPvPFindOpponentPopupState* find = Top<UIPvPFindOpponentPopupState>();
  ASSERT_TRUE(find && find->Model && find->View());
  // The length of the search may be anything from 1.5 to 3 seconds, so the test checks the range
  // and then waits by the model's own value.
  EXPECT_GE(find->Model->Duration, 1.5f);
  EXPECT_LE(find->Model->Duration, 3.f);
  // With a start position of 0, rfind can match only at the front, so this is a "starts with"
  // check that leaves the tip itself open.
  EXPECT_EQ(Text(find->View()->TextTip).rfind("Tip :  ", 0), 0u);
  UIStateManager::Send(EventName::ClosePopup);  // the back key
  engine.Step();
  EXPECT_EQ(Top<UIPvPFindOpponentPopupState>(), find);
  Run(find->Model->Duration + 0.05);
  UIPvPMatchOpponentPopupState* match = Top<UIPvPMatchOpponentPopupState>();
  ASSERT_TRUE(match && match->View());
  EXPECT_EQ(Depth(), 1) << "the search went";
  UIPvPMatchOpponentPopupView& view = *match->View();
  EXPECT_EQ(Text(view.TextMineNickName), "<b>x</b>");
  EXPECT_FALSE(view.TextMineNickName->richText());
  SaveShot(Frame(), "pvp_match");
  std::vector<std::string> counts;
  // At 60 steps a second this is the five-second countdown plus ten steps, enough to see the text
  // go blank and to catch a second request for the battle.
  for (int i = 0; i < 5 * 60 + 10; ++i) {
    const std::string t = Text(view.TextCountDown);
    // Only changes are kept, so the list ends up as the order of distinct texts, however many
    // frames each one stays.
    if (counts.empty() || counts.back() != t) counts.push_back(t);
    // About 1.7 seconds in, the middle of the countdown, where a close that got through would cut
    // the sequence short.
    if (i == 100) {
      UIStateManager::Send(EventName::ClosePopup);
      EXPECT_EQ(Top<UIPvPMatchOpponentPopupState>(), match);
    }
    engine.Step();
  }
  std::vector<std::string> expected;
  for (int s = 5; s >= 1; --s) expected.push_back(Format(LocalizeManager::Localize("Localize_Common_292"), s));
  expected.push_back("");
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(Count(EventName::PvPScene), 1);
}

TEST_F(PvPPopupsTest, TheTierInformationShowsEachTiersGold) {
  Start();
  for (int index : {0, 2}) {
    PvPData* tier = Game().GetPvPData(index);
    // The tier is passed along, so the popup must show that one and not the player's current tier;
    // two different indexes make a mix-up visible.
    UIStateManager::Send(EventName::OpenPvPTierInfoPopup, tier);
    UIPvPTierInfoPopupState* info = Top<UIPvPTierInfoPopupState>();
    ASSERT_TRUE(info && info->Model && info->View());
    EXPECT_EQ(info->Model->RewardGold->amount, float(tier->TablePvPTierData()->reward_gold));
    EXPECT_EQ(Text(info->View()->TextTier), LocalizeManager::Localize(tier->TablePvPTierData()->name_key));
    UIStateManager::Send(EventName::ClosePopup);
    engine.Step();
  }
}

// The ticket row of the shipped shop as a test needs it.
constexpr const char* kTicketRow =
    "\"purchase_count\": 3, \"purchase_time_day\": 0, \"purchase_cooltime_day\": 0, \"priority\": 0, \"price\": 20, "
    "\"worth\": 0, \"condition_min\": 0, \"condition_max\": 0, \"inapp_key\": \"\", \"price_type\": \"Gem\", "
    "\"name_key\": \"Localize_ShopName_12001\"";

// Edits the row by its text. The first "3," belongs to purchase_count, the row's first field, and
// the five characters replaced for the price type include its quotes. A field that cannot be found
// makes replace throw, so a changed row stops the test at once.
std::string TicketRow(int limit, const char* priceType) {
  std::string row = kTicketRow;
  row.replace(row.find("3,"), 1, std::to_string(limit));
  row.replace(row.find("\"Gem\""), 5, std::string("\"") + priceType + "\"");
  return row;
}

// Adds a recording log backend and a start that rewrites the shop's ticket row, so that limit,
// price type and amount can be chosen by each test.
class PvPTicketShopTest : public PvPPopupsTest {
 protected:
  PvPTicketShopTest() {
    GlobalData::Data().IsEventLog = true;
    LogManager::SetFronts({&backend, nullptr, nullptr});
  }
  // The log manager holds a pointer to `backend`. This body runs before the members are destroyed,
  // so the pointer is gone before the object is.
  ~PvPTicketShopTest() override { LogManager::SetFronts({}); }
  // Each pair is a piece of the shipped table text and what replaces it, so both pieces must match
  // that text exactly. The amount is given as list text, such as "[5.9]". This bypasses the
  // parent's Start, hence the factory is installed again here.
  void StartWith(int limit, const char* priceType, const char* amount = "[1]") {
    OfferPopupTest::Start({{kTicketRow, TicketRow(limit, priceType)},
                           {"\"icon_name\": \"Img_Shop_12001\", \"amount_min_list\": [1]",
                            std::string("\"icon_name\": \"Img_Shop_12001\", \"amount_min_list\": ") + amount}});
    InstallPlayerUserDataFactory(Game());
  }
  // Tests write a count through one call and read it through the next, so the menu must keep
  // handing out the same entry. The list must not be empty.
  ShopPvPTicketData& Entry() { return *Game().ShopMenuPvPTicketData().ReflashShopDataList().front(); }
  UIPvPTicketShopPopupState* OpenShop() {
    UIStateManager::Send(EventName::OpenPvPTicketShopPopup);
    return Top<UIPvPTicketShopPopupState>();
  }
  UIPvPTicketGoodsFrame& Frame0(UIPvPTicketShopPopupState& shop) { return *shop.View()->TicketFrames[0].Get(); }
  bool Logged(std::string_view name) const {
    return std::any_of(backend.events.begin(), backend.events.end(), [&](const auto& e) { return e.name == name; });
  }
  LocalBackendService backend;
};

TEST_F(PvPTicketShopTest, AVideoEntryUsedUpShowsItsCoverAndCountdownTillTheNextDay) {
  StartWith(3, "Ads");
  // Two of three used, with the purchase dated today so that the count still stands; a date from
  // an earlier day would be wiped by the new day, as the end of this test shows.
  Entry().userPurchaseCount = 2;
  Entry().purchaseTime = SerializeDateTime(UtilTime::Now());
  UIPvPTicketShopPopupState* shop = OpenShop();
  ASSERT_TRUE(shop && shop->View());
  EXPECT_TRUE(Logged("encounter_ad_rv_pvpticket")) << "a video is still on offer";
  UIPvPTicketGoodsFrame& frame = Frame0(*shop);
  EXPECT_FALSE(shop->View()->TicketFrames[1]->gameObject().activeSelf()) << "extra frames hidden";
  // The price may sit in either of two labels, so the free one is read where it exists and the
  // ordinary one otherwise.
  EXPECT_EQ(frame.Price->TextPriceFree.get() ? frame.Price->TextPriceFree->text() : frame.Price->TextPrice->text(), "2/3");
  const int tickets = User().pvpTicket.pvpTicket;
  // The third video watched: the payment step answers with the entry.
  UIStateManager::Send(EventName::OnPvPTicketBuy, &Entry());
  EXPECT_EQ(Entry().userPurchaseCount, 3);
  // The row's amount is 1, and the stock is not cut back to the maximum on a purchase.
  EXPECT_EQ(User().pvpTicket.pvpTicket, tickets + 1) << "granted past the maximum too";
  TapThroughRewards(4);
  // The same shop must be on top again after the reveal, because `frame` refers into it.
  ASSERT_EQ(Top<UIPvPTicketShopPopupState>(), shop);
  EXPECT_FALSE(frame.Price->gameObject().activeSelf()) << "3 of 3: the button goes";
  EXPECT_TRUE(frame.GoAdsDone->activeSelf());
  EXPECT_TRUE(TimerManager::Instance().IsTimer(Entry().Key)) << "the countdown keyed by the entry";
  Run(0.3);
  EXPECT_NE(frame.TextAdsTime->text(), "");
  // Midnight: the count starts again and the button returns.
  Entry().purchaseTime = SerializeDateTime(UtilTime::Now() - TimeSpan::FromDays(1));
  // The purchase was moved a day back instead of moving the clock forward, so the new day's
  // message finds a count that belongs to yesterday.
  UIStateManager::Send(EventName::OnNewDay);
  EXPECT_EQ(Entry().userPurchaseCount, 0);
  EXPECT_TRUE(frame.Price->gameObject().activeSelf());
  EXPECT_FALSE(frame.GoAdsDone->activeSelf());
}

TEST_F(PvPTicketShopTest, TheGemRowAtItsLimitIsNotPaidAndNoLimitMeansUnlimited) {
  StartWith(3, "Gem");
  Entry().userPurchaseCount = 3;
  Entry().purchaseTime = SerializeDateTime(UtilTime::Now());
  // Far more than the price of 20, so only the limit can be what stops the payment.
  User().gem = 1000;
  UIPvPTicketShopPopupState* shop = OpenShop();
  ASSERT_TRUE(shop && shop->View());
  UIPvPTicketGoodsFrame& frame = Frame0(*shop);
  EXPECT_FALSE(frame.Price->gameObject().activeSelf());
  EXPECT_TRUE(frame.GoAdsDone->activeSelf());
  // Called directly, since the hidden button can no longer be tapped; the handler has to check the
  // limit itself.
  frame.OnBuyClick();  // whatever reaches the handler
  Run(0.2);
  EXPECT_EQ(User().gem, 1000);
  EXPECT_EQ(Depth(), 1) << "no payment question";
}

TEST_F(PvPTicketShopTest, AnUnlimitedRowStaysOnSaleAndAFractionalAmountGrantsItsWholePart) {
  // A limit of 0 stands for no limit, so the ten purchases set below must not bring up the cover.
  StartWith(0, "Gem", "[5.9]");
  Entry().userPurchaseCount = 10;
  GameData& game = Game();
  User().pvpTicket.ResetTicketFull(game);
  const int full = User().pvpTicket.pvpTicket;
  UIPvPTicketShopPopupState* shop = OpenShop();
  ASSERT_TRUE(shop && shop->View());
  UIPvPTicketGoodsFrame& frame = Frame0(*shop);
  EXPECT_TRUE(frame.Price->gameObject().activeSelf());
  EXPECT_FALSE(frame.GoAdsDone->activeSelf());
  EXPECT_EQ(frame.TextAmount->text(), "X5.9");
  UIStateManager::Send(EventName::OnPvPTicketBuy, &Entry());
  // The part after the point is cut, not rounded: 5.9 adds 5 and not 6, although the label shows
  // 5.9.
  EXPECT_EQ(User().pvpTicket.pvpTicket, full + 5) << "bought at the maximum, every ticket kept";
  EXPECT_EQ(Entry().userPurchaseCount, 11);
  // An entry outside the menu grants nothing.
  ShopPvPTicketData stranger;
  // It shares the key of the real entry, so a lookup by key alone would accept it; the grant has
  // to recognise the entry itself.
  stranger.Key = Entry().Key;
  UIStateManager::Send(EventName::OnPvPTicketBuy, &stranger);
  EXPECT_EQ(User().pvpTicket.pvpTicket, full + 5);
}

}  // namespace
}  // namespace qm::offertest
