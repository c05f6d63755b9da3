// Broken or missing UI content: a popup without a template, a template field
// whose path finds nothing and a missing UI pool each leave their part empty,
// never crash, and say so once however often they are used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/json/json.h"
#include "foundation/event_name.h"
#include "ui/lobby_ui_base.h"
#include "ui/notice_icon.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/ui_toast.h"
#include "ui_fixture.h"

namespace qm::uitest {
namespace {

// The smallest view a popup state can name. No object ever carries it here, since the popup's
// template does not exist.
class PlainView : public UIBasePopupView<PopupModel> {
 public:
  void OnRefresh() override {}
};
// The name returned here is both the template that cannot be found and the text the test later
// looks for in the warnings.
class UINowherePopupState : public UIPopupSubState<PopupModel, PlainView> {
 public:
  std::string_view PopupName() const override { return "UINowherePopup"; }
};

class Lobby : public LobbyUI_Base {};

class BadContentTest : public UIFixture {
 protected:
  BadContentTest() {
    // Registered before the lobby is entered, so warnings raised while entering it are kept too.
    // The text arrives as a view and is copied into a string, because the tests read it long after
    // the callback has returned.
    listener = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
      if (kind == LogKind::Warning) warnings.emplace_back(text);
    });
    hub->SetNextStateImmediately<Lobby>();
    lobby = hub->GetCurState();
  }
  // The callback holds this object's address. The destructor body runs before the members go away,
  // so removing it here keeps a late log line from writing to a destroyed list.
  ~BadContentTest() override { Log::RemoveCallback(listener); }
  // Counts messages, not hits: a warning that holds the part twice still adds 1.
  int WarningsNaming(const std::string& part) const {
    int n = 0;
    for (const std::string& w : warnings) n += w.find(part) != std::string::npos;
    return n;
  }
  int listener = 0;
  std::vector<std::string> warnings;
  UIState_Base* lobby = nullptr;
};

TEST_F(BadContentTest, APopupWithoutATemplateOpensWithoutAViewAndIsReportedOnce) {
  for (int i = 0; i < 3; ++i) {
    UINowherePopupState* popup = lobby->AddPopup<UINowherePopupState>();
    ASSERT_NE(popup, nullptr) << "the popup still stands in its chain";
    EXPECT_EQ(popup->View(), nullptr);
    // Closing empties the chain, so the next round opens the popup afresh and gives the warning
    // another chance to repeat.
    UIStateManager::Send(EventName::ClosePopup);
    EXPECT_TRUE(lobby->IsEmptyPopup());
  }
  EXPECT_EQ(WarningsNaming("UINowherePopup"), 1);
}

TEST_F(BadContentTest, AFieldPathThatFindsNothingLeavesOnlyThatFieldEmptyAndIsReportedOnce) {
  // The notice mark with its counter's path misspelt.
  const std::string text = R"({"name": "BrokenMark", "transform": {"type": "RectTransform"},
    "components": [{"type": "UINoticeIcon", "Offset": "Offset", "GoNotice": "Offset/Dot",
                    "GoCount": "Offset/Cuont", "TextCount": "Offset/Count/Text"}],
    "children": [{"name": "Offset", "transform": {"type": "RectTransform"}, "children": [
      {"name": "Dot", "transform": {"type": "RectTransform"}},
      {"name": "Count", "transform": {"type": "RectTransform"}, "children": [
        {"name": "Text", "transform": {"type": "RectTransform"}, "components": [{"type": "Label"}]}]}]}]})";
  const ObjectTemplate broken("Test/BrokenMark", "test", ParseJson(text).value);
  Resources& resources = *engine.FindService<Resources>();
  // Two objects from the same template: the second must bind the same way without a second
  // warning.
  for (int i = 0; i < 2; ++i) {
    GameObject* object = resources.Instantiate(broken);
    ASSERT_NE(object, nullptr) << "a bad path does not refuse the template";
    UINoticeIcon& mark = *object->GetComponent<UINoticeIcon>();
    EXPECT_FALSE(mark.GoCount);
    ASSERT_TRUE(mark.GoNotice);
    ASSERT_TRUE(mark.TextCount);
    // Count is the mark type that would use the empty GoCount, so this call shows that the missing
    // field is passed over while Offset is still switched on.
    mark.OnRenewal(eNoticeMarkType::Count);
    EXPECT_TRUE(mark.Offset->gameObject().activeSelf());
    mark.OnRenewal(eNoticeMarkType::Notice);
    EXPECT_TRUE(mark.GoNotice->gameObject().activeSelf()) << "the fields that bound still work";
  }
  // The field and the path are counted separately, so the warning has to name both, and each just
  // once over two objects.
  EXPECT_EQ(WarningsNaming("GoCount"), 1);
  EXPECT_EQ(WarningsNaming("Offset/Cuont"), 1);
}

TEST_F(BadContentTest, WithoutTheUIPoolToastsShowNothingAndAreReportedOnce) {
  // Destroyed immediately, so that UIPool() already answers null on the next line and not only
  // after a frame.
  engine.world().DestroyImmediate(PoolManager::UIPool()->gameObject());
  ASSERT_EQ(PoolManager::UIPool(), nullptr);
  // The overlay comes and goes with each lobby; its missing view is told once.
  for (int i = 0; i < 2; ++i) {
    UIToastState* toasts = hub->AddSubStateImmediately<UIToastState>();
    ASSERT_NE(toasts, nullptr);
    EXPECT_EQ(toasts->View(), nullptr);
    UIStateManager::Send(EventName::OnToast, std::string("Not enough gold"));
    // A frame runs with the toast sent and no view to show it.
    engine.Step();
    hub->SetRemoveSubStateImmediately(toasts);
    EXPECT_EQ(hub->GetSubState<UIToastState>(), nullptr);
  }
  EXPECT_EQ(WarningsNaming("UIToastView"), 1);
}

}  // namespace
}  // namespace qm::uitest
