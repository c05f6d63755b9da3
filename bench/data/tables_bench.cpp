// Start-up cost of the static tables and the cost of a keyed lookup.
// Goals: loading and building all 47 tables of an asset at a large game's
// scale (12,000 rows, 8,000 of them nicknames, 1,300 texts) in at most 30 ms;
// a keyed lookup in at most 50 ns.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/data.h"
#include "engine/core/engine.h"
#include "engine/json/json.h"

namespace qm {
namespace {

std::string ShippedText() {
  std::ifstream in(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped asset grown to a large game's size: nicknames to 8,000, texts
// to 1,300, and the other rows copied under new keys until there are 12,000.
std::string LargeText() {
  JsonValue shipped = ParseJson(ShippedText()).value;
  JsonValue large = JsonValue::MakeObject();
  int rows = 0, nicks = 0, texts = 0;
  for (const JsonMember& m : shipped.Members()) {
    large.Add(m.name, m.value);
    if (m.name.rfind("_tblSchema_", 0) == 0) continue;
    ++rows;
    std::string_view schema = m.value["_tblSchema"].AsString();
    nicks += schema == "NickName";
    texts += schema == "Localize";
  }
  const JsonValue* nick = shipped.Find("NickName_10001");
  for (int i = nicks; i < 8000; ++i, ++rows) {
    JsonValue row = *nick;
    row.Set("nick_name", "Player" + std::to_string(i));
    large.Add("NickName_" + std::to_string(20000 + i), row);
  }
  const JsonValue* text = shipped.Find("Localize_Common_8");
  for (int i = texts; i < 1300; ++i, ++rows) large.Add("Localize_Extra_" + std::to_string(i), *text);
  for (int copy = 1; rows < 12000; ++copy) {
    for (const JsonMember& m : shipped.Members()) {
      if (rows >= 12000) break;
      if (m.name.rfind("_tblSchema_", 0) == 0) continue;
      std::string_view schema = m.value["_tblSchema"].AsString();
      if (schema == "NickName" || schema == "Localize") continue;
      large.Add(m.name + "_" + std::to_string(copy), m.value);
      ++rows;
    }
  }
  return WriteJson(large);
}

void LoadAndBuild(benchmark::State& state, const std::string& text, bool check) {
  for (auto _ : state) {
    TableData tables;
    TableLoadResult result = tables.LoadText(text, "bench");
    if (!result.ok) state.SkipWithError(result.message.c_str());
    if (check) benchmark::DoNotOptimize(tables.Check());
    tables.BuildAll();
    benchmark::DoNotOptimize(tables.BuiltTableCount());
  }
  TableData tables;
  tables.LoadText(text, "bench");
  state.counters["rows"] = double(tables.loader().RowCount());
}

void BM_LoadAndBuildShipped(benchmark::State& state) { LoadAndBuild(state, ShippedText(), false); }
void BM_LoadAndBuildLarge(benchmark::State& state) { LoadAndBuild(state, LargeText(), false); }
// The start-up path of the game, which also checks the asset's rows.
void BM_LoadCheckAndBuildLarge(benchmark::State& state) { LoadAndBuild(state, LargeText(), true); }
BENCHMARK(BM_LoadAndBuildShipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndBuildLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCheckAndBuildLarge)->Unit(benchmark::kMillisecond);

// Keyed lookups as the game makes them: through the static getter of the
// running game's tables, with keys of different lengths and tables.
void BM_KeyedLookup(benchmark::State& state) {
  Engine engine;
  Data::Tables().LoadText(LargeText(), "bench");
  Data::Tables().BuildAll();
  const std::string cards[] = {"Card_10001", "Card_20008", "Card_10024", "Card_10002"};
  const std::string values[] = {"DefineValue_DUNGEON_PLAYTIME_SECOND", "DefineValue_MANA_CHARGE_TIME"};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TableData::GetTableCardData(cards[i & 3]));
    benchmark::DoNotOptimize(TableData::GetDefineValue(values[i & 1]));
    ++i;
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}
BENCHMARK(BM_KeyedLookup);

// The same on a table held directly, without the singleton lookup.
void BM_KeyedLookupDirect(benchmark::State& state) {
  TableData tables;
  tables.LoadText(LargeText(), "bench");
  const TableDictionary<TableNickNameData>& nicks = tables.TableNickNameDictionaryGetter();
  std::string keys[64];
  for (int k = 0; k < 64; ++k) keys[k] = "NickName_" + std::to_string(20000 + k * 97);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(nicks.Find(keys[i++ & 63]));
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_KeyedLookupDirect);

}  // namespace
}  // namespace qm
