/*
 * Runs an arena battle from its opening to the result popup. Starting the dungeon shows the stage
 * banner or asks for the tutorial, and either way OnStartStage is awaited. That event starts the
 * summon timer, which fills the portal's SummonTime, sends OnSummonMonster when full and is
 * started again once the spawner has been entered. When time runs out, timer and spawner stop and
 * a drain wears down portal and castle until one falls. Both endings send OnGameEnd, log, commit
 * the result and open their popup after two seconds.
 */
#include "battle/flow/rules/game_dungeon_arena_state.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/camera_manager.h"
#include "app/effect_manager.h"
#include "app/event_state_manager.h"
#include "app/pool_manager.h"
#include "app/popup_callback.h"
#include "app/sound_manager.h"
#include "battle/flow/dungeon_portal.h"
#include "battle/flow/rules/battle_steps.h"
#include "battle/flow/rules/time_over_drain.h"
#include "battle/units/actor_manager.h"
#include "battle/units/castle_actor.h"
#include "battle/units/portal_actor.h"
#include "battle/units/game_actor.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/player_user_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/util_wait.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_path.h"

namespace qm {
namespace {

DungeonData* Dungeon() { return Data::Game().GetDungeonData(); }

// Does nothing when there is no engine, so it can be called on the way out.
void StopTag(std::string_view tag) {
  if (Engine* engine = Engine::TryGet()) engine->tasks().StopTag(tag);
}

bool IsBattleTutorialComplete() { return Data::Game().IsTutorialComplete(eTutorialType::Battle); }

}  // namespace

// --- View

bool GameDungeonArenaView::LoadFields(const Fields& fields) {
  portalPath_ = fields.String("GoPortalOffset");
  spawnerPath_ = fields.String("DungeonStageSectionMonster");
  return GameDungeonView<GameDungeonArenaModel>::LoadFields(fields);
}

void GameDungeonArenaView::Awake() {
  GameDungeonView<GameDungeonArenaModel>::Awake();
  // An empty path leaves the reference as it was; the users of both references check for null.
  if (!portalPath_.empty()) GoPortalOffset = BindPath<Transform>(*this, portalPath_, "GoPortalOffset");
  if (!spawnerPath_.empty())
    DungeonStageSectionMonster = BindPath<qm::DungeonStageSectionMonster>(*this, spawnerPath_, "DungeonStageSectionMonster");
}

// Switches all map skins off and then one on. An index outside the list takes the last skin: with
// three skins, index 5 shows skin 2.
void GameDungeonArenaView::OnEnter(GameDungeonArenaModel& model) {
  GameDungeonView<GameDungeonArenaModel>::OnEnter(model);
  for (const Ref<Transform>& skin : GoMapSkins)
    if (Transform* t = skin.Get()) t->gameObject().SetActive(false);
  if (GoMapSkins.empty()) return;
  int index = Data::Game().GetCurrentArenaIndex();
  if (index < 0 || index >= int(GoMapSkins.size())) index = int(GoMapSkins.size()) - 1;
  if (Transform* t = GoMapSkins[size_t(index)].Get()) t->gameObject().SetActive(true);
}

void GameDungeonArenaView::OnExit() {
  GameDungeonView<GameDungeonArenaModel>::OnExit();
  if (qm::DungeonStageSectionMonster* spawner = DungeonStageSectionMonster.Get()) spawner->OnExit();
}

// Opens the pause popup when focus comes back, not when it is lost, and not while the dungeon is
// stopped or the battle tutorial is still due.
void GameDungeonArenaView::OnApplicationFocus(bool focus) {
  if (!Model || Model->isStopDungeon || !IsBattleTutorialComplete() || !focus) return;
  GameDungeonRules::SendUI(OpenGamePausePopup);
}

// --- State

void GameDungeonArenaState::OnEnter() {
  GameDungeonState::OnEnter();
  GameData& game = Data::Game();
  if (ArenaData* arena = game.GetCurrentArenaData())
    if (const TableArenaData* row = arena->TableArenaData(); row && !row->bgm_key.empty())
      if (SoundManager* sound = SoundManager::Registered()) sound->OnPlay(row->bgm_key);
  auto log = LogData::Create("LogEvent_Play_Dungeon_Try");
  log->SetParameters(LogParameter<>::Create("LogParameter_ParameterValue", Data::User().trophy));
  LogManager::SendEvent(log.get());
}

// The timer's routine captures this state, so it has to end with it.
void GameDungeonArenaState::OnExit() {
  GameDungeonState::OnExit();
  StopTag(keySummonTimer);
}

// Acts only on messages that the base's HandleEvent lets through.
void GameDungeonArenaState::OnEvent(EventMessage& msg) {
  if (!HandleEvent(msg)) return;
  const std::string& m = msg.Msg;
  if (m == EventName::OnStartStage) {
    // Waves come from the summon timer from here on, so a wave still being spawned is stopped.
    StartSummonTimer();
    if (DungeonStageSectionMonster* spawner = View() ? View()->DungeonStageSectionMonster.Get() : nullptr)
      spawner->OnExit();
  } else if (m == EventName::OnSummonMonster) {
    OnSummonMonster();
  } else if (m == EventName::OnGameEndDeal) {
    StopTag(keySummonTimer);
  } else if (m == EventName::OnTimeOver) {
    // Spawner and timer are stopped before the tie-break begins, so they bring no new monsters
    // into it.
    if (DungeonStageSectionMonster* spawner = View() ? View()->DungeonStageSectionMonster.Get() : nullptr)
      spawner->StopSpawn();
    StopTag(keySummonTimer);
    OnTimeOver();
  } else if (m == EventName::OnGameEnd) {
    StopTag(keySummonTimer);
    if (CameraManager* camera = CameraManager::Instance()) camera->OnDungeonZoomOut(11, 12, 2, 0, nullptr);
  }
}

// With the tutorial done, the banner leads to OnStartStage. Otherwise the shot colliders are
// turned off and the tutorial is asked for once the camera has zoomed in, or at once without a
// camera, so that the battle does not hang. Both ways count the play and bring the portal after
// two seconds of scaled time.
void GameDungeonArenaState::OnStartDungeon() {
  CameraManager* camera = CameraManager::Instance();
  if (IsBattleTutorialComplete()) {
    if (camera) camera->OnDungeonZoomIn(12, 11, 3, 0.5f, nullptr);
    OnStartStageEffect();
  } else {
    EventStateManager::Send(EventName::ShotColliderEnable, false);
    auto startTutorial = [] { SendUI(EventName::OnStartTutorial, eTutorialType::Battle); };
    if (camera) camera->OnDungeonZoomIn(12, 11, 3, 0.5f, startTutorial);
    else startTutorial();
  }
  Data::User().playCount += 1;
  Util::WaitSecond([this] { SpawnPortal(); }, 2, TaskSegment::Scaled);
}

// Spawns the portal actor and enters it with the dungeon's portal record. Without the actor the
// spawner's routine ends on its first pass, hence no waves.
void GameDungeonArenaState::SpawnPortal() {
  GameDungeonArenaView* view = View();
  Pool* pool = PoolManager::ActorPool();
  DungeonData* dungeon = Dungeon();
  Transform* offset = view ? view->GoPortalOffset.Get() : nullptr;
  GameActor* portal = pool ? pool->Spawn<GameActor>(PortalName, offset) : nullptr;
  if (!portal) {
    Log::WarnOnce("GameDungeonArenaState.portal", "Arena: no \"Portal\" actor could be spawned, no waves will come");
    return;
  }
  if (DungeonPortal* record = dungeon ? dungeon->GetPortal() : nullptr; record && record->PortalData)
    portal->OnEnter(*record->PortalData);
}

void GameDungeonArenaState::OnStartStageEffect() {
  ActorManager& actors = ActorManager::Instance();
  // The order matters: everything is stopped first, and then the turrets alone are started again.
  actors.OnStopBehavior();
  actors.OnStartBehaviorTurret();
  UIManager* ui = UIManager::Instance();
  Transform* root = ui ? ui->UIEffectRoot() : nullptr;
  BaseEffect* banner = root ? EffectManager::Instance().ShowEffect<BaseEffect>(StageEffectName, *root) : nullptr;
  if (!banner) {
    // Without its banner the stage still starts, only without the show.
    Log::WarnOnce("GameDungeonArenaState.banner", "Arena: no \"UIArenaEffect\" banner, the stage starts at once");
    EventStateManager::Send(EventName::OnStartStage);
    return;
  }
  // Arena indexes start at 0, so index 0 is shown as 1.
  banner->gameObject().SendMessage("SetArenaNum", std::to_string(Data::Game().GetCurrentArenaIndex() + 1), false);
  // Set before OnPlay, so a banner that finishes at once still starts the stage.
  banner->SetComplete([] { EventStateManager::Send(EventName::OnStartStage); });
  banner->OnPlay();
}

void GameDungeonArenaState::StartSummonTimer() {
  TaskOptions options;
  options.tag = std::string(keySummonTimer);
  // Two timers at once would both add to SummonTime and fill it twice as fast, so the old one goes
  // first.
  Engine::Get().tasks().StopTag(options.tag);
  Engine::Get().tasks().Start(CorSummon(), options);
}

// Adds the battle time since the last pass to SummonTime on each frame. The fill test comes before
// the adding, so the event goes out one pass after the maximum is reached, and the overshoot is
// dropped. In sudden death the time is multiplied: at speed 2, a maximum of 10 s fills in 5 s.
Routine GameDungeonArenaState::CorSummon() {
  // Shared so that the passes count on from one another; it starts counting when the routine is
  // made.
  auto counter = std::make_shared<BattleStepCounter>();
  return Routine{}.Then([this, counter] {
    DungeonData* dungeon = Dungeon();
    DungeonPortal* portal = dungeon ? dungeon->GetPortal() : nullptr;
    float elapsed = float(counter->TakeSeconds());
    if (!portal) return Wait::Done();
    if (!(portal->SummonTime < portal->SummonTimeMax)) {
      // Must be reset before the event: the timer that the event starts would otherwise find it
      // full and summon again at once.
      portal->SummonTime = 0;
      EventStateManager::Send(EventName::OnSummonMonster);
      return Wait::Done();
    }
    bool sudden = dungeon->BattleType == eDungeonBattleType::SuddenDeath;
    float speed = sudden && Model ? Model->suddenDeathSpeed : 1.0f;
    portal->SummonTime += elapsed * speed;
    if (auto* actor = dynamic_cast<PortalActor*>(ActorManager::Instance().PortalActor.Get())) actor->ReflashCool();
    return Wait::Frame().Again();
  });
}

void GameDungeonArenaState::OnSummonMonster() {
  if (DungeonStageSectionMonster* spawner = View() ? View()->DungeonStageSectionMonster.Get() : nullptr)
    spawner->OnEnter();
  // Restarted even without a spawner, so the portal's cooldown keeps running.
  StartSummonTimer();
}

// Refills the player's mana at one point per recovery time. With a recovery of 2 s, 0.02 s of
// battle time at speed 1 adds 0.01.
void GameDungeonArenaState::AddCastleMP(float speed) {
  DungeonData* dungeon = Dungeon();
  if (!dungeon) return;
  float recovery = dungeon->GetCastleMPRecoverySecond(eTeamType::Mine);
  // A recovery time of 0 or less (a broken row) refills nothing.
  if (!(recovery > 0)) return;
  dungeon->AddCastleMP(eTeamType::Mine, (1.0f / recovery) * FrameBattleTime() * speed);
}

// Returns whether the portal still stands after the hit. A living actor takes the damage itself;
// exactly 0 health counts as fallen.
bool GameDungeonArenaState::DamagePortalTimeOver(float damage) {
  if (auto* portal = dynamic_cast<PortalActor*>(ActorManager::Instance().PortalActor.Get())) {
    portal->OnDamageTimeOver(damage);
    return portal->IsAlive();
  }
  // Without a portal actor the record is drained and the rules report the
  // fall themselves, so the tie-break still ends.
  DungeonData* dungeon = Dungeon();
  if (!dungeon) return false;
  dungeon->AddPortalHP(-damage);
  if (dungeon->GetPortalHP() > 0) return true;
  EventStateManager::Send(EventName::OnClearStage);
  return false;
}

// The castle's counterpart of DamagePortalTimeOver: without a castle actor it lowers the recorded
// health and sends OnCastleDie for the player's side itself.
bool GameDungeonArenaState::DamageCastleTimeOver(float damage) {
  if (auto* castle = dynamic_cast<CastleActor*>(ActorManager::Instance().CastleActor.Get())) {
    castle->OnDamageTimeOver(damage);
    return castle->IsAlive();
  }
  DungeonData* dungeon = Dungeon();
  if (!dungeon) return false;
  dungeon->AddCastleHP(eTeamType::Mine, -damage);
  if (dungeon->GetCastleHP(eTeamType::Mine) > 0) return true;
  EventStateManager::Send(EventName::OnCastleDie, eTeamType::Mine);
  return false;
}

// Time scale 0 freezes battle steps as well, so anything waiting with WaitForStep stands still
// during the tie-break.
void GameDungeonArenaState::OnTimeOver() {
  ActorManager::Instance().OnStopBehavior();
  Util::SetTimeScale(0);
  if (!Dungeon()) return;
  // Both readers fetch the dungeon anew on each call and read 0 once it is gone.
  auto portalHP = [] { return Dungeon() ? Dungeon()->GetPortalHP() : 0.0f; };
  auto castleHP = [] { return Dungeon() ? Dungeon()->GetCastleHP(eTeamType::Mine) : 0.0f; };
  // The portal is hit first: at equal health it falls and the player wins.
  StartTimeOverDrain({portalHP, castleHP, [this](float damage) { return DamagePortalTimeOver(damage); },
                      [this](float damage) { return DamageCastleTimeOver(damage); }},
                     TieBreakFrames);
}

// Time played is the defined play time less what remains: 180 s defined and 60 s left give 2
// minutes. Without a dungeon the whole play time counts.
float GameDungeonArenaState::PlayTimeMinutes() const {
  DungeonData* dungeon = Dungeon();
  float remain = dungeon ? dungeon->PlayRemainTime : 0;
  return (TableData::GetDefineValue(PlayTimeSecond) - remain) / 60.0f;
}

void GameDungeonArenaState::OnClearDungeon() {
  EventStateManager::Send(EventName::OnGameEnd);
  // The logs come before CommitResult, so they carry the trophies as they stood before the result
  // was written.
  LogEventGameResult(true);
  auto log = LogData::Create("LogEvent_Play_Dungeon_Win");
  log->SetParameters({LogParameter<>::Create("LogParameter_ParameterValue", Data::User().trophy),
                      LogParameter<>::Create("LogParameter_DungeonPlayTimeMin", PlayTimeMinutes())});
  LogManager::SendEvent(log.get());
  // The win is the player's from here on, whatever happens to the game.
  CommitResult(&GameData::CommitArenaClear);
  // Unscaled, because after a time-over the time scale is 0 and a scaled wait would not end.
  Util::WaitSecond([] { SendUI("OpenGameClearPopup", PopupCallback{}); }, 2, TaskSegment::Unscaled,
                   std::string(keyOpenGameClearPopupWait));
}

// Handles a lost battle and one given up from the pause; isPause changes just the name of the log
// event. The result is committed in both cases, and confirming the popup leads to the lobby.
void GameDungeonArenaState::OnFailedDungeon(bool isPause) {
  EventStateManager::Send(EventName::OnGameEnd);
  LogEventGameResult(false);
  DungeonData* dungeon = Dungeon();
  auto log = LogData::Create(isPause ? "LogEvent_Play_Dungeon_Forgive" : "LogEvent_Play_Dungeon_Lose");
  log->SetParameters({LogParameter<>::Create("LogParameter_ParameterValue", Data::User().trophy),
                      LogParameter<>::Create("LogParameter_RemainPortalHP", dungeon ? dungeon->GetCastleHP(eTeamType::Mine) : 0.0f),
                      LogParameter<>::Create("LogParameter_DungeonPlayTimeMin", PlayTimeMinutes())});
  LogManager::SendEvent(log.get());
  // The loss and its trophies are written now: closing the game on the
  // result screen must not undo them.
  CommitResult(&GameData::CommitArenaFailed);
  Util::WaitSecond(
      [] { SendUI("OpenGameFailedPopup", PopupCallback{}.SetConfirmCallback([] { SendUI(EventName::LobbyScene); })); },
      2, TaskSegment::Unscaled);
}

// Logs the outcome for the first 50 plays: play 50 is still sent, play 51 is not. OnStartDungeon
// has already counted the current battle.
void GameDungeonArenaState::LogEventGameResult(bool isClear) {
  int playCount = Data::User().playCount;
  if (playCount > 50) return;
  DungeonData* dungeon = Dungeon();
  // Remaining portal health as a fraction, for example 250 of 1000 gives 0.25. It stays 0 when the
  // portal actor or its record is missing, or its maximum is not above 0.
  float portalShare = 0;
  DungeonPortal* portal = dungeon ? dungeon->GetPortal() : nullptr;
  if (ActorManager::Instance().PortalActor.Get() && portal && portal->PortalData && portal->PortalData->Ability) {
    float max = portal->PortalData->Ability->GetStatMax(eStatType::Hp);
    portalShare = max > 0 ? dungeon->GetPortalHP() / max : 0;
  }
  auto log = LogData::Create("LogEvent_Play_Dungeon_Count");
  log->SetNumber(playCount);
  log->SetParameters({LogParameter<>::Create("LogParameter_ParameterValue", Data::User().trophy),
                      LogParameter<>::Create("LogParameter_DungeonResult", std::string_view(isClear ? "Clear" : "Failed")),
                      LogParameter<>::Create("LogParameter_RemainPortalHP", portalShare),
                      LogParameter<>::Create("LogParameter_DungeonPlayTimeMin", PlayTimeMinutes())});
  LogManager::SendEvent(log.get());
}

}  // namespace qm
