#include "data/game_data.h"

#include <algorithm>

#include "data/profile_json.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/record/file_io.h"
#include "foundation/global_data.h"

namespace qm {

namespace {

std::string PersistentFolder() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->device().persistentDataPath : std::string();
}

ProfileStorage StorageOf(std::string_view key) { return ProfileStorage(PersistentFolder(), key); }

// Appends a record for every row the list lacks, then drops the entries
// whose row has left the table; the others keep their order and fields.
template <class Record, class Dictionary>
void Reconcile(std::vector<std::unique_ptr<Record>>& list, const Dictionary& table) {
  for (const auto& row : table) {
    const bool present = std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry->Key == row.Key; });
    if (!present) list.push_back(std::make_unique<Record>(row.Key));
  }
  for (size_t i = list.size(); i-- > 0;) {
    if (!table.ContainsKey(list[i]->Key)) list.erase(list.begin() + std::ptrdiff_t(i));
  }
}

}  // namespace

GameData::GameData() : userData(std::make_unique<UserData>()) { userData->Bind(*this); }

GameData::~GameData() = default;

void GameData::SetUser(std::unique_ptr<UserData> user) {
  userData = user ? std::move(user) : std::make_unique<UserData>();
  userData->Bind(*this);
}

void GameData::SendEvent(std::string_view key, int number, std::string_view name) {
  Engine* engine = Engine::TryGet();
  GameDataServices* services = engine ? engine->FindService<GameDataServices>() : nullptr;
  if (!services || !services->analytics) return;
  services->analytics->SendEvent(AnalyticsEvent{std::string(key), number, std::string(name)});
}

// First run.

bool GameData::Initialize() {
  if (userData->isInitialize) return false;
  Initialize_User();
  Initialize_Option();
  userData->isInitialize = true;
  return true;
}

void GameData::InitializeData() {
  Initialize_User();
  Initialize_Option();
}

void GameData::Initialize_User() {
  UserData& user = *userData;
  user.version = 0;
  user.level = TruncToInt(TableData::GetDefineValue("DefineValue_USER_LEVEL"));
  user.exp = TruncToInt(TableData::GetDefineValue("DefineValue_USER_EXP"));
  user.gold = TruncToInt(TableData::GetDefineValue("DefineValue_USER_GOLD"));
  user.gem = TruncToInt(TableData::GetDefineValue("DefineValue_USER_GEM"));
  if (Engine* engine = Engine::TryGet()) {
    const auto offset = engine->device().clock.LocalOffset();
    user.localTimeOffset = SerializeDateTime(int64_t(offset.count()) * kTicksPerMinute);
  }
  user.reviewTrophy = TruncToInt(TableData::GetDefineValue("DefineValue_REVIEW_POPUP_APPEAR_TROPHY"));
  user.bestArena = 1;
  user.season = 1;
  user.retentionDay = 1;
  user.levelQuestRewardedNum = 0;
  user.startTime = UtilTime::Now();
  user.pvpTicket.ResetTicketFull(*this);
  user.StartSeason();
  user.systemLanguage = GetSystemLanguage();
}

void GameData::Initialize_Option() {
  OptionData& option = userData->optionData;
  option.isBGM = option.isSFX = option.isNotification = option.isVibration = true;
}

int GameData::GetSystemLanguage() {
  Engine* engine = Engine::TryGet();
  const SystemLanguage language = engine ? engine->device().systemLanguage : SystemLanguage::English;
  switch (language) {
    case SystemLanguage::French:
    case SystemLanguage::German:
    case SystemLanguage::Japanese:
    case SystemLanguage::Korean:
    case SystemLanguage::Portuguese:
    case SystemLanguage::Spanish:
    case SystemLanguage::ChineseTraditional:
      return int(language);
    default:
      return int(SystemLanguage::English);
  }
}

// The rebuild.

void GameData::OnStart() {
  Start_Arena();
  Start_PvP();
  Start_User();
  Start_Card();
  Start_Artifact();
  Start_Skin();
  Start_Buff();
  Start_Shop();
  Start_Tavrendel();
  Start_Quest();
  CheckAttendanceData();
  Start_LockContents();
  Start_NoticeIcon();
  Start_Tutorial();
  Start_Guide();
}

void GameData::Start_Arena() { Reconcile(userData->arenaList, TableData::GetTableArenaDictionary()); }

void GameData::Start_PvP() { Reconcile(userData->pvpList, TableData::GetTablePvPTierDictionary()); }

void GameData::Start_User() {
  IntervalTime = UtilTime::Now();
  userData->AddExp(0);
}

void GameData::Start_LockContents() {
  auto add = [&](eLockContentsType type, auto make) {
    if (!lockContentsDic.count(type)) lockContentsDic.emplace(type, make());
  };
  add(eLockContentsType::ArenaTab, [&] { return std::make_unique<LockContentsData_ArenaTab>(*this); });
  add(eLockContentsType::CardTab, [&] { return std::make_unique<LockContentsData_CardTab>(*this); });
  add(eLockContentsType::ShopTab, [&] { return std::make_unique<LockContentsData_ShopTab>(*this); });
  add(eLockContentsType::TavredelTab, [&] { return std::make_unique<LockContentsData_TavrendelTab>(*this); });
  add(eLockContentsType::ChallangeTab, [&] { return std::make_unique<LockContentsData_ChallangeTab>(*this); });
  add(eLockContentsType::LevelQuest, [&] { return std::make_unique<LockContentsData_LevelQuest>(*this); });
  add(eLockContentsType::Quest, [&] { return std::make_unique<LockContentsData_Quest>(*this); });
  add(eLockContentsType::BattlePass, [&] { return std::make_unique<LockContentsData_BattlePass>(*this); });
}

// Storage.

std::string GameData::GetFileFullPath(std::string_view key) { return StorageOf(key).Path(); }

bool GameData::SaveData() {
  if (IsLockSaveData) return true;
  std::string text = WriteProfileJson(*userData);
  if (text.empty()) return true;
  ProfileStorage storage = StorageOf(KEY_USER);
  // A profile of a newer schema than ours is kept aside before we first write
  // over it; until that copy exists nothing is written.
  if (!newerVersionKept_ && loadReport_.source != ProfileSource::None && !loadReport_.path.empty() &&
      loadedVersion_ > kVersion) {
    if (storage.CopyAside(loadReport_.path, "v" + std::to_string(loadedVersion_)).empty()) {
      lastSaveError_ = loadReport_.path + ": a profile of a newer version could not be kept aside";
      return false;
    }
    newerVersionKept_ = true;
  }
  ProfileSaveResult saved = storage.Save(text);
  lastSaveError_ = saved.error;
  return saved.ok;
}

void GameData::LoadData() {
  ProfileLoadResult loaded = StorageOf(KEY_USER).Load();
  loadReport_ = loaded.report;
  loadNoticeTaken_ = false;
  for (const std::string& problem : loadReport_.problems) Log::Error("damaged profile: " + problem);
  for (const std::string& aside : loadReport_.movedAside) Log::Warning("damaged profile kept as " + aside);
  auto user = std::make_unique<UserData>();
  loadedVersion_ = 0;
  if (loaded.report.source != ProfileSource::None) {
    ReadProfileJson(loaded.root, *user);
    loadedVersion_ = user->version;
  }
  SetUser(std::move(user));
}

ProfileLoadNotice GameData::TakeLoadNotice() {
  if (loadNoticeTaken_) return ProfileLoadNotice::None;
  loadNoticeTaken_ = true;
  return loadReport_.notice;
}

void GameData::DeleteData() {
  StorageOf(KEY_USER).Delete();
  if (Engine* engine = Engine::TryGet()) {
    engine->prefs().DeleteAll();
    engine->prefs().Save();
  }
}

bool GameData::SaveFileJson(std::string_view key, std::string_view jsonText) {
  if (jsonText.empty()) return true;
  ProfileSaveResult saved = StorageOf(key).Save(jsonText);
  if (!saved) Log::Error("file not saved: " + saved.error);
  return saved.ok;
}

std::string GameData::SaveToCloudJson() const { return WriteProfileJson(*userData); }

bool GameData::IsValidProfileText(std::string_view jsonText, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  JsonParseResult parsed = ParseJson(jsonText);
  if (!parsed) return fail("not JSON: " + parsed.error.ToString());
  if (!parsed.value.IsObject()) return fail("not a JSON object");
  const JsonValue* version = parsed.value.Find("version");
  if (!version || !version->IsInteger()) return fail("no integer \"version\" member");
  const JsonValue* initialized = parsed.value.Find("isInitialize");
  if (!initialized || !initialized->IsBool() || !initialized->AsBool()) {
    return fail("not a profile that went through its first run");
  }
  return true;
}

std::string GameData::LoadFileToByteArray(std::string_view key) {
  const std::string path = GetFileFullPath(key);
  if (path.empty()) return {};
  FileReadResult read = ReadWholeFile(path);
  return read ? std::move(read.data) : std::string();
}

// Migration.

void GameData::OnVersionCheck() {
  UserData& user = *userData;
  if (user.version < kVersion) {
    if (user.version <= 2) {
      user.bestPvPTier = 1;
      user.bestPvPSeasonTier = 1;
      StartSeasonPvP();
      user.pvpTicket.ResetTicketFull(*this);
    }
    if (user.version <= 1 && IsTutorialComplete(eTutorialType::CardUpgrade)) {
      SetForceTutorialComplete(eTutorialType::GuideQuestStart);
      SetForceTutorialComplete(eTutorialType::GuideQuestFinish);
    }
  }
  user.version = kVersion;
}

// Content locks.

bool GameData::IsLockContents(eLockContentsType type) const {
  if (!GlobalData::IsContentLock()) return false;
  const LockContentsData* record = GetLockContents(type);
  return record && record->IsLockContents();
}

bool GameData::IsLockContentsActive(eLockContentsType type) const {
  if (!GlobalData::IsContentLock()) return true;
  const LockContentsData* record = GetLockContents(type);
  return record ? record->IsActive() : true;
}

const LockContentsData* GameData::GetLockContents(eLockContentsType type) const {
  auto it = lockContentsDic.find(type);
  return it == lockContentsDic.end() ? nullptr : it->second.get();
}

int GameData::GetLockContentsLevel(eLockContentsType type) const {
  const auto* record = dynamic_cast<const LockContentsLevelData*>(GetLockContents(type));
  return record ? record->LockLevel() : 0;
}

bool GameData::IsNewLockContents(int level) const {
  for (const auto& [type, record] : lockContentsDic) {
    const auto* levelLock = dynamic_cast<const LockContentsLevelData*>(record.get());
    if (levelLock && levelLock->LockLevel() == level) return true;
  }
  return false;
}

std::string GameData::GetLockContentsNameKey(eLockContentsType type) {
  switch (type) {
    case eLockContentsType::Quest: return "Localize_Battle_4";
    case eLockContentsType::BattlePass: return "Localize_Battle_3";
    default: return {};
  }
}

std::string GameData::GetSpriteName(eLockContentsType type) {
  switch (type) {
    case eLockContentsType::Quest: return "Img_BtnIcon_Quest";
    case eLockContentsType::BattlePass: return "Img_BtnIcon_Sword";
    default: return {};
  }
}

}  // namespace qm
