/*
 * Shows the global configuration's switches and forced language as editable rows and copies the
 * edited values back when the game is started. In test mode Awake calls AddCheatCard for each
 * setting, which instantiates a row and files it under the setting's name, and SetCard picks the
 * control to show. The controls' change events write into the row's cheatObject, and SaveData
 * reads that value, not the control. The name is the only link between a row and its configuration
 * field, so the names used in Awake, Flag and SaveData must agree.
 */
#include "devtools/test_mode_panel.h"

#include "app/game_state_manager.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "engine/ui/object_path.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "foundation/event_name.h"
#include "foundation/global_data.h"

namespace qm {
namespace {

// The languages the drop-down offers after the current one, in its order.
constexpr SystemLanguage kLanguages[] = {
    SystemLanguage::Korean,  SystemLanguage::English,  SystemLanguage::ChineseSimplified,
    SystemLanguage::ChineseTraditional, SystemLanguage::Russian, SystemLanguage::Japanese,
    SystemLanguage::French,  SystemLanguage::German,   SystemLanguage::Portuguese,
    SystemLanguage::Spanish};

// The configuration's switch of a row name; null for other names.
bool* Flag(ScriptableGlobalData& data, const std::string& name) {
  // Names match exactly, case included. A new switch needs a line here as well as a row in Awake,
  // or SaveData passes it over.
  if (name == "IsDestroyData") return &data.IsDestroyData;
  if (name == "IsShowTutorial") return &data.IsShowTutorial;
  if (name == "IsContentLock") return &data.IsContentLock;
  if (name == "IsShowPrologue") return &data.IsShowPrologue;
  if (name == "IsEventLog") return &data.IsEventLog;
  return nullptr;
}

}  // namespace

// These three search by path on each call and can give null, so a row template may lack a part;
// callers check before use.
Label* TestModeElement::textTitle() const { return FindRelativeComponent<Label>(transform(), titlePath_); }
Toggle* TestModeElement::toggle() const { return FindRelativeComponent<Toggle>(transform(), togglePath_); }
Dropdown* TestModeElement::dropdown() const { return FindRelativeComponent<Dropdown>(transform(), dropdownPath_); }

// Has to run before SetCard: it hides both controls, and SetBool or SetSystemLanguage then brings
// back the one that fits the value.
void TestModeElement::Awake() {
  if (Toggle* t = toggle()) {
    t->onValueChanged().AddListener([this](bool on) { ChangeValueBool(on); });
    t->gameObject().SetActive(false);
  }
  if (Dropdown* d = dropdown()) {
    d->onValueChanged().AddListener([this](int index) { ChangeValueSystemLanguage(index); });
    d->gameObject().SetActive(false);
  }
}

void TestModeElement::SetTitle(const std::string& text) {
  if (Label* title = textTitle()) title->SetText(text);
}

void TestModeElement::SetCard(Value value) {
  // Stored here because the controls are filled without notifying, so no change event would record
  // the starting value. A row the user never touches thus saves what it was given.
  cheatObject = value;
  if (const bool* on = std::get_if<bool>(&value)) SetBool(*on);
  else if (const SystemLanguage* language = std::get_if<SystemLanguage>(&value)) SetSystemLanguage(*language);
}

void TestModeElement::SetBool(bool on) {
  Toggle* t = toggle();
  if (!t) return;
  t->gameObject().SetActive(true);
  t->SetIsOnWithoutNotify(on);
}

// The given language appears twice, first and again at its own place in kLanguages. For English
// the list has eleven entries, with English at 0 and 2, and either choice yields the same value.
void TestModeElement::SetSystemLanguage(SystemLanguage language) {
  Dropdown* d = dropdown();
  if (!d) return;
  d->gameObject().SetActive(true);
  std::vector<std::string> names{std::string(LanguageName(language))};
  for (SystemLanguage l : kLanguages) names.emplace_back(LanguageName(l));
  d->ClearOptions();
  d->AddOptions(names);
  d->SetValueWithoutNotify(0);
}

void TestModeElement::ChangeValueBool(bool on) { cheatObject = on; }

// The chosen entry is turned back into a language by its text, so the extra first entry needs no
// index arithmetic. An index out of range or a name that is not recognised keeps the previous
// value.
void TestModeElement::ChangeValueSystemLanguage(int index) {
  Dropdown* d = dropdown();
  if (!d || index < 0 || index >= int(d->options().size())) return;
  if (std::optional<SystemLanguage> language = LanguageFromName(d->options()[size_t(index)])) cheatObject = *language;
}

// Reads the switch itself, not cheatObject; a row without a toggle gives false.
bool TestModeElement::GetBool() const {
  Toggle* t = toggle();
  return t && t->isOn();
}

bool TestModeElement::LoadFields(const Fields& fields) {
  titlePath_ = fields.String("textTitle", titlePath_);
  togglePath_ = fields.String("toggle", togglePath_);
  dropdownPath_ = fields.String("dropdown", dropdownPath_);
  return fields.ok();
}

Transform* TestModeManager::inner() const { return FindRelative(transform(), innerPath_); }

void TestModeManager::Awake() {
  Transform* panel = inner();
  const bool testMode = GlobalData::IsTestMode();
  // Set either way, so the panel's state in the scene does not matter. Outside test mode no
  // listener is bound and no row is made.
  if (panel) panel->gameObject().SetActive(testMode);
  if (!testMode) return;
  if (Button* start = FindRelativeComponent<Button>(transform(), startPath_))
    start->onClick().AddListener([this] { StartGame(); });
  const ScriptableGlobalData& data = GlobalData::Data();
  AddCheatCard("IsDestroyData", data.IsDestroyData);
  AddCheatCard("IsShowTutorial", data.IsShowTutorial);
  AddCheatCard("IsContentLock", data.IsContentLock);
  AddCheatCard("IsShowPrologue", data.IsShowPrologue);
  AddCheatCard("IsEventLog", data.IsEventLog);
  AddCheatCard("ForceLanguage", data.ForceLanguage);
}

// Names should be unique: a second row of the same name would replace the first in the dictionary,
// while rows_ would keep both. A row's offset comes from the number of rows before it, so with a
// rowHeight_ of 64 the first three stand at 0, -64 and -128.
void TestModeManager::AddCheatCard(const std::string& name, TestModeElement::Value value) {
  Transform* offset = FindRelative(transform(), offsetPath_);
  Resources* resources = Engine::Get().FindService<Resources>();
  // A missing parent, resource service or template path ends in the same warning as a failed
  // instantiation. The start button works without rows; SaveData then has nothing to write.
  GameObject* made = offset && resources && !element_.empty() ? resources->Instantiate(element_, offset) : nullptr;
  TestModeElement* row = made ? made->GetComponent<TestModeElement>() : nullptr;
  if (!row) {
    Log::WarnOnce("TestModeManager.element", "Test-mode panel: the row template \"" + element_ + "\" makes no row");
    return;
  }
  // Rows stack downwards in the order they are added.
  if (auto* rect = dynamic_cast<RectTransform*>(&made->transform()))
    rect->SetAnchoredPosition({0, -float(rows_.size()) * rowHeight_});
  row->SetTitle(name);
  row->SetCard(value);
  cheatCardDictionary[name] = Ref<TestModeElement>(row);
  rows_.push_back(Ref<TestModeElement>(row));
}

// A row that no longer exists is skipped, and a value of the wrong kind for its field leaves that
// field unchanged.
void TestModeManager::SaveData() {
  ScriptableGlobalData& data = GlobalData::Data();
  for (const auto& [name, ref] : cheatCardDictionary) {
    const TestModeElement* row = ref.Get();
    if (!row) continue;
    if (bool* flag = Flag(data, name)) {
      if (const bool* on = std::get_if<bool>(&row->cheatObject)) *flag = *on;
    } else if (name == "ForceLanguage") {
      if (const SystemLanguage* language = std::get_if<SystemLanguage>(&row->cheatObject)) data.ForceLanguage = *language;
    }
  }
}

void TestModeManager::StartGame() {
  // Saved before the event, so whatever loads in answer to it reads the edited values.
  SaveData();
  GameStateManager::Send(EventName::OnStartLoadScene);
  // Switches off the manager's own object, not just the inner panel that Awake toggles.
  gameObject().SetActive(false);
}

bool TestModeManager::LoadFields(const Fields& fields) {
  innerPath_ = fields.String("inner", innerPath_);
  offsetPath_ = fields.String("rtOffset", offsetPath_);
  startPath_ = fields.String("start", startPath_);
  // The template path has no built-in default; while it is empty, AddCheatCard can make no row.
  element_ = fields.String("element", element_);
  rowHeight_ = fields.Float("rowHeight", rowHeight_);
  return fields.ok();
}

}  // namespace qm
