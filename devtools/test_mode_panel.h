// The test-mode panel: in a test build whose configuration asks for test
// mode it stands before the title proceeds, one row per build flag showing
// its value (a switch, or a drop-down for the forced language), and a start
// button that writes the rows into the configuration held in memory (never
// to storage), lets the title load and hides the panel. Outside test mode
// it stays hidden and the title proceeds by itself.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/core/device.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace qm {

class Dropdown;
class Fields;
class Label;
class Toggle;
class Transform;

// One row: the flag's name and its value.
class TestModeElement : public Component {
 public:
  using Value = std::variant<std::monostate, bool, SystemLanguage>;

  Value cheatObject;

  void SetTitle(const std::string& text);
  // Shows the switch for a flag, the drop-down for a language, else neither.
  void SetCard(Value value);
  void SetBool(bool on);
  // The given language first, then the ten the game speaks; the first is selected.
  void SetSystemLanguage(SystemLanguage language);
  void ChangeValueBool(bool on);
  void ChangeValueSystemLanguage(int index);
  bool GetBool() const;

  Label* textTitle() const;
  Toggle* toggle() const;
  Dropdown* dropdown() const;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string titlePath_ = "Title", togglePath_ = "Toggle", dropdownPath_ = "Dropdown";
};

class TestModeManager : public Component {
 public:
  static constexpr std::string_view DataPath = "GlobalData/GlobalData";

  std::map<std::string, Ref<TestModeElement>> cheatCardDictionary;

  void AddCheatCard(const std::string& name, TestModeElement::Value value);
  // Every row into the configuration field of its name.
  void SaveData();
  // Bound to the start button.
  void StartGame();

  Transform* inner() const;
  // The rows in the order they were added.
  const std::vector<Ref<TestModeElement>>& rows() const { return rows_; }
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string innerPath_ = "Inner", offsetPath_ = "Inner/Rows", startPath_ = "Inner/Start", element_;
  float rowHeight_ = 64;
  std::vector<Ref<TestModeElement>> rows_;
};

}  // namespace qm
