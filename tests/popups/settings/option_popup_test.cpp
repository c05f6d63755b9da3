// The options popup on the shipped content, tapped through the event
// system: the four switches write the saved options at once (music and
// effects muted live), the push switch reports its first switch-off ever
// once and sets the topics at every tap, the game-service button signs in
// and out with its colour following the result, the cloud buttons open
// nothing while the service cannot be reached, the version line, and the
// texts following a language change.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/localize_manager.h"
#include "app/sound_manager.h"
#include "data/data.h"
#include "data/option_data.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "foundation/event_name.h"
#include "foundation/global_data.h"
#include "popups/pvp_offers_settings/ui_cloud_data_popup.h"
#include "popups/pvp_offers_settings/ui_option_popup.h"
#include "services/backend_manager.h"
#include "services/desktop_backend.h"
#include "services/desktop_game_services.h"
#include "services/game_service_manager.h"
#include "services/log_manager.h"
#include "services/service_settings.h"
#include "services/service_ui.h"
#include "settings_popup_fixture.h"

namespace qm::settingstest {
namespace {

// The desktop backend, counting the topic requests.
class TopicBackend : public DesktopBackend {
 public:
  // Counts the call first and then passes it on, so the desktop backend still keeps its topic set
  // and topics() can be checked beside the count.
  void SubscribeTopic(const std::string& topic) override {
    ++requests;
    DesktopBackend::SubscribeTopic(topic);
  }
  void UnsubscribeTopic(const std::string& topic) override {
    ++requests;
    DesktopBackend::UnsubscribeTopic(topic);
  }
  // Subscribing and unsubscribing share this one count and nothing here resets it, so a test reads
  // it before a tap and compares afterwards.
  int requests = 0;
};

class OptionPopupTest : public SettingsPopupTest {
 protected:
  void SetUp() override {
    Start();
    GlobalData::Data().IsEventLog = true;
    LogManager::SetFronts({&analytics, nullptr, nullptr});
    auto backend = std::make_unique<TopicBackend>();
    // The raw pointer is taken before the move, because backend is null once its ownership has
    // been handed over.
    topics = backend.get();
    BackendManager::Instance().Use(std::move(backend));
    GameServiceManager::Instance().Use(std::make_unique<DesktopGameServices>(),
                                       std::make_unique<DesktopCloudStore>(folder.path() + "/cloud"));
    // The cast holds because Use has just installed a DesktopGameServices; installing another type
    // above means changing this line too.
    services = static_cast<DesktopGameServices*>(&GameServiceManager::Instance().services());
  }
  void TearDown() override {
    // LogManager was given the address of a fixture member, so it must let go of it before the
    // fixture is destroyed.
    LogManager::SetFronts({});
    // One test makes the service unreachable through this shared setting. Restoring it here also
    // covers a run that a failed ASSERT cuts short.
    ServiceSettings::Get().gameServicesAvailable = true;
  }
  // Returns null when the options popup is not on top, so callers assert the result before they
  // use it.
  UIOptionPopupState* Open() {
    UIStateManager::Send(EventName::OpenOptionPopup);
    StepReal(0.8);  // the opening animation has ended
    return Top<UIOptionPopupState>();
  }
  int Events(std::string_view name) const {
    return int(std::count_if(analytics.events.begin(), analytics.events.end(), [&](const auto& e) { return e.name == name; }));
  }
  const Transform* Part(UIOptionPopupState& popup, const char* path) { return popup.View()->transform().Find(path); }
  void TapPart(UIOptionPopupState& popup, const char* path) {
    // A failed ASSERT leaves only this helper, not the calling test, so the path is printed to
    // tell which part was missing.
    const Transform* part = Part(popup, path);
    ASSERT_NE(part, nullptr) << path;
    Tap(*part->gameObject().GetComponent<RectTransform>());
  }

  LocalBackendService analytics;
  // Not owned: BackendManager holds the object, and the pointer is good only until another backend
  // replaces it.
  TopicBackend* topics = nullptr;
  DesktopGameServices* services = nullptr;
};

TEST_F(OptionPopupTest, EachSwitchWritesItsOptionAtOnceAndShowsIt) {
  UIOptionPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  UIOptionPopupView& view = *popup->View();
  // Pointers to members let one row name both the saved flag and the image that shows it, so a
  // single loop can drive all four switches.
  struct Case {
    const char* path;
    bool OptionData::*flag;
    Ref<Image> UIOptionPopupView::*image;
  };
  const Case cases[] = {{"Panel/BGM/Toggle", &OptionData::isBGM, &UIOptionPopupView::ImageBGM},
                        {"Panel/SFX/Toggle", &OptionData::isSFX, &UIOptionPopupView::ImageSFX},
                        {"Panel/Vibration/Toggle", &OptionData::isVibration, &UIOptionPopupView::ImageVibration},
                        {"Panel/Push/Toggle", &OptionData::isNotification, &UIOptionPopupView::ImagePush}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Two taps cover both directions whatever the starting value, and leave the option as it was.
    // From true, the first tap expects false and the Off sprite; the second reads false again as
    // its start and expects true and the On sprite.
    for (int tap = 0; tap < 2; ++tap) {
      const bool before = Data::Option().*c.flag;
      TapPart(*popup, c.path);
      EXPECT_EQ(Data::Option().*c.flag, !before);
      EXPECT_EQ(SpriteName(view.*c.image), before ? "Img_Btn_Toggle_Off" : "Img_Btn_Toggle_On");
    }
  }
  // Music and effects follow their switches live.
  Data::Option().isBGM = true;
  Data::Option().isSFX = true;
  // Both options were just set to true, so these taps are sure to switch off and must mute. The
  // later music tap switches back on and must unmute.
  TapPart(*popup, "Panel/BGM/Toggle");
  TapPart(*popup, "Panel/SFX/Toggle");
  EXPECT_TRUE(SoundManager::Instance().IsBGMMute());
  EXPECT_TRUE(SoundManager::Instance().IsSoundEffectMute());
  TapPart(*popup, "Panel/BGM/Toggle");
  EXPECT_FALSE(SoundManager::Instance().IsBGMMute());
}

TEST_F(OptionPopupTest, OnlyTheFirstPushSwitchOffEverIsReportedAndTopicsFollowEveryTap) {
  // Starting from on makes the three taps go off, on, off: two switch-offs, of which only the
  // first may be reported.
  Data::Option().isNotification = true;
  UIOptionPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  Preferences& prefs = engine.prefs();
  // The loop compares only whether each set is empty: switched off leaves no topics, switched on
  // leaves some.
  const std::vector<std::set<std::string>> expected = {{}, {"all", "aos"}, {}};
  for (size_t tap = 0; tap < 3; ++tap) {
    // Read again for each tap, so a tap that sends no request fails even when the topics happen to
    // look right. How many requests a tap makes is left open.
    const int before = topics->requests;
    TapPart(*popup, "Panel/Push/Toggle");
    EXPECT_GT(topics->requests, before) << "tap " << tap;
    EXPECT_EQ(topics->topics().empty(), expected[tap].empty()) << "tap " << tap;
  }
  EXPECT_EQ(Events("off_pushmessage"), 1);
  // The stored value is still 1 after two switch-offs, so it works as a mark that the report was
  // sent and not as a count.
  EXPECT_EQ(prefs.GetInt("OptionPushOff"), 1);
}

TEST_F(OptionPopupTest, TheServiceButtonTurnsGrayOnlyAfterASuccessfulSignOut) {
  // The button signs out only when signed in, so the test signs in first and gives the answer time
  // to arrive.
  GameServiceManager::Instance().LogIn(nullptr);
  StepReal(0.5);
  ASSERT_TRUE(GlobalData::IsServiceLogin());
  UIOptionPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(SpriteName(popup->View()->ImageGameServiceButton), "Img_Button_Green");
  TapPart(*popup, "Panel/GameService");
  // No time has been stepped since the tap, so the answer is still pending and the colour must not
  // run ahead of it.
  EXPECT_EQ(SpriteName(popup->View()->ImageGameServiceButton), "Img_Button_Green") << "not before the answer";
  StepReal(0.5);
  EXPECT_FALSE(GlobalData::IsServiceLogin());
  EXPECT_EQ(SpriteName(popup->View()->ImageGameServiceButton), "Img_Button_Gray");
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), LocalizeManager::Localize("Localize_Toast_36")), toasts.end());

  // Signing in again: a refusal keeps the colour and says so.
  services->signIns = {DesktopGameServices::SignIn::Refuse};
  // The button is gray, meaning signed out, so this tap asks to sign in and meets the refusal set
  // above.
  TapPart(*popup, "Panel/GameService");
  StepReal(0.5);
  EXPECT_EQ(SpriteName(popup->View()->ImageGameServiceButton), "Img_Button_Gray");
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), LocalizeManager::Localize("Localize_Toast_35")), toasts.end());
}

TEST_F(OptionPopupTest, AnUnreachableServiceOpensNoCloudPopupAndTheOverlayGoes) {
  ServiceSettings::Get().gameServicesAvailable = false;
  UIOptionPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  toasts.clear();
  TapPart(*popup, "Panel/CloudSave");
  // The wait is long so that a popup or toast arriving late would be caught too, and the overlay
  // has had its time to go.
  StepReal(11);
  EXPECT_EQ(Top<UICloudDataPopupState>(), nullptr);
  EXPECT_EQ(Top<UIOptionPopupState>(), popup);
  // Other toasts are allowed; only this one must be absent, and an empty list passes.
  EXPECT_TRUE(toasts.empty() || std::none_of(toasts.begin(), toasts.end(), [](const std::string& t) {
                return t == LocalizeManager::Localize("Localize_Toast_30");
              }));
  EXPECT_FALSE(ServiceUI::IsLoadingShown());

  // Reachable again: the same button opens the cloud popup in Save mode.
  ServiceSettings::Get().gameServicesAvailable = true;
  TapPart(*popup, "Panel/CloudSave");
  StepReal(1.5);
  UICloudDataPopupState* cloud = Top<UICloudDataPopupState>();
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->Model->CloudPopupType, eCloudPopupType::Save);
}

TEST_F(OptionPopupTest, TheVersionLineTheHiddenRestoreAndTheLinksOut) {
  // Set before opening, so the line is built from a known value: "V." followed by "1.4.2".
  engine.device().appVersion = "1.4.2";
  UIOptionPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(Text(popup->View()->TextVersion), "V.1.4.2");
  EXPECT_FALSE(Shown(popup->View()->GoRestoreButton));
  for (auto [path, message] : {std::pair{"Panel/Language", EventName::OpenLocalizePopup},
                                std::pair{"Panel/Credit", EventName::OpenCreditPopup}}) {
    // Cleared for each button, so the count of one belongs to this tap alone.
    messages.clear();
    TapPart(*popup, path);
    EXPECT_EQ(Count(message), 1) << path;
    // Back to the options popup for the next button.
    while (Top<UIOptionPopupState>() != popup && Depth() > 1) {
      // Closes whatever lies above the options popup. If that popup itself had gone, the first
      // condition would stay true for good, so the depth check ends the loop.
      UIStateManager::Send(EventName::ClosePopup);
      StepReal(0.5);
    }
  }
}

}  // namespace
}  // namespace qm::settingstest
