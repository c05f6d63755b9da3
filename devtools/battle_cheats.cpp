/*
 * Changes a running battle by acting directly on its actors, its dungeon data and its tagged
 * tasks. The health and clock cheats that take a number read it through
 * CheatSystem::ConvertNumber, refuse a negative one, then ask InBattle, which also vouches for
 * Data::Dungeon(). The test stage is put together from the other cheats, so a change to one of
 * those changes it too. The spawned monster and the launched enemy character are built here step
 * by step, with their random choices drawn from RandomStream::Battle.
 */
#include "devtools/battle_cheats.h"

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "app/game_state_manager.h"
#include "app/reference.h"
#include "battle/flow/aiming/shot_param.h"
#include "battle/flow/rules/dungeon_stage_section.h"
#include "battle/flow/rules/game_dungeon_arena_state.h"
#include "battle/flow/rules/game_dungeon_pvp_state.h"
#include "battle/units/ability_data.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_unit_model.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "battle/units/unit_view.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/tween/tween_system.h"
#include "foundation/event_name.h"
#include "foundation/util_chance.h"
#include "foundation/util_wait.h"
#include "services/ads.h"
#include "ui/ui_state_manager.h"

namespace qm::BattleCheats {
namespace {

// The cards of the enemy characters the cheat launched, kept for the run:
// the launch message and the unit hold on to them.
struct EnemyShotCards {
  // Holding each card through a unique_ptr keeps its address fixed while further cards are
  // appended, so raw pointers handed out earlier stay valid.
  std::deque<std::unique_ptr<CardData>> cards;
};

// Accepts an arena or a PvP battle, and only when the dungeon data exists, so after true a caller
// may use Data::Dungeon() without a null test.
bool InBattle(const char* cheat) {
  GameStateManager* hub = GameStateManager::Registered();
  if (hub && (hub->GetSubState<GameDungeonArenaState>() || hub->GetSubState<GameDungeonPvPState>()) && Data::Dungeon())
    return true;
  Ostrel::Console::LogWarning(std::string(cheat) + ": no battle is running");
  return false;
}

// True means the error is already logged and the caller should just return. Zero passes, and zero
// is also what a missing or unreadable argument turns into.
bool Refused(const char* cheat, int n) {
  if (n >= 0) return false;
  Ostrel::Console::LogError(std::string(cheat) + ": " + std::to_string(n) + " is refused; give 0 or more");
  return true;
}

void StopTasks(std::string_view tag) { Engine::Get().tasks().StopTag(tag); }

// Skips a null or dead actor, so callers can pass whatever the actor manager holds.
void Die(GameActor* actor) {
  if (actor && actor->IsAlive()) actor->OnDie();
}

}  // namespace

GameDungeonArenaState* ArenaBattle() {
  GameStateManager* hub = GameStateManager::Registered();
  return hub ? hub->GetSubState<GameDungeonArenaState>() : nullptr;
}

void ClearStage() {
  if (!InBattle("ClearStage")) return;
  ActorManager& actors = ActorManager::Instance();
  switch (Data::Game().DungeonType) {
    case eDungeonType::Arena: Die(actors.PortalActor.Get()); break;
    case eDungeonType::PvP: Die(actors.EnemyCastleActor.Get()); break;
    default: break;
  }
}

void FaileStage() {
  if (InBattle("FaileStage")) Die(ActorManager::Instance().CastleActor.Get());
}

void MonsterClear() {
  if (InBattle("MonsterClear")) ActorManager::Instance().ClearMonster();
}

void MonsterStop() {
  // Stops only the tasks under the summon tag; monsters already on the field stay.
  if (InBattle("MonsterStop")) StopTasks(GameDungeonArenaState::keySummonTimer);
}

void CharacterClear() {
  if (InBattle("CharacterClear")) ActorManager::Instance().ClearCharacter();
}

void StopPlayTime() {
  if (InBattle("StopPlayTime")) StopTasks(GameDungeonModel::keyPlayTimer);
}

void CastleHP(const std::string& arg) {
  const int n = CheatSystem::ConvertNumber(arg, 0);
  if (Refused("CastleHP", n) || !InBattle("CastleHP")) return;
  // Zero stands for endless health: a bare CastleHP gives 1,000,000, while "CastleHP 250" gives
  // 250. The maximum is set along with the current health so the two agree.
  const float v = n == 0 ? kEndlessHP : float(n);
  DungeonData* dungeon = Data::Dungeon();
  if (DungeonCastleData* castle = dungeon->GetCastle(eTeamType::Mine)) castle->StageHPMAX = v;
  dungeon->SetCastleHP(eTeamType::Mine, v);
}

void PortalHP(const std::string& arg) {
  const int n = CheatSystem::ConvertNumber(arg, 0);
  if (Refused("PortalHP", n) || !InBattle("PortalHP")) return;
  GameActor* portal = ActorManager::Instance().PortalActor.Get();
  // Without a portal, a model or an ability the cheat ends silently.
  GameActorModel* model = portal ? portal->ActorModel() : nullptr;
  if (AbilityData* ability = model ? model->Ability() : nullptr)
    ability->SetStat(eStatType::Hp, n == 0 ? kEndlessHP : float(n), true);
}

void PlayTime(const std::string& arg) {
  const int n = CheatSystem::ConvertNumber(arg, 0);
  if (Refused("PlayTime", n) || !InBattle("PlayTime")) return;
  Data::Dungeon()->PlayRemainTime = float(n);
}

void SuddenDeath(const std::string&) {
  if (!InBattle("SuddenDeath")) return;
  // Set two above the table's value rather than on it: a defined 60 would give 62.
  Data::Dungeon()->PlayRemainTime = TableData::GetDefineValue(GameDungeonRules::SuddenDeathSecond) + 2;
}

void TimeScale(const std::string& arg) {
  const int n = CheatSystem::ConvertNumber(arg, 0);
  // A negative speed-up would run the game backwards or freeze it.
  if (Refused("TimeScale", n)) return;
  // Needs no battle. A bare TimeScale reads as 0 and so returns to normal speed, while "TimeScale
  // 2" runs three times as fast.
  Util::SetAddTimeScale(float(n));
  Util::SetTimeScale(1);
}

void TestStageMode() {
  // Set before the battle test, so the flag, and with it the spawn key in CheatSystem::Update, is
  // on even when no battle runs.
  CheatSystem::isTestStageMode = true;
  if (!InBattle("TestStageMode")) return;
  CharacterClear();
  MonsterClear();
  MonsterStop();
  // The empty text converts to 0, which both health cheats take as endless.
  CastleHP("");
  PortalHP("");
  StopPlayTime();
  if (GameDungeonArenaState* arena = ArenaBattle())
    if (arena->Model) arena->Model->IsTestMode = true;
  DungeonData* dungeon = Data::Dungeon();
  // The maximum is raised first, because the line after fills the mana from GetCastleMPMax.
  if (DungeonCastleData* castle = dungeon->GetCastle(eTeamType::Mine)) castle->StageMPMax = kEndlessMP;
  dungeon->SetCastleMP(eTeamType::Mine, dungeon->GetCastleMPMax(eTeamType::Mine));
}

void MonsterSpawn(const std::string& arg) {
  std::string key = CheatSystem::ConvertText(arg, 0);
  if (key.empty()) key = kDefaultMonster;
  if (!TableData::GetTableMonsterData(key)) {
    Ostrel::Console::LogError("MonsterSpawn: no monster row for the key '" + key + "'");
    return;
  }
  // Asks for the arena state itself instead of InBattle, so a PvP battle is turned away too.
  GameDungeonArenaState* arena = ArenaBattle();
  GameDungeonArenaView* view = arena ? arena->View() : nullptr;
  if (!view) {
    Ostrel::Console::LogWarning("MonsterSpawn: no arena battle is running");
    return;
  }
  ActorManager& actors = ActorManager::Instance();
  UnitMonster* unit = actors.CloneMonster(key, int(Data::Game().GetMonsterLevel()));
  if (!unit) return;
  unit->SetLayer(Reference::LAYER_IGNORERAYCAST());
  GameActor* portal = actors.PortalActor.Get();
  const Vector3 at{portal ? portal->position().x : 0, DungeonStageSectionMonster::EnterY, 0};
  if (DungeonStageSectionMonster* section = view->DungeonStageSectionMonster.Get())
    unit->transform().SetParent(&section->transform(), true);
  // Written after the parenting, so the final place is the portal's x (0 without a portal) at
  // EnterY.
  unit->transform().SetPosition(at);
  unit->transform().SetLocalRotation(Quaternion::Identity());
  unit->transform().SetLocalScale(Vector3::One());
  unit->SetPosition(at);
  NavAgent2D* agent = unit->AIPath();
  // Obstacle avoidance stays off while the unit is being set up and comes back on further down.
  if (agent) agent->SetObstacleAvoidanceType(int(NavAvoidance::None));
  Random& random = Engine::Get().random(RandomStream::Battle);
  // Half the draws fall in 60 to 90 degrees and half in 90 to 120, so the throw leans to either
  // side of straight up with equal chance. The order of the draws matters for replaying a seeded
  // run.
  const float degrees =
      Util::IsProbability01(RandomStream::Battle, 0.5f) ? random.Range(60.0f, 90.0f) : random.Range(90.0f, 120.0f);
  GameUnitModel* model = unit->UnitModel();
  if (model) unit->SetLayer(model->MyLayer());
  if (agent) agent->SetObstacleAvoidanceType(int(NavAvoidance::MediumQuality));
  if (unit->IsAlive()) {
    // Replaces the unit's own layer, set just above, before its behaviour starts and it is marked
    // as shot.
    unit->SetLayer(Reference::LAYER_IGNORERAYCAST());
    unit->OnStartBehaviour();
    if (model && model->slingData) model->slingData->IsShot = true;
    // The factor is pi / 180. At 60 degrees and speed 4 the velocity is about (2, 3.46, 0).
    const float radians = degrees * 0.017453292f;
    const float speed = random.Range(3.5f, 7.0f);
    unit->SetSlingVelocity({std::cos(radians) * speed, std::sin(radians) * speed, 0});
  }
  if (GameUnitView* unitView = unit->UnitView()) {
    unitView->OnHitEffect(0.7f);
    // The view starts at half width and height, and the tween then brings it to full scale.
    unitView->transform().SetLocalScale({0.5f, 0.5f, 0});
    Engine::Get().Service<TweenSystem>().Scale(unitView->transform(), 1.0f, 0.3f);
  }
}

void PShotEnemyCharacter() {
  if (!InBattle("PShotEnemyCharacter")) return;
  std::vector<const TableCardData*> rows;
  for (const TableCardData& row : TableData::GetTableCardDictionary())
    if (row.card_type == eCardType::Character) rows.push_back(&row);
  if (rows.empty()) return;
  // The draw is used directly as an index, so it relies on Range leaving out its upper bound: five
  // rows give 0 to 4.
  const TableCardData* row = rows[size_t(Engine::Get().random(RandomStream::Battle).Range(0, int(rows.size())))];
  auto& kept = Engine::Get().Service<EnemyShotCards>().cards;
  // The card goes into the kept list before the unit is cloned, because the unit and the shot
  // parameters receive it by reference or pointer. It stays there even if cloning fails.
  CardData* card = kept.emplace_back(std::make_unique<CardData>(row->Key)).get();
  UnitCharacter* unit = ActorManager::Instance().CloneCharacter(*card, eTeamType::Enemy, 3);
  if (!unit) return;
  Data::Dungeon()->SetCastleMP(eTeamType::Enemy, 10);
  UnitCharacterModel* model = unit->Model();
  auto param = std::make_shared<const ShotParam>(card, unit, model ? model->PCStatus() : nullptr, Vector3{0, 2, 0},
                                                 Vector2{0, 1}, Vector2{0, 0});
  // Both managers get the same shared, constant parameters, so neither handler can alter what the
  // other sees.
  GameStateManager::Send(EventName::CharacterShot, ParamSet(param));
  UIStateManager::Send(EventName::CharacterShot, ParamSet(param));
}

void ShowMediationDebugger() {
  MediationAds* ads = Engine::Get().world().FindObjectOfType<MediationAds>();
  IAdNetwork* network = ads ? ads->network() : nullptr;
  if (!network) {
    Ostrel::Console::LogWarning("ShowMediationDebugger: no ad network is running");
    return;
  }
  // The network's debugging screen is its log line here: shown in the console too.
  const int id = Log::AddCallback([](std::string_view text, std::string_view, LogKind) {
    Ostrel::Console::LogInfo(std::string(text));
  });
  network->ShowMediationDebugger();
  Log::RemoveCallback(id);
}

}  // namespace qm::BattleCheats
