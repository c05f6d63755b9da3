/*
 * Loads, initializes, rebuilds, migrates and saves the player's profile, and answers which
 * contents are locked. A start-up calls LoadData, Initialize, OnStart and OnVersionCheck in that
 * order: the load puts a profile in place, the first run fills one that lacks the isInitialize
 * flag, the rebuild fits its lists to the tables, and the migration raises an older version. What
 * the load learns about the files stays in saveBlocked_ and loadNotices_, which later saves and
 * the notice getters consult. SetUser replaces the profile as a whole, so references into the old
 * one do not outlast a load.
 */
#include "data/game_data.h"

#include <algorithm>

#include "data/cloud_restore.h"
#include "data/profile_bounds.h"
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

// Made anew for every operation, so whatever must last from a load to a later save is kept in
// GameData's own fields.
ProfileStorage StorageOf(std::string_view key) { return ProfileStorage(PersistentFolder(), key); }

// Appends a record for every row the list lacks, then drops the entries
// whose row has left the table; the others keep their order and fields.
template <class Record, class Dictionary>
void Reconcile(std::vector<std::unique_ptr<Record>>& list, const Dictionary& table) {
  // With entries A and C and table rows A and B, B is appended first and C is then dropped, which
  // leaves A and B.
  for (const auto& row : table) {
    const bool present = std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry->Key == row.Key; });
    if (!present) list.push_back(std::make_unique<Record>(row.Key));
  }
  // Walks from the back, so an erase does not shift the entries still to be visited.
  for (size_t i = list.size(); i-- > 0;) {
    if (!table.ContainsKey(list[i]->Key)) list.erase(list.begin() + std::ptrdiff_t(i));
  }
}

}  // namespace

GameData::GameData() : userData(std::make_unique<UserData>()) { userData->Bind(*this); }

GameData::~GameData() = default;

// A null argument gives an empty profile, so userData is not null afterwards.
void GameData::SetUser(std::unique_ptr<UserData> user) {
  userData = user ? std::move(user) : std::make_unique<UserData>();
  userData->Bind(*this);
}

// Without an engine, the services or an analytics service the event is dropped silently.
void GameData::SendEvent(std::string_view key, int number, std::string_view name) {
  Engine* engine = Engine::TryGet();
  GameDataServices* services = engine ? engine->FindService<GameDataServices>() : nullptr;
  if (!services || !services->analytics) return;
  services->analytics->SendEvent(AnalyticsEvent{std::string(key), number, std::string(name)});
}

// First run.

bool GameData::Initialize() {
  // A profile past its first run keeps its values, and false tells the caller that nothing was
  // set.
  if (userData->isInitialize) return false;
  Initialize_User();
  Initialize_Option();
  userData->isInitialize = true;
  return true;
}

// Sets the first-run values whatever the flag says, and leaves the flag as it is.
void GameData::InitializeData() {
  Initialize_User();
  Initialize_Option();
}

void GameData::Initialize_User() {
  UserData& user = *userData;
  // Version 0 sends a new profile through the migration steps of OnVersionCheck, which set its PvP
  // tiers to 1 and start its PvP season.
  user.version = 0;
  user.level = TableData::GetDefineInt("DefineValue_USER_LEVEL");
  user.exp = TableData::GetDefineInt("DefineValue_USER_EXP");
  user.gold = TableData::GetDefineInt("DefineValue_USER_GOLD");
  user.gem = TableData::GetDefineInt("DefineValue_USER_GEM");
  if (Engine* engine = Engine::TryGet()) {
    const auto offset = engine->device().clock.LocalOffset();
    // Stored before startTime is taken, because the game clock reads this offset. It is widened to
    // 64 bits before the multiplication: an offset of two hours is 120 times kTicksPerMinute.
    user.localTimeOffset = SerializeDateTime(int64_t(offset.count()) * kTicksPerMinute);
  }
  user.reviewTrophy = TableData::GetDefineInt("DefineValue_REVIEW_POPUP_APPEAR_TROPHY");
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

// A language outside the list is stored as English, as is the case without an engine.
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
  // The record is passed as a maker, so it is built only when its type is missing. A repeated
  // OnStart keeps the existing records.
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

// True means that nothing failed, not that a file was written: a locked save and an empty text
// also give true.
bool GameData::SaveData() {
  if (IsLockSaveData) return true;
  // Set by LoadData and in force until the next load. The stored reason becomes the save error,
  // and the file on disk is not touched.
  if (!saveBlocked_.empty()) {
    lastSaveError_ = saveBlocked_;
    AddLoadNotice(saveBlockedNotice_);
    return false;
  }
  std::string text = WriteProfileJson(*userData);
  if (text.empty()) return true;
  // A profile of a newer schema was copied aside at the load, or saving is blocked.
  ProfileStorage storage = StorageOf(KEY_USER);
  ProfileSaveResult saved = storage.Save(text);
  lastSaveError_ = saved.error;
  // A save that fails before the player was told (a read-only folder, a full
  // disk) is told with the load's notice: the profile read, it cannot be saved.
  if (!saved.ok) AddLoadNotice(ProfileLoadNotice::SaveFailed);
  return saved.ok;
}

// Copies the file named in loadReport_, so the report must be stored before this is called. If the
// copy fails, saving is blocked for the run, because the next save would replace the one original.
bool GameData::KeepLoadedFile(ProfileStorage& storage, std::string_view suffix, std::string_view why) {
  const std::string kept = storage.CopyAside(loadReport_.path, suffix);
  if (kept.empty()) {
    saveBlocked_ = loadReport_.path + ": " + std::string(why) + ", and it could not be kept aside";
    saveBlockedNotice_ = ProfileLoadNotice::SaveFailed;
    Log::Error("profile not saved this run: " + saveBlocked_);
    return false;
  }
  Log::Warning("profile as it was kept as " + kept + " (" + std::string(why) + ")");
  return true;
}

void GameData::LoadData() {
  ProfileStorage storage = StorageOf(KEY_USER);
  ProfileLoadResult loaded = storage.Load();
  loadReport_ = loaded.report;
  // Reopens the notices before the first AddLoadNotice below, which would otherwise drop them
  // after an earlier load's notices were taken.
  loadNoticeTaken_ = false;
  loadNotices_.clear();
  repairedFields_.clear();
  saveBlocked_.clear();
  saveBlockedNotice_ = ProfileLoadNotice::CannotSave;
  for (const std::string& problem : loadReport_.problems) Log::Error("damaged profile: " + problem);
  for (const std::string& aside : loadReport_.movedAside) Log::Warning("damaged profile kept as " + aside);
  for (const std::string& why : loadReport_.unreadable) Log::Error("profile left where it is, unreadable: " + why);
  // An unreadable file is tested before a read-only folder, so its reason is the one kept. Either
  // one blocks saving but does not stop the load.
  if (!loadReport_.MaySave()) {
    saveBlocked_ = "a profile file could not be read, and nothing is written over it (" + loadReport_.unreadable[0] + ")";
  } else if (const ReadOnlyDataFolder* folder = Engine::TryGet() ? Engine::Get().FindService<ReadOnlyDataFolder>() : nullptr) {
    // The run plays on what it read; every save would fail the same way.
    saveBlocked_ = folder->why;
    saveBlockedNotice_ = ProfileLoadNotice::SaveFailed;
    Log::Warning("profile not saved this run: " + saveBlocked_);
  }
  AddLoadNotice(loadReport_.notice);

  // Filled apart from the current profile, which stays in place until SetUser at the end. With no
  // file to read it stays empty, and the Initialize that follows performs the first run.
  auto user = std::make_unique<UserData>();
  loadedVersion_ = 0;
  if (loaded.report.source != ProfileSource::None) {
    std::vector<std::string> places = loaded.mendedFields;
    ReadProfileJson(loaded.root, *user, &places);
    // Every file this game writes went through the first run and carries
    // the current schema: a damaged flag or version must not restart the
    // player or run the migration over fields that did read. A version
    // below 0 was never written by any game (0 is a real first-run profile).
    const bool versionDamaged = std::find(places.begin(), places.end(), "version") != places.end() || user->version < 0;
    // Follows the test for a damaged version, which needs the number as it was read.
    HoldProfileBounds(*user, CurrentProfileBounds(), places);
    if (user->version < 0) places.push_back("version");
    // A text without a level, or one before its first run (which sets the
    // level), plays at level 1 too but lost nothing.
    if (!loaded.root.Find("level") || !user->isInitialize) {
      places.erase(std::remove(places.begin(), places.end(), "level"), places.end());
    }
    // The mending, the reading and the bounds can each report the same field. Reports of gold,
    // level and gold again are kept as gold, level.
    for (std::string& place : places) {
      if (std::find(repairedFields_.begin(), repairedFields_.end(), place) == repairedFields_.end()) {
        repairedFields_.push_back(std::move(place));
      }
    }
    for (const std::string& damage : loaded.mended) Log::Warning("profile " + loadReport_.path + ": read past " + damage);
    // Damage to the text counts even when no field can be named for it, and leads to the same copy
    // and notice.
    if (!repairedFields_.empty() || !loaded.mended.empty()) {
      std::string fields;
      for (const std::string& field : repairedFields_) fields += (fields.empty() ? "" : ", ") + field;
      if (!fields.empty()) Log::Warning("profile " + loadReport_.path + ": values reset or held to their bounds: " + fields);
      // Before anything changes, so neither the next save nor the one after
      // it (which replaces the backup) loses the original.
      if (saveBlocked_.empty()) KeepLoadedFile(storage, "repaired", "parts of it could not be used as written");
      // With the flag set, Initialize returns at once and leaves the fields that did read alone.
      if (std::find(repairedFields_.begin(), repairedFields_.end(), "isInitialize") != repairedFields_.end()) {
        user->isInitialize = true;
      }
      // A version read as -3 becomes kVersion, so neither the migration nor the newer-version
      // branch below applies to it.
      if (versionDamaged) user->version = kVersion;
      AddLoadNotice(ProfileLoadNotice::Repaired);
    }
    // Keeps the number found in the file, since OnVersionCheck later overwrites the one in the
    // profile.
    loadedVersion_ = user->version;
    // A file can be both repaired and newer, and then gets a copy under each suffix. If the first
    // copy failed, saving is already blocked and the second is not tried.
    if (loadedVersion_ > kVersion) {
      // Our save would drop what the newer game added: never without a copy.
      if (saveBlocked_.empty()) KeepLoadedFile(storage, "v" + std::to_string(loadedVersion_), "a profile of a newer game version");
      AddLoadNotice(ProfileLoadNotice::NewerVersion);
    }
  }
  // Added after the load's own notices, so TakeLoadNotice, which returns the first, prefers those.
  if (!saveBlocked_.empty()) AddLoadNotice(saveBlockedNotice_);
  SetUser(std::move(user));
}

// Holds a notice once, and drops it once the notices have been taken. Saves that go on failing
// therefore do not tell the player again until another load.
void GameData::AddLoadNotice(ProfileLoadNotice notice) {
  if (notice == ProfileLoadNotice::None || loadNoticeTaken_) return;
  if (std::find(loadNotices_.begin(), loadNotices_.end(), notice) == loadNotices_.end()) loadNotices_.push_back(notice);
}

std::vector<ProfileLoadNotice> GameData::TakeLoadNotices() {
  if (loadNoticeTaken_) return {};
  loadNoticeTaken_ = true;
  return std::move(loadNotices_);
}

// Takes the whole list and returns its first entry, so the others are gone. A caller that wants
// them all must use TakeLoadNotices instead.
ProfileLoadNotice GameData::TakeLoadNotice() {
  std::vector<ProfileLoadNotice> notices = TakeLoadNotices();
  return notices.empty() ? ProfileLoadNotice::None : notices.front();
}

// The live profile stays in memory, and a later SaveData would write it out again.
// Data::DestoryGameData puts an empty one in place first for that reason.
void GameData::DeleteData() {
  StorageOf(KEY_USER).Delete();
  if (Engine* engine = Engine::TryGet()) {
    engine->prefs().DeleteAll();
    engine->prefs().Save();
  }
}

// Empty text counts as saved and leaves the file as it is.
bool GameData::SaveFileJson(std::string_view key, std::string_view jsonText) {
  if (jsonText.empty()) return true;
  ProfileSaveResult saved = StorageOf(key).Save(jsonText);
  if (!saved) Log::Error("file not saved: " + saved.error);
  return saved.ok;
}

// An empty result means that no copy was made; the cloud restore stops on it.
std::string CopyProfileFileAside(std::string_view key, std::string_view suffix) {
  ProfileStorage storage = StorageOf(key);
  return storage.CopyAside(storage.Path(), suffix);
}

std::string GameData::SaveToCloudJson() const { return WriteProfileJson(*userData); }

// Checks the form and two members, not the other values, which LoadData holds to their bounds. A
// text with version 2 and isInitialize false is refused as not past its first run. `why` may be
// null and is written only on failure.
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

// A missing path, a failed read and an empty file all give the same empty result.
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
    // The steps add up, because the version changes only after the last one: a profile at 1 passes
    // both version tests, one at 2 only this one.
    if (user.version <= 2) {
      user.bestPvPTier = 1;
      user.bestPvPSeasonTier = 1;
      StartSeasonPvP();
      user.pvpTicket.ResetTicketFull(*this);
    }
    // A player who has completed CardUpgrade gets both guide quest tutorials marked as complete.
    if (user.version <= 1 && IsTutorialComplete(eTutorialType::CardUpgrade)) {
      SetForceTutorialComplete(eTutorialType::GuideQuestStart);
      SetForceTutorialComplete(eTutorialType::GuideQuestFinish);
    }
  }
  // Also lowers the number of a newer profile; loadedVersion_ still holds what was read.
  user.version = kVersion;
}

// Content locks.

bool GameData::IsLockContents(eLockContentsType type) const {
  // Contents count as open when locking is switched off or the type has no record, which holds for
  // every type until OnStart has made the records.
  if (!GlobalData::IsContentLock()) return false;
  const LockContentsData* record = GetLockContents(type);
  return record && record->IsLockContents();
}

bool GameData::IsLockContentsActive(eLockContentsType type) const {
  // The same two cases answer true here, so open contents are reported as active.
  if (!GlobalData::IsContentLock()) return true;
  const LockContentsData* record = GetLockContents(type);
  return record ? record->IsActive() : true;
}

const LockContentsData* GameData::GetLockContents(eLockContentsType type) const {
  auto it = lockContentsDic.find(type);
  return it == lockContentsDic.end() ? nullptr : it->second.get();
}

int GameData::GetLockContentsLevel(eLockContentsType type) const {
  // The cast gives null for a missing record and for one not locked by level, so 0 covers both.
  const auto* record = dynamic_cast<const LockContentsLevelData*>(GetLockContents(type));
  return record ? record->LockLevel() : 0;
}

bool GameData::IsNewLockContents(int level) const {
  // Asks for an exact match: with locks at levels 3 and 5, level 4 gives false.
  for (const auto& [type, record] : lockContentsDic) {
    const auto* levelLock = dynamic_cast<const LockContentsLevelData*>(record.get());
    if (levelLock && levelLock->LockLevel() == level) return true;
  }
  return false;
}

// Types other than these two have no name key and give an empty one.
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
