// The build configuration and the preference-backed flags: GlobalData is the
// static front every subsystem reads. The configuration asset is the content
// file "GlobalData/GlobalData", loaded on first access; its values may be
// changed in memory (the test-mode panel does, before the title loads). The
// cached preference values are read once per run, and each write is saved at
// once. Everything is kept per Engine.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/device.h"
#include "engine/core/math.h"
#include "foundation/date_time.h"

namespace qm {

enum class eLogType { None = 0, AllLog = 1 };

struct ScriptableGlobalData {
  bool IsTestMode = false;      // start-up skips the network waits; the title waits for the test panel
  bool IsDestroyData = false;   // erase the profile and all preferences at start-up
  bool IsShowTutorial = true;   // off: every tutorial counts as complete
  bool IsContentLock = true;    // off: nothing is locked
  bool IsShowPrologue = true;   // the prologue once before the first hand-over
  bool IsEventLog = true;       // send analytics events
  int ShowTutorialMask = -1;    // tutorial types kept in a test build, as bits
  Vector2 StendardResolution{1080, 1920};  // the reference screen size
  SystemLanguage ForceLanguage = SystemLanguage::Unknown;
  eLogType LogMask = eLogType::None;
  int BundleVersionCode = 1;
  int TableABNumber = 0;
};

// The language's name as the configuration writes it ("Japanese"), and back;
// empty or nullopt for what is no language.
std::string_view LanguageName(SystemLanguage language);
std::optional<SystemLanguage> LanguageFromName(std::string_view name);

class GlobalData {
 public:
  static constexpr std::string_view DataPath = "GlobalData/GlobalData";

  // The asset; a missing or damaged file is logged once and reads as the
  // defaults above, field by field.
  static ScriptableGlobalData& Data();

  static bool IsTestMode() { return Data().IsTestMode; }
  static bool IsDestroyData() { return Data().IsDestroyData; }
  static bool IsShowTutorial() { return Data().IsShowTutorial; }
  static bool IsContentLock() { return Data().IsContentLock; }
  static bool IsShowPrologue() { return Data().IsShowPrologue; }
  static bool IsEventLog() { return Data().IsEventLog; }
  static int ShowTutorialMask() { return Data().ShowTutorialMask; }
  static Vector2 StendardResolution() { return Data().StendardResolution; }
  static SystemLanguage ForceLanguage() { return Data().ForceLanguage; }
  static eLogType LogMask() { return Data().LogMask; }
  static int BundleVersionCode() { return Data().BundleVersionCode; }
  static void SetBundleVersionCode(int code) { Data().BundleVersionCode = code; }

  // "ServiceLogin" and "Terms": read from the preferences once per run.
  static bool IsServiceLogin();
  static void SetIsServiceLogin(bool value);
  static bool IsTerms();
  static void SetIsTerms(bool value);

  // "CloudSaveTime" and "CloudLoadTime", kept as JSON time stamps. Never
  // written (or unreadable): the game clock's now minus one day, stored at
  // once, so the first cool-down check finds the last cloud action a day old.
  static SerializeDateTime CloudSaveTime();
  static void SetCloudSaveTime(SerializeDateTime now);
  static SerializeDateTime CloudLoadTime();
  static void SetCloudLoadTime(SerializeDateTime now);

  // "TableIndex": read from the preferences at every call.
  static int TableIndex();
  static void SetTableIndex(int index);
};

}  // namespace qm
