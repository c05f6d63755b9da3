/*
 * Draws the console panel and forwards its input line's events to Ostrel::Console. SwitchUI opens
 * and closes it: Show and Hide each start a slide, which Update advances, and claim or release the
 * keyboard. Candidate lines are instantiated on demand, kept in helpList_ and reused, so clearing
 * them only hides them. Regaining focus and dropping the character typed by the console key are
 * left to LateUpdate.
 */
#include "devtools/ui_ostrel.h"

#include <algorithm>

#include "devtools/console.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace qm {
namespace {

// An empty path, a missing object and a missing component all give null, so callers treat each
// part of the panel as optional.
template <class T>
T* At(const Transform& root, const std::string& path) {
  Transform* t = path.empty() ? nullptr : root.Find(path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// The console's yellow and white: the highlighted line and the others.
constexpr Color kHighlight = Ostrel::ConsoleColor::Yellow;
constexpr Color kPlain = Ostrel::ConsoleColor::White;

}  // namespace

// ---- UIOstrelHelp

bool UIOstrelHelp::LoadFields(const Fields& fields) {
  helpTextPath_ = fields.String("helpText", helpTextPath_);
  return true;
}

void UIOstrelHelp::Awake() {
  if (Button* button = gameObject().GetComponent<Button>()) button->onClick().AddListener([this] { SetHelpToInputField(); });
}

void UIOstrelHelp::Show(const std::string& text, int fontSize) {
  gameObject().SetActive(true);
  // Kept apart from the label, so a tap still enters the right name when the label is missing.
  text_ = text;
  if (Label* label = At<Label>(transform(), helpTextPath_)) {
    label->SetText(text);
    label->SetFontSize(fontSize);
  }
}

void UIOstrelHelp::Hide() { gameObject().SetActive(false); }

void UIOstrelHelp::SetHelpToInputField() {
  UIOstrel* view = UIOstrel::Instance();
  if (!view) return;
  // The added blank lets an argument be typed straight after the name. ClearHelp follows, so the
  // candidates end up hidden whatever the changed text brought up.
  view->SetInputField(text_, true);
  view->ClearHelp();
}

// ---- UIOstrel

bool UIOstrel::LoadFields(const Fields& fields) {
  innerPath_ = fields.String("Inner", innerPath_);
  historyPath_ = fields.String("historyText", historyPath_);
  inputPath_ = fields.String("inputField", inputPath_);
  placeholderPath_ = fields.String("placeholderText", placeholderPath_);
  inputTextPath_ = fields.String("inputText", inputTextPath_);
  scrollPath_ = fields.String("scrollRect", scrollPath_);
  helpTemplate_ = fields.String("helpLineTemplate", helpTemplate_);
  helpWindowPath_ = fields.String("helpWindow", helpWindowPath_);
  fontSize_ = fields.Int("fontSize", fontSize_);
  return true;
}

RectTransform* UIOstrel::inner() const {
  Transform* t = innerPath_.empty() ? nullptr : transform().Find(innerPath_);
  return t ? dynamic_cast<RectTransform*>(t) : nullptr;
}
Label* UIOstrel::historyLabel() const { return At<Label>(transform(), historyPath_); }
InputField* UIOstrel::input() const { return At<InputField>(transform(), inputPath_); }

void UIOstrel::Awake() {
  MonoSingletonDontDestory<UIOstrel>::Awake();
  if (InputField* field = input()) {
    // The console is looked up when the event arrives, not when the listener is bound, so it may
    // be created after this panel; without one the event is dropped.
    field->onValueChanged().AddListener([](const std::string&) {
      if (Ostrel::Console* console = Ostrel::Console::singleton) console->OnValueChanged();
    });
    field->onSubmit().AddListener([](const std::string&) {
      if (Ostrel::Console* console = Ostrel::Console::singleton) console->OnSubmit();
    });
    // The field lets go of the keyboard after Return or Escape; while the
    // panel is open the line keeps it (no on-screen keyboard on desktop).
    field->onEndEdit().AddListener([this](const std::string&) { refocus_ = open_; });
  }
  SetFontSize(fontSize_);
}

void UIOstrel::OnDestroy() {
  // The claim is released here in case the panel is destroyed while open, which would otherwise
  // leave the keyboard claimed. TryGet allows for the engine being gone already.
  if (Engine* engine = Engine::TryGet())
    if (InputState* keys = engine->FindService<InputState>()) keys->SetKeyboardClaimed(false);
  MonoSingletonDontDestory<UIOstrel>::OnDestroy();
}

std::string UIOstrel::GetInput() const {
  InputField* field = input();
  return field ? field->text() : std::string();
}

void UIOstrel::SetInputField(const std::string& text, bool appendBlank) {
  InputField* field = input();
  if (!field) return;
  field->SetText(appendBlank ? text + " " : text);
  // The caret goes after the last character: "gold" with a blank appended puts it at 5. The length
  // is read back from the field, so it fits the text the field really holds.
  SetCursorInputField(Utf8Length(field->text()));
}

void UIOstrel::ClearInputField() {
  InputField* field = input();
  if (!field) return;
  field->SetText("");
  SetCursorInputField(0);
}

void UIOstrel::SetCursorInputField(int position) {
  InputField* field = input();
  if (!field) return;
  // Activated first, so the caret position set next is the one that remains.
  field->ActivateInputField();
  field->SetCaretPosition(position);
}

void UIOstrel::AddTextHistory(const std::string& text) {
  if (Label* label = historyLabel()) label->SetText(label->text() + "\n" + text);
}

void UIOstrel::ClearHelp() {
  for (UIOstrelHelp* line : helpList_) line->Hide();
}

// Grows the list until the index exists, then fills that line alone. Index 2 on an empty list
// makes three lines, at 0, -40 and -80 for a line height of 40. If a line cannot be made the call
// ends, keeping those already added.
void UIOstrel::AddHelp(int index, const std::string& text) {
  if (index < 0) return;
  while (index >= int(helpList_.size())) {
    Transform* window = helpWindowPath_.empty() ? nullptr : transform().Find(helpWindowPath_);
    Resources* resources = Engine::Get().FindService<Resources>();
    GameObject* made = window && resources ? resources->Instantiate(helpTemplate_, window) : nullptr;
    UIOstrelHelp* line = made ? made->GetComponent<UIOstrelHelp>() : nullptr;
    if (!line) return;
    // Lines stack downwards under the input line.
    if (auto* rect = dynamic_cast<RectTransform*>(&made->transform()))
      rect->SetAnchoredPosition({0, -float(helpList_.size()) * rect->size().y});
    helpList_.push_back(line);
  }
  // Candidates take the size of the typed text, or fontSize_ when that label is missing.
  const int size = [&] {
    Label* typed = At<Label>(transform(), inputTextPath_);
    return typed ? typed->fontSize() : fontSize_;
  }();
  helpList_[size_t(index)]->Show(text, size);
}

// Repaints every line, so the former highlight goes away by itself; an index outside the list,
// such as -1, leaves none highlighted.
void UIOstrel::HilightHelp(int index) {
  for (size_t i = 0; i < helpList_.size(); ++i)
    if (Label* label = At<Label>(helpList_[i]->transform(), "Text")) label->SetColor(int(i) == index ? kHighlight : kPlain);
}

void UIOstrel::SwitchUI(bool open) {
  if (open) {
    // Shown first, because ClearInputField activates the field and the panel around it should be
    // active by then.
    Show();
    ClearInputField();
    ClearHelp();
  } else {
    Hide();
  }
}

// The resting place is 0 and the hidden one a fifth more than the panel's height above it: a panel
// 500 high hides at 600.
float UIOstrel::HiddenHeight() const {
  RectTransform* panel = inner();
  return panel ? panel->size().y * 1.2f : 0;
}

void UIOstrel::Show() {
  RectTransform* panel = inner();
  if (!panel) return;
  panel->gameObject().SetActive(true);
  // Placed before SlideTo, which takes its start from the current position. Opening therefore
  // begins at the top even when a closing slide was under way.
  panel->SetAnchoredPosition({panel->anchoredPosition().x, HiddenHeight()});
  SlideTo(0, false);
  open_ = true;
  // Remembered for LateUpdate, which empties the input line in this same frame.
  openedFrame_ = Engine::Get().time().frameCount;
  if (InputState* keys = Engine::Get().FindService<InputState>()) keys->SetKeyboardClaimed(true);
}

void UIOstrel::Hide() {
  // Cleared before the field is deactivated: the end-edit listener copies open_ into refocus_, and
  // a true value would ask for the focus again. The panel itself stays active until the slide has
  // ended.
  open_ = false;
  SlideTo(HiddenHeight(), true);
  if (InputState* keys = Engine::Get().FindService<InputState>()) keys->SetKeyboardClaimed(false);
  if (InputField* field = input()) field->DeactivateInputField();
}

void UIOstrel::SetFontSize(int size) {
  fontSize_ = size;
  for (const std::string* path : {&historyPath_, &placeholderPath_, &inputTextPath_})
    if (Label* label = At<Label>(transform(), *path)) label->SetFontSize(size);
  // Switching the panel off here is what leaves it hidden after Awake, until the first Show.
  if (RectTransform* panel = inner()) panel->gameObject().SetActive(false);
}

void UIOstrel::SlideTo(float y, bool deactivateAtEnd) {
  RectTransform* panel = inner();
  if (!panel) return;
  // A slide still running stops where it is; the new one starts from there.
  sliding_ = true;
  // Overwritten with each slide, so opening during a closing slide also cancels the pending
  // switch-off.
  deactivateAtEnd_ = deactivateAtEnd;
  slideFrom_ = panel->anchoredPosition().y;
  slideTo_ = y;
  slideElapsed_ = 0;
}

void UIOstrel::Update() {
  if (!sliding_) return;
  RectTransform* panel = inner();
  if (!panel) {
    sliding_ = false;
    return;
  }
  // Unscaled time keeps the slide moving at its normal pace when game time is slowed or stopped.
  slideElapsed_ += Engine::Get().time().unscaledDeltaTime;
  // Capped at 1, so the last step lands exactly on slideTo_ however long the frame was.
  const double t = std::min(1.0, slideElapsed_ / kSlideSeconds);
  // Fast at first, then slowing. Sliding from 600 to 0, after 0.25 s t is 0.5 and eased 0.75,
  // which puts the panel at 150.
  const float eased = float(1 - (1 - t) * (1 - t));
  panel->SetAnchoredPosition({panel->anchoredPosition().x, slideFrom_ + (slideTo_ - slideFrom_) * eased});
  if (t < 1) return;
  sliding_ = false;
  if (deactivateAtEnd_) panel->gameObject().SetActive(false);
}

void UIOstrel::LateUpdate() {
  if (refocus_) {
    refocus_ = false;
    // open_ is tested again because the panel may have closed since the edit ended. The text is
    // kept and the caret returns to its end.
    if (InputField* field = input(); field && open_) SetCursorInputField(Utf8Length(field->text()));
  }
  // The console key's own character, typed in the frame that opened the
  // panel, never stays in the input line.
  if (openedFrame_ != Engine::Get().time().frameCount) return;
  if (InputField* field = input(); field && !field->text().empty()) ClearInputField();
}

}  // namespace qm
