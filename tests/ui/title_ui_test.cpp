// The title's UI: loading progress on the bar and in percent, the start
// without a touch (also without a view), which title state routes popups,
// the back key, and the title drawn at half progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/game_constants.h"
#include "app/scene_ui.h"
#include "foundation/event_name.h"
#include "ui/title_ui.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_title.h"
#include "ui_fixture.h"

namespace qm::uitest {
namespace {

class TitleUITest : public UIFixture {
 protected:
  TitleUITest() {
    AddText("Localize_Terms_Title", "Terms of Service");
    RecordGameHub(gameHub);
  }
  // The title scene's root, which carries its view under the canvas root.
  UITitleView* MakeTitleScene() {
    manager = &MakeManager("Prefab/UI/UIRootTitle", eSceneType::Title);
    return engine.world().FindObjectOfType<UITitleView>();
  }
  void StartTitle() {
    hub->SetNextStateImmediately<TitleUI_Ready>();
    UIStateManager::Send(UIMessage::CompletedLoading);
  }
  int Gotos() const { return int(std::count(gameHub.begin(), gameHub.end(), std::string(EventName::OnGotoScene))); }
  std::vector<std::string> gameHub;
  UIManager* manager = nullptr;
};

TEST_F(TitleUITest, ProgressFillsTheBarAndShowsTheShareInGeneralFormat) {
  UITitleView* view = MakeTitleScene();
  ASSERT_NE(view, nullptr);
  StartTitle();
  ASSERT_TRUE(hub->IsState<TitleUI_Running>());
  ASSERT_NE(hub->GetSubState<UITitleState>(), nullptr);
  EXPECT_EQ(hub->GetSubState<UITitleState>()->View(), view);
  struct Case {
    float rate;
    float fill;
    const char* text;
  };
  const Case cases[] = {
      {0.9f, 0.9f, "90%"},
      {1.0f, 1.0f, "100%"},
      {0.87f, 0.87f, "87%"},
      {1.0f / 3.0f, 1.0f / 3.0f, "33.33333%"},
      {1.5f, 1.0f, "100%"},
      {-0.2f, 0.0f, "0%"},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, "0%"},
  };
  for (const Case& c : cases) {
    UIStateManager::Send(EventName::OnLoadingProgress, c.rate);
    EXPECT_FLOAT_EQ(view->SliderLoading->fillAmount(), c.fill) << c.text;
    EXPECT_EQ(view->TextLoading->text(), c.text);
  }
  EXPECT_EQ(view->TextVersion->text(), "V." + engine.device().appVersion);
  UIStateManager::Send(EventName::OnLoadingProgress, std::string("not a float"));
  EXPECT_EQ(view->TextLoading->text(), "0%") << "a wrong parameter type is ignored";
}

TEST_F(TitleUITest, CompletionStartsTheGameOnceWithOrWithoutAView) {
  MakeTitleScene();
  StartTitle();
  UIStateManager::Send(EventName::OnLoadingComplete);
  EXPECT_EQ(Gotos(), 1) << "completion before any progress still starts";

  // A title scene whose view is missing still goes on, by the sub-state itself.
  hub->SetNextStateImmediately<TitleUI_Ready>();
  engine.Step();
  engine.world().Destroy(engine.world().FindObjectOfType<UITitleView>()->gameObject());
  engine.Step();
  gameHub.clear();
  UIStateManager::Send(UIMessage::CompletedLoading);
  ASSERT_NE(hub->GetSubState<UITitleState>(), nullptr);
  EXPECT_EQ(hub->GetSubState<UITitleState>()->View(), nullptr);
  UIStateManager::Send(EventName::OnLoadingComplete);
  EXPECT_EQ(Gotos(), 1);
}

TEST_F(TitleUITest, OnlyTheRunningTitleRoutesPopupsAndFindsTheFirstStartOnesByName) {
  MakeTitleScene();
  hub->SetNextStateImmediately<TitleUI_Ready>();
  UIStateManager::Send(EventName::OpenAlertPopup, AlertPopupParam::Create());
  EXPECT_TRUE(hub->GetCurState()->IsEmptyPopup()) << "the ready title opens no alert";
  UIStateManager::Send(UIMessage::CompletedLoading);
  UIState_Base* title = hub->GetCurState();
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_TRUE(title->IsEmptyPopup()) << "the back key with nothing open does nothing";

  // The first-start popups are built in a later layer; the title finds them by name.
  UIStateManager::Send(EventName::OpenTermsPopup, PopupCallback());
  EXPECT_TRUE(title->IsEmptyPopup()) << "nothing registered, nothing opens";
  UIPopupRegistry::Current().Add<UIAlertPopupState>("UITermsPopupState");
  UIPopupRegistry::Current().Add<UIAlertPopupState>("UIATTPopupState");
  UIStateManager::Send(EventName::OpenATTPopup, PopupCallback());
  UIStateManager::Send(EventName::OpenTermsPopup, PopupCallback());
  ASSERT_NE(dynamic_cast<UIAlertPopupState*>(title->Popup), nullptr);
  EXPECT_NE(dynamic_cast<UIAlertPopupState*>(title->Popup->PreState), nullptr) << "two popups stack";
  title->RemoveAllPopup();
  UIPopupRegistry::Current().Remove("UITermsPopupState");
  UIPopupRegistry::Current().Remove("UIATTPopupState");
}

TEST_F(TitleUITest, TheTitleAtHalfProgressHasItsFillLeftOfTheMiddle) {
  MakeTitleScene();
  StartTitle();
  UIStateManager::Send(EventName::OnLoadingProgress, 0.5f);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "title_half");
  // The bar is 420 pixels wide around the middle, its centre 150 pixels above the bottom.
  Rgba8 fill = frame.GetPixel(150, 810);
  Rgba8 track = frame.GetPixel(390, 810);
  EXPECT_TRUE(Near(fill, {0xF2, 0xA9, 0x3B, 255}, 40)) << int(fill.r) << "," << int(fill.g) << "," << int(fill.b);
  EXPECT_FALSE(Near(track, {0xF2, 0xA9, 0x3B, 255}, 40)) << int(track.r) << "," << int(track.g) << "," << int(track.b);
}

}  // namespace
}  // namespace qm::uitest
