/*
 * Loads the game's tables and answers lookups on them. A load only stores raw rows in the loader;
 * a table's dictionary is built on the first call to its getter, and derived lists and limits are
 * cached in the same lazy way. The pointers and references handed out lead into those dictionaries
 * and caches, so a new load, which resets them first, ends their life. Lookups go by key, by a
 * column's value or by position in the table, and several depend on the order of the rows.
 */
#include "data/table_data.h"

#include <algorithm>
#include <utility>

#include "data/data.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/checked_int.h"
#include "foundation/util_chance.h"

namespace qm {
namespace {

// Every row of a table against its record's columns.
template <class T>
void CheckRows(const TableLoader& loader, TableReport& report) {
  using Record = typename T::Record;
  // Null when the loader has no rows under this name; there is then nothing to compare with the
  // schema.
  const std::vector<TableRowRef>* rows = loader.Rows(Record::kSchema);
  if (!rows) return;
  const TableSchema& schema = SchemaOf<Record>();
  for (const TableRowRef& ref : *rows) {
    // The row carries the report, so problems met while the record reads its columns end up there.
    // The record itself is thrown away. Building the record and not the full row type keeps the
    // check from calling getters and filling dictionaries.
    TableRow row(ref.key, *ref.row, schema, &report);
    Record scratch(row);
  }
}

// Places count from 0, and one outside the table gives null. Callers with numbers that start at 1
// subtract 1 first, so number 0 becomes place -1 and also gives null.
template <class T>
const T* RowAtPlace(const TableDictionary<T>& table, int place) {
  return place >= 0 && place < table.Count() ? &table.At(place) : nullptr;
}

// Compares the level column, so gaps in the levels do no harm. If two rows share a level, the
// earlier one is returned.
template <class T>
const T* FirstOfLevel(const TableDictionary<T>& table, int level) {
  for (const T& row : table) {
    if (row.level == level) return &row;
  }
  return nullptr;
}

// Appends the first contiguous run of rows that match.
template <class T, class Match>
bool AppendFirstRun(const TableDictionary<T>& table, std::vector<std::string>& list, Match match) {
  // Also marks that the run has begun: the first row that fails to match after it ends the scan.
  // For a column reading 1, 2, 2, 3, 2 and a search for 2, the second and third rows are taken and
  // the last is not. Rows of one group must therefore stand together.
  bool any = false;
  for (const T& row : table) {
    if (match(row)) {
      list.push_back(row.Key);
      any = true;
    } else if (any) {
      break;
    }
  }
  return any;
}

}  // namespace

TableData::TableData() = default;
TableData::~TableData() = default;

TableData& TableData::Current() { return Data::Instance().tables(); }

// Drops the dictionaries and whatever was derived from them, but leaves the loader's rows and the
// Initialize flag alone. Row pointers held by callers dangle afterwards.
void TableData::Reset() {
#define QM_TABLE_RESET_(Name) table##Name##Dictionary_.reset();
  QM_TABLES(QM_TABLE_RESET_)
#undef QM_TABLE_RESET_
  retiredNameLists_.clear();
  // The lists from here on hold keys or row addresses taken from the dictionaries just destroyed.
  // A new cache must be cleared here too, or it would go on pointing at freed rows.
  tableEnemyLevelList_.reset();
  userNickKeyList_.reset();
  enemyNickKeyList_.reset();
  tableTavrendelCastleList_.reset();
  tableTavrendelArtifactList_.reset();
  tableTavrendelSkinList_.reset();
  tableTavrendelGemMineList_.reset();
  tableTavrendelTrophyShopList_.reset();
  unitSpeedLimits_.reset();
}

// Runs once: later calls return the stored result, whether it was a success or a failure. LoadFile
// and LoadText do not touch that state.
TableLoadResult TableData::Initialize() {
  if (isInitializeDB_) return initializeResult_;
  // Set before any work, so a failed attempt counts as done and is not tried again.
  isInitializeDB_ = true;
  std::string path;
  if (Engine* engine = Engine::TryGet()) {
    path = InstallResources(*engine).FilePath(std::string(kResourcePath));
  } else {
    initializeResult_ = {false, "table asset " + std::string(kAssetName) + ": no engine to load it through"};
    Log::Error(initializeResult_.message);
    return initializeResult_;
  }
  initializeResult_ = LoadFile(path);
  if (!initializeResult_.ok) {
    Log::Error(initializeResult_.message);
    return initializeResult_;
  }
  // Problems in the rows are only logged as warnings. The result stays ok, so a table with bad
  // cells is still used.
  TableReport report = Check();
  for (const TableProblem& problem : report.problems) Log::Warning(path + ": " + problem.ToString());
  return initializeResult_;
}

// Resets before loading, so even a failed load leaves no dictionary built from the earlier data,
// and row pointers from before the call must not be used.
TableLoadResult TableData::LoadFile(const std::string& path) {
  Reset();
  return loader_.LoadFile(path);
}

TableLoadResult TableData::LoadText(std::string_view text, const std::string& source) {
  Reset();
  return loader_.LoadText(text, source);
}

// Works on the loader's raw rows and leaves the dictionaries unbuilt, which is why it can be const
// and can run right after a load.
TableReport TableData::Check() const {
  TableReport report;
  loader_.CheckFile(report);
#define QM_TABLE_CHECK_(Name) CheckRows<Table##Name##Data>(loader_, report);
  QM_TABLES(QM_TABLE_CHECK_)
#undef QM_TABLE_CHECK_
  return report;
}

// Calls each getter just for its effect. The order of the tables does not matter, because a row
// that needs another table builds it through that table's getter.
void TableData::BuildAll() {
#define QM_TABLE_BUILD_(Name) Table##Name##DictionaryGetter();
  QM_TABLES(QM_TABLE_BUILD_)
#undef QM_TABLE_BUILD_
}

// Counts dictionaries that exist, even if empty. It is 0 after Reset; building a Card table with
// at least one row then makes it 4 or more, as a card asks for the Stat, StatIncrease and StatView
// tables.
int TableData::BuiltTableCount() const {
  int built = 0;
#define QM_TABLE_COUNT_(Name) built += table##Name##Dictionary_ ? 1 : 0;
  QM_TABLES(QM_TABLE_COUNT_)
#undef QM_TABLE_COUNT_
  return built;
}

// The dictionary is stored before it is filled, so rows that read other
// tables while they are built see it (there is no cycle between tables).
#define QM_TABLE_GETTER_DEF_(Name)                                                       \
  TableDictionary<Table##Name##Data>& TableData::Table##Name##DictionaryGetter() {       \
    if (!table##Name##Dictionary_) {                                                     \
      table##Name##Dictionary_ = std::make_unique<TableDictionary<Table##Name##Data>>(); \
      BuildTable(*table##Name##Dictionary_);                                             \
    }                                                                                    \
    return *table##Name##Dictionary_;                                                    \
  }
// Defines one getter per table. After the first call the same dictionary is returned until Reset,
// so a reference to it can be kept between loads but not across one.
QM_TABLES(QM_TABLE_GETTER_DEF_)
#undef QM_TABLE_GETTER_DEF_

// Tuning constants.

float TableData::GetDefineValue(std::string_view key, TableData& tables) {
  const TableDefineValueData* row = GetTableDefineValueData(key, tables);
  // A key with no row reads as 0, which the caller cannot tell from a stored 0.
  return row ? row->value : 0.f;
}

// The number passes through a float first, so whole numbers beyond 16,777,216 may already be
// rounded when CheckedInt sees them.
int TableData::GetDefineInt(std::string_view key, TableData& tables) {
  return CheckedInt(GetDefineValue(key, tables), key);
}

const std::vector<float>* TableData::GetDefineValueList(std::string_view key, TableData& tables) {
  const TableDefineValueListData* row = GetTableDefineValueListData(key, tables);
  // Null both when the key names no row and when the row has no list. Otherwise the pointer leads
  // into the row itself, so it lasts only until Reset.
  return row && row->list ? &*row->list : nullptr;
}

const TableData::UnitSpeedLimits& TableData::GetUnitSpeedLimits(TableData& tables) {
  // The four key lookups are done once and their results kept. A key that finds nothing is
  // remembered as well and is not looked up again until Reset clears the cache.
  if (!tables.unitSpeedLimits_) {
    tables.unitSpeedLimits_ = std::make_unique<UnitSpeedLimits>(UnitSpeedLimits{
        GetTableDefineValueData("DefineValue_UNIT_ATKSPEED_MIN", tables),
        GetTableDefineValueData("DefineValue_UNIT_ATKSPEED_MAX", tables),
        GetTableDefineValueData("DefineValue_UNIT_MOVESPEED_MIN", tables),
        GetTableDefineValueData("DefineValue_UNIT_MOVESPEED_MAX", tables)});
  }
  return *tables.unitSpeedLimits_;
}

std::string TableData::GetDefineName(std::string_view key, TableData& tables) {
  const TableDefineNameData* row = GetTableDefineNameData(key, tables);
  // Returns a copy, empty when the key has no row, so unlike the list pointer below it outlives a
  // reset.
  return row ? row->value : std::string();
}

const std::vector<std::string>* TableData::GetDefineNameList(std::string_view key, TableData& tables) {
  const TableDefineNameListData* row = GetTableDefineNameListData(key, tables);
  return row && row->DefineNameListRecord::list ? &*row->DefineNameListRecord::list : nullptr;
}

// Indexes count from 0. With three names, 0 to 2 give a name, while -1, 3 or an unknown key give
// an empty string.
std::string TableData::GetDefineNameList(std::string_view key, int index, TableData& tables) {
  const std::vector<std::string>* list = GetDefineNameList(key, tables);
  if (!list || index < 0 || size_t(index) >= list->size()) return {};
  return (*list)[size_t(index)];
}

// Cards.

const TableCardLevelData* TableData::GetTableCardLevelData(int level, TableData& tables) {
  return FirstOfLevel(tables.TableCardLevelDictionaryGetter(), level);
}

// Counts the rows ahead of the first one that costs cards for this grade. Card costs of 0, 0, 2
// give 2, and a cost in the very first row gives 0. If no row has a cost, the result is the number
// of rows. The table must be in level order for this to mean levels.
int TableData::GetTableCardLevelDataWithFirstLevel(eGradeType grade, TableData& tables) {
  const TableDictionary<TableCardLevelData>& levels = tables.TableCardLevelDictionaryGetter();
  int before = 0;
  for (const TableCardLevelData& row : levels) {
    if (row.CostOf(grade).cards > 0) return before;
    ++before;
  }
  return before;
}

// Appends to the list without clearing it, then sorts the whole list, including keys the caller
// had already put there. Returns true even when no card matched, so the caller must look at the
// list itself.
bool TableData::TryTableCardDataKeyList(int arenaNum, std::vector<std::string>& list, TableData& tables) {
  for (const TableCardData& card : tables.TableCardDictionaryGetter()) {
    if (card.gain_arena == arenaNum) list.push_back(card.Key);
  }
  const TableDictionary<TableCardData>& cards = tables.TableCardDictionaryGetter();
  // Higher grade numbers come first, and the stable sort keeps equal grades in their earlier
  // order: cards A, B, C with grades 1, 3, 1 become B, A, C. A key that names no card sorts as
  // grade 0.
  std::stable_sort(list.begin(), list.end(), [&cards](const std::string& a, const std::string& b) {
    const TableCardData* ca = cards.Find(a);
    const TableCardData* cb = cards.Find(b);
    int ga = ca ? int(ca->grade_type) : 0;
    int gb = cb ? int(cb->grade_type) : 0;
    return ga > gb;
  });
  return true;
}

// Monsters and collection items.

bool TableData::TryTableMonsterDataKeyList(int arenaNum, std::vector<std::string>& list, TableData& tables) {
  // Matches are appended in table order with no sort by grade, and true is returned even if there
  // were none.
  for (const TableMonsterData& monster : tables.TableMonsterDictionaryGetter()) {
    if (monster.apper_arena == arenaNum) list.push_back(monster.Key);
  }
  return true;
}

const TableRuneLevelData* TableData::GetTableRuneLevelData(int level, TableData& tables) {
  return FirstOfLevel(tables.TableRuneLevelDictionaryGetter(), level);
}

const TableSkinLevelData* TableData::GetTableSkinLevelData(int level, TableData& tables) {
  return FirstOfLevel(tables.TableSkinLevelDictionaryGetter(), level);
}

// Ladders.

const TableArenaLevelData* TableData::GetTableArenaLevelData(const TableArenaData& arena, int trophy,
                                                             TableData& tables) {
  const TableDictionary<TableArenaLevelData>& levels = tables.TableArenaLevelDictionaryGetter();
  // Walks the arena's levels from last to first and takes the first whose threshold has been
  // reached. With thresholds 0, 100, 200 and 150 trophies, 200 is passed over and the 100 row is
  // returned. The key list must rise in trophies, or a lower level could be returned too early.
  for (auto it = arena.arena_level_key_list.rbegin(); it != arena.arena_level_key_list.rend(); ++it) {
    const TableArenaLevelData* level = levels.Find(*it);
    // A key without a row is skipped, so one bad key does not end the search. If no threshold is
    // reached the result is null.
    if (level && level->trophy <= trophy) return level;
  }
  return nullptr;
}

bool TableData::TryTableArenaLevelDataKeyList(int arenaNum, std::vector<std::string>& list, TableData& tables) {
  // Scans the whole table, so matching rows are found even when they are not next to each other.
  for (const TableArenaLevelData& row : tables.TableArenaLevelDictionaryGetter()) {
    if (row.arena == arenaNum) list.push_back(row.Key);
  }
  return true;
}

bool TableData::TryTableArenaRewardDataKeyList(int arenaNum, std::vector<std::string>& list, TableData& tables) {
  // Unlike the arena level list above, this stops after the first run of matching rows and returns
  // false when there is none.
  return AppendFirstRun(tables.TableArenaRewardDictionaryGetter(), list,
                        [arenaNum](const TableArenaRewardData& row) { return row.arena_num == arenaNum; });
}

bool TableData::TryTablePvPLevelDataKeyList(int pvpTier, std::vector<std::string>& list, TableData& tables) {
  // Takes matching rows from anywhere in the table; the true result does not say that any were
  // found.
  for (const TablePvPLevelData& row : tables.TablePvPLevelDictionaryGetter()) {
    if (row.pvp_tier == pvpTier) list.push_back(row.Key);
  }
  return true;
}

bool TableData::TryTablePvPRewardDataKeyList(int pvpTier, std::vector<std::string>& list, TableData& tables) {
  // Rows of one tier must be adjacent, since a later group of the same tier is not reached.
  return AppendFirstRun(tables.TablePvPRewardDictionaryGetter(), list,
                        [pvpTier](const TablePvPRewardData& row) { return row.pvp_tier == pvpTier; });
}

const TablePvPLevelData* TableData::GetTablePvPLevelData(int trophy, TableData& tables) {
  const TablePvPLevelData* previous = nullptr;
  for (const TablePvPLevelData& row : tables.TablePvPLevelDictionaryGetter()) {
    // Returns the row before the first one whose pvp_trophy is at or above the given count, so a
    // threshold must be passed and not just met. With 0, 100, 200, both 50 and 100 trophies give
    // the 0 row, and 150 gives the 100 row. At 0 there is no earlier row, so the first is
    // returned. Rows must rise in pvp_trophy.
    if (row.pvp_trophy >= trophy) return previous ? previous : &row;
    previous = &row;
  }
  // Reached when the count exceeds every threshold, which gives the last row, or when the table is
  // empty, which gives null.
  return previous;
}

const std::vector<const TablePvPEnemyLevelData*>& TableData::EnemyLevelList() {
  if (!tableEnemyLevelList_) {
    // Holds row addresses in table order, so a level can be used directly as an index. The
    // dictionary owns the rows.
    tableEnemyLevelList_ = std::make_unique<std::vector<const TablePvPEnemyLevelData*>>();
    for (const TablePvPEnemyLevelData& row : TablePvPEnemyLevelDictionaryGetter())
      tableEnemyLevelList_->push_back(&row);
  }
  return *tableEnemyLevelList_;
}

const TablePvPEnemyLevelData* TableData::GetTablePvPEnemyLevelData(int level, TableData& tables) {
  const std::vector<const TablePvPEnemyLevelData*>& list = tables.EnemyLevelList();
  // Must come before the clamp: with an empty list the upper bound would be -1, below the lower
  // bound of 0, which std::clamp does not allow.
  if (list.empty()) return nullptr;
  // Level 1 is the first row, and levels outside the table use the nearest end. With three rows,
  // level 0 gives the first and level 9 the third.
  int place = std::clamp(level - 1, 0, int(list.size()) - 1);
  return list[size_t(place)];
}

// Splits the table by position: the first kUserNickNameCount rows become user names and the rest
// enemy names. If that count were 2, rows A, B, C would give A and B to users and C to enemies.
// Reordering the table therefore moves names between the groups. Both lists are filled together,
// so testing one of them is enough.
const std::vector<std::string>& TableData::UserNickKeys() {
  if (!userNickKeyList_) {
    userNickKeyList_ = std::make_unique<std::vector<std::string>>();
    enemyNickKeyList_ = std::make_unique<std::vector<std::string>>();
    for (const TableNickNameData& row : TableNickNameDictionaryGetter()) {
      (userNickKeyList_->size() < size_t(kUserNickNameCount) ? *userNickKeyList_ : *enemyNickKeyList_)
          .push_back(row.Key);
    }
  }
  return *userNickKeyList_;
}

const std::vector<std::string>& TableData::EnemyNickKeys() {
  // Called only so that both lists exist; without it the enemy list could still be null when it is
  // dereferenced.
  UserNickKeys();
  return *enemyNickKeyList_;
}

namespace {

const TableNickNameData* DrawNickName(const std::vector<std::string>& keys, RandomStream stream, TableData& tables) {
  // Returns before the generator is touched, so an empty list neither asks for an empty range nor
  // uses up a draw.
  if (keys.empty()) return nullptr;
  return TableData::GetTableNickNameData(keys[size_t(Util::Rng(stream).Range(0, int(keys.size())))], tables);
}

}  // namespace

const TableNickNameData* TableData::GetTableNickNameUserRandomData(TableData& tables) {
  // Draws from the Game stream, so picking a user name leaves the Battle stream where it was.
  return DrawNickName(tables.UserNickKeys(), RandomStream::Game, tables);
}

// An enemy's name is part of the PvP opponent, so it comes from the battle stream.
const TableNickNameData* TableData::GetTableNickNameEnemyRandomData(TableData& tables) {
  const std::vector<std::string>& keys = tables.EnemyNickKeys();
  // Falls back to the user names when the table has no rows beyond the user share. The result is
  // null only if the drawn list is empty or its key finds no row.
  return DrawNickName(keys.empty() ? tables.UserNickKeys() : keys, RandomStream::Battle, tables);
}

// Town.

std::vector<const TableTavrendelLevelData*> TableData::GetTableTavrendelListDeep(eTavrendelType type) {
  // A new vector is filled by a full scan on each call, though its pointers lead to the shared
  // rows. The cached lists below avoid repeating that scan.
  std::vector<const TableTavrendelLevelData*> list;
  for (const TableTavrendelLevelData& row : TableTavrendelLevelDictionaryGetter()) {
    if (row.tavrendel_type == type) list.push_back(&row);
  }
  return list;
}

const std::vector<const TableTavrendelLevelData*>& TableData::TavrendelCache(
    eTavrendelType type, std::unique_ptr<std::vector<const TableTavrendelLevelData*>>& cache) {
  // Tests the pointer and not the list, so a type with no rows is cached as an empty list and not
  // scanned again. The cache passed in must belong to the type, or one building's levels would be
  // served for another.
  if (!cache) cache = std::make_unique<std::vector<const TableTavrendelLevelData*>>(GetTableTavrendelListDeep(type));
  return *cache;
}

const std::vector<const TableTavrendelLevelData*>& TableData::TableTavrendelCastleList() {
  return TavrendelCache(eTavrendelType::Castle, tableTavrendelCastleList_);
}
const std::vector<const TableTavrendelLevelData*>& TableData::TableTavrendelArtifactList() {
  return TavrendelCache(eTavrendelType::Artifact, tableTavrendelArtifactList_);
}
const std::vector<const TableTavrendelLevelData*>& TableData::TableTavrendelSkinList() {
  return TavrendelCache(eTavrendelType::Skin, tableTavrendelSkinList_);
}
const std::vector<const TableTavrendelLevelData*>& TableData::TableTavrendelGemMineList() {
  return TavrendelCache(eTavrendelType::GemMine, tableTavrendelGemMineList_);
}
const std::vector<const TableTavrendelLevelData*>& TableData::TableTavrendelTrophyShopList() {
  return TavrendelCache(eTavrendelType::TrophyShop, tableTavrendelTrophyShopList_);
}

const std::vector<const TableTavrendelLevelData*>* TableData::GetTableTavrendelLevelList(eTavrendelType type,
                                                                                         TableData& tables) {
  // Sends each type to its own cached list. Any other type gives null, which callers can tell
  // apart from a list that is empty.
  switch (type) {
    case eTavrendelType::Castle: return &tables.TableTavrendelCastleList();
    case eTavrendelType::Artifact: return &tables.TableTavrendelArtifactList();
    case eTavrendelType::Skin: return &tables.TableTavrendelSkinList();
    case eTavrendelType::GemMine: return &tables.TableTavrendelGemMineList();
    case eTavrendelType::TrophyShop: return &tables.TableTavrendelTrophyShopList();
    default: return nullptr;
  }
}

const TableTavrendelLevelData* TableData::GetTableTavrendelLevelData(eTavrendelType type, int level,
                                                                     TableData& tables) {
  const std::vector<const TableTavrendelLevelData*>* list = GetTableTavrendelLevelList(type, tables);
  // The level is a position in the type's list, counted from 1, and no level column is compared.
  // With three rows, levels 1 to 3 work while 0 and 4 give null. The rows of a type must therefore
  // be in level order without gaps.
  if (!list || level < 1 || size_t(level) > list->size()) return nullptr;
  return (*list)[size_t(level - 1)];
}

const TableTavrendelLevelData* TableData::GetLastTableTavrendelLevelData(eTavrendelType type, TableData& tables) {
  const std::vector<const TableTavrendelLevelData*>* list = GetTableTavrendelLevelList(type, tables);
  // The last row in table order, which is the highest level only while the rows are sorted. An
  // empty list is tested first because back() needs an element.
  return list && !list->empty() ? list->back() : nullptr;
}

// Progression.

const TableQuestTaskData* TableData::GetTableQuestTaskData(int userLevel,
                                                           const std::function<bool(const std::string&)>& filter,
                                                           TableData& tables) {
  std::vector<const TableQuestTaskData*> open;
  for (const TableQuestTaskData& row : tables.TableQuestTaskDictionaryGetter()) {
    // An empty filter accepts everything and must be tested before the call, as calling an empty
    // std::function throws. The level is compared first, so the filter is not run for quests the
    // user has not reached.
    if (row.condition_level <= userLevel && (!filter || filter(row.Key))) open.push_back(&row);
  }
  if (open.empty()) return nullptr;
  // The upper bound is the list size, so this relies on Range leaving that end out; the empty list
  // was turned away above.
  return open[size_t(Util::Rng(RandomStream::Game).Range(0, int(open.size())))];
}

std::vector<const TableQuestTaskData*> TableData::GetTableQuestTaskDataList(int userLevel, int count,
                                                                            TableData& tables) {
  std::vector<const TableQuestTaskData*> open;
  for (const TableQuestTaskData& row : tables.TableQuestTaskDictionaryGetter()) {
    if (row.condition_level <= userLevel) open.push_back(&row);
  }
  // Shuffle, then drop from the front until at most `count` remain.
  Random& random = Util::Rng(RandomStream::Game);
  // Swaps each place, from the last down to the second, with a random one at or before it. The
  // place itself must stay in the range, hence i + 1, or some orders could not come up. With no
  // row or one row the loop makes no draw.
  for (int i = int(open.size()) - 1; i > 0; --i) std::swap(open[size_t(i)], open[size_t(random.Range(0, i + 1))]);
  // Needed before the cast below: a count of -1 would turn into a huge size_t and the whole list
  // would be kept.
  if (count < 0) count = 0;
  // With 5 open quests and a count of 3, the first 2 are erased. If fewer are open than asked for,
  // all of them are returned.
  if (open.size() > size_t(count)) open.erase(open.begin(), open.end() - count);
  return open;
}

// Goes by position and not by a level column: level 1 is the first row, and a level below 1 or
// past the end gives null.
const TableLevelQuestData* TableData::GetTableLevelQuestDataWithLevel(int level, TableData& tables) {
  return RowAtPlace(tables.TableLevelQuestDictionaryGetter(), level - 1);
}

// Also the highest level for which the lookup above returns a row.
int TableData::GetTableLevelQuestCount(TableData& tables) { return tables.TableLevelQuestDictionaryGetter().Count(); }

// Pass steps are numbered from 1 in table order, so inserting a row shifts the number of each step
// after it.
const TableBattlePassData* TableData::GetTableBattlePassDataWithNumber(int num, TableData& tables) {
  return RowAtPlace(tables.TableBattlePassDictionaryGetter(), num - 1);
}

// Same numbering as the other pass, but read from its own table, so a number valid in one may be
// null in the other.
const TablePvPBattlePassData* TableData::GetTablePvPBattlePassDataWithNumber(int num, TableData& tables) {
  return RowAtPlace(tables.TablePvPBattlePassDictionaryGetter(), num - 1);
}

int TableData::GetTableBattlePassCount(TableData& tables) { return tables.TableBattlePassDictionaryGetter().Count(); }

int TableData::GetTablePvPBattlePassCount(TableData& tables) {
  return tables.TablePvPBattlePassDictionaryGetter().Count();
}

// Matches the num column and not the position, so the numbers may have gaps; the first match wins.
const TableGuideData* TableData::GetTableGuideData(int number, TableData& tables) {
  for (const TableGuideData& row : tables.TableGuideDictionaryGetter()) {
    if (row.num == number) return &row;
  }
  return nullptr;
}

const TableGuideData* TableData::GetFirstTableGuideData(TableData& tables) {
  // The first row in the table, whatever its num is, or null when the table is empty.
  return RowAtPlace(tables.TableGuideDictionaryGetter(), 0);
}

const TableGuideData* TableData::GetNextTableGuideData(int number, TableData& tables) {
  const TableDictionary<TableGuideData>& guides = tables.TableGuideDictionaryGetter();
  for (int place = 0; place < guides.Count(); ++place) {
    // The next guide is the following row, not number + 1. With nums 10, 20, 30, asking after 10
    // gives the 20 row. After 30 the place is past the end and gives null, the same answer as for
    // a number that is not in the table.
    if (guides.At(place).num == number) return RowAtPlace(guides, place + 1);
  }
  return nullptr;
}

std::vector<const TableTutorialData*> TableData::GetTutorialDataList(eTutorialType type, TableData& tables) {
  std::vector<const TableTutorialData*> pages;
  for (const TableTutorialData& row : tables.TableTutorialDictionaryGetter()) {
    // Pages keep their table order, so that order is the one callers receive. A type with no pages
    // gives an empty list.
    if (row.tutorial_type == type) pages.push_back(&row);
  }
  return pages;
}

}  // namespace qm
