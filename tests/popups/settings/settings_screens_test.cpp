// The settings popups as a player sees them, checked by pixels of drawn
// frames: the options switches on and off, the cloud popup's gray button
// while it cools down, and the language popup after a switch to French.
// QM_UI_SHOTS=<folder> keeps the frames as PNG files.
#include <gtest/gtest.h>

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/option_data.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "foundation/global_data.h"
#include "popups/pvp_offers_settings/ui_cloud_data_popup.h"
#include "popups/pvp_offers_settings/ui_language_popup.h"
#include "popups/pvp_offers_settings/ui_option_popup.h"
#include "settings_popup_fixture.h"

namespace qm::settingstest {
namespace {

// Drives three settings popups through their open events, takes each popup's state from the top of
// the stack and samples single pixels of a drawn frame. The options and cloud tests put their data
// in place before sending the event, while the language test opens first and then taps a language.
// Colors are compared with a tolerance of 30, so small differences in drawing do not fail a test.
const Rgba8 kGreen{0x4C, 0xAF, 0x6A, 255};
const Rgba8 kGray{0x9A, 0xA0, 0xA6, 255};
const Rgba8 kWood{0xA0, 0x52, 0x2D, 255};
const Rgba8 kToggleOff{0x6E, 0x76, 0x87, 255};

// Used in failure messages; alpha is left out, so kGreen prints as 76,175,106.
std::string Str(Rgba8 c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

class SettingsScreensTest : public SettingsPopupTest {
 protected:
  void SetUp() override {
    Start();
    GlobalData::Data().IsTestMode = false;
  }
};

TEST_F(SettingsScreensTest, TheOptionsSwitchesShowOnAndOff) {
  Data::Option().isBGM = true;
  Data::Option().isSFX = false;
  Data::Option().isVibration = true;
  Data::Option().isNotification = false;
  UIStateManager::Send(EventName::OpenOptionPopup);
  UIOptionPopupState* options = Top<UIOptionPopupState>();
  ASSERT_TRUE(options && options->View());
  const Framebuffer& frame = Shot("options_toggles");
  const UIOptionPopupView& view = *options->View();
  // Holds a reference to the view's image slot instead of a copy, which is fine because the view
  // outlives the loop.
  struct Case {
    const Ref<Image>& image;
    Rgba8 color;
  };
  for (const Case& c : {Case{view.ImageBGM, kGreen}, Case{view.ImageSFX, kToggleOff}, Case{view.ImageVibration, kGreen},
                        Case{view.ImagePush, kToggleOff}}) {
    ASSERT_TRUE(c.image);
    // The point lies off the middle of the switch, and the same point is read for both states, so
    // only the fill color decides.
    const Rgba8 got = Pixel(frame, *c.image.Get(), 0.15f, 0.5f);
    EXPECT_TRUE(uitest::Near(got, c.color, 30)) << Str(got);
  }
}

TEST_F(SettingsScreensTest, TheCloudPopupCoolingDownShowsAGrayCountdown) {
  GlobalData::SetCloudSaveTime(UtilTime::Now() - TimeSpan::FromSeconds(175));
  UIStateManager::Send(EventName::OpenCloudDataPopup, eCloudPopupType::Save, PopupCallback());
  UICloudDataPopupState* cloud = Top<UICloudDataPopupState>();
  ASSERT_TRUE(cloud && cloud->View());
  const Framebuffer& frame = Shot("cloud_cool_down");
  const Rgba8 button = Pixel(frame, *cloud->View()->ImageConfirmButton.Get(), 0.06f, 0.5f);
  EXPECT_TRUE(uitest::Near(button, kGray, 30)) << Str(button);
  // With 175 seconds already gone, "02:0" accepts 2:00 to 2:09 left, which fits a wait of about
  // 300 seconds (300 - 175 = 125, or 02:05). The open last digit absorbs the time the test itself
  // takes.
  EXPECT_NE(Text(cloud->View()->TextConfirm).find("02:0"), std::string::npos) << Text(cloud->View()->TextConfirm);
}

TEST_F(SettingsScreensTest, TheLanguagePopupAfterASwitchToFrench) {
  UIStateManager::Send(EventName::OpenLocalizePopup);
  UILanguagePopupState* popup = Top<UILanguagePopupState>();
  ASSERT_TRUE(popup && popup->View());
  StepReal(0.8);
  UILanguageFrame* french = nullptr;
  UILanguageFrame* english = nullptr;
  for (const Ref<UILanguageFrame>& f : popup->View()->LanguageFrames) {
    // 14 is the id of the French entry, which the "Français" check at the end confirms.
    if (f && f->systemLanguage == 14) french = f.Get();
    if (f && f->systemLanguage == LocalizeManager::kEnglish) english = f.Get();
  }
  ASSERT_TRUE(french && english);
  // The frame pointers found above are read again after this tap, so the switch has to redraw the
  // same frames in place.
  Tap(french->ImageButton);
  const Framebuffer& frame = Shot("language_after_switch");
  const Rgba8 fr = Pixel(frame, *french->ImageButton.Get(), 0.04f, 0.5f);
  const Rgba8 en = Pixel(frame, *english->ImageButton.Get(), 0.04f, 0.5f);
  EXPECT_TRUE(uitest::Near(fr, kGreen, 30)) << Str(fr);
  EXPECT_TRUE(uitest::Near(en, kWood, 30)) << Str(en);
  EXPECT_EQ(Text(french->TextVersion), "Français");
}

}  // namespace
}  // namespace qm::settingstest
