// The static tables of the game: loads the table asset "tbl_data" once, builds
// each of its 47 tables on first use and answers lookups by item key, tuning
// constant, list, level or place. Owned by Data; every subsystem reads it
// through the static getters, which reach the running game's Data.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/table_action.h"
#include "data/table_card.h"
#include "data/table_collection.h"
#include "data/table_dictionary.h"
#include "data/table_ladder.h"
#include "data/table_loader.h"
#include "data/table_monster.h"
#include "data/table_progress.h"
#include "data/table_shop.h"
#include "data/table_stat.h"
#include "data/table_text.h"
#include "data/table_town.h"
#include "data/table_tuning.h"

namespace qm {

// Every table, by schema name; its rows are Table<Name>Data.
#define QM_TABLES(X)                                                                                            \
  X(DefineValue)                                                                                                \
  X(DefineValueList) X(DefineName) X(DefineNameList) X(Stat) X(StatIncrease) X(StatView) X(Card) X(CardLevel)   \
      X(Character) X(Skill) X(Monster) X(Obstacle) X(Rune) X(RuneLevel) X(Skin) X(SkinLevel) X(Buff) X(Action)  \
          X(Abnormal) X(PvPAction) X(Arena) X(ArenaLevel) X(ArenaReward) X(PvPTier) X(PvPLevel) X(PvPReward)    \
              X(PvPEnemyLevel) X(NickName) X(Emblem) X(Tavrendel) X(TavrendelLevel) X(Shop) X(InApp) X(Gift)    \
                  X(RewardBox) X(QuestTask) X(LevelQuest) X(Attendance) X(BattlePass) X(PvPBattlePass) X(Guide) \
                      X(Tutorial) X(Localize) X(Sound) X(LogEvent) X(LogParameter)

class TableData {
 public:
  static constexpr std::string_view kAssetName = "tbl_data";
  static constexpr std::string_view kResourcePath = "tbl_data/tbl_data";
  static constexpr int kTableCount = 47;
  static constexpr int kUserNickNameCount = 100;  // the first rows of NickName are the player's suggestions

  TableData();
  ~TableData();
  TableData(const TableData&) = delete;
  TableData& operator=(const TableData&) = delete;

  // The tables of the running game (those of Data).
  static TableData& Current();

  // Loads the asset through the engine's resources the first time; later
  // calls do nothing and give the first result. A failure is logged once and
  // leaves no row loaded: start-up must stop on it. Problems of the content
  // (see Check) are logged as warnings.
  TableLoadResult Initialize();
  static TableLoadResult TryInitializeDB() { return Current().Initialize(); }
  bool isInitializeDB() const { return isInitializeDB_; }

  // Direct loads (tools, tests, a content folder given on the command line).
  // Each one replaces what was loaded and drops every built table.
  TableLoadResult LoadFile(const std::string& path);
  TableLoadResult LoadText(std::string_view text, const std::string& source = "tbl_data");
  bool loaded() const { return loader_.loaded(); }
  const TableLoader& loader() const { return loader_; }

  // Everything wrong with the loaded asset: the file-level problems of the
  // loader, and every row of a table against its record's columns (missing or
  // unreadable columns, members that are no column, members written twice,
  // enumeration texts that are no member). Builds no table.
  TableReport Check() const;

  // Builds every table that is not built yet.
  void BuildAll();
  // How many of the 47 tables are built (lazy building is observable).
  int BuiltTableCount() const;

#define QM_TABLE_GETTERS_(Name)                                                                                \
  /* The table, built on first use. */                                                                         \
  TableDictionary<Table##Name##Data>& Table##Name##DictionaryGetter();                                         \
  /* The row of a key; null when the table has none. */                                                        \
  static const Table##Name##Data* GetTable##Name##Data(std::string_view key, TableData& tables = Current()) {  \
    return tables.Table##Name##DictionaryGetter().Find(key);                                                   \
  }                                                                                                            \
  /* The whole table in file order. */                                                                         \
  static const TableDictionary<Table##Name##Data>& GetTable##Name##Dictionary(TableData& tables = Current()) { \
    return tables.Table##Name##DictionaryGetter();                                                             \
  }
  QM_TABLES(QM_TABLE_GETTERS_)
#undef QM_TABLE_GETTERS_

  // The lookups below are static and read the running game's tables; pass
  // `tables` to read other ones (tools, benchmarks, rows built from a table).

  // Tuning constants: 0, null or "" for an absent key.
  static float GetDefineValue(std::string_view key, TableData& tables = Current());
  // The value as a count, level or amount: truncated toward zero and held
  // inside int's range (logged once when it had to be).
  static int GetDefineInt(std::string_view key, TableData& tables = Current());
  static const std::vector<float>* GetDefineValueList(std::string_view key, TableData& tables = Current());
  static std::string GetDefineName(std::string_view key, TableData& tables = Current());
  static const std::vector<std::string>* GetDefineNameList(std::string_view key, TableData& tables = Current());
  // "" when the key, the list or the index is absent.
  static std::string GetDefineNameList(std::string_view key, int index, TableData& tables = Current());
  // The rows bounding a unit's attack and move speed ("DefineValue_UNIT_*_MIN/MAX"),
  // read on every stat read: found once per load (a held value still shows),
  // null when absent (reading 0).
  struct UnitSpeedLimits {
    const TableDefineValueData *atkSpeedMin = nullptr, *atkSpeedMax = nullptr, *moveSpeedMin = nullptr,
                               *moveSpeedMax = nullptr;
    static float Of(const TableDefineValueData* row) { return row ? row->value : 0.f; }
  };
  static const UnitSpeedLimits& GetUnitSpeedLimits(TableData& tables = Current());
  // The list parsed as members of T, parsed once and then kept in the table
  // in place of the text row; null when the key is absent.
  template <class T>
  static const TableDefineNameListEnumData<T>* GetTableDefineNameListData(std::string_view key,
                                                                          TableData& tables = Current()) {
    return tables.DefineNameListAs<T>(key);
  }
  template <class T>
  static const std::vector<T>* GetDefineNameList(std::string_view key, TableData& tables = Current()) {
    const TableDefineNameListEnumData<T>* row = GetTableDefineNameListData<T>(key, tables);
    return row && row->list ? &*row->list : nullptr;
  }

  // Cards.
  // The first CardLevel row of that level; null when none.
  static const TableCardLevelData* GetTableCardLevelData(int level, TableData& tables = Current());
  // The number of CardLevel rows before the first whose card cost for the
  // grade is above 0: the starting level of cards of that grade.
  static int GetTableCardLevelDataWithFirstLevel(eGradeType grade, TableData& tables = Current());
  // Appends the cards obtainable from that arena, highest grade first. True.
  static bool TryTableCardDataKeyList(int arenaNum, std::vector<std::string>& list, TableData& tables = Current());

  // Monsters and collection items.
  static bool TryTableMonsterDataKeyList(int arenaNum, std::vector<std::string>& list, TableData& tables = Current());
  static const TableRuneLevelData* GetTableRuneLevelData(int level, TableData& tables = Current());
  static const TableSkinLevelData* GetTableSkinLevelData(int level, TableData& tables = Current());

  // Ladders.
  // The arena's last step whose trophy is at most `trophy`; null when none is.
  static const TableArenaLevelData* GetTableArenaLevelData(const TableArenaData& arena, int trophy,
                                                           TableData& tables = Current());
  static bool TryTableArenaLevelDataKeyList(int arenaNum, std::vector<std::string>& list,
                                            TableData& tables = Current());
  // The first contiguous run of that arena's rewards; true when it appended any.
  static bool TryTableArenaRewardDataKeyList(int arenaNum, std::vector<std::string>& list,
                                             TableData& tables = Current());
  static bool TryTablePvPLevelDataKeyList(int pvpTier, std::vector<std::string>& list, TableData& tables = Current());
  static bool TryTablePvPRewardDataKeyList(int pvpTier, std::vector<std::string>& list, TableData& tables = Current());
  // The row before the first whose pvp_trophy is at least `trophy` (the first
  // row itself when it is that one), else the last row; null for no rows.
  static const TablePvPLevelData* GetTablePvPLevelData(int trophy, TableData& tables = Current());
  // The level-th row in table order; a level outside 1 to the row count takes
  // the nearest row. Null for no rows.
  static const TablePvPEnemyLevelData* GetTablePvPEnemyLevelData(int level, TableData& tables = Current());
  // A uniform draw from the first 100 rows (the player's suggestions).
  static const TableNickNameData* GetTableNickNameUserRandomData(TableData& tables = Current());
  // A uniform draw from the rows after the first 100 (opponents' names); from
  // the first 100 when there are no more; null for no rows.
  static const TableNickNameData* GetTableNickNameEnemyRandomData(TableData& tables = Current());

  // Town.
  // A new list of every level row of that building, in table order.
  std::vector<const TableTavrendelLevelData*> GetTableTavrendelListDeep(eTavrendelType type);
  const std::vector<const TableTavrendelLevelData*>& TableTavrendelCastleList();
  const std::vector<const TableTavrendelLevelData*>& TableTavrendelArtifactList();
  const std::vector<const TableTavrendelLevelData*>& TableTavrendelSkinList();
  const std::vector<const TableTavrendelLevelData*>& TableTavrendelGemMineList();
  const std::vector<const TableTavrendelLevelData*>& TableTavrendelTrophyShopList();
  // The cached list of a building type; null for None and other values.
  static const std::vector<const TableTavrendelLevelData*>* GetTableTavrendelLevelList(eTavrendelType type,
                                                                                       TableData& tables = Current());
  // Level n of a building is the n-th row of its type; null outside the list.
  static const TableTavrendelLevelData* GetTableTavrendelLevelData(eTavrendelType type, int level,
                                                                   TableData& tables = Current());
  // Its highest level; null when it has none.
  static const TableTavrendelLevelData* GetLastTableTavrendelLevelData(eTavrendelType type,
                                                                       TableData& tables = Current());

  // Progression.
  // A uniform draw among the tasks open at that level for which `filter` is true; null when none is.
  static const TableQuestTaskData* GetTableQuestTaskData(int userLevel,
                                                         const std::function<bool(const std::string&)>& filter,
                                                         TableData& tables = Current());
  // At most `count` of the tasks open at that level, drawn at random.
  static std::vector<const TableQuestTaskData*> GetTableQuestTaskDataList(int userLevel, int count,
                                                                          TableData& tables = Current());
  // The row at place level - 1; null outside 1 to GetTableLevelQuestCount.
  static const TableLevelQuestData* GetTableLevelQuestDataWithLevel(int level, TableData& tables = Current());
  static int GetTableLevelQuestCount(TableData& tables = Current());
  // The tier at place num - 1; null outside 1 to the count.
  static const TableBattlePassData* GetTableBattlePassDataWithNumber(int num, TableData& tables = Current());
  static const TablePvPBattlePassData* GetTablePvPBattlePassDataWithNumber(int num, TableData& tables = Current());
  static int GetTableBattlePassCount(TableData& tables = Current());
  static int GetTablePvPBattlePassCount(TableData& tables = Current());
  // The first step of that number; null when none.
  static const TableGuideData* GetTableGuideData(int number, TableData& tables = Current());
  static const TableGuideData* GetFirstTableGuideData(TableData& tables = Current());
  // The row right after the first of that number; null when it is last or absent.
  static const TableGuideData* GetNextTableGuideData(int number, TableData& tables = Current());
  // A new list of the pages of that tutorial (exact type), in table order.
  static std::vector<const TableTutorialData*> GetTutorialDataList(eTutorialType type, TableData& tables = Current());

 private:
  template <class T>
  void BuildTable(TableDictionary<T>& table);
  template <class T>
  const TableDefineNameListEnumData<T>* DefineNameListAs(std::string_view key);
  void Reset();
  const std::vector<std::string>& UserNickKeys();
  const std::vector<std::string>& EnemyNickKeys();
  const std::vector<const TablePvPEnemyLevelData*>& EnemyLevelList();
  const std::vector<const TableTavrendelLevelData*>& TavrendelCache(
      eTavrendelType type, std::unique_ptr<std::vector<const TableTavrendelLevelData*>>& cache);

  TableLoader loader_;
  bool isInitializeDB_ = false;
  TableLoadResult initializeResult_;

#define QM_TABLE_FIELD_(Name) std::unique_ptr<TableDictionary<Table##Name##Data>> table##Name##Dictionary_;
  QM_TABLES(QM_TABLE_FIELD_)
#undef QM_TABLE_FIELD_

  // Name-list rows replaced by typed ones stay alive: earlier readers may hold them.
  std::vector<std::unique_ptr<TableDefineNameListData>> retiredNameLists_;
  std::unique_ptr<std::vector<const TablePvPEnemyLevelData*>> tableEnemyLevelList_;
  std::unique_ptr<std::vector<std::string>> userNickKeyList_, enemyNickKeyList_;
  std::unique_ptr<std::vector<const TableTavrendelLevelData*>> tableTavrendelCastleList_, tableTavrendelArtifactList_,
      tableTavrendelSkinList_, tableTavrendelGemMineList_, tableTavrendelTrophyShopList_;
  std::unique_ptr<UnitSpeedLimits> unitSpeedLimits_;  // dropped with the tables on each load
};

template <class T>
void TableData::BuildTable(TableDictionary<T>& table) {
  const std::vector<TableRowRef>* rows = loader_.Rows(T::Record::kSchema);
  if (!rows) return;
  const TableSchema& schema = SchemaOf<typename T::Record>();
  for (const TableRowRef& ref : *rows) {
    TableRow row(ref.key, *ref.row, schema);
    table.Add(std::make_unique<T>(row, *this));
  }
}

template <class T>
const TableDefineNameListEnumData<T>* TableData::DefineNameListAs(std::string_view key) {
  TableDictionary<TableDefineNameListData>& table = TableDefineNameListDictionaryGetter();
  const TableDefineNameListData* stored = table.Find(key);
  if (!stored) return nullptr;
  if (auto* typed = dynamic_cast<const TableDefineNameListEnumData<T>*>(stored)) return typed;
  const JsonValue* json = loader_.FindRow(DefineNameListRecord::kSchema, key);
  if (!json) return nullptr;
  TableRow row(key, *json, SchemaOf<DefineNameListRecord>());
  auto typed = std::make_unique<TableDefineNameListEnumData<T>>(row, *this);
  const TableDefineNameListEnumData<T>* result = typed.get();
  retiredNameLists_.push_back(table.Replace(std::move(typed)));
  return result;
}

}  // namespace qm
