// The base of every static table row and the reading of a row's columns: each
// record lists its columns once in Fields(), which both reads a row and
// describes the schema the load-time check compares the asset with.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/table_enums.h"
#include "engine/core/math.h"

namespace qm {

class JsonValue;

// A list column: no list (absent or unreadable) is distinct from an empty one.
template <class T>
using TableList = std::optional<std::vector<T>>;

struct TableRecord {
  std::string Key;  // the row's item key, as "Card_10001"
};

// The column forms of the asset; lists are JSON arrays of their element form.
enum class ColumnType : uint8_t {
  Bool, Int, Float, Text, Clip, Vector2, Color,
  IntList, FloatList, TextList, ColorList
};

std::string_view ColumnTypeName(ColumnType type);

struct ColumnSpec {
  std::string_view name;
  ColumnType type = ColumnType::Text;
  const EnumTable* enumTable = nullptr;  // text columns that hold member names
};

// The columns of one schema, in record order.
struct TableSchema {
  std::string_view name;
  std::vector<ColumnSpec> columns;
  std::unordered_map<std::string_view, int> index;

  int IndexOf(std::string_view column) const {
    auto it = index.find(column);
    return it == index.end() ? -1 : it->second;
  }
};

// One thing wrong with a row of the asset, for the load-time check.
struct TableProblem {
  std::string key;     // item key, "" for the file as a whole
  std::string column;  // member name, "" for the row as a whole
  std::string message;
  std::string ToString() const;  // "Card_10001.cost: expected an integer, found string"
};

struct TableReport {
  std::vector<TableProblem> problems;
  void Add(std::string_view key, std::string_view column, std::string message);
  bool empty() const { return problems.empty(); }
};

// One row of the asset matched to its schema: every member placed by column,
// so records read their columns in order without a lookup per column. With a
// report it also notes members that are no column, members written twice and,
// while columns are read, missing and unreadable ones.
class TableRow {
 public:
  static constexpr int kMaxColumns = 64;

  TableRow(std::string_view key, const JsonValue& row, const TableSchema& schema, TableReport* report = nullptr);

  std::string_view key() const { return key_; }
  const TableSchema& schema() const { return *schema_; }
  const JsonValue* row() const { return row_; }
  // The member of a column, null when the row lacks it.
  const JsonValue* Column(int index) const { return columns_[size_t(index)]; }
  bool reporting() const { return report_ != nullptr; }
  void Problem(std::string_view column, std::string message) const;

 private:
  std::string_view key_;
  const JsonValue* row_;
  const TableSchema* schema_;
  TableReport* report_;
  std::array<const JsonValue*, kMaxColumns> columns_{};
};

// Tag of a text column that names an audio asset.
struct ClipColumn {};

// Reads a row's columns into a record, each column as its default when it is
// missing or cannot be converted.
class ColumnReader {
 public:
  explicit ColumnReader(const TableRow& row) : row_(row) {}

  void operator()(std::string_view name, bool& value);
  void operator()(std::string_view name, int& value);
  void operator()(std::string_view name, float& value);
  void operator()(std::string_view name, std::string& value, const EnumTable* enumTable = nullptr);
  void operator()(std::string_view name, std::string& value, ClipColumn);
  void operator()(std::string_view name, Vector2& value);
  void operator()(std::string_view name, Color& value);
  void operator()(std::string_view name, TableList<int>& value);
  void operator()(std::string_view name, TableList<float>& value);
  void operator()(std::string_view name, TableList<std::string>& value, const EnumTable* enumTable = nullptr);
  void operator()(std::string_view name, TableList<Color>& value);

 private:
  const JsonValue* Next(std::string_view name);
  void CheckMember(std::string_view column, std::string_view text, const EnumTable* enumTable);

  const TableRow& row_;
  int index_ = 0;
};

// Collects the column list of a record type.
class SchemaCollector {
 public:
  explicit SchemaCollector(TableSchema& schema) : schema_(schema) {}

  void operator()(std::string_view name, bool&) { Add(name, ColumnType::Bool); }
  void operator()(std::string_view name, int&) { Add(name, ColumnType::Int); }
  void operator()(std::string_view name, float&) { Add(name, ColumnType::Float); }
  void operator()(std::string_view name, std::string&, const EnumTable* enumTable = nullptr) {
    Add(name, ColumnType::Text, enumTable);
  }
  void operator()(std::string_view name, std::string&, ClipColumn) { Add(name, ColumnType::Clip); }
  void operator()(std::string_view name, Vector2&) { Add(name, ColumnType::Vector2); }
  void operator()(std::string_view name, Color&) { Add(name, ColumnType::Color); }
  void operator()(std::string_view name, TableList<int>&) { Add(name, ColumnType::IntList); }
  void operator()(std::string_view name, TableList<float>&) { Add(name, ColumnType::FloatList); }
  void operator()(std::string_view name, TableList<std::string>&, const EnumTable* enumTable = nullptr) {
    Add(name, ColumnType::TextList, enumTable);
  }
  void operator()(std::string_view name, TableList<Color>&) { Add(name, ColumnType::ColorList); }

 private:
  void Add(std::string_view name, ColumnType type, const EnumTable* enumTable = nullptr);
  TableSchema& schema_;
};

// The schema of record type R (R::kSchema names it), built once from R::Fields.
template <class R>
const TableSchema& SchemaOf() {
  static const TableSchema schema = [] {
    TableSchema s;
    s.name = R::kSchema;
    SchemaCollector collector(s);
    R probe;
    probe.Fields(collector);
    return s;
  }();
  return schema;
}

// Fills a record's key and columns from a row of its schema.
template <class R>
void ReadColumns(const TableRow& row, R& record) {
  record.Key = std::string(row.key());
  ColumnReader reader(row);
  record.Fields(reader);
}

}  // namespace qm
