// The popup triad's wiring: the model kept per state object, the opener's
// close action run once however the popup closes, a popup without a
// template still working, and a close action that opens a popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/event_name.h"
#include "ui/lobby_ui_base.h"
#include "ui/ui_popup_sub_state.h"
#include "ui_fixture.h"

namespace qm::uitest {
namespace {

class CountingModel : public PopupModel {
 public:
  int enters = 0;
  void OnEnter(PopupCallback callback) override {
    ++enters;
    PopupModel::OnEnter(std::move(callback));
  }
};

class NoView : public UIBasePopupView<CountingModel> {
 public:
  void OnRefresh() override {}
};

// A popup whose template does not exist: it stands in its chain without a view.
class UIMissingPopupState : public UIPopupSubState<CountingModel, NoView> {
 public:
  std::string_view PopupName() const override { return "UIMissingPopup"; }
};
class UIOtherPopupState : public UIPopupSubState<CountingModel, NoView> {
 public:
  std::string_view PopupName() const override { return "UIOtherPopup"; }
};

class TestLobby : public LobbyUI_Base {};

class PopupTriadTest : public UIFixture {
 protected:
  PopupTriadTest() {
    hub->SetNextStateImmediately<TestLobby>();
    lobby = hub->GetCurState();
  }
  UIMissingPopupState* Open(PopupCallback callback) {
    return lobby->AddPopup<UIMissingPopupState>(MakeParamSet(std::move(callback)));
  }
  UIState_Base* lobby = nullptr;
};

TEST_F(PopupTriadTest, CloseActionRunsOnceByTheBackKeyAndNoneAfterADefaultReopen) {
  int closes = 0;
  UIMissingPopupState* popup = Open(PopupCallback().SetCloseCallback([&] { ++closes; }));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->View(), nullptr) << "no template: no view";
  CountingModel* model = popup->Model.get();
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(lobby->IsEmptyPopup()) << "the back key closes a popup without a view";
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(closes, 1);

  // Opened again with no callback record at all: the same model, empty actions.
  UIMissingPopupState* again = lobby->AddPopup<UIMissingPopupState>();
  EXPECT_EQ(again, popup) << "the stored state object is reused";
  EXPECT_EQ(again->Model.get(), model) << "and its model with it";
  EXPECT_EQ(model->enters, 2);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(closes, 1) << "a default record runs nothing";

  // A parameter of another type gives empty actions too.
  lobby->AddPopup<UIMissingPopupState>(MakeParamSet(std::string("not a callback")));
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(closes, 1);
}

TEST_F(PopupTriadTest, CloseActionRunsOnceWhenTheOwnerLeaves) {
  int closes = 0;
  Open(PopupCallback().SetCloseCallback([&] { ++closes; }));
  lobby->AddPopup<UIOtherPopupState>();
  class NextLobby : public LobbyUI_Base {};
  hub->SetNextStateImmediately<NextLobby>();
  EXPECT_EQ(closes, 1);
  engine.Step();
  EXPECT_EQ(closes, 1);
}

TEST_F(PopupTriadTest, ACloseActionThatOpensAPopupLeavesOnlyTheNewOneActive) {
  UIOtherPopupState* below = lobby->AddPopup<UIOtherPopupState>();
  UISubState_Base* opened = nullptr;
  UIMissingPopupState* closing = Open(PopupCallback().SetCloseCallback([&] { opened = lobby->AddPopup<UIOtherPopupState>(); }));
  ASSERT_NE(closing, nullptr);
  EXPECT_FALSE(below->IsActive);
  UIStateManager::Send(EventName::ClosePopup);
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(opened, below) << "a second object of the type";
  EXPECT_EQ(lobby->Popup, opened);
  EXPECT_EQ(opened->PreState, below);
  EXPECT_TRUE(opened->IsActive);
  EXPECT_FALSE(below->IsActive) << "the covered popup must not take input under the new one";
  EXPECT_EQ(below->AddPopup<UIMissingPopupState>(), nullptr) << "so it opens nothing";
}

}  // namespace
}  // namespace qm::uitest
