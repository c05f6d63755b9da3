// Throughput of the data-file readers: a wide table object parsed in file
// order, and the profile text wrapped into and out of its binary record.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/json/json.h"
#include "engine/record/char_array_record.h"

namespace {

// One object of `members` rows, each a small record like a table row.
std::string WideObject(int members) {
  std::string text = "{";
  for (int i = 0; i < members; ++i) {
    if (i) text += ',';
    const std::string key = "row_" + std::to_string(i);
    text += "\"" + key + "\":{\"key\":\"" + key + "\",\"level\":" + std::to_string(i % 97) +
            ",\"rate\":0." + std::to_string(i % 1000) + ",\"on\":true}";
  }
  text += "}";
  return text;
}

// About `bytes` of compact profile-like JSON with a few non-ASCII names.
std::string ProfileText(size_t bytes) {
  std::string text = "{\"version\":3,\"nickName\":\"R\xC3\xA9n\xF0\x9F\x98\x80\",\"cardDataList\":[";
  for (int i = 0; text.size() < bytes; ++i) {
    if (i) text += ',';
    text += "{\"Key\":\"card_" + std::to_string(i) + "\",\"level\":3,\"cardCount\":12,\"isExist\":true,"
            "\"skinKey\":\"\xE6\x98\x9F\"}";
  }
  text += "]}";
  return text;
}

void BM_ParseWideObject(benchmark::State& state) {
  const std::string text = WideObject(30000);
  for (auto _ : state) {
    qm::JsonParseResult r = qm::ParseJson(text);
    if (!r.ok) state.SkipWithError(r.error.ToString().c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ParseWideObject)->Unit(benchmark::kMillisecond);

// The same parse with the freeing of each result left out of the timing.
void BM_ParseWideObjectWithoutFree(benchmark::State& state) {
  const std::string text = WideObject(30000);
  for (auto _ : state) {
    qm::JsonParseResult r = qm::ParseJson(text);
    benchmark::DoNotOptimize(r);
    state.PauseTiming();
    r = {};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseWideObjectWithoutFree)->Unit(benchmark::kMillisecond);

// Every row looked up by name once: stays linear in the row count.
void BM_LookupEveryMember(benchmark::State& state) {
  const qm::JsonValue table = qm::ParseJson(WideObject(30000)).value;
  std::vector<std::string> names;
  for (const qm::JsonMember& m : table.Members()) names.push_back(m.name);
  for (auto _ : state) {
    int64_t sum = 0;
    for (const std::string& name : names) sum += table[name]["level"].AsInt();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_LookupEveryMember)->Unit(benchmark::kMillisecond);

void BM_WriteWideObject(benchmark::State& state) {
  const qm::JsonValue table = qm::ParseJson(WideObject(30000)).value;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = qm::WriteJson(table);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteWideObject)->Unit(benchmark::kMillisecond);

void BM_WrapProfile(benchmark::State& state) {
  const std::string text = ProfileText(200 * 1024);
  for (auto _ : state) {
    std::string stream = qm::WriteCharArrayRecord(text);
    benchmark::DoNotOptimize(stream);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WrapProfile)->Unit(benchmark::kMicrosecond);

void BM_UnwrapProfile(benchmark::State& state) {
  const std::string stream = qm::WriteCharArrayRecord(ProfileText(200 * 1024));
  for (auto _ : state) {
    qm::CharArrayReadResult r = qm::ReadCharArrayRecord(stream);
    if (!r.ok) state.SkipWithError(r.error.ToString().c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_UnwrapProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
