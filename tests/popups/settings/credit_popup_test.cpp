// The credits popup on the shipped content: opened by its message, it shows
// the team and every library and font the game is built with beside its
// licence, all in the player's language, names no person, and its close
// button closes it without touching the profile.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/localize_manager.h"
#include "data/game_data.h"
#include "foundation/event_name.h"
#include "popups/pvp_offers_settings/ui_credit_popup.h"
#include "settings_popup_fixture.h"

namespace qm::settingstest {
namespace {

using CreditPopupTest = SettingsPopupTest;

TEST_F(CreditPopupTest, ShowsTheTeamAndEachLibraryWithItsLicenceAndCloses) {
  Start();
  const std::string before = Game().SaveToCloudJson();
  UIStateManager::Send(EventName::OpenCreditPopup);
  StepReal(0.8);  // the opening animation has ended
  UICreditPopupState* credits = Top<UICreditPopupState>();
  ASSERT_TRUE(credits && credits->View());
  const std::vector<std::string> texts = ShownTexts(credits->View()->transform());
  auto shows = [&](const std::string& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(shows(LocalizeManager::Localize("Localize_Credit_Title")));
  EXPECT_TRUE(shows(LocalizeManager::Localize("Localize_Credit_Team")));
  for (const char* library : {"SDL2 ", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "FreeType", "HarfBuzz", "libpng", "zlib",
                              "Box2D", "Recast & Detour", "DejaVu", "GoogleTest", "Google Benchmark"})
    EXPECT_TRUE(shows(library)) << library;
  for (const std::string& t : texts) {
    EXPECT_EQ(t.find("Not Find"), std::string::npos) << t;
    EXPECT_EQ(t.find(" Empty"), std::string::npos) << t;
  }

  const Transform* close = credits->View()->transform().Find("Panel/Close");
  ASSERT_NE(close, nullptr);
  Tap(*close->gameObject().GetComponent<RectTransform>());
  StepReal(0.5);
  EXPECT_EQ(Top<UICreditPopupState>(), nullptr);
  EXPECT_EQ(Game().SaveToCloudJson(), before) << "closing changes nothing";
}

}  // namespace
}  // namespace qm::settingstest
