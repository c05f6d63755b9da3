// One six-item box from the warm popup pool, 100 times per run: its six
// items committed to the profile, the reward popup revealing them one by
// one (each opening run to its end, then the frame's click), the summary
// dealing and laid out, confirmed and closed. The profile's save is left
// out: no frame passes, so the save asked for never runs.
// Goal: at most 2 ms per flow.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/granted_reward.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "popup_bench_world.h"
#include "popups/pvp_offers_settings/offer_popups.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "popups/pvp_offers_settings/ui_reward_summary_popup.h"

namespace qm {
namespace {

using bench::Top;

// One flow; false when a popup of the flow is left open.
bool Flow(UIState_Base& scene, const RewardData& box) {
  std::vector<RewardData> items = box.rewardDataList;
  Data::Game().AddReward(items);
  UIStateManager::Send(EventName::OpenRewardPopup, GrantedReward{box}, std::shared_ptr<LogData>(), PopupCallback());
  for (int guard = 0; guard < 16; ++guard) {
    auto* reward = dynamic_cast<UIRewardPopupState*>(Top(scene));
    if (!reward) break;
    if (UIRewardPopupView* view = reward->View())
      if (AnimationPlayer* open = view->AnimationItemOpen()) open->SetAnimationFrameMax();
    UIStateManager::Send(EventName::OnRewardBoxFrameClick);
  }
  auto* summary = dynamic_cast<UIGetRewardSummaryPopupState*>(Top(scene));
  if (!summary || !summary->View()) {
    if (std::getenv("QM_BENCH_LOG"))
      Log::Info(std::string("flow: top ") + (Top(scene) ? Top(scene)->Type().Name() : "none") + (summary ? " (no view)" : ""));
    return false;
  }
  summary->View()->OnConfirmClick();  // the dealing done at once
  summary->View()->OnConfirmClick();  // the end
  return scene.IsEmptyPopup();
}

void BM_SixItemBoxFlow100(benchmark::State& state) {
  Log::SetEcho(std::getenv("QM_BENCH_LOG") != nullptr);
  bench::PopupBenchWorld world("qm_reward_flow_bench", [](ComponentRegistry& components, UIPopupRegistry& popups) {
    bench::RegisterPopupPoolComponents(components);
    RegisterOfferPopups(popups);
  });
  if (!world.lobby) {
    state.SkipWithError("the tables did not load");
    return;
  }
  UIState_Base& lobby = *world.lobby;

  // A gold box of cards the new profile owns: no video offer and no new
  // card's introduction, so every flow is alike.
  RewardData box(eRewardType::GoldBox, 1, "RewardBox_10004");
  box.rewardDataList = {RewardData(eRewardType::Gold, 120, ""),       RewardData(eRewardType::Gem, 4, ""),
                        RewardData(eRewardType::Card, 6, "Card_10001"), RewardData(eRewardType::Card, 5, "Card_10002"),
                        RewardData(eRewardType::Card, 3, "Card_10003"), RewardData(eRewardType::Card, 2, "Card_10004")};
  // Warm: every state, model and view of the flow exists once before timing.
  if (!Flow(lobby, box)) {
    state.SkipWithError("the warm-up flow did not close");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      if (!Flow(lobby, box)) {
        state.SkipWithError("a flow left a popup open");
        return;
      }
    benchmark::DoNotOptimize(lobby.Popup);
  }
  state.counters["ms_per_flow"] =
      benchmark::Counter(100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                         benchmark::Counter::kIs1000);
}
BENCHMARK(BM_SixItemBoxFlow100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
