/*
 * Turns the JSON object of one table row into typed record fields and notes mismatches in an
 * optional report. The TableRow constructor files members by column index, then a ColumnReader
 * walks the columns in schema order, leaving a field at its default when its value is missing or
 * of the wrong kind. SchemaCollector builds the schema from the same Fields() calls, which is what
 * keeps the two orders equal. Without a report the values come out the same and only the messages
 * are skipped. TableRow holds pointers and a view, so the JSON, the schema and the key must
 * outlive it.
 */
#include "data/table_record.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "engine/json/json.h"

namespace qm {
namespace {

// A row member of this name is passed over without an "unknown column" problem.
constexpr std::string_view kSchemaMember = "_tblSchema";

std::string Expected(std::string_view what, const JsonValue& value) {
  return "expected " + std::string(what) + ", found " + std::string(JsonKindName(value.Kind()));
}

// An int column takes integers in range and whole floating values.
bool ToInt(const JsonValue& value, int& out) {
  if (value.Kind() == JsonKind::Int) {
    int64_t v = value.AsInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = int(v);
    return true;
  }
  if (value.Kind() == JsonKind::Double || value.Kind() == JsonKind::Float) {
    // NaN fails the comparison with its own truncation and infinities fail the range test, so the
    // cast below only sees values an int can hold: 3.0 gives 3, while 3.5 and 3e9 are refused.
    double v = value.AsDouble();
    if (v != std::trunc(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = int(v);
    return true;
  }
  return false;
}

bool ToFloat(const JsonValue& value, float& out) {
  if (!value.IsNumber()) return false;
  out = float(value.AsDouble());
  return true;
}

// Numbers of a vector or colour object; a missing component stays as given.
template <size_t N>
void ReadComponents(const TableRow& row, std::string_view column, const JsonValue& object,
                    const std::array<std::string_view, N>& names, const std::array<float*, N>& out) {
  // Walks the members present rather than the names wanted, so the caller must set the outputs
  // beforehand. If a component is written twice, the later one wins.
  for (const JsonMember& member : object.Members()) {
    size_t i = 0;
    while (i < N && names[i] != member.name) ++i;
    if (i == N) {
      if (row.reporting()) row.Problem(column, "'" + member.name + "' is no component");
      continue;
    }
    // An unreadable component becomes 0 and is reported, but the object as a whole still counts as
    // read.
    if (!ToFloat(member.value, *out[i])) {
      *out[i] = 0;
      if (row.reporting())
        row.Problem(column, "component '" + member.name + "': " + Expected("a number", member.value));
    }
  }
}

// False only when the value is no object, and then out is untouched. Otherwise components not
// given are 0, alpha included: {"r": 1} yields (1, 0, 0, 0).
bool ToColor(const TableRow& row, std::string_view column, const JsonValue& value, Color& out) {
  if (!value.IsObject()) return false;
  out = Color{0, 0, 0, 0};
  ReadComponents<4>(row, column, value, {"r", "g", "b", "a"}, {&out.r, &out.g, &out.b, &out.a});
  return true;
}

}  // namespace

std::string_view ColumnTypeName(ColumnType type) {
  switch (type) {
    case ColumnType::Bool: return "bool";
    case ColumnType::Int: return "int";
    case ColumnType::Float: return "float";
    case ColumnType::Text: return "text";
    case ColumnType::Clip: return "clip";
    case ColumnType::Vector2: return "vector2";
    case ColumnType::Color: return "color";
    case ColumnType::IntList: return "int list";
    case ColumnType::FloatList: return "float list";
    case ColumnType::TextList: return "text list";
    case ColumnType::ColorList: return "color list";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "?";
}

std::string TableProblem::ToString() const {
  // Key "Card_10001" with column "cost" and message "missing" gives "Card_10001.cost: missing";
  // with both names empty it gives "(file): missing".
  std::string out = key.empty() ? std::string("(file)") : key;
  if (!column.empty()) out += "." + column;
  return out + ": " + message;
}

void TableReport::Add(std::string_view key, std::string_view column, std::string message) {
  problems.push_back({std::string(key), std::string(column), std::move(message)});
}

TableRow::TableRow(std::string_view key, const JsonValue& row, const TableSchema& schema, TableReport* report)
    : key_(key), row_(&row), schema_(&schema), report_(report) {
  // columns_ has a fixed kMaxColumns slots and is indexed by schema position, so a schema must not
  // have more columns than that.
  assert(schema.columns.size() <= size_t(kMaxColumns));
  if (!row.IsObject()) {
    if (report_) report_->Add(key_, "", Expected("an object", row));
    // The slots all stay null, so reading this row finds each column missing and the record keeps
    // its defaults.
    return;
  }
  const auto& columns = schema.columns;
  size_t expected = 0;  // members usually come in column order: try that first
  for (const JsonMember& member : row.Members()) {
    int index;
    // With columns a, b, c and a row holding a and c, a matches at 0, c fails against b and is
    // looked up as 2, and expected moves on to 3. A row in schema order never touches the hash
    // index.
    if (expected < columns.size() && columns[expected].name == member.name) {
      index = int(expected);
    } else {
      index = schema.IndexOf(member.name);
    }
    if (index < 0) {
      if (report_ && member.name != kSchemaMember)
        report_->Add(key_, member.name, "no such column in " + std::string(schema.name));
      continue;
    }
    if (columns_[size_t(index)]) {
      if (report_) report_->Add(key_, member.name, "written twice");
      continue;  // the first one counts
    }
    columns_[size_t(index)] = &member.value;
    expected = size_t(index) + 1;
  }
}

void TableRow::Problem(std::string_view column, std::string message) const {
  if (report_) report_->Add(key_, column, std::move(message));
}

// Each reader overload has to call this exactly once, even for a column it can't use, because the
// position advances by one whatever the outcome. The name serves only the assert and the messages;
// the value is found by position, so Fields() must list its columns in the same order each time.
const JsonValue* ColumnReader::Next(std::string_view name) {
  assert(size_t(index_) < row_.schema().columns.size() && row_.schema().columns[size_t(index_)].name == name);
  const JsonValue* value = row_.Column(index_++);
  if (!value && row_.reporting()) row_.Problem(name, "missing");
  return value;
}

// Only reports: the text stays in the record even when it names no member of the enum.
void ColumnReader::CheckMember(std::string_view column, std::string_view text, const EnumTable* enumTable) {
  if (!enumTable || !row_.reporting()) return;
  if (!ParseEnumMemberValue(*enumTable, text)) {
    row_.Problem(column, "'" + std::string(text) + "' is no member of " + std::string(enumTable->typeName));
  }
}

void ColumnReader::operator()(std::string_view name, bool& value) {
  const JsonValue* v = Next(name);
  if (!v) return;
  if (v->IsBool()) {
    value = v->AsBool();
  } else if (row_.reporting()) {
    row_.Problem(name, Expected("true or false", *v));
  }
}

void ColumnReader::operator()(std::string_view name, int& value) {
  const JsonValue* v = Next(name);
  if (!v) return;
  // A failed conversion doesn't write to value, so the record's default survives.
  if (!ToInt(*v, value) && row_.reporting()) row_.Problem(name, Expected("a 32-bit integer", *v));
}

void ColumnReader::operator()(std::string_view name, float& value) {
  const JsonValue* v = Next(name);
  if (!v) return;
  if (!ToFloat(*v, value) && row_.reporting()) row_.Problem(name, Expected("a number", *v));
}

void ColumnReader::operator()(std::string_view name, std::string& value, const EnumTable* enumTable) {
  const JsonValue* v = Next(name);
  if (!v) return;
  if (!v->IsString()) {
    if (row_.reporting()) row_.Problem(name, Expected("a string", *v));
    return;
  }
  value = std::string(v->AsString());
  CheckMember(name, value, enumTable);
}

// Read like plain text without an enum table; the tag matters to SchemaCollector, which records
// the column as Clip.
void ColumnReader::operator()(std::string_view name, std::string& value, ClipColumn) { (*this)(name, value); }

void ColumnReader::operator()(std::string_view name, Vector2& value) {
  const JsonValue* v = Next(name);
  if (!v) return;
  if (!v->IsObject()) {
    if (row_.reporting()) row_.Problem(name, Expected("an object with x and y", *v));
    return;
  }
  // Cleared only once an object is certain, so a value of another kind leaves the record's default
  // in place.
  value = Vector2{};
  ReadComponents<2>(row_, name, *v, {"x", "y"}, {&value.x, &value.y});
}

void ColumnReader::operator()(std::string_view name, Color& value) {
  const JsonValue* v = Next(name);
  if (!v) return;
  if (!ToColor(row_, name, *v, value) && row_.reporting())
    row_.Problem(name, Expected("an object with r, g, b, a", *v));
}

namespace {

// A list converts only when every element does; otherwise the column is no list.
template <class T, class Convert>
void ReadList(const TableRow& row, std::string_view name, const JsonValue* v, TableList<T>& value,
              std::string_view what, Convert convert) {
  if (!v) return;
  if (!v->IsArray()) {
    if (row.reporting()) row.Problem(name, Expected("an array", *v));
    return;
  }
  // Built aside and moved in at the end, so a bad element never leaves half a list: [1, "x", 3] in
  // an int column reports element 1 and leaves value as it was. An empty array does set an empty
  // list.
  std::vector<T> list;
  list.reserve(v->Size());
  for (const JsonValue& element : v->Items()) {
    T item{};
    if (!convert(element, item)) {
      if (row.reporting()) {
        // One entry is stored for each element already converted, so the size is the index of the
        // failing one.
        row.Problem(name, "element " + std::to_string(list.size()) + ": " + Expected(what, element));
      }
      return;
    }
    list.push_back(std::move(item));
  }
  value = std::move(list);
}

}  // namespace

void ColumnReader::operator()(std::string_view name, TableList<int>& value) {
  ReadList<int>(row_, name, Next(name), value, "a 32-bit integer", ToInt);
}

void ColumnReader::operator()(std::string_view name, TableList<float>& value) {
  ReadList<float>(row_, name, Next(name), value, "a number", ToFloat);
}

void ColumnReader::operator()(std::string_view name, TableList<std::string>& value, const EnumTable* enumTable) {
  ReadList<std::string>(row_, name, Next(name), value, "a string", [](const JsonValue& element, std::string& out) {
    if (!element.IsString()) return false;
    out = std::string(element.AsString());
    return true;
  });
  // Runs after conversion, so an unknown member name is reported but doesn't cost the column its
  // list.
  if (value && enumTable && row_.reporting()) {
    for (const std::string& text : *value) CheckMember(name, text, enumTable);
  }
}

void ColumnReader::operator()(std::string_view name, TableList<Color>& value) {
  const TableRow& row = row_;
  // An element fails only when it is no object; a bad component inside one becomes 0 and the list
  // is kept.
  ReadList<Color>(row_, name, Next(name), value, "a colour object",
                  [&row, name](const JsonValue& element, Color& out) { return ToColor(row, name, element, out); });
}

void SchemaCollector::Add(std::string_view name, ColumnType type, const EnumTable* enumTable) {
  // The index entry goes in before the push, while the size still equals the new column's
  // position. Both hold views of the name, so its characters must outlive the schema, as the
  // literals in Fields() do.
  schema_.index.emplace(name, int(schema_.columns.size()));
  schema_.columns.push_back({name, type, enumTable});
}

}  // namespace qm
