// The alert dialog opened and closed on the lobby from the warm popup pool,
// 10,000 times per run: the cost of one question the game asks the player
// (the state and model are reused, the view comes back from the pool).
// Goal: at most 100 us per open and close pair.
#include <benchmark/benchmark.h>

#include "app/app_components.h"
#include "app/pool_manager.h"
#include "app/resource_manager.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_install.h"
#include "foundation/event_name.h"
#include "ui/lobby_ui_base.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_components.h"
#include "ui/ui_manager.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

class BenchLobby : public LobbyUI_Base {
 public:
  void OnEvent(EventMessage& msg) override {
    LobbyUI_Base::OnEvent(msg);
    if (msg.Msg == EventName::OpenAlertPopup) AddPopup<UIAlertPopupState>(msg.InParams);
  }
};

void BM_AlertOpenClose10000(benchmark::State& state) {
  Log::SetEcho(false);
  EngineConfig config;
  config.seed = 1;
  Engine engine(config);
  InstallUi(engine);
  ComponentRegistry& registry = engine.Service<ComponentRegistry>();
  RegisterRenderComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterAppComponents(registry);
  RegisterUIComponents(registry);
  GameObject& managers = engine.world().CreateObject("Managers");
  managers.AddComponent<PoolManager>().InitializePool(PoolName::UIPopup);
  managers.AddComponent<ResourceManager>().Initialize();
  Resources& resources = *engine.FindService<Resources>();
  resources.Instantiate("Prefab/UI/UIRootLobby");
  resources.Instantiate("Prefab/UI/UIManager")->GetComponent<UIManager>()->OnChangeScene(eSceneType::Lobby);
  UIStateManager& hub = UIStateManager::Instance();
  hub.SetNextStateImmediately<BenchLobby>();
  UIState_Base* lobby = hub.GetCurState();
  const AlertPopupParam param = AlertPopupParam::Create().SetDescription("Quit the game?");
  // Warm: the state, model and view exist once before timing.
  UIStateManager::Send(EventName::OpenAlertPopup, param);
  UIStateManager::Send(EventName::ClosePopup);
  engine.Step();
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      UIStateManager::Send(EventName::OpenAlertPopup, param);
      UIStateManager::Send(EventName::ClosePopup);
    }
    benchmark::DoNotOptimize(lobby->Popup);
  }
  if (!lobby->IsEmptyPopup()) state.SkipWithError("an alert stayed open");
  state.counters["us_per_pair"] =
      benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                         benchmark::Counter::kIs1000);
}
BENCHMARK(BM_AlertOpenClose10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
