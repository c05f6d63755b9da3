// Reads the table asset: one JSON object whose members are schema definitions
// (skipped) and rows, each row filed under the schema its "_tblSchema" names,
// in file order. TableData builds its tables from the rows kept here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/table_record.h"

namespace qm {

class JsonValue;

struct TableRowRef {
  std::string_view key;
  const JsonValue* row;
};

struct TableLoadResult {
  bool ok = false;
  // Why loading failed, naming the file (with line and column for a syntax error).
  std::string message;
};

class TableLoader {
 public:
  static constexpr std::string_view kSchemaPrefix = "_tblSchema_";
  static constexpr std::string_view kSchemaMember = "_tblSchema";

  TableLoader();
  ~TableLoader();

  // Each load replaces what was loaded. On failure nothing stays loaded.
  TableLoadResult LoadFile(const std::string& path);
  // `source` names the text in messages.
  TableLoadResult LoadText(std::string_view text, const std::string& source);
  TableLoadResult Load(JsonValue root, const std::string& source);

  bool loaded() const { return loaded_; }
  const std::string& source() const { return source_; }

  // The rows of a schema in file order, each key once; null when it has none.
  const std::vector<TableRowRef>* Rows(std::string_view schema) const;
  // The schemas that have rows, in file order.
  std::vector<std::string_view> SchemaNames() const;
  // The row of a key within a schema; null when absent.
  const JsonValue* FindRow(std::string_view schema, std::string_view key) const;
  // Rows in the whole file (schema definitions not counted).
  size_t RowCount() const { return rowCount_; }
  // Whether any row of any schema has that item key.
  bool HasKey(std::string_view key) const { return keys_.count(key) > 0; }

  // What is wrong with the file as a whole: item keys written twice, rows
  // that are no object or name no known schema. Row contents are checked
  // against the records by TableData::Check.
  void CheckFile(TableReport& report) const;

 private:
  struct Schema {
    std::string_view name;
    std::vector<TableRowRef> rows;
  };
  void Clear();
  void Index();

  std::unique_ptr<JsonValue> root_;  // on the heap: keys and names view into it
  std::string source_;
  bool loaded_ = false;
  size_t rowCount_ = 0;
  std::vector<Schema> schemas_;
  std::unordered_map<std::string_view, size_t> schemaIndex_;
  std::unordered_set<std::string_view> keys_;
};

}  // namespace qm
