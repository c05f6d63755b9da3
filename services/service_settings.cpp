/*
 * Fills one shared set of service settings from a JSON file and hands it out. Get keeps the set in
 * an engine service and calls Load on first use. Load goes through the known keys, and the two
 * helpers overwrite a field only when the file has a usable value for it.
 */
#include "services/service_settings.h"

#include "engine/core/engine.h"
#include "services/stand_in_file.h"

namespace qm {
namespace {

// The settings as loaded, kept apart from the struct so Get can tell.
struct LoadedServiceSettings {
  ServiceSettings settings;
  bool loaded = false;
};

// A missing key or a value of another type leaves `value` untouched: with "storeCurrency": 5 in
// the file, the currency stays "USD".
void ReadText(const JsonValue& file, std::string_view name, std::string& value) {
  if (const JsonValue* v = file.Find(name); v && v->IsString()) value = std::string(v->AsString());
}
void ReadFlag(const JsonValue& file, std::string_view name, bool& value) {
  if (const JsonValue* v = file.Find(name); v && v->IsBool()) value = v->AsBool();
}

}  // namespace

void ServiceSettings::Load() {
  const StandInRead read = ReadStandInFile(StandInPath("settings.json"));
  // A missing or damaged file yields an empty object, so every lookup below misses and the
  // defaults stand.
  const JsonValue& file = read.value;
  ReadText(file, "adSdkKey", adSdkKey);
  ReadText(file, "rewardedAdUnitId", rewardedAdUnitId);
  ReadFlag(file, "adsWatchedWithoutAdapter", adsWatchedWithoutAdapter);
  ReadText(file, "adVideoClip", adVideoClip);
  ReadText(file, "attributionDevKey", attributionDevKey);
  ReadText(file, "storeAppId", storeAppId);
  ReadText(file, "databaseEndpoint", databaseEndpoint);
  ReadText(file, "storeCurrency", storeCurrency);
  ReadFlag(file, "gameServicesAvailable", gameServicesAvailable);
  ReadText(file, "cloudFolder", cloudFolder);
  ReadFlag(file, "printNotifications", printNotifications);
}

ServiceSettings& ServiceSettings::Get() {
  LoadedServiceSettings& loaded = Engine::Get().Service<LoadedServiceSettings>();
  if (!loaded.loaded) {
    // Set before loading, so a missing or bad file is not tried again on every Get.
    loaded.loaded = true;
    loaded.settings.Load();
  }
  return loaded.settings;
}

}  // namespace qm
