// The language popup over the options popup on the shipped content: a
// button per offered language in its own name, Green for the current one;
// a tap on another switches the game at once (the open options popup's
// labels and a label shown later read the new language), tells the screens,
// keeps the popup open and survives a restart; the current one does nothing.
#include <gtest/gtest.h>

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "engine/render/sprite.h"
#include "foundation/event_name.h"
#include "popups/pvp_offers_settings/ui_language_popup.h"
#include "popups/pvp_offers_settings/ui_option_popup.h"
#include "settings_popup_fixture.h"

namespace qm::settingstest {
namespace {

constexpr int kFrench = 14;

class LanguagePopupTest : public SettingsPopupTest {
 protected:
  void SetUp() override { Start(); }
  UILanguageFrame* Frame(UILanguagePopupView& view, int language) {
    for (const Ref<UILanguageFrame>& f : view.LanguageFrames)
      if (f && f->systemLanguage == language) return f.Get();
    return nullptr;
  }
  // The text an options label shows.
  std::string OptionLabel(UIOptionPopupState& options, const char* path) {
    const Transform* part = options.View()->transform().Find(path);
    const Label* label = part ? part->gameObject().GetComponent<Label>() : nullptr;
    return label ? label->text() : std::string("<none>");
  }
};

TEST_F(LanguagePopupTest, OffersExactlyTheFourAuthoredLanguagesEachInItsOwnName) {
  UIStateManager::Send(EventName::OpenLocalizePopup);
  UILanguagePopupState* popup = Top<UILanguagePopupState>();
  ASSERT_TRUE(popup && popup->View());
  std::vector<int> offered;
  for (const Ref<UILanguageFrame>& f : popup->View()->LanguageFrames) {
    ASSERT_TRUE(f);
    offered.push_back(f->systemLanguage);
    EXPECT_EQ(Text(f->TextVersion), LocalizeManager::Localize(f->localKey));
    EXPECT_EQ(SpriteName(f->ImageButton), f->systemLanguage == LocalizeManager::kEnglish ? "Img_Button_Green" : "Img_Button_Wood");
  }
  EXPECT_EQ(offered, (std::vector<int>{LocalizeManager::kEnglish, kFrench, 15, 34}));
  EXPECT_EQ(Text(Frame(*popup->View(), kFrench)->TextVersion), "Français");
  EXPECT_EQ(Text(Frame(*popup->View(), 15)->TextVersion), "Deutsch");
  EXPECT_EQ(Text(Frame(*popup->View(), 34)->TextVersion), "Español");
}

TEST_F(LanguagePopupTest, ASwitchRewritesShownAndLaterLabelsAndARestartKeepsIt) {
  UIStateManager::Send(EventName::OpenOptionPopup);
  StepReal(0.8);  // the opening animation has ended
  UIOptionPopupState* options = Top<UIOptionPopupState>();
  ASSERT_TRUE(options && options->View());
  const std::string musicKey = "Localize_Option_Music";
  ASSERT_EQ(OptionLabel(*options, "Panel/BGM/Caption"), LocalizeManager::Localize(musicKey));
  Tap(*options->View()->transform().Find("Panel/Language")->gameObject().GetComponent<RectTransform>());
  StepReal(0.5);
  StepReal(0.8);
  UILanguagePopupState* popup = Top<UILanguagePopupState>();
  ASSERT_TRUE(popup && popup->View());

  // The current language's button does nothing.
  messages.clear();
  Tap(Frame(*popup->View(), LocalizeManager::kEnglish)->ImageButton);
  EXPECT_EQ(Count(EventName::OnLanguageClick), 0);
  EXPECT_EQ(Count(EventName::OnLanguageChange), 0);

  ResourceManager* resources = ResourceManager::Instance();
  const int clears = resources ? resources->fontClears() : 0;
  Tap(Frame(*popup->View(), kFrench)->ImageButton);
  EXPECT_EQ(LocalizeManager::Instance().systemLanguage, kFrench);
  EXPECT_EQ(User().systemLanguage, kFrench);
  if (resources) {
    EXPECT_EQ(resources->fontClears(), clears + 1);
  }
  EXPECT_EQ(Count(EventName::OnRefreshLobbyArena), 1);
  EXPECT_EQ(Count(EventName::OnLanguageChange), 1);
  EXPECT_EQ(Top<UILanguagePopupState>(), popup) << "stays open";
  for (const Ref<UILanguageFrame>& f : popup->View()->LanguageFrames)
    EXPECT_EQ(SpriteName(f->ImageButton), f->systemLanguage == kFrench ? "Img_Button_Green" : "Img_Button_Wood");

  // The options popup below, drawn before the switch, reads French now.
  EXPECT_EQ(OptionLabel(*options, "Panel/BGM/Caption"), "Musique");
  EXPECT_EQ(OptionLabel(*options, "Panel/SFX/Caption"), "Effets sonores");
  // And so does one opened afterwards.
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);
  UIStateManager::Send(EventName::OpenOptionPopup);
  options = Top<UIOptionPopupState>();
  ASSERT_TRUE(options && options->View());
  EXPECT_EQ(OptionLabel(*options, "Panel/Push/Caption"), "Notifications");
  EXPECT_EQ(OptionLabel(*options, "Panel/Vibration/Caption"), "Vibrations");

  Game().SaveData();
  EXPECT_EQ(SavedProfile()->User().systemLanguage, kFrench);
}

}  // namespace
}  // namespace qm::settingstest
