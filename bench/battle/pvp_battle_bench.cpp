// A whole seeded PvP battle on the shipped tables and the shipped PvP field,
// logic only: both castles with their turrets, the castle AI aiming the
// opponent's slots, the player's slots pulled whenever the card waiting in
// one is affordable, through 180 s of play to the tie-break and the written
// result. The artifact choices close at once; nothing is drawn.
// Goal: the battle runs at least 600 times faster than real time (`x_real_time`).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/event_state_manager.h"
#include "app/game_state_manager.h"
#include "app/popup_callback.h"
#include "battle/flow/ai/dungeon_shot_controller_slot.h"
#include "battle/flow/aiming/dungeon_castle.h"
#include "battle/flow/battle_records.h"
#include "battle/flow/rules/dungeon_castle_link.h"
#include "battle/flow/rules/game_dungeon_pvp_state.h"
#include "battle_bench_setup.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/dungeon_castle_data.h"
#include "data/dungeon_data.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/event_receiver.h"
#include "foundation/ui_hub_link.h"

namespace qm {
namespace {

using bench::BattleStage;
using bench::BattleStageOptions;

// Stands in for the battle display: both artifact choices close as soon as
// they open, which starts the stage.
class ArtifactChoicesClose : public IEventReceiver {
 public:
  static IEventReceiver* Get() {
    static ArtifactChoicesClose hub;
    return &hub;
  }

 protected:
  void Dispatch(EventMessage& msg) override {
    std::function<void()> close;
    if (msg.Msg == EventName::OpenGamePvPArtifactSelectPopup && IsType<PopupCallback>(msg.InParams))
      close = Cast<PopupCallback>(msg.InParams)->item1.OnCloseCallback();
    else if (msg.Msg == EventName::OpenGamePvPArtifactSelectAfterPopup &&
             IsType<EventItem<float>, EventItem<PopupCallback>>(msg.InParams))
      close = Cast<EventItem<float>, EventItem<PopupCallback>>(msg.InParams)->item2.OnCloseCallback();
    if (close) close();
  }
};

BattleStageOptions PvPStage(uint64_t seed) {
  BattleStageOptions options;  // the walls come with the field
  options.navBand = bench::kBattleFieldBand;
  options.seed = seed;
  options.battleComponents = true;
  options.pools = {"ActorPool", "AffectPool", "BulletPool"};
  options.prepareGame = [](GameData& game) {
    InstallBattleMakers(game);
    game.TutorialCompletes.insert(int(eTutorialType::Battle));
  };
  return options;
}

struct PvPBattle {
  explicit PvPBattle(uint64_t seed) : stage(PvPStage(seed)) {
    UIHubLink::Bind(&ArtifactChoicesClose::Get);
    Data::Game().OnEnter_PvP();
    // The field of the shipped PvP scene: walls, both castles with their
    // slots and turrets, the unit root; not its camera, start-up or display.
    Resources& resources = *engine.FindService<Resources>();  // installed with the stage
    const JsonValue* scene = resources.LoadJson("scenes/PvPScene");
    if (scene)
      for (const JsonValue& root : (*scene)["roots"].Items())
        if (root["name"].AsString() == "Dungeon")
          field = BuildObjectTree(engine, resources, root, resources.FilePath("scenes/PvPScene"), nullptr, "");
    if (!field) return;
    if (auto* link = field->transform().Find("Castle")->gameObject().GetComponent<DungeonCastleLink>())
      if (DungeonCastle* castle = link->Castle.Get())
        for (const Ref<DungeonShotController>& slot : castle->ShotControllers)
          playerSlots.push_back(std::make_unique<DungeonShotControllerSlot>(slot));
    GameStateManager::Instance().AddSubStateImmediately<GameDungeonPvPState>();
    // Both castles too strong to fall before the time runs out.
    DungeonData* dungeon = Data::Game().GetDungeonData();
    for (eTeamType team : {eTeamType::Mine, eTeamType::Enemy})
      if (DungeonCastleData* castle = dungeon ? dungeon->GetCastle(team) : nullptr) {
        castle->StageHPMAX = 1e7f;
        dungeon->SetCastleHP(team, 1e7f);
      }
    EventStateManager::Send(EventName::OnStartDungeon);
  }
  ~PvPBattle() { UIHubLink::Unbind(); }

  // The player's slots in turn: a card waiting and affordable is pulled
  // back and, a frame later, let go.
  void LaunchIfAffordable() {
    if (pulling) {
      pulling->OnPointerUp();
      pulling = nullptr;
      ++launches;
      return;
    }
    if (playerSlots.empty()) return;
    DungeonShotControllerSlot& slot = *playerSlots[size_t(turn % int(playerSlots.size()))];
    if (!slot.IsShotActor() || !slot.IsShotCost()) return;
    ++turn;
    Vector3 at = slot.SlotPosition();
    float side = at.x < 0 ? -1.0f : 1.0f;
    float spread = 0.2f * float(launches % 3 - 1);
    if (!slot.OnPointerDown(at)) return;
    slot.OnPointerDrag(at + Vector3{-0.4f * side + spread, -2.0f, 0});
    pulling = &slot;
  }
  bool Play() {
    for (int frame = 0; frame < 60 * 60 * 5; ++frame) {
      if (Data::Game().PvPResultType != eDungeonResultType::None) return true;
      LaunchIfAffordable();
      engine.Step();
    }
    return false;
  }

  BattleStage stage;
  Engine& engine = stage.engine;
  GameObject* field = nullptr;
  std::vector<std::unique_ptr<DungeonShotControllerSlot>> playerSlots;
  DungeonShotControllerSlot* pulling = nullptr;
  int turn = 0, launches = 0;
};

void BM_PvPBattleToTieBreak(benchmark::State& state) { bench::RunWholeBattles<PvPBattle>(state, 7); }
BENCHMARK(BM_PvPBattleToTieBreak)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace qm
