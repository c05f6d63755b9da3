// The lobby's machinery for the lobby and popup benchmarks: an engine on the
// shipped tables and content, a new profile, one warm pool and, for the popup
// benchmarks, the lobby's UI root and manager and a scene state that opens
// every "Open...Popup" message by the lobby router's name for it. `Register`
// adds the components and popup states of what a benchmark opens; a popup
// benchmark registers the popup pool's components as the game's boot does.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/app_components.h"
#include "app/flow/game_popups.h"
#include "app/pool_manager.h"
#include "app/resource_manager.h"
#include "battle/flow/ui/battle_ui_components.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/runtime_feed.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_install.h"
#include "foundation/game_clock.h"
#include "foundation/global_data.h"
#include "lobby/lobby_components.h"
#include "lobby/lobby_popup_router.h"
#include "ui/lobby_ui_base.h"
#include "ui/ui_components.h"
#include "ui/ui_manager.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_sub_state_base.h"
#include "ui/widgets/widget_components.h"

namespace qm::bench {

class BenchLobby : public LobbyUI_Base {
 public:
  void OnEvent(EventMessage& msg) override {
    LobbyUI_Base::OnEvent(msg);
    if (msg.Msg.rfind("Open", 0) != 0) return;
    if (const UIStateType* type = UIPopupRegistry::Current().Find(LobbyPopupStateName(msg.Msg)))
      AddPopup(*type, msg.InParams);
  }
};

// Every template in the popup pool builds: the battle's popups, the lobby's
// parts the offers draw (the shop's goods) and the game's popups, from the
// lists the game's boot registers.
inline void RegisterPopupPoolComponents(ComponentRegistry& components) {
  RegisterBattleUIComponents(components);
  RegisterLobbyComponents(components);
  RegisterPopupComponents(components);
}

// The topmost popup over a scene state; null without one.
inline UISubState_Base* Top(UIState_Base& scene) {
  UISubState_Base* top = scene.Popup;
  while (top && top->Popup) top = top->Popup;
  return top;
}

// The server's time read from the device clock, so steps timed on it count down as frames pass.
class DeviceClockServer : public IServerClock {
 public:
  uint64_t ServerTimeMilliseconds() const override { return uint64_t(Engine::Get().device().clock.UnixMilliseconds()); }
};

// What a world stands up beyond the engine, the tables and the profile.
struct BenchWorldSetup {
  std::string_view pool = PoolName::UIPopup;  // the pool whose templates warm up
  bool deviceServerClock = false;  // the server clock reads the device clock
  bool lobbyScene = true;          // the lobby's UI root and manager, BenchLobby current
};

struct PopupBenchWorld {
  using Registration = std::function<void(ComponentRegistry&, UIPopupRegistry&)>;

  PopupBenchWorld(const std::string& name, const Registration& add, const BenchWorldSetup& setup = {})
      : folder(std::filesystem::temp_directory_path() / name), engine(Config()) {
    std::filesystem::create_directories(folder);
    engine.device().persistentDataPath = folder.string();
    if (setup.deviceServerClock) {
      UtilTime::BindServerClock(&server);
      boundClock = true;
    }
    GlobalData::Data().IsShowTutorial = false;
    InstallUi(engine);
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterRenderComponents(registry);
    RegisterAnimationComponents(registry);
    RegisterAppComponents(registry);
    RegisterUIComponents(registry);
    RegisterWidgetComponents(registry);
    if (!Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json").ok) return;
    RuntimeFeed::FeedTables();
    Data::Game().Initialize();
    Data::Game().OnStart();
    RuntimeFeed::LinkProfile();
    // The components first: the pools read their templates.
    add(registry, UIPopupRegistry::Current());
    GameObject& managers = engine.world().CreateObject("Managers");
    managers.AddComponent<PoolManager>().InitializePool(setup.pool);
    managers.AddComponent<ResourceManager>().Initialize();
    loaded = true;
    if (!setup.lobbyScene) return;
    Resources& resources = *engine.FindService<Resources>();
    resources.Instantiate("Prefab/UI/UIRootLobby");
    resources.Instantiate("Prefab/UI/UIManager")->GetComponent<UIManager>()->OnChangeScene(eSceneType::Lobby);
    UIStateManager& hub = UIStateManager::Instance();
    hub.SetNextStateImmediately<BenchLobby>();
    lobby = hub.GetCurState();
  }
  ~PopupBenchWorld() {
    if (boundClock) UtilTime::BindServerClock(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  static EngineConfig Config() {
    EngineConfig config;
    config.seed = 1;
    return config;
  }

  std::filesystem::path folder;
  DeviceClockServer server;
  Engine engine;
  bool boundClock = false;
  bool loaded = false;            // the tables loaded and the pool is warm
  UIState_Base* lobby = nullptr;  // null when the tables did not load or without the lobby scene
};

}  // namespace qm::bench
