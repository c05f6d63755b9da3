/*
 * Keeps a line of text and a caret counted in characters, edits them from the keyboard while
 * focused, and mirrors them into a label, a placeholder and a blinking caret image. Update reads
 * the input state and sends edits through Apply, which cuts to the limit, clamps the caret,
 * refreshes the display and then tells the listeners. Focus begins in ActivateInputField and ends
 * in DeactivateInputField, which also update the event system's selection. The label, placeholder
 * and caret objects are held as handles and resolved at each use.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/text/text_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/object_path.h"
#include "engine/ui/rect_transform.h"

namespace qm {
namespace {

constexpr double kBlinkPeriod = 1.0;  // seconds: half shown, half hidden
constexpr float kCaretWidth = 3;      // canvas units

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int Utf8Length(std::string_view text) {
  int n = 0;
  for (unsigned char c : text)
    if (!IsContinuation(c)) ++n;
  return n;
}

// In "aéb" index 2 gives byte 3, as é takes two bytes. Cutting valid UTF-8 at these offsets
// doesn't split a character; an index past the end gives the size.
size_t Utf8Offset(std::string_view text, int index) {
  if (index <= 0) return 0;
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsContinuation(static_cast<unsigned char>(text[i])) && seen++ == index) return i;
  return text.size();
}

Label* InputField::textComponent() const {
  GameObject* obj = gameObject().world().Resolve(textObject_);
  return obj ? obj->GetComponent<Label>() : nullptr;
}

void InputField::SetTextComponent(Label* label) {
  textObject_ = label ? label->gameObject().handle() : ObjectHandle{};
  ShowText();
}

Graphic* InputField::placeholder() const {
  GameObject* obj = gameObject().world().Resolve(placeholder_);
  return obj ? obj->GetComponent<Graphic>() : nullptr;
}

void InputField::SetPlaceholder(Graphic* graphic) {
  placeholder_ = graphic ? graphic->gameObject().handle() : ObjectHandle{};
  ShowText();
}

// The caret and display are updated before the event, so listeners find the field in its new
// state. Setting the same text doesn't notify, but still refreshes the display.
void InputField::Apply(std::string text, bool notify) {
  if (characterLimit_ > 0 && Utf8Length(text) > characterLimit_) text.resize(Utf8Offset(text, characterLimit_));
  bool changed = text != text_;
  text_ = std::move(text);
  caret_ = std::min(caret_, Utf8Length(text_));
  ShowText();
  if (changed && notify) onValueChanged_.Invoke(text_);
}

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // Applied again so that text over the new limit is cut at once and listeners hear of it.
  Apply(text_, true);
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, Utf8Length(text_));
  // Restarts the blink so the caret is in its shown half right after a move.
  if (Engine* engine = Engine::TryGet()) blinkStart_ = engine->time().unscaledTime;
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (Engine* engine = Engine::TryGet())
    if (EventSystem* events = engine->FindService<EventSystem>()) events->SetSelectedGameObject(&gameObject());
  if (focused_) return;
  focused_ = true;
  caret_ = Utf8Length(text_);
  if (Engine* engine = Engine::TryGet()) blinkStart_ = engine->time().unscaledTime;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection is dropped: if that leads to OnDeselect, the nested call returns
  // at the top and onEndEdit_ fires once.
  focused_ = false;
  PlaceCaret();
  if (Engine* engine = Engine::TryGet())
    if (EventSystem* events = engine->FindService<EventSystem>();
        events && events->currentSelectedGameObject() == &gameObject())
      events->SetSelectedGameObject(nullptr);
  onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

// Being selected doesn't begin an edit; that takes a click or ActivateInputField.
void InputField::OnSelect() {}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Insert(const std::string& typed) {
  std::string clean;
  // One line: control characters (new lines included) never go in.
  for (unsigned char c : typed)
    if (c >= 0x20 && c != 0x7F) clean.push_back(char(c));
  if (clean.empty()) return;
  if (characterLimit_ > 0) {
    int room = characterLimit_ - Utf8Length(text_);
    if (room <= 0) return;
    // With a limit of 10 and 8 characters present, only the first 2 of a longer input go in.
    if (Utf8Length(clean) > room) clean.resize(Utf8Offset(clean, room));
  }
  size_t at = Utf8Offset(text_, caret_);
  std::string next = text_;
  next.insert(at, clean);
  // Moved before Apply, which clamps it against the new text and places the caret image there.
  caret_ += Utf8Length(clean);
  Apply(std::move(next), true);
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  Engine* engine = Engine::TryGet();
  InputState* input = engine ? engine->FindService<InputState>() : nullptr;
  if (!input) return;
  int before = caret_;
  auto keyDown = [&](Key key) { return rawKeyboard_ ? input->RawKeyDown(key) : input->GetKeyDown(key); };
  const std::string& typed = rawKeyboard_ ? input->rawInputString() : input->inputString();
  // Typed text goes in before the keys are handled, so Return in the same frame submits it too.
  if (!typed.empty()) Insert(typed);
  if (keyDown(Key::Backspace) && caret_ > 0) {
    size_t from = Utf8Offset(text_, caret_ - 1), to = Utf8Offset(text_, caret_);
    std::string next = text_;
    next.erase(from, to - from);
    // Stepped back before Apply, so the caret image and listeners already see the new position.
    --caret_;
    Apply(std::move(next), true);
  }
  if (keyDown(Key::Delete) && caret_ < Utf8Length(text_)) {
    size_t from = Utf8Offset(text_, caret_), to = Utf8Offset(text_, caret_ + 1);
    std::string next = text_;
    next.erase(from, to - from);
    Apply(std::move(next), true);
  }
  if (keyDown(Key::Left)) caret_ = std::max(0, caret_ - 1);
  if (keyDown(Key::Right)) caret_ = std::min(Utf8Length(text_), caret_ + 1);
  if (keyDown(Key::Home)) caret_ = 0;
  if (keyDown(Key::End)) caret_ = Utf8Length(text_);
  if (caret_ != before) blinkStart_ = engine->time().unscaledTime;
  if (keyDown(Key::Return)) {
    onSubmit_.Invoke(text_);
    DeactivateInputField();
    return;
  }
  if (keyDown(Key::Escape)) {
    DeactivateInputField();
    return;
  }
  PlaceCaret();
}

void InputField::ShowText() {
  if (Label* label = textComponent()) {
    // Markup is off, so tags a player types show as plain characters.
    label->SetRichText(false);
    label->SetText(text_);
  }
  if (Graphic* p = placeholder()) p->SetEnabled(text_.empty());
  PlaceCaret();
}

void InputField::PlaceCaret() {
  Label* label = textComponent();
  if (!label) return;
  GameObject* caretObj = gameObject().world().Resolve(caretObject_);
  // The text component may have changed since the caret was made; a caret under the old label is
  // replaced.
  if (caretObj && caretObj->transform().parent() != &label->transform()) {
    gameObject().world().Destroy(*caretObj);
    caretObj = nullptr;
  }
  if (!caretObj) {
    // Made on first need, under whichever label shows the text.
    caretObj = &gameObject().world().CreateObject("Caret", &label->transform(), std::make_unique<RectTransform>());
    Image& img = caretObj->AddComponent<Image>();
    // Otherwise the caret could catch clicks meant for the field.
    img.SetRaycastTarget(false);
    caretObj->SetActive(false);
    caretObject_ = caretObj->handle();
  }
  Engine* engine = Engine::TryGet();
  double t = engine ? engine->time().unscaledTime - blinkStart_ : 0;
  // Shown for the first half of each period: 1.3 s in gives 0.3, shown; 1.7 s gives 0.7, hidden.
  bool shown = focused_ && std::fmod(t, kBlinkPeriod) < kBlinkPeriod * 0.5;
  caretObj->SetActive(shown);
  if (!shown) return;
  auto* rt = dynamic_cast<RectTransform*>(&caretObj->transform());
  auto* labelRect = label->rectTransform();
  TextRenderer* text = engine ? engine->FindService<TextRenderer>() : nullptr;
  if (!rt || !labelRect || !text) return;
  TextStyle style;
  style.fontSize = label->fontSize();
  style.bold = label->bold();
  style.richText = false;
  float full = text->PreferredWidth(style, text_);
  float before = text->PreferredWidth(style, std::string_view(text_).substr(0, Utf8Offset(text_, caret_)));
  Rect box = labelRect->rect();
  // Relies on alignment values running left, centre, right in threes: in a box 200 wide, text 80
  // wide in column 1 starts (200 - 80) * 0.5 = 60 from the left edge.
  int column = int(label->alignment()) % 3;
  float start = box.xMin() + (box.width - full) * 0.5f * float(column);
  if (Image* img = caretObj->GetComponent<Image>()) img->SetColor(label->color());
  rt->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {start + before - box.center().x, 0},
                   {kCaretWidth, float(label->fontSize()) * 1.1f});
}

void InputField::Awake() {
  Selectable::Awake();
  // A path that finds nothing leaves the handle as it was.
  if (!textPath_.empty())
    if (Transform* t = FindRelative(transform(), textPath_)) textObject_ = t->gameObject().handle();
  if (!placeholderPath_.empty())
    if (Transform* t = FindRelative(transform(), placeholderPath_)) placeholder_ = t->gameObject().handle();
  ShowText();
}

void InputField::OnDisable() {
  // Disabling ends the edit, so onEndEdit_ fires here too if the field was focused.
  DeactivateInputField();
  Selectable::OnDisable();
}

bool InputField::LoadFields(const Fields& f) {
  Selectable::LoadFields(f);
  text_ = f.String("text", text_);
  characterLimit_ = std::max(0, f.Int("characterLimit", characterLimit_));
  // Only the paths are stored here; Awake turns them into handles.
  textPath_ = f.String("textComponent", textPath_);
  placeholderPath_ = f.String("placeholder", placeholderPath_);
  rawKeyboard_ = f.Bool("rawKeyboard", rawKeyboard_);
  return f.ok();
}

}  // namespace qm
