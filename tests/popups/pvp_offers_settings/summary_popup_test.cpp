// The reward summary: the bonus gold's arithmetic, which rewards make the
// offer, the dealing and the two confirms, the video's outcomes (a failure
// resumes the window, a success after the skip changes nothing, a success
// grants the bonus at its timing and hands the confirm on), the bonus kept
// on screen over the battle's clear popup, the ad impression's key, and the
// offer bar on screen.
#include <gtest/gtest.h>

#include "app/backend_service.h"
#include "data/content_keys.h"
#include "data/granted_reward.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "popups/pvp_offers_settings/ui_reward_summary_popup.h"
#include "services/log_manager.h"
#include "services/service_settings.h"
#include "services/service_ui.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm::offertest {
namespace {

// Every draw makes the offer; the tier is the middle one (wood x1.5).
const std::vector<std::pair<std::string, std::string>> kSureOffer = {
    {R"("DefineValue_BM_SUMMERY_GOLD_ADS_OPEN_PROBABILITY": {"_tblSchema": "DefineValue", "value": 0.3})",
     R"("DefineValue_BM_SUMMERY_GOLD_ADS_OPEN_PROBABILITY": {"_tblSchema": "DefineValue", "value": 1})"},
    {R"("list": [0.6, 0.3, 0.1])", R"("list": [0, 1, 0])"},
};

// Fixture for the summary popup. It catches the analytics in a local backend and counts how often
// the popup's close and confirm callbacks run, which is how the tests tell a closed summary from a
// finished one.
class SummaryTest : public OfferPopupTest {
 protected:
  SummaryTest() {
    GlobalData::Data().IsEventLog = true;
    LogManager::SetFronts({&backend, nullptr, nullptr});
  }
  // Detaches the backend before it is destroyed along with the other members.
  ~SummaryTest() override { LogManager::SetFronts({}); }

  // A won wood box holding gold and two cards. The gold entry is what the offer multiplies, and
  // the win timing lets a test tell the box from the bonus granted later.
  static RewardData WoodBox(float gold) {
    RewardData box(eRewardType::WoodBox, 1, "RewardBox_10001");
    box.rewardDataList = {RewardData(eRewardType::Gold, gold, ""), RewardData(eRewardType::Card, 2, "Card_10001")};
    box.SetRewardTiming(eRewardTiming::WinReward);
    return box;
  }
  // Opens the summary by message, as the game does, with the log entry of the video it would
  // offer. The result is null when another popup ended up on top, so callers assert it first.
  UIGetRewardSummaryPopupState* Open(RewardData reward) {
    std::shared_ptr<LogData> log(LogData::Create("LogEvent_Watch_AD_RV_GoldMultiply_WinReward"));
    UIStateManager::Send(EventName::OpenRewardSummaryPopup, std::move(reward), std::move(log), calls());
    return Top<UIGetRewardSummaryPopupState>();
  }
  // The callbacks capture the fixture, so they must not outlive it.
  PopupCallback calls() {
    PopupCallback callback;
    callback.onCloseCallback = [this] { ++closes; };
    callback.onConfirmCallback = [this] { ++confirms; };
    return callback;
  }
  // Counts the cards dealt so far: empty slots are skipped and inactive cards are not counted.
  int Shown(UIGetRewardSummaryPopupView& view) const {
    int n = 0;
    for (const auto& card : view.RewardCardList) n += card && card->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  bool Names(std::string_view name) const {
    for (const auto& event : backend.events)
      if (event.name == name) return true;
    return false;
  }

  LocalBackendService backend;
  int closes = 0, confirms = 0;
};

TEST(SummaryBonus, TheExtraIsTheCeilingOfTheProductLessTheGold) {
  struct Case {
    float gold, rate;
    int extra;
  };
  // 10 x 1.25 is 12.5, raised to 13, so the extra is 3. The 1.1 row guards the rounding: 1.1f lies
  // slightly above 1.1, so a ceiling taken on a double product would give 111 and an extra of 11.
  // A rate of 1 or no gold gives nothing.
  for (const Case& c : {Case{100, 1.5f, 50}, Case{10, 1.25f, 3}, Case{100, 1.1f, 10}, Case{40, 1, 0}, Case{0, 2, 0}})
    EXPECT_EQ(UIGetRewardSummaryPopupModel::BonusGold(c.gold, c.rate), c.extra) << c.gold << " x " << c.rate;
}

// Drives the model alone, without a popup or view, since the model decides on the offer. The odds
// are forced to 1 because at the shipped 0.3 the rows that expect an offer would pass only now and
// then.
TEST_F(SummaryTest, OnlyWoodBronzeAndSilverBoxesWithGoldOfferAfterTheUpgradeTutorialWithinTheDaysLimit) {
  Start(kSureOffer);
  struct Case {
    const char* name;
    eRewardType type;
    bool gold;
    int counter;  // the box's count of the day
    bool offer;
  };
  // The limit is inclusive: a count equal to it still offers, and one more does not. Reading it
  // from the table keeps the two rows right when the content changes.
  const int woodLimit = TableData::GetDefineInt("DefineValue_BM_SUMMERY_WOODBOX_GOLD_ADS_WATCH_DAILY_LIMIT");
  const Case cases[] = {
      {"wood", eRewardType::WoodBox, true, 0, true},
      {"bronze", eRewardType::BronzeBox, true, 0, true},
      {"silver", eRewardType::SilverBox, true, 0, true},
      {"gold box", eRewardType::GoldBox, true, 0, false},
      {"platinum box", eRewardType::PlatinumBox, true, 0, false},
      {"bundle", eRewardType::RareCardBundle, true, 0, false},
      {"no gold", eRewardType::WoodBox, false, 0, false},
      {"counter at the limit", eRewardType::WoodBox, true, woodLimit, true},
      {"counter above it", eRewardType::WoodBox, true, woodLimit + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the wood box's counter is set, so the limit is exercised for that box alone; the other
    // rows leave it at 0.
    User().adsCardWoodAdsRewardCount = c.counter;
    RewardData reward(c.type, 1, "");
    reward.rewardDataList = {RewardData(eRewardType::Card, 2, "Card_10001")};
    // Gold goes in ahead of the card, the same order as in WoodBox.
    if (c.gold) reward.rewardDataList.insert(reward.rewardDataList.begin(), RewardData(eRewardType::Gold, 100, ""));
    // A new model for each row, so no draw or amount carries over from the row before.
    UIGetRewardSummaryPopupModel model;
    model.OnEnter(reward, nullptr, {});
    EXPECT_EQ(model.IsAds(), c.offer);
  }
  // The last row left the counter above the limit, which would refuse the offer by itself and hide
  // the effect of the tutorial flag.
  User().adsCardWoodAdsRewardCount = 0;
  // Before the upgrade tutorial nothing is offered, whatever was drawn.
  GlobalData::Data().IsShowTutorial = true;
  UIGetRewardSummaryPopupModel model;
  RewardData box = WoodBox(100);
  model.OnEnter(box, nullptr, {});
  // The bonus is still worked out, 100 x 1.5 - 100 = 50, so the refusal below comes from the
  // tutorial and not from an empty bonus.
  EXPECT_FLOAT_EQ(model.AdsGold, 50);
  EXPECT_FALSE(model.IsAds());
}

// The same tap means two things: while cards are being dealt it finishes the dealing, and
// afterwards it confirms and closes.
TEST_F(SummaryTest, AConfirmWhileDealingShowsAllAndTheNextEndsIt) {
  Start();  // the shipped odds: a box without gold never offers
  RewardData box(eRewardType::WoodBox, 1, "RewardBox_10001");
  for (int i = 0; i < 5; ++i) box.rewardDataList.push_back(RewardData(eRewardType::Card, 1 + i, "Card_10001"));
  UIGetRewardSummaryPopupState* popup = Open(box);
  ASSERT_TRUE(popup && popup->View());
  UIGetRewardSummaryPopupView& view = *popup->View();
  EXPECT_TRUE(popup->Model->isAnimation);
  // The first card is out as soon as the popup opens; a quarter of a second later there are two.
  EXPECT_EQ(Shown(view), 1) << "dealt one by one";
  StepReal(0.25);
  EXPECT_EQ(Shown(view), 2);
  // A close request during the dealing has to be ignored, or the popup would go without its
  // confirm having run.
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Top<UIGetRewardSummaryPopupState>(), popup) << "not closable before its end";
  TapScreen();
  EXPECT_EQ(Shown(view), 5) << "the confirm lays out every card at once";
  EXPECT_FALSE(popup->Model->isAnimation);
  EXPECT_TRUE(view.TextTouch->gameObject().activeSelf());
  EXPECT_EQ(confirms, 0);
  TapScreen();
  EXPECT_EQ(Depth(), 0);
  // Both callbacks run once: the earlier tap and the refused close must not have counted.
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_GE(Count(EventName::OnRefreshLobbyArena), 1);
}

// Two videos on one popup. The first fails and the offer window must go on; the second succeeds
// only after the player has skipped, when the popup no longer has a claim to the reward.
TEST_F(SummaryTest, AFailedVideoResumesTheWindowAndASuccessAfterTheSkipChangesNothing) {
  Start(kSureOffer);
  UIGetRewardSummaryPopupState* popup = Open(WoodBox(100));
  ASSERT_TRUE(popup && popup->View() && popup->Model->IsAds());
  UIGetRewardSummaryPopupView& view = *popup->View();
  EXPECT_EQ(view.TextAdsNormal->text(), "X1.5");
  TapScreen();  // the dealing done: the window runs
  StepReal(0.5);
  // Kept to show later that the window continues from here. The bound of 0.3 after a step of 0.5
  // leaves slack for the window's start.
  const float used = popup->Model->AdsCurTime;
  EXPECT_GT(used, 0.3f) << "the window counts real seconds";
  ServiceSettings::Get().adsWatchedWithoutAdapter = false;  // the video fails at once
  Tap(view.ButtonAds);
  const std::vector<std::string> tags = engine.tasks().runningTags();
  EXPECT_NE(std::find(tags.begin(), tags.end(), std::string(UIGetRewardSummaryPopupView::AdsAnimKey)), tags.end())
      << "the window runs on";
  StepReal(0.2);
  // A window restarted from zero would have reached only about 0.2 by now, less than the time
  // already used.
  EXPECT_GT(popup->Model->AdsCurTime, used);

  ServiceSettings::Get().adsWatchedWithoutAdapter = true;  // a success a second later
  Tap(view.ButtonAds);
  // Read after the tap, so the comparison covers only the time in which the video plays.
  const float paused = popup->Model->AdsCurTime;
  StepReal(0.3);
  EXPECT_FLOAT_EQ(popup->Model->AdsCurTime, paused) << "paused while the video plays";
  const int gold = User().gold;
  // The waiting overlay gives up before the video answers, and the player skips.
  ServiceUI::HideLoading();
  Tap(view.ButtonSkip);
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(confirms, 1);
  messages.clear();
  // Together with the 0.3 seconds before, this goes well past the second the video needs, so its
  // success has arrived by the time of the checks.
  StepReal(1.5);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0) << "the late success is not this popup's";
  EXPECT_EQ(User().gold, gold);
  // The day's count is not used up either, as no bonus was given.
  EXPECT_EQ(User().adsCardWoodAdsRewardCount, 0);
  EXPECT_EQ(confirms, 1);
}

// Follows the confirm as it passes from the summary to the bonus popup: the summary closes first,
// the bonus shows, and only its closing runs the opener's confirm.
TEST_F(SummaryTest, ASuccessGrantsTheBonusAtItsTimingAndTheConfirmRunsWhenTheBonusCloses) {
  Start(kSureOffer);
  const RewardData box = WoodBox(100);
  UIGetRewardSummaryPopupState* popup = Open(box);
  ASSERT_TRUE(popup && popup->View() && popup->Model->IsAds());
  EXPECT_TRUE(Names("encounter_ad_rv_goldmultiply_winreward")) << "the impression of the opener's video";
  TapScreen();
  const int gold = User().gold;
  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  Tap(popup->View()->ButtonAds);
  // Long enough for the video's one-second answer and the change of popups.
  StepReal(1.2);
  UIRewardPopupState* bonus = Top<UIRewardPopupState>();
  ASSERT_NE(bonus, nullptr) << "the bonus reward popup";
  EXPECT_EQ(Top<UIGetRewardSummaryPopupState>(), nullptr);
  EXPECT_EQ(closes, 1) << "the summary closed";
  ASSERT_EQ(bonus->Model->GetRewardListCount(), 1);
  EXPECT_EQ(bonus->Model->rewardList[0].rewardType, eRewardType::Gold);
  // Only the extra is granted here, 100 x 1.5 - 100 = 50, not the multiplied total.
  EXPECT_FLOAT_EQ(bonus->Model->rewardList[0].amount, 50);
  EXPECT_EQ(bonus->Model->RewardData.rewardTiming, eRewardTiming::CardPackGoldBonus);
  EXPECT_EQ(User().gold, gold + 50);
  EXPECT_EQ(User().adsCardWoodAdsRewardCount, 1);
  EXPECT_TRUE(Game().IsArenaClearAdsGoldWatch) << "a win's bonus skips the lobby's next offer";
  // The close callback has already run while the confirm has not: it now waits for the bonus
  // popup.
  EXPECT_EQ(confirms, 0);
  StepReal(1);
  TapScreen();
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(confirms, 1) << "once, when the bonus closes";
}

// Over the battle's clear popup the bonus is held: it stays after its last
// item and runs its close action (the confirm) itself.
class ClearPopupScene : public RoutingScene {
 public:
  // Plays the clear popup's part: whenever a reward popup asks whether it must stay open, the
  // answer is yes. The base handler runs first, so the routing it does is kept.
  void OnEvent(EventMessage& msg) override {
    RoutingScene::OnEvent(msg);
    if (msg.Msg == EventName::CheckRewardPopupLockClose) UIStateManager::Send(EventName::SetRewardPopupLockClose, true);
  }
};

TEST_F(SummaryTest, OverTheClearPopupTheBonusStaysAndRunsItsCloseActionItself) {
  Start(kSureOffer);
  hub->SetNextStateImmediately<ClearPopupScene>();
  // The old scene has just been replaced, so the fixture's pointer has to be taken again from the
  // hub.
  scene = dynamic_cast<RoutingScene*>(hub->GetCurState());
  UIGetRewardSummaryPopupState* popup = Open(WoodBox(100));
  ASSERT_TRUE(popup && popup->View());
  TapScreen();
  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  Tap(popup->View()->ButtonAds);
  // Covers the video's second and leaves the bonus popup time to show its item before the tap.
  StepReal(2.2);
  UIRewardPopupState* bonus = Top<UIRewardPopupState>();
  ASSERT_NE(bonus, nullptr);
  TapScreen();
  EXPECT_EQ(Top<UIRewardPopupState>(), bonus) << "held on screen";
  // The lock stops the popup from closing, so the confirm cannot wait for that. The first tap runs
  // it, and the second must not run it again.
  EXPECT_EQ(confirms, 1);
  TapScreen();
  EXPECT_EQ(confirms, 1) << "at most once";
}

TEST_F(SummaryTest, TheOfferBarShowsTheRateAndTheRunningWindow) {
  Start(kSureOffer);
  UIGetRewardSummaryPopupState* popup = Open(WoodBox(100));
  ASSERT_TRUE(popup && popup->View());
  TapScreen();
  // The tap has ended the dealing, so the window has been running for this long and its bar has a
  // visible fill at the left end.
  StepReal(0.6);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "reward_summary_offer");
  // The green video button at the right of the offer, the grey skip at its left,
  // and the bar's green fill started at the bar's left end.
  EXPECT_TRUE(uitest::Near(frame.GetPixel(430, 700), Rgba8{0x4C, 0xAF, 0x6A, 255}, 50)) << "the video button";
  EXPECT_TRUE(uitest::Near(frame.GetPixel(120, 609), Rgba8{0x5B, 0xE0, 0x7A, 255}, 50)) << "the window's fill";
}

// Ties two lists of keys together: a new gold video added to the named keys without its impression
// among the required content fails here.
TEST(SummaryContent, EveryGoldMultiplyVideoHasItsImpressionRow) {
  const std::vector<std::string> required = RequiredContentKeys();
  int videos = 0;
  for (std::string_view key : kNamedLogEventKeys) {
    if (!key.starts_with("LogEvent_Watch_AD_RV_GoldMul")) continue;
    ++videos;
    // Swaps the prefix and keeps the rest: LogEvent_Watch_AD_RV_GoldMultiply_WinReward becomes
    // LogEvent_Encounter_AD_RV_GoldMultiply_WinReward.
    const std::string impression = "LogEvent_Encounter_AD_RV_" + std::string(key.substr(std::string_view("LogEvent_Watch_AD_RV_").size()));
    EXPECT_NE(std::find(required.begin(), required.end(), impression), required.end()) << impression;
  }
  // Without a lower bound the test would pass with nothing checked if the prefix stopped matching.
  EXPECT_GE(videos, 6);
}

}  // namespace
}  // namespace qm::offertest
