// Widgets the player presses or types into: button tints through a press,
// toggle groups keeping one on, the text input's editing and focus, and
// labels measuring themselves for layouts.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_support.h"

namespace qm {
namespace {

// Builds small widgets in a UiWorld, feeds them queued pointer, text and key input, and checks
// their state and the events they raise. The world's screen is 540 x 960 by default, so a tap at
// (270, 480) hits whatever is centred on the canvas, while (20, 20) lands on nothing. Queued input
// needs an engine step to arrive; calls made straight on a widget are mostly checked without one.
// The text input tests share a fixture that wires up the labels and records the events.
TEST(Button, TintFollowsPressAndInteractableAndNoneLeavesTheColourAlone) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& rt = w.MakeRect("Button", canvas, {0, 0}, {200, 100});
  Image& image = rt.gameObject().AddComponent<Image>();
  Button& button = rt.gameObject().AddComponent<Button>();
  const ColorBlock& colors = button.colors();
  EXPECT_EQ(image.transitionTint(), colors.normalColor);
  w.Press(270, 480);
  w.engine.Step();
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(image.transitionTint(), colors.pressedColor);
  w.Release(270, 480);
  w.engine.Step();
  EXPECT_EQ(image.transitionTint(), colors.normalColor);
  button.SetInteractable(false);
  // No frame is stepped here: changing interactable has to update the tint at once.
  EXPECT_EQ(image.transitionTint(), colors.disabledColor);
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  // A click made from code obeys interactable too, so a disabled button stays silent.
  button.Click();
  EXPECT_EQ(clicks, 0);
  button.SetInteractable(true);
  button.Click();
  EXPECT_EQ(clicks, 1);
  // The game's own colour is kept apart from the tint.
  image.SetColor(Color::Red());
  button.SetTransition(SelectableTransition::None);
  w.Press(270, 480);
  w.engine.Step();
  // The button is held down at this point, yet the tint is white and not the pressed colour.
  EXPECT_EQ(image.transitionTint(), Color::White());
  EXPECT_EQ(image.color(), Color::Red());
}

TEST(ToggleGroup, KeepsOneOnAndTellsTheListeners) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  ToggleGroup& group = w.MakeRect("Tabs", canvas, {0, 0}, {300, 100}).gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    // Tabs are 90 wide and 100 apart, at x 170, 270 and 370 on screen, so the middle tab lies
    // under the centre of the screen.
    RectTransform& rt = w.MakeRect("Tab" + std::to_string(i), group.transform(), {-100.0f + 100.0f * i, 0}, {90, 90});
    rt.gameObject().AddComponent<Image>();
    RectTransform& check = w.MakeRect("Check", rt, {0, 0}, {30, 30});
    Image& mark = check.gameObject().AddComponent<Image>();
    Toggle& t = rt.gameObject().AddComponent<Toggle>();
    t.SetGraphic(&mark);
    // State first, then group, then listener: one toggle is already on when the group is joined,
    // and the setup leaves nothing in the log.
    t.SetIsOnWithoutNotify(i == 0);
    t.SetGroup(&group);
    // The index is captured by value because the loop variable is gone by the time the listener
    // runs.
    t.onValueChanged().AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(&t);
  }
  EXPECT_TRUE(toggles[0]->graphic()->enabled());
  EXPECT_FALSE(toggles[1]->graphic()->enabled());

  w.Tap(270, 480);  // the second tab
  // The order matters: the old tab reports off before the new one reports on.
  EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+"}));
  EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
  EXPECT_FALSE(toggles[0]->graphic()->enabled());
  EXPECT_TRUE(toggles[1]->graphic()->enabled());

  // Tapping the tab that is on cannot switch the last one off...
  log.clear();
  w.Tap(270, 480);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(toggles[1]->isOn());
  // ... unless the group allows it.
  group.SetAllowSwitchOff(true);
  w.Tap(270, 480);
  // The log was still empty from the refused tap, so this single entry comes from the last one. No
  // other tab is switched on in its place.
  EXPECT_EQ(log, (std::vector<std::string>{"1-"}));
  EXPECT_FALSE(group.AnyTogglesOn());
}

// An input field of 400 x 80 in the middle of the screen, with one label for its text and one for
// the hint. Changes, ended edits and submits are recorded in separate lists, so a test can tell
// which of them an action raised.
struct FieldFixture : ::testing::Test {
  void SetUp() override {
    RectTransform& canvas = w.MakeCanvas();
    RectTransform& rt = w.MakeRect("Name", canvas, {0, 0}, {400, 80});
    rt.gameObject().AddComponent<Image>();
    RectTransform& textRect = w.MakeRect("Text", rt, {0, 0}, {380, 60});
    text = &textRect.gameObject().AddComponent<Label>();
    RectTransform& hintRect = w.MakeRect("Placeholder", rt, {0, 0}, {380, 60});
    placeholder = &hintRect.gameObject().AddComponent<Label>();
    placeholder->SetText("Your name");
    field = &rt.gameObject().AddComponent<InputField>();
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->onValueChanged().AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit().AddListener([this](const std::string& s) { ended.push_back(s); });
    field->onSubmit().AddListener([this](const std::string& s) { submitted.push_back(s); });
  }
  // Sends the text without giving focus, so a test has to tap or activate the field first.
  void Type(std::string_view s) {
    w.input->QueueText(s);
    w.engine.Step();
  }
  // Queues down and up together and runs one frame for both. The parameter is written qm::Key
  // because inside the class plain Key is this method; Key::Left still works in the tests, as a
  // name before :: is never looked up as a function.
  void Key(qm::Key k) {
    w.input->QueueKey(k, true);
    w.input->QueueKey(k, false);
    w.engine.Step();
  }

  // Before the world: ending an edit during shutdown still reports to them.
  std::vector<std::string> changes, ended, submitted;
  test::UiWorld w;
  InputField* field = nullptr;
  Label* text = nullptr;
  Label* placeholder = nullptr;
};

TEST_F(FieldFixture, TypedTextGoesInAtTheCaretAndShowsWithoutMarkup) {
  Type("ignored");  // no focus yet
  EXPECT_EQ(field->text(), "");
  w.Tap(270, 480);
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(w.engine.Service<EventSystem>().currentSelectedGameObject(), &field->gameObject());
  Type("h\xC3\xA9llo");  // a two-byte letter counts as one
  EXPECT_EQ(field->text(), "h\xC3\xA9llo");
  // Five letters in six bytes: the caret counts letters.
  EXPECT_EQ(field->caretPosition(), 5);
  Key(Key::Left);
  Key(Key::Left);
  // Two steps left put the caret at 3, between the two l's. Backspace takes the letter before it,
  // leaving the caret at 2.
  Key(Key::Backspace);
  EXPECT_EQ(field->text(), "h\xC3\xA9lo");
  Key(Key::Home);
  // Delete takes the letter after the caret, here the h at the start.
  Key(Key::Delete);
  EXPECT_EQ(field->text(), "\xC3\xA9lo");
  Key(Key::End);
  Type("<b>\n");  // markup shows as typed; a new line never goes in
  EXPECT_EQ(field->text(), "\xC3\xA9lo<b>");
  EXPECT_EQ(text->text(), field->text());
  EXPECT_FALSE(text->richText());
  EXPECT_FALSE(placeholder->enabled());
  EXPECT_EQ(changes.back(), field->text());
  EXPECT_TRUE(ended.empty());

  // The caret shows while focused and sits after the text it follows.
  Transform* caret = text->transform().Find("Caret");
  // The fixture makes no such child; the field adds it under its text label.
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(caret->gameObject().activeSelf());
  float atEnd = caret->position().x;
  Key(Key::Home);
  EXPECT_LT(caret->position().x, atEnd - 40);
  w.Tap(20, 20);
  EXPECT_FALSE(caret->gameObject().activeSelf());
}

TEST_F(FieldFixture, LimitSubmitEscapeAndTappingElsewhereEndTheEdit) {
  field->SetCharacterLimit(4);
  w.Tap(270, 480);
  Type("abcdef");
  // Text that runs over the limit is cut, not refused as a whole.
  EXPECT_EQ(field->text(), "abcd");
  Key(Key::Return);
  EXPECT_EQ(submitted, (std::vector<std::string>{"abcd"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"abcd"}));
  EXPECT_FALSE(field->isFocused());

  w.Tap(270, 480);
  Key(Key::Escape);
  // Escape ends the edit without submitting, so just one of the two counts has grown since Return.
  EXPECT_EQ(ended.size(), 2u);
  EXPECT_EQ(submitted.size(), 1u);

  w.Tap(270, 480);
  EXPECT_TRUE(field->isFocused());
  w.Tap(20, 20);  // nothing there: the field loses the focus
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 3u);

  // Set from code (the console puts a command in and the caret at its end).
  field->SetText("");
  EXPECT_TRUE(placeholder->enabled());
  field->ActivateInputField();
  field->SetText("go");
  field->SetCaretPosition(99);
  // A caret position past the end is clamped to the length of the text, 2 for \"go\".
  EXPECT_EQ(field->caretPosition(), 2);
}

TEST(Label, MeasuresItselfForLayoutsAndFitsItsText) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& rt = w.MakeRect("Line", canvas, {0, 0}, {10, 10});
  Label& label = rt.gameObject().AddComponent<Label>();
  label.SetFontSize(30);
  label.SetText("A few words that wrap");
  // The rectangle is only 10 wide, but the preferred width is that of the unwrapped line.
  float oneLine = label.GetPreferredWidth();
  EXPECT_GT(oneLine, 150);
  // At a width of 10000 nothing wraps, which makes this the height of a single line.
  float lineHeight = label.GetPreferredHeight(10000);
  EXPECT_GT(label.GetPreferredHeight(oneLine / 2), lineHeight * 1.5f);  // wraps onto more lines
  label.SetText("<b>A few</b> words that wrap");
  // The tolerance leaves room for bold letters having other widths than plain ones.
  EXPECT_NEAR(label.GetPreferredWidth(), oneLine, oneLine * 0.1f);  // tags take no room
  label.SetRichText(false);
  // The two tags add 7 characters to the 21 of the sentence, about a third more, so 15 percent is
  // a cautious bound.
  EXPECT_GT(label.GetPreferredWidth(), oneLine * 1.15f);  // shown as typed, tags and all

  ContentSizeFitter& fitter = rt.gameObject().AddComponent<ContentSizeFitter>();
  fitter.SetHorizontalFit(FitMode::PreferredSize);
  fitter.SetVerticalFit(FitMode::PreferredSize);
  label.SetRichText(true);
  label.SetText("Short");
  w.engine.Step();
  EXPECT_NEAR(rt.rect().width, label.GetPreferredWidth(), 0.01);
  // Height depends on wrapping, so it is compared at the width the fitter has already chosen.
  EXPECT_NEAR(rt.rect().height, label.GetPreferredHeight(rt.rect().width), 0.01);
  label.SetText("Something a lot longer");
  w.engine.Step();
  // A new text is enough for the next frame to fit the rectangle again; nothing asks for a rebuild
  // here.
  EXPECT_NEAR(rt.rect().width, label.GetPreferredWidth(), 0.01);
}

}  // namespace
}  // namespace qm
