// The battle cheats on whole seeded battles of the game's own content: the
// stage won or lost from the console, the test stage with its endless castle
// and standing clock, monsters spawned from the portal (and replayed by the
// seed), the health and clock settings with their refusals, the speed-up,
// and the creative preview's slots, keys and camera.
#include <gtest/gtest.h>

#include <string>

#include "app/camera_manager.h"
#include "battle/flow/aiming/base_shot_controller.h"
#include "battle/flow/aiming/dungeon_castle.h"
#include "battle/flow/aiming/dungeon_shot_controller.h"
#include "battle/flow/rules/dungeon_castle_link.h"
#include "battle/flow/rules/game_dungeon_arena_state.h"
#include "battle/flow/rules/game_dungeon_model.h"
#include "battle/units/ability_data.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_actor.h"
#include "battle/units/unit_monster.h"
#include "data/card_data.h"
#include "data/dungeon_data.h"
#include "devtools/battle_cheats.h"
#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "foundation/event_name.h"
#include "foundation/util_wait.h"
#include "tests/app/flow/dungeon/battle_road_fixture.h"

namespace qm::testing {
namespace {

// A seeded road with the console and the cheats on it, kept across scenes.
class CheatRoad {
 public:
  // Both mode flags are static and would carry over from an earlier test in the same process, so
  // they are cleared before the game boots and again in the destructor. A failed boot is only
  // recorded here, because ASSERT cannot return from a constructor.
  explicit CheatRoad(uint64_t seed) : road(seed) {
    CheatSystem::isTestStageMode = false;
    CheatSystem::isCreateveMode = false;
    EXPECT_TRUE(road.BootToLobby());
    GameObject& ostrel = road.engine.world().CreateObject("Ostrel");
    ostrel.AddComponent<Ostrel::Console>();
    ostrel.AddComponent<CheatSystem>();
    // Enter loads the battle scene, and the console and cheats must survive that load: an object
    // left in the lobby scene would be destroyed with it.
    road.engine.scenes().DontDestroyOnLoad(ostrel);
    road.Step();
  }
  ~CheatRoad() {
    CheatSystem::isTestStageMode = false;
    CheatSystem::isCreateveMode = false;
  }
  // Into the battle, the castle left alone, until the stage has started
  // (and in the arena its portal has come up).
  bool Enter(eDungeonType type) {
    BattleSetup setup;
    setup.type = type;
    setup.player = false;
    // EnterBattle comes first and short-circuits, so a battle that cannot be entered fails at once
    // instead of waiting out the limit. The start event is counted rather than watched for, so one
    // raised before the wait begins is not missed. False means a refused entry or a wait that ran
    // out.
    return road.EnterBattle(setup) && road.StepUntil([&] {
      return road.CountGame(EventName::OnStartStage) > 0 &&
             (type != eDungeonType::Arena || ActorManager::Instance().PortalActor.Get());
    }, 30 * 20);
  }
  void Type(const std::string& line) { Ostrel::Console::RunCommand(line); }
  // Searches everything the console holds, not just the answer to the last line, so a text printed
  // earlier in the same test also matches. Expect a wording that only the line under test can have
  // produced.
  bool Printed(const std::string& text) const {
    return Ostrel::Console::singleton->ConsoleText().find(text) != std::string::npos;
  }
  DungeonData& Dungeon() { return *Data::Dungeon(); }
  ActorManager& Actors() { return ActorManager::Instance(); }
  // The player's sling slot `index`, its card and the unit waiting in it.
  DungeonShotController* Slot(int index) {
    // Walks from the running arena battle through its view to the player's castle. A missing link
    // gives null: no battle, no view, a castle of another link type, an empty link, or an index
    // past the last slot. Nothing is cached, so the answer follows a battle that starts or ends.
    GameDungeonArenaState* arena = BattleCheats::ArenaBattle();
    auto* link = arena && arena->View() ? dynamic_cast<DungeonCastleLink*>(arena->View()->GetCastle(eTeamType::Mine)) : nullptr;
    DungeonCastle* castle = link ? link->Castle.Get() : nullptr;
    if (!castle || index >= int(castle->ShotControllers.size())) return nullptr;
    return castle->ShotControllers[size_t(index)].Get();
  }
  CardData* SlotCard(int index) {
    DungeonShotController* slot = Slot(index);
    return slot ? slot->CardData : nullptr;
  }
  GameActor* SlotUnit(int index) {
    DungeonShotController* slot = Slot(index);
    BaseShotController* controller = slot ? slot->shotController.Get() : nullptr;
    return controller ? controller->ShotActor() : nullptr;
  }
  // Press and release each get a frame of their own, so that a second press of the same key counts
  // as new; the creative test presses one key three times running.
  void PressKey(Key key) {
    road.engine.Service<InputState>().QueueKey(key, true);
    road.Step();
    road.engine.Service<InputState>().QueueKey(key, false);
    road.Step();
  }

  BattleRoad road;
};

TEST(BattleCheatsTest, ClearStageWinsAnArenaBattleThroughThePortal) {
  CheatRoad cheats(41);
  cheats.Type("ClearStage");
  EXPECT_TRUE(cheats.Printed("ClearStage: no battle is running"));
  ASSERT_TRUE(cheats.Enter(eDungeonType::Arena));
  cheats.Type("ClearStage");
  cheats.Type("ClearStage");  // a second one finds the portal fallen
  ASSERT_TRUE(cheats.road.RunToResult(30));
  EXPECT_EQ(cheats.road.outcome.result, eDungeonResultType::Clear);
  EXPECT_EQ(cheats.road.outcome.endCause, int(eDungeonEndCause::Portal));
  ASSERT_TRUE(cheats.road.ReturnToLobby());
  EXPECT_EQ(cheats.road.CountUI("OpenGameClearPopup"), 1) << "one win, however often it was asked for";
  EXPECT_EQ(cheats.road.CountUI("OpenGameFailedPopup"), 0);
  EXPECT_TRUE(cheats.road.InLobby());
}

TEST(BattleCheatsTest, ClearStageWinsAPvPBattleThroughTheEnemyCastle) {
  CheatRoad cheats(42);
  ASSERT_TRUE(cheats.Enter(eDungeonType::PvP));
  const size_t monsters = cheats.Actors().MonsterDict.size();
  cheats.Type("MonsterSpawn");  // only the arena has a portal to spawn from
  EXPECT_EQ(cheats.Actors().MonsterDict.size(), monsters);
  EXPECT_TRUE(cheats.Printed("MonsterSpawn: no arena battle is running"));
  cheats.Type("ClearStage");
  ASSERT_TRUE(cheats.road.RunToResult(30));
  EXPECT_EQ(cheats.road.outcome.result, eDungeonResultType::Clear);
  EXPECT_EQ(cheats.road.outcome.endCause, int(eDungeonEndCause::Castle));
}

TEST(BattleCheatsTest, FaileStageLosesThroughTheOwnCastle) {
  CheatRoad cheats(43);
  ASSERT_TRUE(cheats.Enter(eDungeonType::Arena));
  cheats.Type("FaileStage");
  ASSERT_TRUE(cheats.road.RunToResult(30));
  EXPECT_EQ(cheats.road.outcome.result, eDungeonResultType::Failed);
  // The PvP win ends with this same cause, so only the Failed result tells whose castle fell.
  EXPECT_EQ(cheats.road.outcome.endCause, int(eDungeonEndCause::Castle));
}

TEST(BattleCheatsTest, TheTestStageHoldsAnEmptyFieldForOneMonsterUnderTest) {
  CheatRoad cheats(44);
  ASSERT_TRUE(cheats.Enter(eDungeonType::Arena));
  cheats.Type("TestStageMode");
  DungeonData& dungeon = cheats.Dungeon();
  EXPECT_TRUE(CheatSystem::isTestStageMode);
  EXPECT_FLOAT_EQ(dungeon.GetCastleHP(eTeamType::Mine), BattleCheats::kEndlessHP);
  EXPECT_FLOAT_EQ(dungeon.GetCastleHPMax(eTeamType::Mine), BattleCheats::kEndlessHP);
  EXPECT_FLOAT_EQ(dungeon.GetCastleMPMax(eTeamType::Mine), BattleCheats::kEndlessMP);
  EXPECT_FLOAT_EQ(dungeon.GetCastleMP(eTeamType::Mine), BattleCheats::kEndlessMP);
  GameActor* portal = cheats.Actors().PortalActor.Get();
  ASSERT_NE(portal, nullptr);
  EXPECT_FLOAT_EQ(portal->ActorModel()->Ability()->GetStat(eStatType::Hp), BattleCheats::kEndlessHP);
  EXPECT_TRUE(BattleCheats::ArenaBattle()->Model->IsTestMode);
  EXPECT_EQ(cheats.Actors().MonsterDict.size(), 0u);
  EXPECT_EQ(cheats.Actors().MineCharacterDict.size(), 0u);
  // Read after the mode is on, so the 360 frames that follow must not take anything off it; a
  // clock merely slowed would fail the comparison.
  const float clock = dungeon.PlayRemainTime;
  cheats.road.StepFrames(30 * 12);  // past a wave's summon: nothing comes, the clock stands
  EXPECT_EQ(cheats.Actors().MonsterDict.size(), 0u);
  EXPECT_FLOAT_EQ(dungeon.PlayRemainTime, clock);

  cheats.Type("MonsterSpawn Monster_Nothing");
  EXPECT_TRUE(cheats.Printed("MonsterSpawn: no monster row for the key 'Monster_Nothing'"));
  EXPECT_EQ(cheats.Actors().MonsterDict.size(), 0u);
  cheats.Type("MonsterSpawn");
  ASSERT_EQ(cheats.Actors().MonsterDict.size(), 1u);
  EXPECT_EQ(cheats.Actors().MonsterDict.Snapshot().front()->ActorModel()->GetActorData()->Key, BattleCheats::kDefaultMonster);
  cheats.PressKey(Key::KeypadPlus);  // the test stage's shortcut
  EXPECT_EQ(cheats.Actors().MonsterDict.size(), 2u);
  cheats.Type("MonsterClear");
  EXPECT_EQ(cheats.Actors().MonsterDict.size(), 0u);
  // An enemy character launched in the arena, where no enemy castle pays for it, is no fault either.
  cheats.Type("PShotEnemyCharacter");
  cheats.road.StepFrames(30);
  EXPECT_TRUE(BattleCheats::ArenaBattle());
}

TEST(BattleCheatsTest, HealthAndClockSettingsAndTheirRefusals) {
  CheatRoad cheats(45);
  ASSERT_TRUE(cheats.Enter(eDungeonType::Arena));
  DungeonData& dungeon = cheats.Dungeon();
  struct Case {
    const char* line;
    float hp, max;
  };
  // Each row starts from what the row before left behind. Zero and a word that is no number both
  // give 1e6. The second 50 is there for the last row: after it, a refused -5 must leave 50, which
  // cannot be mistaken for the 1e6 of the rows before.
  const Case cases[] = {{"CastleHP 50", 50, 50}, {"CastleHP 0", 1e6f, 1e6f}, {"CastleHP x", 1e6f, 1e6f},
                        {"CastleHP 50", 50, 50}, {"CastleHP -5", 50, 50}};
  for (const Case& c : cases) {
    cheats.Type(c.line);
    EXPECT_FLOAT_EQ(dungeon.GetCastleHP(eTeamType::Mine), c.hp) << c.line;
    EXPECT_FLOAT_EQ(dungeon.GetCastleHPMax(eTeamType::Mine), c.max) << c.line;
  }
  EXPECT_TRUE(cheats.Printed("CastleHP: -5 is refused"));
  // One pointer serves all the PortalHP lines, so the cheat has to change the portal's own ability
  // record in place; a swapped record would leave the old value here.
  AbilityData* portal = cheats.Actors().PortalActor.Get()->ActorModel()->Ability();
  cheats.Type("PortalHP 70");
  EXPECT_FLOAT_EQ(portal->GetStat(eStatType::Hp), 70);
  cheats.Type("PortalHP -1");
  EXPECT_FLOAT_EQ(portal->GetStat(eStatType::Hp), 70);
  cheats.Type("PlayTime 3");
  EXPECT_FLOAT_EQ(dungeon.PlayRemainTime, 3);
  cheats.Type("PlayTime -3");
  EXPECT_FLOAT_EQ(dungeon.PlayRemainTime, 3);
  cheats.Type("SuddenDeath");
  EXPECT_FLOAT_EQ(dungeon.PlayRemainTime, TableData::GetDefineValue("DefineValue_DUNGEON_SUDDEN_DEATH_SECOND") + 2);
  cheats.Type("PlayTime 3");  // a time-over: the tie-break decides
  ASSERT_TRUE(cheats.road.RunToResult(60));
  EXPECT_EQ(cheats.road.outcome.endCause, int(eDungeonEndCause::TimeOver));
}

TEST(BattleCheatsTest, TheSpeedUpNeverRunsTimeBackwards) {
  CheatRoad cheats(46);
  // The number is added to the normal scale of 1, so 3 gives 4 and 0, typed further down, gives 1
  // again.
  cheats.Type("TimeScale 3");
  EXPECT_FLOAT_EQ(cheats.road.engine.time().timeScale, 4);
  cheats.Type("TimeScale -5");
  EXPECT_TRUE(cheats.Printed("TimeScale: -5 is refused"));
  EXPECT_FLOAT_EQ(cheats.road.engine.time().timeScale, 4);
  // Called directly, since the console line refuses a negative number. The sum would be 1 - 5 = -4
  // and is held at 0.
  Util::SetAddTimeScale(-5);  // whatever the addend, the scale stays at 0 or above
  Util::SetTimeScale(1);
  EXPECT_FLOAT_EQ(cheats.road.engine.time().timeScale, 0);
  cheats.Type("TimeScale 0");
  EXPECT_FLOAT_EQ(cheats.road.engine.time().timeScale, 1);
  cheats.Type("ShowMediationDebugger");  // the ad stand-in's state, or that none runs
  EXPECT_TRUE(cheats.Printed("Ad network (desktop): ") || cheats.Printed("ShowMediationDebugger: no ad network is running"));
}

TEST(BattleCheatsTest, AnEnemyCharacterIsLaunchedInPvP) {
  CheatRoad cheats(47);
  ASSERT_TRUE(cheats.Enter(eDungeonType::PvP));
  const int shots = cheats.road.CountGame(EventName::CharacterShot);
  cheats.Type("PShotEnemyCharacter");
  // No frame has been stepped since the line was typed, so the shot event must be raised inside
  // the command, and exactly once.
  EXPECT_EQ(cheats.road.CountGame(EventName::CharacterShot), shots + 1);
  cheats.road.StepFrames(10);
  EXPECT_GE(cheats.Actors().EnemyCharacterDict.size(), 1u);
}

TEST(BattleCheatsTest, ASeededRunWithTheSameLinesReplays) {
  // Each call boots and destroys a whole game of its own, and the two runs have the same seed and
  // the same typed lines. A random draw from outside the seeded source, or state left behind in a
  // static, could make the two hashes differ.
  auto play = [] {
    CheatRoad cheats(48);
    EXPECT_TRUE(cheats.Enter(eDungeonType::Arena));
    cheats.Type("TestStageMode");
    for (int i = 0; i < 3; ++i) {
      cheats.Type("MonsterSpawn Monster_10001");
      cheats.road.StepFrames(15);
    }
    cheats.road.StepFrames(30);
    return cheats.road.StateHash();
  };
  EXPECT_EQ(play(), play());
}

TEST(BattleCheatsTest, TheCreativePreviewSwapsSlotsAndFollowsAUnit) {
  CheatRoad cheats(49);
  ASSERT_TRUE(cheats.Enter(eDungeonType::Arena));
  cheats.road.StepFrames(30);  // the slots' first units have arrived
  ASSERT_NE(cheats.SlotUnit(0), nullptr);
  ASSERT_NE(cheats.SlotUnit(1), nullptr);
  struct Case {
    const char* n;
    int slot;  // -1: no slot changes
  };
  // Slots are counted from 1 here: 1 is the slot at index 0, 2 is index 1, and 7 is held to the
  // last one, again index 1. Zero and below name no slot and swap nothing.
  const Case cases[] = {{"1", 0}, {"2", 1}, {"7", 1}, {"0", -1}, {"-3", -1}};
  for (const Case& c : cases) {
    CardData* before[2] = {cheats.SlotCard(0), cheats.SlotCard(1)};
    cheats.Type(std::string("ZCreative_ChangeCharacter ") + c.n);
    for (int s = 0; s < 2; ++s) {
      ASSERT_NE(cheats.SlotUnit(s), nullptr) << c.n;
      if (s == c.slot) EXPECT_NE(cheats.SlotCard(s), before[s]) << c.n << " slot " << s;
      else EXPECT_EQ(cheats.SlotCard(s), before[s]) << c.n << " slot " << s;
    }
  }

  Camera* camera = CameraManager::Instance()->MainCamera;
  ASSERT_NE(camera, nullptr);
  const float size = camera->orthographicSize();
  // This command counts slots from 0, unlike ZCreative_ChangeCharacter: its 0 follows the unit of
  // SlotUnit(0).
  cheats.Type("ZCreative_PreviewModeStart 5");  // no such slot: the test stage, the camera alone
  EXPECT_TRUE(CheatSystem::isTestStageMode);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), size);
  cheats.Type("ZCreative_PreviewModeStart 0");
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 9);
  // The view size is expected at once, while the position is compared only after a frame in which
  // the camera can follow its unit.
  cheats.road.Step();
  GameActor* followed = cheats.SlotUnit(0);
  EXPECT_FLOAT_EQ(camera->transform().position().x, followed->transform().position().x);
  cheats.Type("ZCreative_PreviewModeStop");
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 10.6f);
  EXPECT_FLOAT_EQ(camera->transform().position().x, 0);

  cheats.Type("ZCreative_CreativeMode");
  EXPECT_TRUE(CheatSystem::isCreateveMode);
  EXPECT_EQ(cheats.Actors().TurretDict.size(), 0u);
  // Three rounds show that the key goes on working once it has swapped a slot. Only neighbouring
  // rounds are compared, so coming back to an earlier card is allowed, but keeping the current one
  // is not.
  for (int press = 0; press < 3; ++press) {
    CardData* before = cheats.SlotCard(0);
    CardData* right = cheats.SlotCard(1);
    cheats.PressKey(Key::Num1);
    EXPECT_NE(cheats.SlotUnit(0), nullptr) << press;
    EXPECT_NE(cheats.SlotCard(0), before) << press;
    EXPECT_EQ(cheats.SlotCard(1), right) << press;
  }
  cheats.Type("ZCreative_OneShotController");
  // The remaining slot moves to the middle of its parent. The other is switched off but stays in
  // the castle's list, which is why Slot(1) can still be asked for it.
  EXPECT_FLOAT_EQ(cheats.Slot(0)->transform().localPosition().x, 0);
  EXPECT_FALSE(cheats.Slot(1)->gameObject().activeSelf());
}

}  // namespace
}  // namespace qm::testing
