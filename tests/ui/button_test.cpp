// The animated button on real time (the game's time scale at 0), the game
// button's message and sound, and the content panel's actions.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "ui/lobby_ui_base.h"
#include "ui/popup_contents.h"
#include "ui/zv_button.h"
#include "ui_fixture.h"
#include "ui_test_states.h"

namespace qm::uitest {
namespace {

class ButtonTest : public UIFixture {
 protected:
  ButtonTest() {
    // Each Step advances real time by 0.02 seconds. With the time scale at 0, scaled time stands
    // still, so a tween running on it would never move and the scale checks would fail.
    engine.SetFrameClock(std::make_unique<FixedFrameClock>(0.02));
    engine.time().timeScale = 0;
    GameObject& object = engine.world().CreateObject("Button", nullptr, std::make_unique<RectTransform>());
    button = &object.AddComponent<ButtonEx>();
  }
  float Scale() const { return button->transform().localScale().x; }
  void Press() {
    PointerEventData data;
    button->OnPointerDown(data);
  }
  void Release() {
    PointerEventData data;
    button->OnPointerUp(data);
  }
  // Adding 0.5 rounds to the nearest step, so a quotient that falls just below a whole number does
  // not lose a frame: 0.1 seconds gives int(5.5), 5 steps.
  void StepSeconds(double seconds) {
    for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine.Step();
  }
  ButtonEx* button = nullptr;
};

TEST_F(ButtonTest, PressShrinksAndReleaseSpringsBackOnRealTime) {
  Press();
  StepSeconds(0.04);
  // The full shrink is 0.04 over 0.1 seconds; after 0.04 seconds it is 0.04 * 0.4 = 0.016, which
  // leaves 0.984.
  EXPECT_NEAR(Scale(), 0.984f, 1e-3) << "a straight press, 40 % through";
  StepSeconds(0.06);
  EXPECT_NEAR(Scale(), 0.96f, 1e-3);
  Release();
  // The release takes 0.2 seconds. Half way it stands as far above 1 as the press went below it, 1
  // + 0.04, and then settles at 1.
  StepSeconds(0.1);
  EXPECT_NEAR(Scale(), 1.04f, 1e-3) << "the middle of the release overshoots by the whole shrink";
  StepSeconds(0.1);
  EXPECT_NEAR(Scale(), 1.0f, 1e-3);
}

TEST_F(ButtonTest, QuickPressesReuseOneTweenAndNoAnimationMeansNoChange) {
  Press();
  StepSeconds(0.04);
  // The handle is kept so that it can be compared after a release and a second press have
  // interrupted the first animation.
  TweenOf<Vector3> first = button->inTweener();
  Release();
  Press();
  EXPECT_EQ(button->inTweener(), first) << "the same press tween, restarted";
  StepSeconds(0.1);
  EXPECT_NEAR(Scale(), 0.96f, 1e-3);

  // Switched off while the button is held at 0.96. The 0.2 seconds that follow would be enough for
  // a whole release, so an unchanged scale means that none was started.
  button->isAnimation = false;
  Release();
  StepSeconds(0.2);
  EXPECT_NEAR(Scale(), 0.96f, 1e-3) << "no animation: the scale stays";
}

TEST_F(ButtonTest, ANonInteractableButtonDoesNotShrinkButStillSendsAndSounds) {
  class Lobby : public LobbyUI_Base {};
  hub->SetNextStateImmediately<Lobby>();
  UIState_Base* lobby = hub->GetCurState();
  // Gives the button's ClosePopup message something to close, which makes its arrival visible.
  lobby->AddPopup<P1>();

  button->SetInteractable(false);
  button->msg = std::string(EventName::ClosePopup);
  Press();
  StepSeconds(0.1);
  EXPECT_FLOAT_EQ(Scale(), 1.0f) << "no shrink while not interactable";
  button->Tap();
  EXPECT_TRUE(lobby->IsEmptyPopup()) << "its message closed the top popup";
  EXPECT_EQ(LastEffectClip(), "ui_click") << "the standard click";

  button->soundName = "Sound_SFX_UI_Custom";
  // Without a message the second tap is about the sound alone.
  button->msg.clear();
  button->Tap();
  EXPECT_EQ(LastEffectClip(), "ui_reward") << "a set sound name plays that sound instead of silencing the click";
}

TEST_F(ButtonTest, ContentPanelRunsItsActionsOnEveryPressAndIgnoresClicksWithoutAModel) {
  GameObject& object = engine.world().CreateObject("Panel", nullptr, std::make_unique<RectTransform>());
  auto& panel = object.AddComponent<Zorvant::UIATTPopupContents>();
  int confirms = 0, closes = 0, cancels = 0;
  // Not checked on its own: had it run an action, the later count of confirms would be 3 instead
  // of 2.
  panel.OnConfirmClick();  // no model yet: nothing
  Zorvant::UIATTPopupContentsModel model("s", "t", "d1", "d2", "d3", "c");
  model.SetPopupCallback(Zorvant::PopupCallback::Create()
                             .SetConfirmCallback([&] { ++confirms; })
                             .SetCloseCallback([&] { ++closes; })
                             .SetCancelCallback([&] { ++cancels; }));
  panel.OnEnter(model);
  panel.OnConfirmClick();
  panel.OnConfirmClick();
  panel.OnBGClick();
  panel.OnCloseClick();
  panel.OnCancelClick();
  EXPECT_EQ(confirms, 2);
  EXPECT_EQ(closes, 2) << "the background and the close button run the same close action";
  EXPECT_EQ(cancels, 1);
  // Leaving takes the actions away again; the confirm after it must not raise the count.
  panel.OnExit();
  panel.OnConfirmClick();
  EXPECT_EQ(confirms, 2);
}

}  // namespace
}  // namespace qm::uitest
