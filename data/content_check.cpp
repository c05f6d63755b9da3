/*
 * Loads the game's tables and decides whether the start-up may go on. InitializeContent loads
 * them, then CheckContent first collects absent required keys, next lets CheckReferences and
 * CheckAmounts add bad rows, and last writes the nearest bound over each tuning value outside its
 * range. All findings gather in one ContentCheckResult, so a single run reports every problem and
 * not just the first. Absent keys and bad rows make ok() false, while held tuning values only lead
 * to warnings.
 */
#include "data/content_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "data/content_keys.h"
#include "data/data.h"
#include "data/table_data.h"
#include "engine/json/json.h"
#include "engine/core/log.h"

namespace qm {
namespace {

// The largest float that still fits an int (table numbers are floats).
constexpr double kIntMax = 2147483520.0;

bool EndsWith(std::string_view text, std::string_view end) {
  // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
  // than `end`.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Number(double value) {
  std::ostringstream out;
  // The stream's default of six significant digits applies, so 2147483520 reads 2.14748e+09 in a
  // message; the comparisons use the full value.
  out << value;
  return out.str();
}

}  // namespace

// The tests run from narrow to wide and the first match wins. DefineValue_PVP_STAR2_HP_RATE gives
// 0 to 1, DefineValue_UNIT_ATKSPEED_MIN may be negative, and DefineValue_USER_HP_INCREACE_RATE,
// which does not end in "_HP_RATE", falls through to the last range.
TuningRange TuningRangeOf(std::string_view key) {
  // Chances, health shares for stars, and shares taken off a time or a rank.
  if (Contains(key, "PROBABILITY") || Contains(key, "PROBAILITY") || EndsWith(key, "_HP_RATE") ||
      EndsWith(key, "_SUB_CHARGING_TIME_RATE") || EndsWith(key, "_DECREASE_RATE")) {
    return {0, 1};
  }
  // Bounds of stat changes may be negative (a slowing effect).
  if (EndsWith(key, "_MIN") || EndsWith(key, "_MAX")) return {-kIntMax, kIntMax};
  // Every other tuning number is a limit, count, time, amount, level, price
  // or growth rate: never negative, and small enough to be read as an int.
  return {0, kIntMax};
}

std::string ContentCheckResult::Message() const {
  std::string text;
  if (!missingKeys.empty()) {
    text = "the content lacks rows the game needs: ";
    for (size_t i = 0; i < missingKeys.size(); ++i) text += (i ? ", " : "") + missingKeys[i];
  }
  if (!badRows.empty()) {
    // The std::string is needed because two plain literals cannot be added; the "; " appears only
    // when absent keys were listed before it.
    text += std::string(text.empty() ? "" : "; ") + "rows hold what the game cannot use: ";
    for (size_t i = 0; i < badRows.size(); ++i) text += (i ? ", " : "") + badRows[i];
  }
  return text;
}

namespace {

// Every reference of kRowReferences that names no row.
void CheckReferences(const TableLoader& loader, std::vector<std::string>& bad) {
  for (const RowReference& reference : kRowReferences) {
    const std::vector<TableRowRef>* rows = loader.Rows(reference.schema);
    // A schema without rows and a row without the column are both passed over: only a value that
    // is present can dangle.
    if (!rows) continue;
    for (const TableRowRef& row : *rows) {
      const JsonValue* value = row.row->Find(reference.column);
      if (!value) continue;
      auto check = [&](const JsonValue& named) {
        const std::string_view key = named.AsString();
        if (key.empty()) return;
        for (std::string_view target : reference.targets) {
          // One hit in either target is enough, so a card's `card_key` that names a skill passes
          // although the Character lookup fails.
          if (!target.empty() && loader.FindRow(target, key)) return;
        }
        std::string schemas(reference.targets[0]);
        if (!reference.targets[1].empty()) schemas += " or " + std::string(reference.targets[1]);
        bad.push_back(std::string(row.key) + "." + std::string(reference.column) + ": " + std::string(key) +
                      " is no " + schemas + " row");
      };
      if (value->IsArray()) {
        for (const JsonValue& element : value->Items()) check(element);
      } else {
        check(*value);
      }
    }
  }
}

// Columns of a row whose numbers are costs, prices, amounts or counts.
bool IsAmountColumn(std::string_view column) {
  // The parts match anywhere in the name, so a new column whose name contains one of them joins
  // the check by itself.
  for (std::string_view part : {"cost", "price", "amount", "count", "reward_gold", "reward_gem", "gold_rate", "gem_min",
                                "gem_max"}) {
    if (Contains(column, part)) return true;
  }
  return false;
}

void CheckAmounts(const TableLoader& loader, std::vector<std::string>& bad) {
  for (std::string_view schema : loader.SchemaNames()) {
    const std::vector<TableRowRef>* rows = loader.Rows(schema);
    if (!rows) continue;
    for (const TableRowRef& row : *rows) {
      for (const JsonMember& member : row.row->Members()) {
        if (!IsAmountColumn(member.name)) continue;
        auto check = [&](const JsonValue& number) {
          // A value that is no number is left alone here. In a list each element is judged by
          // itself, so one list can add several entries.
          if (!number.IsNumber()) return;
          const double value = number.AsDouble();
          if (value >= 0 && value <= kIntMax) return;
          bad.push_back(std::string(row.key) + "." + member.name + ": " + Number(value) +
                        (value < 0 ? " is below 0" : " is above " + Number(kIntMax)));
        };
        if (member.value.IsArray()) {
          for (const JsonValue& element : member.value.Items()) check(element);
        } else {
          check(member.value);
        }
      }
    }
  }
}

}  // namespace

ContentCheckResult CheckContent(TableData& tables, const std::vector<std::string>& required) {
  ContentCheckResult result;
  const TableLoader& loader = tables.loader();
  for (const std::string& key : required) {
    if (!loader.HasKey(key)) result.missingKeys.push_back(key);
  }
  CheckReferences(loader, result.badRows);
  CheckAmounts(loader, result.badRows);
  TableDictionary<TableDefineValueData>& values = tables.TableDefineValueDictionaryGetter();
  // The keys are copied before any row is changed, so the loop that writes does not run while the
  // dictionary is being walked. Each key comes from that same dictionary, which is why the row
  // found is used without a null test.
  std::vector<std::string> keys;
  for (const TableDefineValueData& row : values) keys.push_back(row.Key);
  for (const std::string& key : keys) {
    TableDefineValueData* row = values.FindMutable(key);
    const TuningRange range = TuningRangeOf(key);
    const double value = row->value;
    if (value >= range.min && value <= range.max) continue;
    // A NaN fails both comparisons above and is sent to the lower bound explicitly; `value <
    // range.min` alone would pick the upper one. For a probability, 1.5 becomes 1, and -0.2 or NaN
    // becomes 0.
    const double held = std::isnan(value) || value < range.min ? range.min : range.max;
    // The bounds 0, 1 and plus or minus kIntMax are exact as floats, so the narrowing cannot push
    // the value outside its range again.
    row->value = float(held);
    result.heldValues.push_back(key + ": " + Number(value) + " is outside " + Number(range.min) + " to " +
                                Number(range.max) + "; " + Number(double(row->value)) + " is used");
  }
  return result;
}

ContentCheckResult CheckContent(TableData& tables) { return CheckContent(tables, RequiredContentKeys()); }

bool InitializeContent(std::string& error) {
  // Loading comes first because the check reads Data::Tables(); a failed load returns before they
  // are touched.
  TableLoadResult loaded = Data::InitializeTableData();
  if (!loaded.ok) {
    error = loaded.message;
    return false;
  }
  ContentCheckResult checked = CheckContent(Data::Tables());
  // Held values are logged before the verdict, so they show up even when the check then stops the
  // start-up.
  for (const std::string& held : checked.heldValues) Log::Warning("content: " + held);
  // On success this sets `error` to "", clearing whatever the caller had in it.
  error = checked.Message();
  return checked.ok();
}

}  // namespace qm
