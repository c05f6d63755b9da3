// A one-line text input: a tap gives it the focus, typed text (from the input
// state, no on-screen keyboard) goes in at the caret, Backspace, Delete, the
// arrows, Home and End edit and move, Return submits, Escape or a tap
// elsewhere ends the edit. The text shows in a label with markup off; a
// placeholder shows while it is empty; the caret blinks while focused.
#pragma once

#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace qm {

class Label;
class Image;

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
 public:
  const std::string& text() const { return text_; }
  // Replaces the text (cut to the character limit), caret clamped; tells the listeners.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  // 0: no limit. Counted in characters.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  // In characters from the start, 0..length.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  bool isFocused() const { return focused_; }
  // Takes the focus (and the event system's selection).
  void ActivateInputField();
  // Gives up the focus; end-of-edit listeners hear the text.
  void DeactivateInputField();

  UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }
  UiEvent<const std::string&>& onSubmit() { return onSubmit_; }

  Label* textComponent() const;
  void SetTextComponent(Label* label);
  Graphic* placeholder() const;
  void SetPlaceholder(Graphic* graphic);

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

  // Reads the keyboard while it is claimed (the developer console's own line).
  void SetRawKeyboard(bool raw) { rawKeyboard_ = raw; }

  // "text", "characterLimit", "textComponent" and "placeholder" (paths from
  // this object), "rawKeyboard", plus the selectable's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Apply(std::string text, bool notify);
  void Insert(const std::string& typed);
  void ShowText();
  void PlaceCaret();

  std::string text_;
  int characterLimit_ = 0;
  bool rawKeyboard_ = false;
  int caret_ = 0;
  bool focused_ = false;
  double blinkStart_ = 0;
  UiEvent<const std::string&> onValueChanged_, onEndEdit_, onSubmit_;
  std::string textPath_, placeholderPath_;
  ObjectHandle textObject_, placeholder_, caretObject_;
};

// UTF-8 helpers the field edits with.
int Utf8Length(std::string_view text);
// Byte offset of the character `index` (clamped to the length).
size_t Utf8Offset(std::string_view text, int index);

}  // namespace qm
