// The four tables of tuning constants: single numbers, number lists, single
// texts and text lists, read by key wherever the game needs a tuned value.
#pragma once

#include <string>
#include <vector>

#include "data/table_record.h"

namespace qm {

class TableData;

struct DefineValueRecord : TableRecord {
  static constexpr std::string_view kSchema = "DefineValue";
  float value = 0;

  DefineValueRecord() = default;
  explicit DefineValueRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("value", value);
  }
};
struct TableDefineValueData : DefineValueRecord {
  using Record = DefineValueRecord;
  TableDefineValueData(const TableRow& row, TableData&) : DefineValueRecord(row) {}
};

struct DefineValueListRecord : TableRecord {
  static constexpr std::string_view kSchema = "DefineValueList";
  TableList<float> list;

  DefineValueListRecord() = default;
  explicit DefineValueListRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("list", list);
  }
};
struct TableDefineValueListData : DefineValueListRecord {
  using Record = DefineValueListRecord;
  TableDefineValueListData(const TableRow& row, TableData&) : DefineValueListRecord(row) {}
};

struct DefineNameRecord : TableRecord {
  static constexpr std::string_view kSchema = "DefineName";
  std::string value;

  DefineNameRecord() = default;
  explicit DefineNameRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("value", value);
  }
};
struct TableDefineNameData : DefineNameRecord {
  using Record = DefineNameRecord;
  TableDefineNameData(const TableRow& row, TableData&) : DefineNameRecord(row) {}
};

struct DefineNameListRecord : TableRecord {
  static constexpr std::string_view kSchema = "DefineNameList";
  TableList<std::string> list;

  DefineNameListRecord() = default;
  explicit DefineNameListRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("list", list);
  }
};
// A row may later be replaced in its table by a typed row (below).
struct TableDefineNameListData : DefineNameListRecord {
  using Record = DefineNameListRecord;
  TableDefineNameListData(const TableRow& row, TableData&) : DefineNameListRecord(row) {}
  virtual ~TableDefineNameListData() = default;
};

// A name-list row whose texts are members of enumeration T, parsed once in
// order (an empty or unknown text gives 0). Its `list` hides the text list,
// which stays readable as DefineNameListRecord::list.
template <class T>
struct TableDefineNameListEnumData : TableDefineNameListData {
  TableList<T> list;

  TableDefineNameListEnumData(const TableRow& row, TableData& tables) : TableDefineNameListData(row, tables) {
    if (!DefineNameListRecord::list) return;
    list.emplace();
    list->reserve(DefineNameListRecord::list->size());
    for (const std::string& text : *DefineNameListRecord::list) list->push_back(ParseEnum<T>(text));
  }
};

}  // namespace qm
