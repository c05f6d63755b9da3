// The PvP hub on the game's own tables and content.
// Goal: the hub opened over the lobby and closed again, its state, model and
// view taken from the warm pool (the frames between pairs, where its first
// frame's result check and the closing clip run, are untimed), 1,000 times:
// at most 300 us a pair.
#include <benchmark/benchmark.h>

#include "foundation/event_name.h"
#include "popup_bench_world.h"
#include "popups/pvp_offers_settings/offer_popups.h"
#include "popups/pvp_offers_settings/pvp_popups.h"
#include "popups/pvp_offers_settings/ui_challenge_pvp_popup.h"

namespace qm {
namespace {

void RegisterPvP(ComponentRegistry& components, UIPopupRegistry& popups) {
  bench::RegisterPopupPoolComponents(components);
  RegisterOfferPopups(popups);
  RegisterPvPPopups(popups);
}

void BM_PvPHubOpenCloseFromWarmPool(benchmark::State& state) {
  bench::PopupBenchWorld world("qm_pvp_hub_bench", RegisterPvP);
  if (!world.lobby) return state.SkipWithError("the tables did not load");
  auto pair = [&] {
    UIStateManager::Send(EventName::OpenChallengePvPPopup);
    auto* hub = dynamic_cast<UIChallengePvPPopupState*>(bench::Top(*world.lobby));
    if (!hub || !hub->View()) return false;
    hub->SelfRemove(true);
    return world.lobby->IsEmptyPopup();
  };
  auto settle = [&] {
    for (int i = 0; i < 12; ++i) world.engine.Step();
  };
  // Warm: the state, its model and a view exist once before timing.
  if (!pair()) return state.SkipWithError("the warm-up hub did not open and close");
  settle();
  for (auto _ : state) {
    if (!pair()) return state.SkipWithError("the hub did not open or close");
    benchmark::ClobberMemory();
    state.PauseTiming();
    settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PvPHubOpenCloseFromWarmPool)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
