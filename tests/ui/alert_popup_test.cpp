// The alert dialog: requests as built by callers, the buttons each mask
// shows, the price with its coin, the order and count of the actions, the
// back key, the dialog removing itself past a popup above it or under the
// close lock, and its picture over the lobby.
#include <gtest/gtest.h>

#include "engine/render/framebuffer.h"
#include "foundation/event_name.h"
#include "ui/lobby_ui_base.h"
#include "ui/ui_alert_popup.h"
#include "ui_fixture.h"
#include "ui_test_states.h"

namespace qm::uitest {
namespace {

// The lobby as the alert's owner: opens it on its chain with AddPopup.
class AlertLobby : public LobbyUI_Base {
 public:
  // The base class handles the message first; the dialog is then added with the request's
  // parameters passed on untouched.
  void OnEvent(EventMessage& msg) override {
    LobbyUI_Base::OnEvent(msg);
    if (msg.Msg == EventName::OpenAlertPopup) AddPopup<UIAlertPopupState>(msg.InParams);
  }
};

class AlertPopupTest : public UIFixture {
 protected:
  // The state is set immediately rather than on a later frame, so GetCurState already returns the
  // AlertLobby that the tests keep in lobby.
  AlertPopupTest() {
    manager = &MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    hub->SetNextStateImmediately<AlertLobby>();
    lobby = hub->GetCurState();
  }
  // Returns whatever popup is on top after the message, or null when that is not an alert, so
  // callers can tell a request that opened nothing.
  UIAlertPopupState* Open(const AlertPopupParam& param) {
    UIStateManager::Send(EventName::OpenAlertPopup, param);
    return dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  }
  // A button missing from the view counts as hidden, the same as an inactive one.
  static bool Shown(const Ref<ButtonEx>& button) { return button && button->gameObject().activeSelf(); }
  UIManager* manager = nullptr;
  UIState_Base* lobby = nullptr;
};

// The masks add up one bit per button: 2 for close, 4 for confirm, 8 for cancel and 16 for ads.
// The default 6 is close with confirm, 12 is confirm with cancel and 24 is cancel with ads.
TEST_F(AlertPopupTest, RequestsAndTheButtonsEachMaskShows) {
  AlertPopupParam plain = AlertPopupParam::Create().SetDescription("Quit?");
  EXPECT_EQ(plain.PopupButtonMask, 6);
  EXPECT_EQ(plain.Title(), "Notice");
  EXPECT_EQ(plain.ConfirmText(), "OK");
  EXPECT_EQ(plain.CancelText(), "Cancel");
  EXPECT_TRUE(plain.AdsText().empty());
  EXPECT_EQ(plain.CoinType(), eCoinType::None);
  EXPECT_EQ(AlertPopupParam::Create().SetButtonType({ePopupButtonType::Confirm, ePopupButtonType::Cancel}).PopupButtonMask, 12);
  EXPECT_EQ(AlertPopupParam::Create().SetButtonType({ePopupButtonType::AdsOrCancel}).PopupButtonMask, 24);

  struct Case {
    AlertPopupParam param;
    bool close, confirm, cancel, ads, purchase, backKeyCloses;
  };
  // The back key needs a close or cancel button on the dialog and closing not switched off. The
  // second row allows closing but has confirm alone, so the key does nothing; the last row shows
  // close, yet SetPossibleClose(false) blocks the key.
  const Case cases[] = {
      {plain, true, true, false, false, false, true},
      {AlertPopupParam::Create().SetButtonType({ePopupButtonType::Confirm}).SetPossibleClose(true), false, true, false,
       false, false, false},
      {AlertPopupParam::Create().SetButtonType({ePopupButtonType::ConfirmOrCancel}), false, true, true, false, false, true},
      {AlertPopupParam::Create().SetButtonType({ePopupButtonType::AdsOrCancel}), false, false, true, true, false, true},
      {AlertPopupParam::Create().SetButtonType({ePopupButtonType::PurchaseOrClose}), true, false, false, false, true, true},
      {plain.SetPossibleClose(false), true, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    UIAlertPopupState* alert = Open(c.param);
    ASSERT_NE(alert, nullptr);
    UIAlertPopupView* view = alert->View();
    ASSERT_NE(view, nullptr) << "the view comes from the popup pool";
    SCOPED_TRACE(c.param.PopupButtonMask);
    EXPECT_EQ(Shown(view->ButtonClose), c.close);
    EXPECT_EQ(Shown(view->ButtonConfirm), c.confirm);
    EXPECT_EQ(Shown(view->ButtonCancel), c.cancel);
    EXPECT_EQ(Shown(view->ButtonAds), c.ads);
    EXPECT_EQ(Shown(view->ButtonPurchase), c.purchase);
    UIStateManager::Send(EventName::ClosePopup);
    EXPECT_EQ(lobby->IsEmptyPopup(), c.backKeyCloses);
    // This can leave behind a dialog that refuses the back key, and the next case must start with
    // an empty chain.
    lobby->RemoveAllPopup();
    if (!lobby->IsEmptyPopup()) {
      // A dialog the back key cannot close goes by a button.
      alert->View()->OnConfirmClick();
      EXPECT_TRUE(lobby->IsEmptyPopup());
    }
  }
}

// General format drops needless decimals: 300 shows as "300", not "300.00", while 0.99 keeps both
// digits.
TEST_F(AlertPopupTest, PriceShowsInGeneralFormatWithItsCoin) {
  UIAlertPopupState* alert = Open(AlertPopupParam::Create().SetButtonType({ePopupButtonType::Purchase}).SetPurchase(eCoinType::Gem, 300));
  ASSERT_TRUE(alert && alert->View());
  EXPECT_EQ(alert->View()->TextPurchase->text(), "300");
  EXPECT_EQ(alert->View()->ImagePurchase->spriteName(), "UI_Icon_Gem");
  lobby->ClearPopup();
  alert = Open(AlertPopupParam::Create().SetPurchase(eCoinType::Gold, 0.99f));
  EXPECT_EQ(alert->View()->TextPurchase->text(), "0.99");
  EXPECT_EQ(alert->View()->ImagePurchase->spriteName(), "UI_Icon_Gold");
}

// The close action runs before the confirm action, and a dialog runs them once. The back key runs
// close alone.
TEST_F(AlertPopupTest, ConfirmRunsCloseThenConfirmOnceAndTheBackKeyOnlyClose) {
  std::vector<std::string> calls;
  AlertPopupParam param = AlertPopupParam::Create()
                              .SetConfirmCallback([&] { calls.push_back("confirm"); })
                              .SetCancelCallback([&] { calls.push_back("cancel"); })
                              .SetCloseCallback([&] { calls.push_back("close"); });
  UIAlertPopupState* alert = Open(param);
  UIAlertPopupView* view = alert->View();
  ASSERT_TRUE(view->ButtonConfirm);
  // A tap on an inactive or disabled button would do nothing, so these two checks show the cause
  // before the call list fails.
  EXPECT_TRUE(view->ButtonConfirm->isActiveAndEnabled());
  EXPECT_TRUE(view->ButtonConfirm->IsInteractable());
  view->ButtonConfirm->Tap();
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "confirm"}));
  EXPECT_TRUE(lobby->IsEmptyPopup());
  // The view is still used after its dialog has closed, so this relies on the view outliving it.
  // Calling the handler directly skips the button and tests the guard against a repeat.
  view->OnConfirmClick();
  EXPECT_EQ(calls.size(), 2u) << "a second click runs nothing";

  calls.clear();
  // The same request opens again and its close action runs again, so the once-only rule belongs to
  // the opened dialog and not to the parameters.
  Open(param);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(calls, std::vector<std::string>{"close"}) << "the cancel action never runs on the back key";
}

// A dialog's own button must remove that dialog wherever it sits in the chain. Closing just the
// top popup would take away P1 here and leave an alert whose actions have already run.
TEST_F(AlertPopupTest, AButtonClosesItsOwnDialogPastAPopupAboveAndUnderTheCloseLock) {
  std::vector<std::string> calls;
  UIAlertPopupState* alert = Open(AlertPopupParam::Create()
                                      .SetConfirmCallback([&] { calls.push_back("confirm"); })
                                      .SetCloseCallback([&] { calls.push_back("close"); }));
  P1* above = lobby->AddPopup<P1>();
  ASSERT_EQ(lobby->Popup, above);
  alert->View()->OnConfirmClick();
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "confirm"}));
  EXPECT_EQ(lobby->Popup, above) << "the popup above stays, the dialog went";
  // The alert was the one popup beneath P1, so once it is unlinked P1 has no predecessor. A link
  // left in place would lead back to the closed dialog.
  EXPECT_EQ(above->PreState, nullptr);
  lobby->RemoveAllPopup();

  calls.clear();
  alert = Open(AlertPopupParam::Create()
                   .SetConfirmCallback([&] { calls.push_back("confirm"); })
                   .SetCloseCallback([&] { calls.push_back("close"); }));
  // The lock stops the ClosePopup message but not the dialog's own button, which has to get
  // through or the player would be stuck with a dead dialog.
  UIStateManager::Send(EventName::SetLockClosePopup, true);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_FALSE(lobby->IsEmptyPopup()) << "the lock holds against the back key";
  alert->View()->OnConfirmClick();
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "confirm"}));
  EXPECT_TRUE(lobby->IsEmptyPopup()) << "a dialog with spent buttons does not stay";
}

TEST_F(AlertPopupTest, DrawnOverTheLobbyAndGoneAfterConfirm) {
  Open(AlertPopupParam::Create().SetDescription("Leave the game?"));
  engine.StepSeconds(0.25);  // past the opening clip
  const Framebuffer& frame = Frame();
  SaveShot(frame, "alert_over_lobby");
  // Both pixels are copied out as values, so drawing the later frame cannot change what is
  // compared.
  Rgba8 centre = frame.GetPixel(270, 480);
  Rgba8 corner = frame.GetPixel(5, 5);
  EXPECT_TRUE(Near(centre, {0x33, 0x40, 0x5E, 255}, 24)) << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
  // The three channels are summed, so the limit of 60 out of 765 asks for a nearly black corner
  // whatever its tint.
  EXPECT_LT(int(corner.r) + corner.g + corner.b, 60) << "the corner is dimmed";
  dynamic_cast<UIAlertPopupState*>(lobby->Popup)->View()->OnConfirmClick();
  engine.StepSeconds(0.2);  // past the closing clip
  const Framebuffer& after = Frame();
  // Uses the same point, colour and tolerance as the first check, so a panel still fading near its
  // full colour would fail; that is why the closing clip is stepped past first.
  EXPECT_FALSE(Near(after.GetPixel(270, 480), {0x33, 0x40, 0x5E, 255}, 24)) << "the panel is gone";
}

}  // namespace
}  // namespace qm::uitest
