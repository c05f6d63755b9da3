// The social and attribution fronts on the desktop recorders, and the price-text number.
#include "services/attribution_manager.h"
#include "services/idfa_manager.h"
#include "services/service_settings.h"
#include "services/social_manager.h"
#include "service_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

// Digits and the dot stay; commas, currency signs, letters and spaces go. A missing leading zero
// is not added, so "US$ .99" gives ".99", and a text without digits gives an empty string rather
// than "0".
TEST(AttributionManager, TheNumberOfAPriceText) {
  struct Case {
    const char* text;
    const char* number;
  };
  for (const Case& c : {Case{"1,200.00", "1200.00"}, Case{"$4.99", "4.99"}, Case{"none", ""}, Case{"", ""},
                        Case{"4.99 EUR", "4.99"}, Case{"₩5,500", "5500"}, Case{"US$ .99", ".99"}}) {
    EXPECT_EQ(AttributionManager::GetRealNumber(c.text), c.number) << c.text;
  }
}

class FrontsTest : public ServiceTest {};

TEST_F(FrontsTest, TheSocialSdkActivatesOnStartAndOnEachReturnButNotOnLeaving) {
  SocialManager& social = SocialManager::Instance();
  // The cast is unchecked, so it holds only while the front carries the desktop recorder.
  auto* sdk = static_cast<DesktopSocialSdk*>(&social.sdk());
  social.Initialize();
  // Initialize only begins the start: readiness and the first activation come with the next step.
  // Gaining focus then adds one activation, from 1 to 2, and losing it adds none.
  EXPECT_FALSE(social.IsReady());
  engine.Step();
  EXPECT_TRUE(social.IsReady());
  EXPECT_EQ(sdk->activations, 1);
  engine.world().BroadcastFocus(false);
  EXPECT_EQ(sdk->activations, 1);
  engine.world().BroadcastFocus(true);
  EXPECT_EQ(sdk->activations, 2);
  social.SendEvent("play_game");
  EXPECT_THAT(sdk->events, ElementsAre("play_game"));
}

TEST_F(FrontsTest, AttributionStartsWithTheSettingsKeysAndSendsNamesWithoutValues) {
  EXPECT_EQ(ServiceSettings::Get().attributionDevKey, "");
  EXPECT_EQ(ServiceSettings::Get().adSdkKey, "");
  AttributionManager& attribution = AttributionManager::Instance();
  auto* sdk = static_cast<DesktopAttributionSdk*>(&attribution.sdk());
  attribution.Initialize();
  EXPECT_TRUE(sdk->started);
  attribution.SendEvent("first_open");
  EXPECT_THAT(sdk->events, ElementsAre("first_open"));
  EXPECT_TRUE(sdk->lastValues.empty());
  // The revenue is sent as plain text without sign or separator, so a purchase priced "$1,000.99"
  // arrives as "1000.99". The product type is sent by its name.
  attribution.SendIAPEvent({"StoreGems", eProductType::Consumable, true, "$1,000.99", 1000.99f, "USD"});
  EXPECT_EQ(sdk->lastValues.at("revenue"), "1000.99");
  EXPECT_EQ(sdk->lastValues.at("content_type"), "Consumable");
}

// The callback runs inside the request, with no engine step, so the count is already 1 on the next
// line.
TEST_F(FrontsTest, TheConsentStepAnswersAtOnce) {
  IDFAManager& consent = IDFAManager::Instance();
  consent.Initilize();
  EXPECT_FALSE(consent.IsNotDetermined());
  int answered = 0;
  consent.RequestAuthorization([&] { ++answered; });
  EXPECT_EQ(answered, 1);
}

}  // namespace
}  // namespace qm::testing
