// The arena win popup: the reveal on real time at time scale 0, a skip at
// every step, the bonus count, the day's reward box (and its absence past
// the limit), the booster purchase switching the gift, the open-box chain
// through the reward popup to the lobby, a box-less list still leading out,
// and a picture of the completed popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/flow/ui/battle_freeze.h"
#include "battle/flow/ui/ui_game_clear_popup.h"
#include "lobby/tutorial/ui_reward_popup_stand_in.h"
#include "battle_ui_fixture.h"
#include "data/card_data.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "app/localize_manager.h"
#include "foundation/event_name.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm::testing {
namespace {

using State = UIBaseGameClearPopupModel::eAnimationState;

// The battle scene's UI state as far as these popups need its router.
class ResultScene : public RecordingScene {
 public:
  void OnEvent(EventMessage& msg) override {
    RecordingScene::OnEvent(msg);
    if (msg.Msg == EventName::OpenRewardPopup) AddPopup<UIRewardPopupStandIn>(msg.InParams);
  }
};

class ClearPopupTest : public BattleUITest {
 protected:
  void LoadBattleTables() override { LoadShippedTables(); }
  void SetUp() override {
    BattleUITest::SetUp();
    LeaveScene<ResultScene>();
    // Stops SetUp before the first card is indexed below if the deck is too small.
    ASSERT_GE(game().CurrentDeckCardList.size(), 2u) << "a new profile has its first deck";
    deck = game().CurrentDeckCardList.size();
    game().CurrentDeckCardList[0]->trophy = 150;  // above the bonus limit of 100
    game().ArenaStar = 2;
    game().ArenaTropy = 25;
    // Taken after the first card's trophies are raised, so the bonus belongs to the deck the popup
    // is going to show.
    game().ArenaCardTropy = game().GetCardTrophyBonusCount();
    // One win lies within the day's limit, so by default the popup offers the box. Tests of the
    // limit set their own count before opening.
    user().clearRewardCount = 1;
  }
  // The fixture's settings are made before this call, since the popup fills its view as it opens.
  // Failures are reported with EXPECT because a fatal assertion cannot be used in a function that
  // returns a value; the conditional below keeps a null popup from being dereferenced.
  UIGameClearPopupState* Open() {
    PopupCallback callback;
    callback.onCloseCallback = [this] { ++closes; };
    auto* popup = hub->AddPopup<UIGameClearPopupState>(CreateEventParam(std::move(callback)));
    EXPECT_NE(popup, nullptr);
    EXPECT_NE(popup ? popup->View() : nullptr, nullptr);
    return popup;
  }
  static State StateOf(UIGameClearPopupState* popup) { return popup->Model->AnimaionState; }
  // An animated row counts as shown only when its parents are active as well. The overload for
  // plain parts reads the part's own flag, so a test can ask which button was chosen while the row
  // holding it is still hidden.
  static bool Shown(const Ref<AnimationPlayer>& row) { return row && row->gameObject().activeInHierarchy(); }
  static bool Shown(const Ref<Transform>& part) { return part && part->gameObject().activeSelf(); }
  static std::string Total(UIGameClearPopupView* view) { return view->Parts.UIITTropy->Text->text(); }
  void RunUntil(UIGameClearPopupState* popup, State state) {
    // Relies on the states being numbered in the order of the reveal, so it also stops if the
    // wanted state has been passed. The cap of 750 frames of 0.02 s is 15 s, after which the
    // caller's own checks report a reveal that got stuck.
    for (int frame = 0; frame < 750 && int(StateOf(popup)) < int(state); ++frame) Run(0.02f);
  }
  int Count(std::string_view name) {
    int n = 0;
    for (const RecordingScene::Entry& e : hub->received) n += e.msg == name ? 1 : 0;
    return n;
  }
  size_t deck = 0;
  int closes = 0;
};

TEST_F(ClearPopupTest, TheRevealRunsOnRealTimeAndEndsWithTheBonus) {
  UIGameClearPopupState* popup = Open();
  UIGameClearPopupView* view = popup->View();
  // Game time stands still from here on, so whatever moves during the runs below moves on real
  // time.
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  EXPECT_EQ(view->Parts.TextClear->text(), LocalizeManager::Localize("Localize_Common_19"));
  EXPECT_TRUE(view->Parts.AnimationStar->IsClip("UIGameClearPopup_Star_2"));
  EXPECT_TRUE(Shown(view->Parts.GoOpenBoxButton)) << "the day's first wins offer the box";
  EXPECT_FALSE(Shown(view->Parts.AnimationButtonFrame));

  // Banner 3.8 s, trophies 1 s, the deck 0.2 s x (n + 1), the bonus 1 s, the box 0.5 s;
  // each wait may end a frame late, so the marks after the deck allow for it.
  const float deckEnd = 4.8f + 0.2f * float(deck + 1);
  struct Mark {
    float at;
    State state;
  };
  // For a deck of six, deckEnd is 4.8 + 0.2 x 7 = 6.2 s, which puts the last three marks at 6.5,
  // 7.5 and 8.0 s. The earlier marks stand 0.1 s to either side of a change, so a step that comes
  // too early or too late is caught.
  const Mark marks[] = {{3.7f, State::None},          {3.9f, State::Castle},          {4.7f, State::Castle},
                        {4.9f, State::Trophy},        {deckEnd + 0.3f, State::BonusTrophy},
                        {deckEnd + 1.3f, State::RewardBox}, {deckEnd + 1.8f, State::Complete}};
  float now = 0;
  for (const Mark& m : marks) {
    // The marks are absolute times, so just the difference is run: from 3.7 to 3.9 that is 0.2 s.
    Run(m.at - now);
    now = m.at;
    EXPECT_EQ(StateOf(popup), m.state) << m.at;
  }
  EXPECT_TRUE(Shown(view->Parts.AnimationButtonFrame));
  // The total is still counting up when the last state is reached; the extra second lets it arrive
  // at its final number.
  Run(1);
  EXPECT_EQ(Total(view), std::to_string(25 + game().ArenaCardTropy)) << "the won trophies, then the bonus";
  // The first card began with 150 trophies and the win brings 25, which makes 175. The bonus goes
  // to the total alone.
  EXPECT_EQ(view->CharacterSmallIcons[0]->UIITTropy->Text->text(), "175");

  ShowOnScreen(*view);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "battle_clear_popup");
  // The open-box button (gold) in the button row, and the paper panel around it.
  EXPECT_TRUE(Near(frame.GetPixel(200, 480 + 215), Rgba8{0xF0, 0xB4, 0x29, 255}, 30));
  // Rows are written as 480, the middle of the 960-row screen, plus an offset downwards. This is
  // row 600 in the middle column.
  EXPECT_TRUE(Near(frame.GetPixel(270, 480 + 120), Rgba8{0xF3, 0xE6, 0xC8, 255}, 30)) << "the paper panel";
  EXPECT_TRUE(Near(frame.GetPixel(315, 352), Rgba8{0x1B, 0x23, 0x38, 255}, 20)) << "the white total on its dark plate";
  // Each deck card shows its unit's portrait (not a blank white box): the
  // cards stand 65 pixels apart, the first (the swordsman) in red.
  EXPECT_TRUE(Near(frame.GetPixel(95, 440), Rgba8{0xE0, 0x72, 0x6F, 255}, 30)) << "the first card's portrait";
  // Makes sure that all six columns sampled below have an icon behind them.
  ASSERT_EQ(std::min(deck, view->CharacterSmallIcons.size()), 6u) << "an icon for every card of the deck";
  for (int i = 0; i < 6; ++i) {
    // The columns run from 95 for the first card to 95 + 65 x 5 = 420 for the sixth. Neither white
    // nor the grey of the background may be found there, so the check needs no expected colour for
    // each portrait.
    const Rgba8 got = frame.GetPixel(95 + 65 * i, 440);
    EXPECT_FALSE(Near(got, Rgba8{0xFF, 0xFF, 0xFF, 255}, 40)) << "card " << i;
    EXPECT_FALSE(Near(got, Rgba8{0xC8, 0xC8, 0xC8, 255}, 20)) << "card " << i << " shows only its background";
  }

  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(hub->Popup, popup) << "the back key never closes it";
  // LeaveScene lifts the refusal to close before it changes the scene, which is how a result popup
  // comes down although the back key cannot close it.
  LeaveScene<ResultScene>();
  EXPECT_EQ(closes, 1) << "the opener's close action runs once, on exit";
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

TEST_F(ClearPopupTest, ASkipAtEveryStepEndsTheRevealWithEverythingShown) {
  const State states[] = {State::None,        State::Castle,    State::Trophy,  State::DeckTrophy,
                          State::BonusTrophy, State::RewardBox, State::Complete};
  // Each round opens a new popup and leaves the scene at its end, so no round starts from a reveal
  // that was already skipped.
  for (State at : states) {
    SCOPED_TRACE(int(at));
    UIGameClearPopupState* popup = Open();
    UIGameClearPopupView* view = popup->View();
    if (at == State::DeckTrophy) {
      // DeckTrophy gives way to BonusTrophy in the same step: stop there by hand.
      RunUntil(popup, State::BonusTrophy);
      popup->Model->AnimaionState = State::DeckTrophy;
    } else {
      // For the None state this returns without running a frame, so the skip comes before the
      // reveal has begun.
      RunUntil(popup, at);
    }
    view->OnSkipClick();
    EXPECT_EQ(StateOf(popup), State::Complete);
    EXPECT_TRUE(Shown(view->Parts.AnimationTropyFrame));
    EXPECT_TRUE(Shown(view->AnimationCardFrame));
    EXPECT_TRUE(Shown(view->Parts.AnimationRewardFrame));
    for (size_t i = 0; i < deck && i < view->CharacterSmallIcons.size(); ++i)
      EXPECT_TRUE(view->CharacterSmallIcons[i]->gameObject().activeSelf());
    // The skip must also put the effect frame at its end position, since the animation that would
    // have carried it there is cut short.
    EXPECT_FLOAT_EQ(view->Parts.RTClearEffectFrame->anchoredPosition().y, 650);
    // A reveal that ended by itself is left out, because the skip then changes nothing and starts
    // no wait. For the others 0.9 s is still too early and 0.9 + 0.2 = 1.1 s is past the
    // one-second wait.
    if (at != State::Complete) {
      EXPECT_FALSE(Shown(view->Parts.AnimationButtonFrame)) << "the buttons wait 1 s after a skip";
      Run(0.9f);
      EXPECT_FALSE(Shown(view->Parts.AnimationButtonFrame));
    }
    Run(0.2f);
    EXPECT_TRUE(Shown(view->Parts.AnimationButtonFrame));
    Run(1);
    EXPECT_EQ(Total(view), std::to_string(25 + game().ArenaCardTropy));
    view->OnSkipClick();
    EXPECT_EQ(StateOf(popup), State::Complete) << "a second skip does nothing";
    LeaveScene<ResultScene>();
    Run(0.1f);
  }
  // Seven popups were opened and left by now; one freeze not given back would keep the scale at 0.
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

TEST_F(ClearPopupTest, TheBoxIsForTheDaysFirstWinsAndTheBoosterSwitchesItsGift) {
  const int limit = TableData::GetDefineInt("DefineValue_DAY_DUNGEON_CLEAR_REWARD_LIMIT");
  // The limit itself still earns a box, so limit + 1 is the first count without one. The second
  // half of the test opens a new popup at exactly the limit.
  user().clearRewardCount = limit + 1;
  UIGameClearPopupState* popup = Open();
  UIGameClearPopupView* view = popup->View();
  EXPECT_FALSE(Shown(view->Parts.GoOpenBoxButton));
  EXPECT_TRUE(Shown(view->Parts.GoConfirmButton));
  EXPECT_FALSE(Shown(view->Parts.GoRewardEnableFrame));
  EXPECT_TRUE(Shown(view->Parts.GoRewardDisableFrame));
  LeaveScene<ResultScene>();

  user().clearRewardCount = limit;
  popup = Open();
  view = popup->View();
  EXPECT_TRUE(Shown(view->Parts.GoOpenBoxButton));
  // The gift is drawn at random, so one draw would say little about what it can hold; forty draws
  // are collected as a set of types. The popup is captured by reference, so the lambda draws from
  // whichever popup the variable names when it is called.
  auto draws = [&] {
    std::set<eRewardType> types;
    for (int i = 0; i < 40; ++i) {
      popup->Model->UpdateRewardData();
      types.insert(popup->Model->RewardDataList.at(0).rewardType);
    }
    return types;
  };
  std::set<eRewardType> plain = draws();
  EXPECT_FALSE(plain.count(eRewardType::GoldBox)) << "the plain gift holds no gold box";

  // The booster bought from the child popup: the gift switches while the popup stays open.
  PopupCallback none;
  // The booster popup opens as a child of the win popup, so it is looked for there and not on the
  // hub's stack.
  UIStateManager::Send(EventName::OpenBoostPackagePopup, eRewardType::CardPackBooster, none);
  auto* booster = popup->FindSubPopup<UIBoostPackagePopupStandIn>();
  ASSERT_NE(booster, nullptr);
  booster->OnPurchaseSuccess();
  EXPECT_TRUE(game().HasReward(eRewardType::CardPackBooster));
  EXPECT_EQ(popup->FindSubPopup<UIBoostPackagePopupStandIn>(), nullptr);
  // The same popup draws again, which shows that the gift follows the purchase without being
  // reopened.
  std::set<eRewardType> boosted = draws();
  EXPECT_FALSE(boosted.count(eRewardType::WoodBox)) << "the booster's gift holds no wooden box";
  UIRewardSmallCard* card = view->Parts.RewardCards[0].Get();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->gameObject().activeSelf());
  LeaveScene<ResultScene>();
}

TEST_F(ClearPopupTest, TheOpenBoxChainGrantsTheBoxAndLeadsToTheLobbyOnce) {
  UIGameClearPopupState* popup = Open();
  RunUntil(popup, State::Complete);
  // Drops the messages of the opening and the reveal, so the counts below cover the box chain
  // alone.
  hub->received.clear();
  popup->View()->OnOpenBoxClick();
  auto* reward = dynamic_cast<UIRewardPopupStandIn*>(hub->Popup);
  ASSERT_NE(reward, nullptr) << "the reward popup opens over the result";
  EXPECT_TRUE(RewardData::IsCardBox(reward->Reward.rewardType));
  EXPECT_EQ(reward->Reward.rewardTiming, eRewardTiming::WinReward);
  // Sent by hand to see the answer: the win popup underneath replies with the lock message, which
  // is counted once further down.
  UIStateManager::Send(EventName::CheckRewardPopupLockClose);
  EXPECT_TRUE(reward->isLockClose) << "the win popup locks the reward popup's close";
  EXPECT_EQ(Count(EventName::LobbyScene), 0);
  Run(UIRewardPopupStandIn::RevealSeconds + 0.1f);
  EXPECT_EQ(hub->Popup, popup) << "the reward popup closed itself after its reveal";
  EXPECT_EQ(Count(EventName::CloseRewardPopup), 1);
  EXPECT_EQ(Count(EventName::SetLockClosePopup), 1);
  EXPECT_EQ(Count(EventName::LobbyScene), 1) << "the box's confirm leads to the lobby, once";
  // A further second gives a delayed second request for the lobby time to show up.
  Run(1);
  EXPECT_EQ(Count(EventName::LobbyScene), 1);
  LeaveScene<ResultScene>();
}

TEST_F(ClearPopupTest, ARewardListWithoutACardBoxStillLeadsOut) {
  UIGameClearPopupState* popup = Open();
  RunUntil(popup, State::Complete);
  // The list keeps one entry, so it is the kind of reward that leads past the reward popup and not
  // an empty list.
  popup->Model->RewardDataList.assign(1, RewardData());  // a gift row gone from the table
  hub->received.clear();
  popup->View()->OnOpenBoxClick();
  EXPECT_EQ(hub->Popup, popup) << "no reward popup";
  EXPECT_EQ(Count(EventName::LobbyScene), 1) << "the button goes straight to the lobby";
  LeaveScene<ResultScene>();
}

}  // namespace
}  // namespace qm::testing
