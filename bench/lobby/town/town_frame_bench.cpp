// One frame of the town tab on the game's own tables and content, headless
// (nothing drawn): three citizen zones kept at 12 walkers each (a walker
// that arrives is replaced, as the zones' own spawning would) and the five
// buildings counting down their running steps on their keyed timers.
// Goal: at most 0.2 ms a frame in Release.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/flow/ui/battle_ui_components.h"
#include "bench/popups/popup_bench_world.h"
#include "data/building_data.h"
#include "data/tavrendel_data.h"
#include "data/user_data.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "lobby/lobby_components.h"
#include "lobby/town/tavrendel_citizen.h"
#include "lobby/town/ui_lobby_tavrendel.h"
#include "popups/progress/progress_popups.h"

namespace qm {
namespace {

constexpr int kZones = 3, kWalkers = 12;

// The lobby's components and those of every template in the UI pool.
void RegisterTown(ComponentRegistry& components, UIPopupRegistry&) {
  RegisterLobbyComponents(components);
  RegisterBattleUIComponents(components);
  RegisterProgressComponents(components);
}

struct TownWorld {
  TownWorld() : world("qm-town-frame-bench", RegisterTown, {.pool = PoolName::UI, .deviceServerClock = true, .lobbyScene = false}) {
    if (!world.loaded) return;
    Engine& engine = world.engine;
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
  }
  // A frame as the town tab runs it: every zone moves its walkers, the
  // engine steps (timers, animations, layout).
  void Frame() {
    for (UITavrendelCitizenZone* zone : zones) {
      while (zone->citizenList.size() < size_t(kWalkers)) zone->OnGoCitizen(eCitizenDirectionType(zone->citizenList.size() % 2), 0);
      zone->OnUpdate();
    }
    world.engine.Step();
  }

  bench::PopupBenchWorld world;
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
