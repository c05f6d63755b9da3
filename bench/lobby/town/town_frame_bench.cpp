// One frame of the town tab on the game's own tables and content, headless
// (nothing drawn): three citizen zones kept at 12 walkers each (a walker
// that arrives is replaced, as the zones' own spawning would) and the five
// buildings counting down their running steps on their keyed timers.
// Goal: at most 0.2 ms a frame in Release.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_components.h"
#include "app/pool_manager.h"
#include "app/resource_manager.h"
#include "data/building_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/runtime_feed.h"
#include "data/tavrendel_data.h"
#include "data/user_data.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/render_components.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_install.h"
#include "foundation/game_clock.h"
#include "foundation/global_data.h"
#include "lobby/lobby_components.h"
#include "lobby/town/tavrendel_citizen.h"
#include "lobby/town/ui_lobby_tavrendel.h"
#include "ui/ui_components.h"
#include "ui/widgets/widget_components.h"

namespace qm {
namespace {

constexpr int kZones = 3, kWalkers = 12;

class DeviceClockServer : public IServerClock {
 public:
  uint64_t ServerTimeMilliseconds() const override { return uint64_t(Engine::Get().device().clock.UnixMilliseconds()); }
};

struct TownWorld {
  TownWorld() : folder(std::filesystem::temp_directory_path() / "qm-town-frame-bench"), engine(Config()) {
    std::filesystem::create_directories(folder);
    engine.device().persistentDataPath = folder.string();
    UtilTime::BindServerClock(&server);
    GlobalData::Data().IsShowTutorial = false;
    InstallUi(engine);
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterRenderComponents(registry);
    RegisterAnimationComponents(registry);
    RegisterAppComponents(registry);
    RegisterUIComponents(registry);
    RegisterWidgetComponents(registry);
    RegisterLobbyComponents(registry);
    if (!Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json").ok) return;
    RuntimeFeed::FeedTables();
    Data::Game().Initialize();
    Data::Game().OnStart();
    RuntimeFeed::LinkProfile();
    GameObject& managers = engine.world().CreateObject("Managers");
    managers.AddComponent<PoolManager>().InitializePool(PoolName::UI);
    managers.AddComponent<ResourceManager>().Initialize();
    Resources& resources = *engine.FindService<Resources>();
    GameObject* screen = resources.Instantiate("Prefab/UI/UILobbyScreen");
    view = screen ? screen->GetComponentInChildren<UILobbyTavrendelView>(true) : nullptr;
    if (!view) return;
    view->gameObject().SetActive(true);
    // Every building built and one step running on each: five countdowns.
    TavrendelData& town = Data::User().tavrendelData;
    for (BuildingData* b : std::initializer_list<BuildingData*>{town.castleData.get(), town.artifactData.get(),
                                                                town.skinData.get(), town.gemMineData.get(),
                                                                town.trophyShopData.get()}) {
      b->SetExist();
      b->startLevelUpTime = UtilTime::Now();
    }
    model.OnEnter();
    view->OnEnter(model);
    for (Slot<UITavrendelCitizenZone>& zone : view->UICitizenZones)
      if (zone.get()) zones.push_back(zone.get());
    // The shipped town has two rows; a third walks between them.
    if (!zones.empty() && zones.size() < size_t(kZones)) {
      UITavrendelCitizenZone& first = *zones.front();
      GameObject& extra = engine.world().CreateObject("CitizensMiddle", first.transform().parent(), std::make_unique<RectTransform>());
      UITavrendelCitizenZone& zone = extra.AddComponent<UITavrendelCitizenZone>();
      zone.heightRange = first.heightRange;
      zone.OffsetLeft.Set(first.OffsetLeft.get());
      zone.OffsetRight.Set(first.OffsetRight.get());
      zones.push_back(&zone);
    }
  }
  ~TownWorld() {
    for (UITavrendelCitizenZone* zone : zones) zone->OnExit();
    UtilTime::BindServerClock(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  static EngineConfig Config() {
    EngineConfig config;
    config.seed = 1;
    config.headless = true;
    return config;
  }
  // A frame as the town tab runs it: every zone moves its walkers, the
  // engine steps (timers, animations, layout).
  void Frame() {
    for (UITavrendelCitizenZone* zone : zones) {
      while (zone->citizenList.size() < size_t(kWalkers)) zone->OnGoCitizen(eCitizenDirectionType(zone->citizenList.size() % 2), 0);
      zone->OnUpdate();
    }
    engine.Step();
  }

  std::filesystem::path folder;
  DeviceClockServer server;
  Engine engine;
  UILobbyTavrendelModel model;
  UILobbyTavrendelView* view = nullptr;
  std::vector<UITavrendelCitizenZone*> zones;
};

void BM_TownFrame3Zones36Citizens5Countdowns(benchmark::State& state) {
  TownWorld world;
  if (!world.view || world.zones.size() != size_t(kZones)) {
    state.SkipWithError("the town view or its citizen zones did not load");
    return;
  }
  for (int i = 0; i < 30; ++i) world.Frame();  // the pools warm up
  for (auto _ : state) world.Frame();
  size_t walkers = 0;
  for (UITavrendelCitizenZone* zone : world.zones) walkers += zone->citizenList.size();
  state.counters["citizens"] = double(walkers);
}
BENCHMARK(BM_TownFrame3Zones36Citizens5Countdowns)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
