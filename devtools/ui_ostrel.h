// The developer console's panel: it slides in from above with the lines
// entered so far, the input line and the names matching what is typed. It
// holds no console logic; it forwards the input line's events and draws
// what the console asks. While it is open the keyboard is the console's.
#pragma once

#include <string>
#include <vector>

#include "devtools/console_view.h"
#include "engine/core/ref.h"
#include "foundation/singleton.h"

namespace qm {

class Fields;
class InputField;
class Label;
class RectTransform;

// One candidate line; a tap puts its name into the input line.
class UIOstrelHelp : public Component {
 public:
  void Show(const std::string& text, int fontSize);
  void Hide();
  const std::string& text() const { return text_; }
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void SetHelpToInputField();
  std::string helpTextPath_ = "Text";
  std::string text_;
};

class UIOstrel : public MonoSingletonDontDestory<UIOstrel>, public Ostrel::ConsoleView {
 public:
  static constexpr double kSlideSeconds = 0.5;

  std::string GetInput() const override;
  void SetInputField(const std::string& text, bool appendBlank) override;
  void ClearInputField() override;
  void SetCursorInputField(int position);
  void AddTextHistory(const std::string& text) override;
  void ClearHelp() override;
  void AddHelp(int index, const std::string& text) override;
  void HilightHelp(int index) override;
  void SwitchUI(bool open) override;
  void Hide() override;
  void Show();
  void SetFontSize(int size);

  // What the panel shows, for its tests.
  RectTransform* inner() const;
  Label* historyLabel() const;
  InputField* input() const;
  const std::vector<UIOstrelHelp*>& helpLines() const { return helpList_; }
  bool isSliding() const { return sliding_; }

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void SlideTo(float y, bool deactivateAtEnd);
  float HiddenHeight() const;

  std::string innerPath_, historyPath_, inputPath_, placeholderPath_, inputTextPath_, scrollPath_, helpTemplate_,
      helpWindowPath_;
  int fontSize_ = 34;
  std::vector<UIOstrelHelp*> helpList_;
  bool sliding_ = false, deactivateAtEnd_ = false;
  float slideFrom_ = 0, slideTo_ = 0;
  double slideElapsed_ = 0;
  int64_t openedFrame_ = -1;
  bool open_ = false, refocus_ = false;
};

}  // namespace qm
