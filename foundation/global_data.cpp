/*
 * Serves the build configuration and the stored preferences from one record per engine, filled on
 * demand. The configuration is parsed from JSON once, and later calls hand out the same changeable
 * object. Flags and time stamps share helpers that take a reference to a cached field and its
 * preference key: a read asks the preferences only while the field still holds its unset mark, and
 * a write sets the field first, then stores and saves the value.
 */
#include "foundation/global_data.h"

#include <optional>
#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/game_clock.h"
#include "foundation/game_constants.h"

namespace qm {
namespace {

struct GlobalDataState {
  // Empty until the first call of Data. A failed load fills it with defaults too, so the asset is
  // tried only once per engine.
  std::optional<ScriptableGlobalData> data;
  // -1 marks a flag not yet read; 0 and 1 are known answers.
  int isServiceLogin = -1;
  int isTerms = -1;
  // Ticks of 0 mark a stamp not yet read.
  SerializeDateTime cloudSaveTime;
  SerializeDateTime cloudLoadTime;
  int tableIndex = 0;
};

GlobalDataState& State() { return Engine::Get().Service<GlobalDataState>(); }

struct NamedLanguage {
  std::string_view name;
  SystemLanguage language;
};
// Serves both directions of the lookup, so a language without a row has no name and is refused
// when the configuration asks for it.
constexpr NamedLanguage kLanguages[] = {
    {"Chinese", SystemLanguage::Chinese},       {"English", SystemLanguage::English},
    {"French", SystemLanguage::French},         {"German", SystemLanguage::German},
    {"Japanese", SystemLanguage::Japanese},     {"Korean", SystemLanguage::Korean},
    {"Portuguese", SystemLanguage::Portuguese}, {"Russian", SystemLanguage::Russian},
    {"Spanish", SystemLanguage::Spanish},       {"ChineseSimplified", SystemLanguage::ChineseSimplified},
    {"ChineseTraditional", SystemLanguage::ChineseTraditional}, {"Unknown", SystemLanguage::Unknown},
};

// An absent field keeps the fallback silently, while an unknown name also records an error that
// LoadAsset logs at its end. Names must match exactly: "japanese" is refused.
SystemLanguage ReadLanguage(const Fields& fields, SystemLanguage fallback) {
  if (!fields.Has("ForceLanguage")) return fallback;
  std::string name = fields.String("ForceLanguage");
  if (std::optional<SystemLanguage> language = LanguageFromName(name)) return *language;
  fields.Error("ForceLanguage", "\"" + name + "\" is no language");
  return fallback;
}

ScriptableGlobalData LoadAsset() {
  ScriptableGlobalData data;
  Engine& engine = Engine::Get();
  Resources* resources = engine.FindService<Resources>();
  // The configuration can be asked for before a Resources service exists, so one is installed here
  // when none is found.
  if (!resources) resources = &InstallResources(engine);
  const JsonValue* json = resources->LoadJson(std::string(GlobalData::DataPath));
  if (!json) {
    Log::WarnOnce("GlobalData missing", "GlobalData: the build configuration could not be read; using defaults");
    return data;
  }
  Fields fields(*json, resources->FilePath(std::string(GlobalData::DataPath)));
  data.IsTestMode = fields.Bool("IsTestMode", data.IsTestMode);
  data.IsDestroyData = fields.Bool("IsDestroyData", data.IsDestroyData);
#ifndef QM_DEVTOOLS
  // The asset is a file a player can edit: outside a test build neither flag
  // may skip the network waits, the cloud cool-downs or erase the profile.
  if (data.IsTestMode || data.IsDestroyData)
    Log::WarnOnce("GlobalData test flags", "GlobalData: IsTestMode and IsDestroyData are read as false outside a test build");
  data.IsTestMode = false;
  data.IsDestroyData = false;
#endif
  data.IsShowTutorial = fields.Bool("IsShowTutorial", data.IsShowTutorial);
  data.IsContentLock = fields.Bool("IsContentLock", data.IsContentLock);
  data.IsShowPrologue = fields.Bool("IsShowPrologue", data.IsShowPrologue);
  data.IsEventLog = fields.Bool("IsEventLog", data.IsEventLog);
  data.ShowTutorialMask = fields.Int("ShowTutorialMask", data.ShowTutorialMask);
  data.StendardResolution = fields.Vec2("StendardResolution", data.StendardResolution);
  data.ForceLanguage = ReadLanguage(fields, data.ForceLanguage);
  // Only exactly 1 turns logging on; 0, 2 or -1 all give None, so no number outside the enum gets
  // in.
  data.LogMask = fields.Int("LogMask", int(data.LogMask)) == 1 ? eLogType::AllLog : eLogType::None;
  data.BundleVersionCode = fields.Int("BundleVersionCode", data.BundleVersionCode);
  data.TableABNumber = fields.Int("TableABNumber", data.TableABNumber);
  // The field reads above collect their errors instead of stopping, so one bad field does not keep
  // the others from loading.
  if (!fields.ok())
    for (const std::string& message : fields.errors()->messages) Log::WarnOnce(message, "GlobalData: " + message);
  return data;
}

// A missing key is cached as 0, so the flag then stays false without another lookup until it is
// written.
bool ReadFlag(int& cache, std::string_view key) {
  if (cache < 0) cache = Engine::Get().prefs().GetInt(std::string(key), 0);
  return cache > 0;
}

void WriteFlag(int& cache, std::string_view key, bool value) {
  cache = value ? 1 : 0;
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetInt(std::string(key), cache);
  prefs.Save();
}

// A stamp with 0 ticks leaves the cache marked as unread, so the next ReadStamp goes back to the
// preferences.
void WriteStamp(SerializeDateTime& cache, std::string_view key, SerializeDateTime stamp) {
  cache = stamp;
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetString(std::string(key), stamp.ToJson());
  prefs.Save();
}

SerializeDateTime ReadStamp(SerializeDateTime& cache, std::string_view key) {
  if (cache.Ticks > 0) return cache;
  std::string text = Engine::Get().prefs().GetString(std::string(key));
  SerializeDateTime stamp;
  // The stamp must both parse and be above 0 ticks. An accepted one is only cached, since the
  // preferences already hold it.
  if (!text.empty() && SerializeDateTime::FromJson(text, stamp) && stamp.Ticks > 0) {
    cache = stamp;
    return cache;
  }
  // Empty text means nothing was stored yet, which is normal and gets no warning.
  if (!text.empty()) Log::WarnOnce(std::string(key), "GlobalData: the stored " + std::string(key) + " is unreadable; reset");
  // Read once, not looped: a stored stamp of 0 would otherwise be read forever.
  WriteStamp(cache, key, SerializeDateTime(UtilTime::Now() - TimeSpan(kTicksPerDay)));
  return cache;
}

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view LanguageName(SystemLanguage language) {
  for (const NamedLanguage& l : kLanguages)
    if (l.language == language) return l.name;
  return {};
}

std::optional<SystemLanguage> LanguageFromName(std::string_view name) {
  for (const NamedLanguage& l : kLanguages)
    if (l.name == name) return l.language;
  return std::nullopt;
}

// Returns the stored object itself, so a change made through the reference is seen by every later
// reader of this engine.
ScriptableGlobalData& GlobalData::Data() {
  GlobalDataState& state = State();
  if (!state.data) state.data = LoadAsset();
  return *state.data;
}

// A getter and its setter must name the same cached field and key; otherwise a write would leave
// the getter answering from an old cached value.
bool GlobalData::IsServiceLogin() { return ReadFlag(State().isServiceLogin, PlayerPrefsName::SERVICE_LOGIN); }
void GlobalData::SetIsServiceLogin(bool value) { WriteFlag(State().isServiceLogin, PlayerPrefsName::SERVICE_LOGIN, value); }
bool GlobalData::IsTerms() { return ReadFlag(State().isTerms, PlayerPrefsName::TERMS); }
void GlobalData::SetIsTerms(bool value) { WriteFlag(State().isTerms, PlayerPrefsName::TERMS, value); }

SerializeDateTime GlobalData::CloudSaveTime() { return ReadStamp(State().cloudSaveTime, PlayerPrefsName::CLOUD_SAVE_TIME); }
void GlobalData::SetCloudSaveTime(SerializeDateTime now) {
  WriteStamp(State().cloudSaveTime, PlayerPrefsName::CLOUD_SAVE_TIME, now);
}
SerializeDateTime GlobalData::CloudLoadTime() { return ReadStamp(State().cloudLoadTime, PlayerPrefsName::CLOUD_LOAD_TIME); }
void GlobalData::SetCloudLoadTime(SerializeDateTime now) {
  WriteStamp(State().cloudLoadTime, PlayerPrefsName::CLOUD_LOAD_TIME, now);
}

// Reads past the record, so a value put into the preferences elsewhere shows at once; a missing
// key gives 0.
int GlobalData::TableIndex() { return Engine::Get().prefs().GetInt(std::string(PlayerPrefsName::TABLE_INDEX), 0); }
void GlobalData::SetTableIndex(int index) {
  State().tableIndex = index;
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetInt(std::string(PlayerPrefsName::TABLE_INDEX), index);
  prefs.Save();
}

}  // namespace qm
