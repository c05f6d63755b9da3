// The castle's and the gem mine's popups: the store shown as whole units x
// whole goods per unit (or the full cap) with its countdown; a plain
// collection grants it once through the reward popup, keeps the part of a
// unit already made and saves the restarted store; only a full store's
// collection may lead to the multiply offer; the video doubles and never
// offers; an empty store (also after the clock moved back) answers both
// buttons with the toast and grants nothing.
#include <gtest/gtest.h>

#include "app/timer_manager.h"
#include "data/building_mine_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "popups/progress/ui_tavrendel_mine_popups.h"
#include "popups/progress/ui_town_video_offers.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "services/service_settings.h"
#include "town_popup_fixture.h"

namespace qm::towntest {
namespace {

// This and the offer text are looked up in the table data and replaced, so they must match it
// character for character.
constexpr const char* kCastleRow = "\"sprite_name\": \"Img_Castle_1\", \"value_list\": [2, 120]";
// The castle at level 1 with 2.5 gold a minute into a 10-minute store: 25 when full.
constexpr const char* kSmallCastle = "\"sprite_name\": \"Img_Castle_1\", \"value_list\": [2.5, 10]";
// Stops right after the digits, with no closing brace, because StartCastle swaps the last three
// characters for another chance.
constexpr const char* kOfferChance =
    "\"DefineValue_BM_GOODS_MINE_ADCHANGE_OPEN_PPROBABILITY\": {\"_tblSchema\": \"DefineValue\", \"value\": 0.3";

class TownMinePopupsTest : public TownPopupTest {
 protected:
  // The small castle, built now on a clock that moves only when told; the
  // multiply offer's chance at `offerChance`.
  void StartCastle(const char* offerChance = "0.3") {
    std::string chance = kOfferChance;
    // Cuts off the three characters "0.3" and puts the wanted chance there. The new text may have
    // another length, such as "1", but the constant must keep ending in exactly three digits and
    // point.
    chance.replace(chance.size() - 3, 3, offerChance);
    Start({{kCastleRow, kSmallCastle}, {kOfferChance, chance}});
    LocalizeManager::Instance().Initialize(LocalizeManager::kEnglish);
    // The clock is stopped before the castle is built, so the store starts at the very moment the
    // tests count from.
    engine.device().clock.SetFollowFrames(false);
    Castle().SetExist();
  }
  // Looks the record up at each call, so no reference is kept when a test runs StartCastle a
  // second time.
  BuildingCastleData& Castle() { return *Game().BuildingCastleData(); }
  void AdvanceClock(double seconds) { engine.device().clock.Advance(std::chrono::milliseconds(int64_t(seconds * 1000))); }
  UITavrendelCastlePopupView& OpenCastle() {
    UIStateManager::Send(EventName::OpenTavrendelCastlePopup);
    auto* popup = Top<UITavrendelCastlePopupState>();
    EXPECT_TRUE(popup && popup->View());
    return *popup->View();
  }
  void CloseTop() {
    UIStateManager::Send(EventName::ClosePopup);
    StepReal(1);
  }
  // The reward popup on top with its amount, or -1.
  float ShownReward() const {
    auto* reward = Top<UIRewardPopupState>();
    return reward && reward->Model ? reward->Model->RewardData.amount : -1;
  }
};

TEST_F(TownMinePopupsTest, TheStoreShowsWholeUnitsTimesWholeGoodsOrTheFullCap) {
  struct Case {
    const char* name;
    // Age of the store when the popup opens; a negative value puts its start into the future, as
    // after the clock was set back.
    double minutes;
    const char* count;
    float fill;
    bool full;
  };
  StartCastle();
  // After 3.9 minutes there are 3 whole minutes times 2 whole gold, so 6 and not 9.75 or 7.5. A
  // full store takes the cap of 2.5 x 10 = 25 instead, where whole goods alone would give only 20.
  // The gauge follows the shown number: 6 / 25.
  const Case cases[] = {
      {"under a minute", 0.5, "0", 0, false},
      {"3.9 minutes at 2.5", 3.9, "6", 6 / 25.f, false},
      {"full at the cap", 10, "25", 1, true},
      {"long past the cap", 300, "25", 1, true},
      {"the clock moved back", -300, "0", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Castle().startGoodsMineTime = UtilTime::Now() - TimeSpan::FromSeconds(c.minutes * 60);
    UITavrendelCastlePopupView& view = OpenCastle();
    EXPECT_EQ(view.TextMineGoldCount->text(), c.count);
    EXPECT_FLOAT_EQ(view.ImageMineFill->fillAmount(), c.fill);
    // The red mark, the time display, the flash and the timer all hang on the same full state, so
    // they are checked together to catch one that does not switch with the others.
    EXPECT_EQ(Shown(view.NoticeRewardButton), c.full);
    EXPECT_EQ(Shown(view.GoTime), !c.full);
    EXPECT_EQ(view.AnimationFlash->IsPlaying(), c.full) << "the full store flashes";
    EXPECT_EQ(view.TextTimePerGem->text(), "2.5");
    EXPECT_EQ(view.TextPer->text(), "/ m");
    EXPECT_EQ(view.TextMaxGold->text(), "25");
    EXPECT_EQ(TimerManager::Instance().IsTimer(kCastleMine.timerKey), !c.full) << "a countdown only while filling";
    if (c.minutes == 10) {
      StepReal(0.8);  // the opening has played
      const Framebuffer& frame = Frame();
      SaveShot(frame, "town_full_gold_mine");
      // Writes the three channels as plain decimal numbers, so a failed colour check tells which
      // colour was drawn.
      auto hex = [](Rgba8 c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); };
      // The gauge's far end is filled, the collect button is yellow with its red mark.
      EXPECT_TRUE(uitest::Near(frame.GetPixel(420, 360), Rgba8{0xF0, 0xB4, 0x2A, 255}, 40)) << hex(frame.GetPixel(420, 360));
      EXPECT_TRUE(uitest::Near(frame.GetPixel(120, 525), Rgba8{0xF5, 0xC5, 0x42, 255}, 40)) << hex(frame.GetPixel(120, 525));
      EXPECT_TRUE(uitest::Near(frame.GetPixel(250, 487), Rgba8{0xE8, 0x3A, 0x3A, 255}, 50)) << hex(frame.GetPixel(250, 487));
    }
    CloseTop();
    // The next case sets another start time, so a timer left over from this popup would count for
    // the wrong store.
    EXPECT_FALSE(TimerManager::Instance().IsTimer(kCastleMine.timerKey)) << "closing stops the countdown";
  }
}

TEST_F(TownMinePopupsTest, TheCountdownFillsTheStoreUntilItIsFull) {
  StartCastle();
  UITavrendelCastlePopupView& view = OpenCastle();
  EXPECT_EQ(view.ImageRewardGold->sprite(), ResourceManager::GetSprite(eButtonSprite::Gray)) << "nothing yet";
  // 3 min 40 s hold 3 whole minutes, so the count becomes 3 x 2 = 6.
  AdvanceClock(3 * 60 + 40);
  Run(0.5);
  EXPECT_EQ(view.TextMineGoldCount->text(), "6");
  // The text gives the time already passed, 3:40, and not the 6:20 still missing to the full 10
  // minutes.
  EXPECT_EQ(view.TextMineTime->text(), "00:03:40");
  EXPECT_EQ(view.ImageRewardGold->sprite(), ResourceManager::GetSprite(eButtonSprite::Yellow));
  // Brings the total to 10 min 40 s, past the end of the countdown, so the last redraw has to take
  // the cap of 25.
  AdvanceClock(7 * 60);
  Run(0.5);
  EXPECT_EQ(view.TextMineGoldCount->text(), "25") << "the countdown's end redraws the full store";
  EXPECT_TRUE(Shown(view.NoticeRewardButton));
  EXPECT_FALSE(Shown(view.GoTime));
}

TEST_F(TownMinePopupsTest, APlainCollectionGrantsOnceAndKeepsThePartOfAMinute) {
  // With a chance of 1 the offer would come for certain if this store could get one, so its
  // absence later on shows that a partly filled store is left out.
  StartCastle("1");
  UITavrendelCastlePopupView& view = OpenCastle();
  AdvanceClock(3 * 60 + 40);
  const int gold = User().gold;
  Tap(view.ButtonReward);
  EXPECT_EQ(ShownReward(), 6);
  EXPECT_EQ(Top<UIRewardPopupState>()->Model->RewardData.rewardTiming, eRewardTiming::Idle);
  // The gold is already in the profile while the reward popup is still open; the popup shows the
  // grant and does not make it.
  EXPECT_EQ(User().gold, gold + 6);
  // Three whole minutes were paid out of 3:40. Restarting the store from now instead would lose
  // the 40 seconds with each collection.
  EXPECT_NEAR(Castle().GetPassTime().TotalSeconds(), 40, 0.01) << "the 40 s count toward the next minute";
  auto saved = SavedProfile();
  EXPECT_EQ(saved->User().gold, gold + 6);
  // If only the gold were saved, loading the profile would bring back the old start time and the
  // same 6 gold could be collected again.
  EXPECT_EQ(saved->BuildingCastleData()->startGoodsMineTime.Ticks, Castle().startGoodsMineTime.Ticks)
      << "the restarted store is saved with the gold";
  TapThroughRewards(5);
  EXPECT_NE(Top<UITavrendelCastlePopupState>(), nullptr);
  EXPECT_EQ(Count(EventName::OpenIdleCurrencyMultiAdsChancePopup), 0) << "a store that was not full is not multiplied";

  // Emptied: a second tap and a stray message grant nothing.
  toasts.clear();
  Tap(view.ButtonReward);
  // Sends the collect message without a tap. With 40 seconds in the store there is no whole
  // minute, so neither this nor the tap before it may pay.
  UIStateManager::Send(EventName::OnRewardMineClick);
  EXPECT_EQ(User().gold, gold + 6);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], LocalizeManager::Localize("Localize_Toast_51"));
}

TEST_F(TownMinePopupsTest, OnlyAFullStoresPlainCollectionMayBeMultiplied) {
  struct Case {
    const char* chance;
    bool offered;
  };
  for (const Case c : {Case{"1", true}, Case{"0", false}}) {
    SCOPED_TRACE(c.chance);
    StartCastle(c.chance);
    // Twice the time needed to fill the store; the amount must still be 25 and not 50.
    AdvanceClock(20 * 60);
    UITavrendelCastlePopupView& view = OpenCastle();
    Tap(view.ButtonReward);
    EXPECT_EQ(ShownReward(), 25);
    // Unlike a partial collection, a full one carries nothing over: the 10 minutes beyond the cap
    // are dropped.
    EXPECT_EQ(Castle().GetPassTime(), TimeSpan()) << "a full store restarts from 0";
    EXPECT_EQ(Count(EventName::OpenIdleCurrencyMultiAdsChancePopup), 0) << "drawn only as the reward popup closes";
    TapThroughRewards(5);
    auto* offer = Top<UIIdleCurrencyMultiAdChancePopupState>();
    EXPECT_EQ(offer != nullptr, c.offered);
    if (offer) {
      // The type is checked before the cast, so a message with other parameters ends the test here
      // instead of being read as a reward.
      ASSERT_TRUE(IsType<RewardData>(offer->StateParams));
      EXPECT_EQ(Cast<RewardData>(offer->StateParams)->item1.amount, 25) << "the collected record";
      Run(3.2);
      CloseTop();
    }
    CloseTop();
    // The next round again expects an offer count of 0 before its draw, so the recorded messages
    // must not carry over.
    messages.clear();
  }
}

TEST_F(TownMinePopupsTest, TheVideoDoublesWithoutAnOfferAndAFailedOneChangesNothing) {
  StartCastle("1");
  AdvanceClock(20 * 60);
  UITavrendelCastlePopupView& view = OpenCastle();
  const int gold = User().gold;
  // Without an ad adapter this setting decides whether a video counts as watched, so switching it
  // plays both the failed and the successful video.
  ServiceSettings::Get().adsWatchedWithoutAdapter = false;
  Tap(view.ButtonAdsReward);
  // A long wait, so that a reward arriving late would be noticed too.
  StepReal(8);
  EXPECT_EQ(User().gold, gold) << "no video, no gold";
  EXPECT_TRUE(Castle().IsMaxMine()) << "the store is kept";

  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  Tap(view.ButtonAdsReward);
  StepReal(1.5);
  // The full store of 25 is doubled to 50.
  EXPECT_EQ(ShownReward(), 50);
  // A plain collection carries the Idle timing; the video's reward carries None.
  EXPECT_EQ(Top<UIRewardPopupState>()->Model->RewardData.rewardTiming, eRewardTiming::None);
  EXPECT_EQ(User().gold, gold + 50);
  EXPECT_EQ(Castle().GetAmount(), 0);
  TapThroughRewards(5);
  // The store was full and the chance is 1, so only the use of the video can have kept the offer
  // away.
  EXPECT_EQ(Count(EventName::OpenIdleCurrencyMultiAdsChancePopup), 0) << "the video is never multiplied";

  // The clock set back before the restart: both buttons refuse, no video starts.
  Castle().startGoodsMineTime = UtilTime::Now() + TimeSpan::FromMinutes(30);
  toasts.clear();
  Tap(view.ButtonReward);
  Tap(view.ButtonAdsReward);
  StepReal(1.5);
  EXPECT_EQ(User().gold, gold + 50) << "never a negative grant";
  EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(TownMinePopupsTest, TheGemMineCountsGemsByTheHour) {
  Start();
  LocalizeManager::Instance().Initialize(LocalizeManager::kEnglish);
  engine.device().clock.SetFollowFrames(false);
  BuildingGemMineData& mine = *Game().BuildingGemMineData();
  mine.SetExist();
  UIStateManager::Send(EventName::OpenTavrendelGemMinePopup);
  auto* popup = Top<UITavrendelGemMinePopupState>();
  ASSERT_TRUE(popup && popup->View());
  UITavrendelGemMinePopupView& view = *popup->View();
  EXPECT_EQ(view.TextPer->text(), "/ h");
  toasts.clear();
  Tap(view.ButtonReward);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], LocalizeManager::Localize("Localize_Toast_52"));
  // Two and a half hours: two whole hours are paid and the half hour has to stay in the store.
  AdvanceClock(2.5 * 3600);
  Run(0.5);
  // Read before the tap, since collecting empties the store. The mine keeps its normal table row
  // here, so the expected amount comes from the data and not from a fixed number.
  const int amount = mine.GetAmount();
  ASSERT_GT(amount, 0);
  EXPECT_EQ(view.TextMineGemCount->text(), std::to_string(amount));
  const int gems = User().gem;
  Tap(view.ButtonReward);
  EXPECT_EQ(Top<UIRewardPopupState>()->Model->RewardData.rewardType, eRewardType::Gem);
  EXPECT_EQ(User().gem, gems + amount);
  // The rest is half of this mine's unit of one hour, so a rest worked out in minutes, as for the
  // castle, would come to 0 and fail here.
  EXPECT_EQ(mine.GetPassTime(), TimeSpan::FromMinutes(30));
}

}  // namespace
}  // namespace qm::towntest
