// The town's video offers: each refuses closing until its close button shows
// (3 s for the multiply offer, 2 s for the carpenter); the multiply offer
// shows and grants only the extra part at the seeded rate, from a copy of
// the caller's record; a watched carpenter video runs the payment once; a
// failed video changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "data/user_data.h"
#include "foundation/event_name.h"
#include "popups/progress/ui_town_video_offers.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "services/service_settings.h"
#include "town_popup_fixture.h"

namespace qm::towntest {
namespace {

// Both offers are driven from outside: a test starts the town, sends the event that opens an
// offer, taps the view's own buttons and reads back the popup on top, the user's gold and the
// events counted so far. The offer is looked up by its state type, so a null result means that it
// has closed or that another popup covers it.
class TownVideoOffersTest : public TownPopupTest {
 protected:
  void OpenMultiply(float gold) {
    UIStateManager::Send(EventName::OpenIdleCurrencyMultiAdsChancePopup,
                         RewardData(eRewardType::Gold, gold, "", eRewardCondition::Arena));
  }
  // The payment may be null, as in the closing test, where no video is watched and so nothing
  // would run it.
  void OpenHire(std::function<void()> pay) {
    UIStateManager::Send(EventName::OpenHireCarpenterAdPopup, PopupCallback().SetConfirmCallback(std::move(pay)));
  }
  // Whether the offer on top is still the one opened.
  bool Open(bool multiply) const {
    return multiply ? Top<UIIdleCurrencyMultiAdChancePopupState>() != nullptr
                    : Top<UIHireCarpenterAdPopupState>() != nullptr;
  }
};

TEST_F(TownVideoOffersTest, EachOfferRefusesClosingUntilItsCloseButtonShows) {
  struct Case {
    bool multiply;
    double delay;
  };
  // The town starts once for both cases, so the first offer has to be gone at the end of its round
  // before the second one opens.
  Start();
  for (const Case c : {Case{true, 3}, Case{false, 2}}) {
    SCOPED_TRACE(c.multiply ? "multiply" : "hire");
    if (c.multiply) OpenMultiply(120); else OpenHire(nullptr);
    ASSERT_TRUE(Open(c.multiply));
    const Ref<AnimationPlayer> close = c.multiply ? Top<UIIdleCurrencyMultiAdChancePopupState>()->View()->AnimationClose
                                                  : Top<UIHireCarpenterAdPopupState>()->View()->AnimationClose;
    EXPECT_FALSE(Shown(close));
    // The close request lands 0.2 s early: at 2.8 s for the multiply offer and 1.8 s for the
    // carpenter. The 0.3 s after it carries the clock just past the delay, to about 3.1 s and 2.1
    // s, where the button must show.
    Run(c.delay - 0.2);
    UIStateManager::Send(EventName::ClosePopup);
    engine.Step();
    EXPECT_TRUE(Open(c.multiply)) << "refused before " << c.delay << " s";
    Run(0.3);
    EXPECT_TRUE(Shown(close));
    Tap(close);
    StepReal(1);
    EXPECT_FALSE(Open(c.multiply)) << "its close button closes it";
    EXPECT_EQ(Count(EventName::OpenRewardPopup), 0) << "closing grants nothing";
  }
}

struct RateCase {
  const char* chance;
  float extra;
  bool doubleBadge;
};

class TownMultiplyRateTest : public TownVideoOffersTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(TownMultiplyRateTest, AWatchedVideoGrantsOnlyTheExtraAtTheSeededRate) {
  const RateCase c = GetParam();
  // The chance has to be in place before the offer opens, so that the rate follows from the case
  // and not from a random draw.
  StartWithDoubleChance(c.chance);
  OpenMultiply(120);
  auto* popup = Top<UIIdleCurrencyMultiAdChancePopupState>();
  ASSERT_TRUE(popup && popup->View());
  UIIdleCurrencyMultiAdChancePopupView& view = *popup->View();
  // The player already has the 120 collected, so only the rest is offered: doubled, 240 - 120 =
  // 120; tripled, 360 - 120 = 240.
  EXPECT_EQ(view.TextAmount->text(), std::to_string(int(c.extra)));
  EXPECT_EQ(Shown(view.GoAdMulti), c.doubleBadge);
  EXPECT_EQ(Shown(view.GoAdThree), !c.doubleBadge);
  // The type is checked first because the next line reads through the cast pointer.
  ASSERT_TRUE((IsType<RewardData>(popup->StateParams)));
  EXPECT_EQ(Cast<RewardData>(popup->StateParams)->item1.amount, 120) << "the caller's record is not changed";
  if (c.doubleBadge) {
    // Waiting past the 3 s delay brings the close button into the picture.
    Run(3.2);
    SaveShot(Frame(), "town_multiply_offer");
  }

  // Read after the offer has opened, so the difference below is what the video alone brought.
  const int gold = User().gold;
  // No ad network is started here; this setting makes a requested video count as watched about a
  // second later, which the 1.5 s below covers.
  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  Tap(view.ButtonAds);
  StepReal(1.5);
  EXPECT_EQ(Top<UIIdleCurrencyMultiAdChancePopupState>(), nullptr) << "closed after the video";
  UIRewardPopupState* reward = Top<UIRewardPopupState>();
  ASSERT_TRUE(reward && reward->Model);
  EXPECT_EQ(reward->Model->RewardData.rewardTiming, eRewardTiming::IdleMultiply);
  EXPECT_EQ(User().gold, gold + int(c.extra));
  EXPECT_EQ(SavedProfile()->User().gold, gold + int(c.extra)) << "saved before it shows";
}

// A chance of 1 always doubles (x2: the collected amount once more); 0 always triples.
INSTANTIATE_TEST_SUITE_P(Rates, TownMultiplyRateTest,
                         ::testing::Values(RateCase{"1", 120, true}, RateCase{"0", 240, false}));

TEST_F(TownVideoOffersTest, AFailedVideoChangesNothingAndAWatchedCarpenterPaysOnce) {
  Start();
  int paid = 0;
  ServiceSettings::Get().adsWatchedWithoutAdapter = false;
  const int gold = User().gold;
  OpenMultiply(120);
  Tap(Top<UIIdleCurrencyMultiAdChancePopupState>()->View()->ButtonAds);
  // Long enough for a late answer to show up, so an offer still open means that the failure really
  // left it alone.
  StepReal(8);
  EXPECT_TRUE(Open(true)) << "a failed video leaves the offer open";
  EXPECT_EQ(User().gold, gold);
  // The offer ignores a close request during its first 3 s, so the wait must come before the
  // event.
  Run(3.2);
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(1);

  OpenHire([&] { ++paid; });
  ASSERT_TRUE(Open(false));
  Tap(Top<UIHireCarpenterAdPopupState>()->View()->ButtonAds);
  StepReal(8);
  EXPECT_TRUE(Open(false));
  EXPECT_EQ(paid, 0) << "no video, no payment";

  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  // The second tap is on the same popup: a failed video must leave its button usable for another
  // try.
  Tap(Top<UIHireCarpenterAdPopupState>()->View()->ButtonAds);
  StepReal(1.5);
  EXPECT_FALSE(Open(false)) << "closed at once after the video";
  EXPECT_EQ(paid, 1);
  // The extra time would reveal a payment that ran a second time after the popup closed.
  StepReal(2);
  EXPECT_EQ(paid, 1) << "once";
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
}

}  // namespace
}  // namespace qm::towntest
