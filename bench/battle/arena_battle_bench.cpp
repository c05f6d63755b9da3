// A whole seeded arena battle on the shipped tables, logic only: the rules
// from the stage start through 180 s of play, waves from a portal too strong
// to fall and a launch whenever the hand's first card is affordable, to the
// time-over tie-break and the written result. Nothing is drawn.
// Goal: the battle runs at least 600 times faster than real time (`x_real_time`).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/event_state_manager.h"
#include "app/game_state_manager.h"
#include "app/reference.h"
#include "battle_bench_setup.h"
#include "battle/flow/battle_records.h"
#include "battle/flow/rules/game_dungeon_arena_state.h"
#include "battle/units/actor_manager.h"
#include "battle/units/base_action.h"
#include "battle/units/skill_actor.h"
#include "battle/units/unit_character.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/table_card.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "foundation/event_name.h"

namespace qm {
namespace {

using bench::BattleStage;
using bench::BattleStageOptions;

// The portal as the waves need it: an actor on the boss layer whose health
// is the battle record's.
class BenchPortalModel : public GameActorModel {
 public:
  ActorData* GetActorData() const override { return record.get(); }
  int MyLayer() const override { return Reference::LAYER_ENEMY_BOSS(); }
  std::unique_ptr<ActorData> record = std::make_unique<ActorData>("Portal", eTeamType::Enemy);
};
class BenchPortal : public GameActor {
 public:
  GameActorModel* ActorModel() const override { return gameObject().GetComponent<BenchPortalModel>(); }
  GameActorView* ActorView() const override { return nullptr; }
};

BattleStageOptions ArenaStage(uint64_t seed) {
  BattleStageOptions options;
  options.walls = bench::BattleFieldWalls();
  options.navBand = bench::kBattleFieldBand;
  options.seed = seed;
  // Ranged units and skills launch their bullets and shells from these.
  options.pools = {"ActorPool", "AffectPool", "BulletPool"};
  options.prepareGame = [](GameData& game) {
    InstallBattleMakers(game);
    game.TutorialCompletes.insert(int(eTutorialType::Battle));
  };
  return options;
}

struct ArenaBattle {
  explicit ArenaBattle(uint64_t seed) : stage(ArenaStage(seed)) {
    GameData& game = Data::Game();
    game.OnEnter_Arena();

    GameObject& root = engine.world().CreateObject("Dungeon");
    view = &root.AddComponent<GameDungeonArenaView>();
    view->GoUnitRoot = Ref<Transform>(&engine.world().CreateObject("UnitRoot").transform());
    GameObject& box = engine.world().CreateObject("WaveBox");
    box.transform().SetPosition({0, 5, 0});
    box.AddComponent<BoxCollider2D>().SetSize({9, 6});
    view->DungeonStageSectionMonster = Ref<DungeonStageSectionMonster>(&box.AddComponent<DungeonStageSectionMonster>());
    GameObject& portal = engine.world().CreateObject("Portal");
    portal.SetLayer(Reference::LAYER_ENEMY_BOSS());
    portal.transform().SetPosition({0, 7.5f, 0});
    portal.AddComponent<BoxCollider2D>().SetSize({2, 1});
    portal.AddComponent<BenchPortalModel>();
    ActorManager::Instance().PortalActor = Ref<GameActor>(&portal.AddComponent<BenchPortal>());
    // Too strong to fall before the time runs out.
    Data::Game().GetDungeonData()->SetPortalHP(1e7f);

    GameStateManager::Instance().AddSubStateImmediately<GameDungeonArenaState>();
    EventStateManager::Send(EventName::OnStartStage);
  }
  // The hand's cards go out as a slot would send them, whenever affordable,
  // left and right in turn.
  void LaunchIfAffordable() {
    DungeonData* dungeon = Data::Game().GetDungeonData();
    int slot = launches % 2;
    CardData* card = dungeon->GetDungeonCard(eTeamType::Mine, slot);
    const TableCardData* row = card ? card->TableCardData() : nullptr;
    if (!row || dungeon->GetCastleMP(eTeamType::Mine) < float(row->cost)) return;
    ActorManager& actors = ActorManager::Instance();
    GameActor* actor = nullptr;
    if (row->card_type == eCardType::Character) {
      if (UnitCharacter* unit = actors.CloneCharacter(*card, eTeamType::Mine, card->level)) {
        actors.AddCharacter(eTeamType::Mine, *unit);
        actor = unit;
      }
    } else if (row->card_type == eCardType::Skill) {
      actor = actors.CloneSkill(*card, eTeamType::Mine);
    }
    if (!actor) return;
    float side = slot ? 1.0f : -1.0f;
    ++launches;
    bool skill = row->card_type == eCardType::Skill;
    EventStateManager::Send(skill ? EventName::SkillShot : EventName::CharacterShot,
                            CreateEventParam(card, actor, static_cast<PCStatus*>(nullptr), Vector3{2 * side, -7.2f, 0},
                                             Vector2{-0.4f * side, -2.0f}, Vector2{2.0f * side, 6.0f}));
    EventStateManager::Send(EventName::ShotControllerReady, eTeamType::Mine);
  }
  // Frames until the result is written; false when it never came.
  bool Play() {
    for (int frame = 0; frame < 60 * 60 * 5; ++frame) {
      if (Data::Game().ArenaResultType != eDungeonResultType::None) return true;
      LaunchIfAffordable();
      engine.Step();
    }
    return false;
  }

  BattleStage stage;
  Engine& engine = stage.engine;
  GameDungeonArenaView* view = nullptr;
  int launches = 0;
};

void BM_ArenaBattleToTieBreak(benchmark::State& state) { bench::RunWholeBattles<ArenaBattle>(state, 7); }
BENCHMARK(BM_ArenaBattleToTieBreak)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace qm
