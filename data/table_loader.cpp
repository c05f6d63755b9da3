/*
 * Turns the table asset into an index of rows by schema. The file and text entries parse, then
 * hand the tree to Load, which stores it, builds the index and sets the loaded flag last. The
 * index consists of string views and pointers into the stored tree, so Clear drops both together
 * at the start of a load. Lookups read the index, while CheckFile walks the tree again, because
 * repeats are already left out of the index.
 */
#include "data/table_loader.h"

#include <array>
#include <set>
#include <utility>

#include "engine/json/json.h"

namespace qm {
namespace {

// Every schema the asset may hold; rows of the ones without a table load into none.
constexpr std::array<std::string_view, 51> kKnownSchemas = {
    "DefineValue", "DefineName", "DefineValueList", "DefineNameList", "Reference", "Variable", "Rule",
    "Card", "CardLevel", "Character", "Skill", "Monster", "Rune", "RuneLevel", "Skin", "SkinLevel", "Buff",
    "Tavrendel", "TavrendelLevel", "Stat", "StatIncrease", "StatView", "Action", "Abnormal", "ActionEvent",
    "Arena", "ArenaLevel", "ArenaReward", "BattlePass", "QuestTask", "LevelQuest", "Attendance", "Guide",
    "Shop", "InApp", "Gift", "RewardBox", "PvPTier", "PvPLevel", "PvPEnemyLevel", "PvPBattlePass",
    "PvPReward", "PvPAction", "NickName", "Emblem", "Tutorial", "Sound", "Localize", "Localize_Other",
    "LogEvent", "LogParameter"};

std::string Describe(const JsonError& error) {
  if (error.line == 0) return (error.path.empty() ? std::string() : error.path + ": ") + error.message;
  return error.ToString();
}

// The trailing underscore of the prefix matters: "_tblSchema_Card" is a definition, "_tblSchema"
// alone is not. For a shorter name substr stops at its end, and the comparison fails.
bool IsSchemaDefinition(std::string_view name) {
  return name.substr(0, TableLoader::kSchemaPrefix.size()) == TableLoader::kSchemaPrefix;
}

std::string_view SchemaName(const JsonValue& row) {
  const JsonValue* schema = row.Find(TableLoader::kSchemaMember);
  return schema ? schema->AsString() : std::string_view();
}

}  // namespace

TableLoader::TableLoader() = default;
TableLoader::~TableLoader() = default;

// source_ is left alone: the callers set it right afterwards, and it still names the asset when
// the load fails.
void TableLoader::Clear() {
  root_.reset();
  loaded_ = false;
  rowCount_ = 0;
  schemas_.clear();
  schemaIndex_.clear();
  keys_.clear();
}

TableLoadResult TableLoader::LoadFile(const std::string& path) {
  Clear();
  source_ = path;
  JsonParseResult parsed = ReadJsonFile(path);
  if (!parsed) return {false, "table asset " + Describe(parsed.error)};
  return Load(std::move(parsed.value), path);
}

TableLoadResult TableLoader::LoadText(std::string_view text, const std::string& source) {
  Clear();
  source_ = source;
  JsonParseResult parsed = ParseJson(text);
  if (!parsed) {
    parsed.error.path = source;
    return {false, "table asset " + Describe(parsed.error)};
  }
  return Load(std::move(parsed.value), source);
}

TableLoadResult TableLoader::Load(JsonValue root, const std::string& source) {
  Clear();
  source_ = source;
  if (!root.IsObject()) {
    return {false,
            "table asset " + source + ": expected one JSON object, found " + std::string(JsonKindName(root.Kind()))};
  }
  // The tree has to reach its final place before Index runs, since the index keeps views and
  // pointers into it.
  root_ = std::make_unique<JsonValue>(std::move(root));
  Index();
  loaded_ = true;
  return {true, {}};
}

void TableLoader::Index() {
  // Keys seen so far with the schema of their first row; a key written again
  // under the same schema is not listed twice.
  std::unordered_map<std::string_view, size_t> firstSchema;
  // Holds repeats under schemas other than a key's first. If key A comes as Card, Skin, Skin,
  // Card, the first Skin row enters this set and is listed, the second fails to insert, and the
  // last Card row matches firstSchema. Four rows are counted, two listed.
  std::set<std::pair<size_t, std::string_view>> repeated;
  size_t last = size_t(-1);
  for (const JsonMember& member : root_->Members()) {
    if (IsSchemaDefinition(member.name)) continue;
    // Counted before repeats are dropped, so RowCount can exceed the sum of the listed rows.
    ++rowCount_;
    std::string_view schema = SchemaName(member.value);
    size_t at;
    if (last != size_t(-1) && schemas_[last].name == schema) {
      at = last;  // rows of one schema usually stand together
    } else if (auto it = schemaIndex_.find(schema); it != schemaIndex_.end()) {
      at = it->second;
    } else {
      at = schemas_.size();
      schemas_.push_back({schema, {}});
      schemaIndex_.emplace(schema, at);
    }
    last = at;
    std::string_view key = member.name;
    keys_.insert(key);
    auto [it, fresh] = firstSchema.emplace(key, at);
    if (!fresh) {
      if (it->second == at || !repeated.emplace(at, key).second) continue;
    }
    schemas_[at].rows.push_back({key, &member.value});
  }
}

std::vector<std::string_view> TableLoader::SchemaNames() const {
  std::vector<std::string_view> names;
  for (const Schema& schema : schemas_) {
    if (!schema.rows.empty()) names.push_back(schema.name);
  }
  return names;
}

const std::vector<TableRowRef>* TableLoader::Rows(std::string_view schema) const {
  auto it = schemaIndex_.find(schema);
  // Rows without a schema member are filed under an empty name, and a lookup by that name is
  // refused here.
  if (it == schemaIndex_.end() || schema.empty()) return nullptr;
  return &schemas_[it->second].rows;
}

// Scans the schema's rows one by one, so the cost grows with their number. A key is listed once
// per schema, so the first match is the sole one.
const JsonValue* TableLoader::FindRow(std::string_view schema, std::string_view key) const {
  if (const std::vector<TableRowRef>* rows = Rows(schema)) {
    for (const TableRowRef& ref : *rows) {
      if (ref.key == key) return ref.row;
    }
  }
  return nullptr;
}

void TableLoader::CheckFile(TableReport& report) const {
  if (!root_) {
    report.Add("", "", "no table asset is loaded");
    return;
  }
  for (std::string_view name : root_->DuplicateNames()) report.Add(name, "", "item key written twice");
  for (const JsonMember& member : root_->Members()) {
    if (IsSchemaDefinition(member.name)) continue;
    if (!member.value.IsObject()) {
      report.Add(member.name, "", "row is no object");
      continue;
    }
    // The type is tested before AsString is used below. The continue statements limit a row to one
    // report from this loop.
    const JsonValue* schema = member.value.Find(kSchemaMember);
    if (!schema || !schema->IsString()) {
      report.Add(member.name, kSchemaMember, "missing schema name");
      continue;
    }
    bool known = false;
    for (std::string_view name : kKnownSchemas) known = known || name == schema->AsString();
    if (!known) report.Add(member.name, kSchemaMember, "unknown schema '" + std::string(schema->AsString()) + "'");
  }
}

}  // namespace qm
