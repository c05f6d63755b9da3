// The console's panel from the test build's own scene, on the game's UI
// engine with the shipped tables: it slides in with the console key and out
// again, keeps the keyboard from the game while open, lists matching names
// with the highlighted one in yellow, and a tapped name fills the line.
#include <gtest/gtest.h>

#include <string>

#include "devtools/console.h"
#include "devtools/devtools_components.h"
#include "devtools/ui_ostrel.h"
#include "engine/input/input_state.h"
#include "engine/render/framebuffer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "lobby_fixture.h"

namespace qm::lobbytest {
namespace {

constexpr Rgba8 kHistoryBackground{0x1A, 0x24, 0x36, 255};
constexpr Rgba8 kYellow{255, 235, 4, 255};

class ConsolePanelTest : public LobbyFixture {
 protected:
  void SetUp() override {
    StartProfile();
    RegisterDevtoolsComponents(engine.Service<ComponentRegistry>());
    ASSERT_TRUE(LoadDevToolsScene(engine));
    engine.StepFrames(40);  // the panel's first hide slides out and ends inactive
    panel = UIOstrel::Instance();
    ASSERT_NE(panel, nullptr);
  }
  InputState& Input() { return engine.Service<InputState>(); }
  void Press(Key key) {
    Input().QueueKey(key, true);
    engine.Step();
    Input().QueueKey(key, false);
  }
  void TypeText(const std::string& text) {
    Input().QueueText(text);
    engine.Step();
  }
  Rgba8 Pixel(int x, int yFromTop) { return Frame().GetPixel(x, yFromTop); }
  // Any pixel of a row band near the colour.
  bool BandHas(int top, int bottom, Rgba8 colour) {
    const Framebuffer& frame = Frame();
    for (int y = top; y < bottom; ++y)
      for (int x = 8; x < 200; ++x)
        if (uitest::Near(frame.GetPixel(x, y), colour, 20)) return true;
    return false;
  }
  int ShownLines() const {
    int shown = 0;
    for (UIOstrelHelp* line : panel->helpLines()) shown += line->gameObject().activeSelf() ? 1 : 0;
    return shown;
  }

  UIOstrel* panel = nullptr;
};

TEST_F(ConsolePanelTest, TheConsoleKeySlidesThePanelInAndOut) {
  const Rgba8 before = Pixel(270, 100);
  ASSERT_FALSE(panel->inner()->gameObject().activeSelf());
  Press(Key::Backquote);
  engine.StepFrames(15);
  EXPECT_GT(panel->inner()->anchoredPosition().y, 0);  // still on its way
  engine.StepFrames(16);
  EXPECT_FLOAT_EQ(panel->inner()->anchoredPosition().y, 0);
  EXPECT_TRUE(uitest::Near(Pixel(270, 100), kHistoryBackground, 2));

  // Closing half-way through a new opening slides out from where it stands.
  Press(Key::Backquote);
  engine.StepFrames(31);
  EXPECT_FALSE(panel->inner()->gameObject().activeSelf());
  EXPECT_EQ(Pixel(270, 100), before);
  Press(Key::Backquote);
  engine.StepFrames(10);
  const float midway = panel->inner()->anchoredPosition().y;
  Press(Key::Backquote);
  engine.Step();
  EXPECT_GE(panel->inner()->anchoredPosition().y, midway);
  EXPECT_LT(panel->inner()->anchoredPosition().y, panel->inner()->size().y * 1.2f);
  engine.StepFrames(31);
  EXPECT_FALSE(panel->inner()->gameObject().activeSelf());
}

TEST_F(ConsolePanelTest, WhileOpenTheKeysAreTheConsolesAndTypedLinesRun) {
  Press(Key::Backquote);
  engine.StepFrames(31);
  EXPECT_EQ(panel->GetInput(), "");
  // The game hears no key while the panel is open: Escape is no back key.
  Input().QueueKey(Key::Escape, true);
  engine.Step();
  EXPECT_FALSE(Input().backKeyDown());
  EXPECT_TRUE(Input().RawKeyDown(Key::Escape));
  Input().QueueKey(Key::Escape, false);
  engine.Step();

  const int gold = User().gold;
  TypeText("Gold 1000");
  EXPECT_EQ(panel->GetInput(), "Gold 1000");
  Press(Key::Return);
  engine.Step();
  EXPECT_EQ(User().gold, gold + 1000);
  EXPECT_EQ(panel->GetInput(), "");
  EXPECT_EQ(panel->historyLabel()->text(), "\nGold 1000");
  EXPECT_TRUE(panel->input()->isFocused());  // the line keeps the keyboard for the next one

  Press(Key::Backquote);
  engine.Step();
  Input().QueueKey(Key::Escape, true);
  engine.Step();
  EXPECT_TRUE(Input().backKeyDown());  // closed: the game hears its keys again
}

TEST_F(ConsolePanelTest, CandidateLinesAreMadeOnceAndOnlyHiddenLater) {
  Press(Key::Backquote);
  engine.StepFrames(31);
  TypeText("OX_");
  ASSERT_EQ(panel->helpLines().size(), 5u);  // the five OX_ built-ins
  EXPECT_EQ(ShownLines(), 5);
  EXPECT_EQ(panel->helpLines()[0]->text(), "OX_INFO");
  EXPECT_TRUE(BandHas(292, 316, kYellow));  // the first line, highlighted
  Press(Key::Down);
  engine.Step();
  EXPECT_FALSE(BandHas(292, 316, kYellow));
  EXPECT_TRUE(BandHas(316, 340, kYellow));

  Press(Key::Backspace), Press(Key::Backspace), Press(Key::Backspace);  // "O" lists more names
  const size_t made = panel->helpLines().size();
  EXPECT_GT(made, 5u);
  TypeText("Gold");
  EXPECT_EQ(panel->helpLines().size(), made);
  EXPECT_EQ(ShownLines(), 1);
  EXPECT_EQ(panel->helpLines()[0]->text(), "Gold");

  // A tap on a line fills the input with its name and a blank.
  PointerEventData tap;
  EventSystem::Execute(&panel->helpLines()[0]->gameObject(), UiEventType::PointerClick, tap);
  engine.Step();
  EXPECT_EQ(panel->GetInput(), "Gold ");
  EXPECT_EQ(ShownLines(), 0);

  // Opening again starts from an empty line with no candidates.
  Press(Key::Backquote);
  engine.StepFrames(31);
  Press(Key::Backquote);
  engine.StepFrames(31);
  EXPECT_EQ(panel->GetInput(), "");
  EXPECT_EQ(ShownLines(), 0);
}

TEST_F(ConsolePanelTest, TheOpeningKeyIsNotTyped) {
  Input().QueueKey(Key::Backquote, true);
  Input().QueueText("`");  // what a window sends with the key
  engine.Step();
  Input().QueueKey(Key::Backquote, false);
  engine.StepFrames(2);
  EXPECT_TRUE(Ostrel::Console::singleton->IsOpen());
  EXPECT_EQ(panel->GetInput(), "");
}

}  // namespace
}  // namespace qm::lobbytest
