// Progression tables: daily quest tasks, the reward of each user level, the
// attendance days, the tiers of both season passes, guide quest steps and
// tutorial pages. The quest, pass, attendance, guide and tutorial records read them.
#pragma once

#include <string>

#include "data/table_record.h"
#include "data/table_shop.h"

namespace qm {

// Taken by reference and left unused by the constructors below, so a declaration is enough.
class TableData;

// The three type columns are kept as text, and Fields passes the matching enum table along with
// them. check_name has no enum table and stays free text.
struct QuestTaskRecord : TableRecord {
  static constexpr std::string_view kSchema = "QuestTask";
  int condition_level = 0, check_value = 0, reward_amount_1 = 0, reward_amount_exp = 0;
  float count_min = 0, count_max = 0;
  std::string name_key, desc_key, timing_type, check_type, check_name, count_type, gift_key_1, gift_key_exp;

  QuestTaskRecord() = default;
  explicit QuestTaskRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("condition_level", condition_level), f("check_value", check_value), f("reward_amount_1", reward_amount_1);
    f("reward_amount_exp", reward_amount_exp), f("count_min", count_min), f("count_max", count_max);
    f("name_key", name_key), f("desc_key", desc_key);
    f("timing_type", timing_type, &EnumTableOf<eQuestTimingType>());
    f("check_type", check_type, &EnumTableOf<eQuestCheckType>()), f("check_name", check_name);
    f("count_type", count_type, &EnumTableOf<eQuestCountType>()), f("gift_key_1", gift_key_1);
    f("gift_key_exp", gift_key_exp);
  }
};

// The enum members hide the strings of the same name in the base, which remain reachable as
// QuestTaskRecord::timing_type and so on. The initializers rely on this: the unqualified name
// would be the enum member itself, not the text just read.
struct TableQuestTaskData : QuestTaskRecord {
  using Record = QuestTaskRecord;
  eQuestTimingType timing_type = eQuestTimingType::None;
  eQuestCountType count_type = eQuestCountType::None;
  eQuestCheckType check_type = eQuestCheckType::None;

  TableQuestTaskData(const TableRow& row, TableData&)
      : QuestTaskRecord(row),
        timing_type(ParseEnum<eQuestTimingType>(QuestTaskRecord::timing_type)),
        count_type(ParseEnum<eQuestCountType>(QuestTaskRecord::count_type)),
        check_type(ParseEnum<eQuestCheckType>(QuestTaskRecord::check_type)) {}
};

// Here amount is a plain number from the row, whereas TableAttendanceData and TableGuideData offer
// amount() as a method that works from two lists.
struct LevelQuestRecord : TableRecord {
  static constexpr std::string_view kSchema = "LevelQuest";
  int level = 0;
  int amount = 0;
  std::string gift_key;

  LevelQuestRecord() = default;
  explicit LevelQuestRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("level", level), f("amount", amount), f("gift_key", gift_key);
  }
};
struct TableLevelQuestData : LevelQuestRecord {
  using Record = LevelQuestRecord;
  TableLevelQuestData(const TableRow& row, TableData&) : LevelQuestRecord(row) {}
};

struct AttendanceRecord : TableRecord {
  static constexpr std::string_view kSchema = "Attendance";
  // amount() does not apply this factor, as it passes on the two lists and nothing else. With the
  // flag set, an amount of 50 and a best arena of 4, the caller has to multiply to get 200.
  bool is_amount_arena_rate = false;  // the amount is multiplied by the best arena number
  int day = 0;
  TableList<float> amount_min_list, amount_max_list;
  TableList<std::string> gift_key_list;

  AttendanceRecord() = default;
  explicit AttendanceRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("is_amount_arena_rate", is_amount_arena_rate), f("day", day), f("amount_min_list", amount_min_list);
    f("amount_max_list", amount_max_list), f("gift_key_list", gift_key_list);
  }
};

struct TableAttendanceData : AttendanceRecord {
  using Record = AttendanceRecord;
  // Taken from gift_key_list once, at construction. The base is initialized before this member, so
  // the list is already read by then.
  std::string gift_key;

  TableAttendanceData(const TableRow& row, TableData&)
      : AttendanceRecord(row), gift_key(FirstTableGiftKey(gift_key_list)) {}

  // Worked out from the lists on each call and not stored, unlike gift_key. A caller that shows an
  // amount and then grants it should keep the result of one call for both.
  float amount() const { return DrawTableAmount(amount_min_list, amount_max_list); }
};

// The columns both season passes share.
struct PassTierRecord : TableRecord {
  // This struct has no kSchema and no row constructor, because it is no table of its own. The two
  // pass records below inherit Fields and add the schema name, so a column added here reaches
  // both.
  int num = 0, day = 0, free_amount = 0, premium_amount = 0;
  std::string free_gift_key, premium_gift_key;

  template <class F>
  void Fields(F& f) {
    f("num", num), f("day", day), f("free_amount", free_amount), f("premium_amount", premium_amount);
    f("free_gift_key", free_gift_key), f("premium_gift_key", premium_gift_key);
  }
};

struct BattlePassRecord : PassTierRecord {
  static constexpr std::string_view kSchema = "BattlePass";
  BattlePassRecord() = default;
  // ReadColumns is called here and not in PassTierRecord so that it receives the type that has a
  // kSchema. The inherited Fields still supplies the columns.
  explicit BattlePassRecord(const TableRow& row) { ReadColumns(row, *this); }
};
struct TableBattlePassData : BattlePassRecord {
  using Record = BattlePassRecord;
  TableBattlePassData(const TableRow& row, TableData&) : BattlePassRecord(row) {}
};

// Has the same columns as BattlePassRecord but is a type of its own, since kSchema belongs to the
// type and the rows of the two passes are filed under different schemas.
struct PvPBattlePassRecord : PassTierRecord {
  static constexpr std::string_view kSchema = "PvPBattlePass";
  PvPBattlePassRecord() = default;
  explicit PvPBattlePassRecord(const TableRow& row) { ReadColumns(row, *this); }
};
struct TablePvPBattlePassData : PvPBattlePassRecord {
  using Record = PvPBattlePassRecord;
  TablePvPBattlePassData(const TableRow& row, TableData&) : PvPBattlePassRecord(row) {}
};

// Two columns have an enum table, guide_type and count_type. The gift columns are lists with the
// same names and types as in AttendanceRecord, which lets TableGuideData use the same two helpers.
struct GuideRecord : TableRecord {
  static constexpr std::string_view kSchema = "Guide";
  int index = 0, num = 0, start_count = 0, end_count = 0;
  std::string guide_type, local_key, mini_desc_key, translation_local_key, count_type;
  TableList<float> amount_min_list, amount_max_list;
  TableList<std::string> gift_key_list;

  GuideRecord() = default;
  explicit GuideRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("index", index), f("num", num), f("start_count", start_count), f("end_count", end_count);
    f("guide_type", guide_type, &EnumTableOf<eGuideType>()), f("local_key", local_key);
    f("mini_desc_key", mini_desc_key), f("translation_local_key", translation_local_key);
    f("count_type", count_type, &EnumTableOf<eGuideCountType>()), f("amount_min_list", amount_min_list);
    f("amount_max_list", amount_max_list), f("gift_key_list", gift_key_list);
  }
};

// guide_type and count_type hide the base strings, while gift_key is a new name beside
// gift_key_list. The initializers depend on the base alone, not on one another.
struct TableGuideData : GuideRecord {
  using Record = GuideRecord;
  eGuideType guide_type = eGuideType::None;
  eGuideCountType count_type = eGuideCountType::None;
  std::string gift_key;

  TableGuideData(const TableRow& row, TableData&)
      : GuideRecord(row),
        guide_type(ParseEnum<eGuideType>(GuideRecord::guide_type)),
        count_type(ParseEnum<eGuideCountType>(GuideRecord::count_type)),
        gift_key(FirstTableGiftKey(gift_key_list)) {}

  // Follows the same rule as in TableAttendanceData: computed per call and not kept. There is no
  // arena factor among the guide columns.
  float amount() const { return DrawTableAmount(amount_min_list, amount_max_list); }
};

// gift_key and gift_amount are single values here, not lists, so the table row below needs neither
// a first-gift lookup nor an amount method.
struct TutorialRecord : TableRecord {
  static constexpr std::string_view kSchema = "Tutorial";
  bool is_talk_apper_animation = false, is_spotlight_animation = false;
  int page_num = 0, exception_num = 0, gift_amount = 0;
  float duration = 0;
  std::string tutorial_type, script_key, script_object_key, script_object_expression, system_script_key;
  std::string focus_type, focus_object_key, gift_key, log_key;
  // Each is one column read into a Vector2, not a pair of separate x and y columns.
  Vector2 focus_size, focus_position;

  TutorialRecord() = default;
  explicit TutorialRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("is_talk_apper_animation", is_talk_apper_animation), f("is_spotlight_animation", is_spotlight_animation);
    f("page_num", page_num), f("exception_num", exception_num), f("gift_amount", gift_amount);
    f("duration", duration), f("tutorial_type", tutorial_type, &EnumTableOf<eTutorialType>());
    f("script_key", script_key), f("script_object_key", script_object_key);
    f("script_object_expression", script_object_expression), f("system_script_key", system_script_key);
    f("focus_type", focus_type, &EnumTableOf<eTutorialFocusType>()), f("focus_object_key", focus_object_key);
    f("gift_key", gift_key), f("log_key", log_key), f("focus_size", focus_size);
    f("focus_position", focus_position);
  }
};

// Only the two enum columns are converted. The script, focus object, gift and log keys stay text,
// and no other table is consulted for them while the row is built.
struct TableTutorialData : TutorialRecord {
  using Record = TutorialRecord;
  eTutorialType tutorial_type = eTutorialType::None;
  eTutorialFocusType focus_type = eTutorialFocusType::None;

  TableTutorialData(const TableRow& row, TableData&)
      : TutorialRecord(row),
        tutorial_type(ParseEnum<eTutorialType>(TutorialRecord::tutorial_type)),
        focus_type(ParseEnum<eTutorialFocusType>(TutorialRecord::focus_type)) {}
};

}  // namespace qm
