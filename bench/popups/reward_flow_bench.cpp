// One six-item box from the warm popup pool, 100 times per run: its six
// items committed to the profile, the reward popup revealing them one by
// one (each opening run to its end, then the frame's click), the summary
// dealing and laid out, confirmed and closed. The profile's save is left
// out: no frame passes, so the save asked for never runs.
// Goal: at most 2 ms per flow.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_components.h"
#include "app/pool_manager.h"
#include "app/resource_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/granted_reward.h"
#include "data/runtime_feed.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_install.h"
#include "foundation/event_name.h"
#include "foundation/global_data.h"
#include "lobby/lobby_popup_router.h"
#include "popups/pvp_offers_settings/offer_popups.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "popups/pvp_offers_settings/ui_reward_summary_popup.h"
#include "ui/lobby_ui_base.h"
#include "ui/ui_components.h"
#include "ui/ui_manager.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/widget_components.h"

namespace qm {
namespace {

class BenchLobby : public LobbyUI_Base {
 public:
  void OnEvent(EventMessage& msg) override {
    LobbyUI_Base::OnEvent(msg);
    if (msg.Msg.rfind("Open", 0) != 0) return;
    if (const UIStateType* type = UIPopupRegistry::Current().Find(LobbyPopupStateName(msg.Msg)))
      AddPopup(*type, msg.InParams);
  }
};

UISubState_Base* Top(UIState_Base& scene) {
  UISubState_Base* top = scene.Popup;
  while (top && top->Popup) top = top->Popup;
  return top;
}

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
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qm_reward_flow_bench";
  std::filesystem::create_directories(folder);
  EngineConfig config;
  config.seed = 1;
  Engine engine(config);
  engine.device().persistentDataPath = folder.string();
  GlobalData::Data().IsShowTutorial = false;
  InstallUi(engine);
  ComponentRegistry& registry = engine.Service<ComponentRegistry>();
  RegisterRenderComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterAppComponents(registry);
  RegisterUIComponents(registry);
  RegisterWidgetComponents(registry);
  RegisterOfferPopupComponents(registry);
  if (!Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json").ok) {
    state.SkipWithError("the tables did not load");
    return;
  }
  RuntimeFeed::FeedTables();
  Data::Game().Initialize();
  Data::Game().OnStart();
  RuntimeFeed::LinkProfile();
  GameObject& managers = engine.world().CreateObject("Managers");
  managers.AddComponent<PoolManager>().InitializePool(PoolName::UIPopup);
  managers.AddComponent<ResourceManager>().Initialize();
  Resources& resources = *engine.FindService<Resources>();
  resources.Instantiate("Prefab/UI/UIRootLobby");
  resources.Instantiate("Prefab/UI/UIManager")->GetComponent<UIManager>()->OnChangeScene(eSceneType::Lobby);
  RegisterOfferPopups(UIPopupRegistry::Current());
  UIStateManager& hub = UIStateManager::Instance();
  hub.SetNextStateImmediately<BenchLobby>();
  UIState_Base& lobby = *hub.GetCurState();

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
