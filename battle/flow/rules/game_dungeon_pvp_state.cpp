/*
 * Runs a battle between two castles, from the artifact choices to the saved result. Each event
 * goes through the shared HandleEvent first, and what that refuses gets no reaction here either.
 * The view repeats the shared view calls for both teams and watches for lost focus, while the
 * model keeps the time of the last loss. A dropped network or a long absence does not end the
 * battle directly: both lead to OnPauseFailedStage, which the shared rules turn into one decided
 * loss.
 */
#include "battle/flow/rules/game_dungeon_pvp_state.h"

#include "battle/flow/rules/time_over_drain.h"

#include "app/alert_popup_param.h"
#include "app/camera_manager.h"
#include "app/event_state_manager.h"
#include "app/game_state_manager.h"
#include "app/localize_manager.h"
#include "app/popup_callback.h"
#include "app/sound_manager.h"
#include "battle/units/actor_manager.h"
#include "battle/units/castle_actor.h"
#include "battle/units/game_actor.h"
#include "battle/units/player_data.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "foundation/util_wait.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "ui/ui_path.h"

namespace qm {
namespace {

DungeonData* Dungeon() { return Data::Game().GetDungeonData(); }

DateTime DeviceNow() { return DateTime::FromUnixMilliseconds(Engine::Get().device().clock.UnixMilliseconds()); }

// The trophy count is read at the call. The win and loss handlers log before they commit, so they
// report the count held before the result is written.
void SendPvPLog(std::string_view name) {
  auto log = LogData::Create(name);
  log->SetParameters(LogParameter<>::Create("LogParameter_ParameterValue", Data::User().pvpTrophy));
  LogManager::SendEvent(log.get());
}

constexpr eTeamType Teams[] = {eTeamType::Mine, eTeamType::Enemy};

}  // namespace

// Without an engine there is no device to ask, and the answer is then true, so a lost network is
// reported only when the device itself says so.
bool IsNetworkReachable() {
  Engine* engine = Engine::TryGet();
  return !engine || engine->device().reachability != NetworkReachability::NotReachable;
}

// --- Model

void GameDungeonPvPModel::OnEnter() {
  GameDungeonModel::OnEnter();
  GameData& game = Data::Game();
  PlayerUserData = game.PVPUserMineData.get();
  // Zero means no focus loss yet; a time kept from an earlier battle would count as absence in
  // this one.
  TimeApplicationPause = DateTime();
  PlayerEnemyUserData = game.PVPUserEnemyData.get();
}

// --- View

bool GameDungeonPvPView::LoadFields(const Fields& fields) {
  // The paths are only stored here; Awake binds them, and an empty path leaves its sprite
  // reference unset.
  skyPath_ = fields.String("SpriteSky");
  cloudPath_ = fields.String("SpriteCloud");
  return GameDungeonView<GameDungeonPvPModel>::LoadFields(fields);
}

void GameDungeonPvPView::Awake() {
  GameDungeonView<GameDungeonPvPModel>::Awake();
  if (!skyPath_.empty()) SpriteSky = BindPath<SpriteRenderer>(*this, skyPath_, "SpriteSky");
  if (!cloudPath_.empty()) SpriteCloud = BindPath<SpriteRenderer>(*this, cloudPath_, "SpriteCloud");
}

void GameDungeonPvPView::OnEnter(GameDungeonPvPModel& model) {
  GameDungeonView<GameDungeonPvPModel>::OnEnter(model);
  // Only the opponent's castle, index 1, is entered here. With fewer than two castles or no
  // opponent record it is left out.
  IDungeonCastle* enemy = DungeonCastles.size() > 1 ? DungeonCastles[1].Get() : nullptr;
  if (enemy && model.PlayerEnemyUserData) enemy->OnEnter(*model.PlayerEnemyUserData);
}

void GameDungeonPvPView::OnExit() {
  GameDungeonView<GameDungeonPvPModel>::OnExit();
  if (IDungeonCastle* enemy = DungeonCastles.size() > 1 ? DungeonCastles[1].Get() : nullptr) enemy->OnExit();
}

void GameDungeonPvPView::OnStartDungeon() {
  GameDungeonViewBase::OnStartDungeon();
  for (const Ref<IDungeonCastle>& castle : DungeonCastles)
    if (IDungeonCastle* c = castle.Get()) c->OnStartDungeon();
}

void GameDungeonPvPView::OnStopDungeon() {
  GameDungeonViewBase::OnStopDungeon();
  for (const Ref<IDungeonCastle>& castle : DungeonCastles)
    if (IDungeonCastle* c = castle.Get()) c->OnStopDungeon();
}

// This and the next two overrides take no team and forward to the base versions for both sides, so
// the shared rules can call them without knowing how many castles are played.
void GameDungeonPvPView::OnExitController() {
  for (eTeamType team : Teams) GameDungeonViewBase::OnExitController(team);
}

void GameDungeonPvPView::SetContorllerEnable(bool isEnable) {
  for (eTeamType team : Teams) GameDungeonViewBase::SetContorllerEnable(team, isEnable);
}

void GameDungeonPvPView::OnRefreshMp() {
  for (eTeamType team : Teams) GameDungeonViewBase::OnRefreshMp(team);
}

// A slot may be empty, and an actor's data need not be PlayerData, so each step down to the data
// is checked before the artifacts are applied.
void GameDungeonPvPView::OnUpdateCastleActorArtifact() {
  for (const Ref<IDungeonCastle>& castle : DungeonCastles) {
    IDungeonCastle* c = castle.Get();
    if (!c) continue;
    for (int i = 0; i < IDungeonCastle::SlotCount; ++i) {
      GameActor* actor = c->SlotShotActor(i);
      GameActorModel* model = actor ? actor->ActorModel() : nullptr;
      if (auto* player = model ? dynamic_cast<PlayerData*>(model->GetActorData()) : nullptr) player->UpdateAbilityArtifact();
    }
  }
}

// Losing focus stores the device clock, and regaining it measures the time away. Both limits are
// exclusive: 4 seconds away does nothing, 12 or exactly 30 opens the waiting popup, and 31
// forfeits. Once the battle is stopped, focus no longer matters.
void GameDungeonPvPView::OnApplicationFocus(bool focus) {
  if (!Model || Model->isStopDungeon) return;
  if (!focus) {
    Model->TimeApplicationPause = DeviceNow();
    return;
  }
  // Focus can arrive with no loss recorded; measured from zero, the absence would be far beyond
  // ForfeitSeconds and lose the battle at once.
  if (Model->TimeApplicationPause.Ticks == 0) return;
  // The network is checked before the absence is measured, so a player who returns offline gets
  // the alert however short the break was.
  if (!IsNetworkReachable()) {
    GameStateManager::Send(EventName::OnNetworkNotConnection);
    return;
  }
  double away = (DeviceNow() - Model->TimeApplicationPause).TotalSeconds();
  if (away > ForfeitSeconds) EventStateManager::Send(EventName::OnPauseFailedStage);
  else if (away > WaitingPopupSeconds)
    GameDungeonRules::SendUI(EventName::OpenPvPWaitngForPlayerPopup, Model->TimeApplicationPause);
}

// --- State

void GameDungeonPvPState::OnEnter() {
  GameDungeonState::OnEnter();
  if (SoundManager* sound = SoundManager::Registered()) sound->OnPlay(Bgm);
  SendPvPLog("LogEvent_Play_PvP_Try");
}

// The shared handling has already run when the branches below start. On a time-over the mana has
// stopped and the model is marked stopped before the castles stop and the tie-break begins.
void GameDungeonPvPState::OnEvent(EventMessage& msg) {
  if (!HandleEvent(msg)) return;
  const std::string& m = msg.Msg;
  GameDungeonPvPView* view = View();
  if (m == EventName::OnGameEndDeal) {
    if (view) view->OnStopDungeon();
  } else if (m == EventName::OnTimeOver) {
    if (view) view->OnStopDungeon();
    OnTimeOver();
  } else if (m == EventName::OnGameEnd) {
    if (view) view->OnStopDungeon();
    if (CameraManager* camera = CameraManager::Instance()) camera->OnDungeonZoomOut(13, 14, 2, 0, nullptr);
  } else if (m == EventName::OnUpdateCastleActorArtifact) {
    if (view) view->OnUpdateCastleActorArtifact();
  } else if (m == EventName::OnNetworkNotConnection) {
    OnNetworkNotConnection();
  }
}

// After half a second the start runs as a chain: network check, artifact choice, second popup,
// stage effect. Each link begins in the close callback of the one before, so without a network
// neither popup opens and the stage does not start.
void GameDungeonPvPState::OnStartDungeon() {
  Util::WaitSecond(
      [this] {
        if (!IsNetworkReachable()) {
          GameStateManager::Send(EventName::OnNetworkNotConnection);
          return;
        }
        // The time spent in the first popup is handed to the second: closing it after 7.5 seconds
        // passes 7.5.
        DateTime opened = UtilTime::Now();
        PopupCallback select = PopupCallback{}.SetCloseCallback([this, opened] {
          float elapsed = float((UtilTime::Now() - opened).TotalSeconds());
          PopupCallback after = PopupCallback{}.SetCloseCallback([this] { OnStartStageEffect(); });
          SendUI(EventName::OpenGamePvPArtifactSelectAfterPopup, CreateEventParam(elapsed, after));
        });
        SendUI(EventName::OpenGamePvPArtifactSelectPopup, select);
      },
      0.5f, TaskSegment::Scaled);
}

void GameDungeonPvPState::OnStartStageEffect() {
  ActorManager& actors = ActorManager::Instance();
  // The general stop comes before the turret start, so that it does not undo it. OnStartStage then
  // starts the play timer and the mana.
  actors.OnStopBehavior();
  actors.OnStartBehaviorTurret();
  EventStateManager::Send(EventName::OnStartStage);
  if (CameraManager* camera = CameraManager::Instance()) camera->OnDungeonZoomIn(14, 13, 2.5f, 0, [] {});
}

// Each castle gains 1 / recovery mana per second of battle time. With a recovery of 2, a frame of
// 0.02 seconds and the sudden death speed of 2, that is 0.5 * 0.02 * 2 = 0.02 mana.
void GameDungeonPvPState::AddCastleMP(float speed) {
  DungeonData* dungeon = Dungeon();
  if (!dungeon) return;
  for (eTeamType team : Teams) {
    float recovery = dungeon->GetCastleMPRecoverySecond(team);
    // A recovery time of 0 or less (a broken row) refills nothing.
    if (!(recovery > 0)) continue;
    dungeon->AddCastleMP(team, (1.0f / recovery) * FrameBattleTime() * speed);
  }
}

bool GameDungeonPvPState::DamageCastleTimeOver(eTeamType team, float damage) {
  ActorManager& actors = ActorManager::Instance();
  const Ref<GameActor>& ref = team == eTeamType::Enemy ? actors.EnemyCastleActor : actors.CastleActor;
  if (auto* castle = dynamic_cast<CastleActor*>(ref.Get())) {
    castle->OnDamageTimeOver(damage);
    return castle->IsAlive();
  }
  // Without the castle actor the record is drained and the fall reported
  // here, so the tie-break still ends in one result.
  DungeonData* dungeon = Dungeon();
  // With no record there is no health left to drain, and false reports the side as fallen.
  if (!dungeon) return false;
  dungeon->AddCastleHP(team, -damage);
  if (dungeon->GetCastleHP(team) > 0) return true;
  EventStateManager::Send(EventName::OnCastleDie, team);
  return false;
}

void GameDungeonPvPState::OnTimeOver() {
  ActorManager::Instance().OnStopBehavior();
  Util::SetTimeScale(0);
  if (!Dungeon()) return;
  // The record is looked up again at every reading rather than captured, so a record that is gone
  // during the drain reads as 0 health instead of leaving a stale pointer.
  auto hp = [](eTeamType team) {
    return [team] {
      DungeonData* d = Dungeon();
      return d ? d->GetCastleHP(team) : 0.0f;
    };
  };
  // The opponent is hit first: at equal health it falls and the player wins.
  StartTimeOverDrain({hp(eTeamType::Enemy), hp(eTeamType::Mine),
                      [](float damage) { return DamageCastleTimeOver(eTeamType::Enemy, damage); },
                      [](float damage) { return DamageCastleTimeOver(eTeamType::Mine, damage); }},
                     TieBreakFrames);
}

void GameDungeonPvPState::OnClearDungeon() {
  EventStateManager::Send(EventName::OnGameEnd);
  SendPvPLog("LogEvent_Play_PvP_Win");
  // The result is committed before the popup wait, so it does not depend on the popup being shown
  // or closed.
  CommitResult(&GameData::CommitPvPClear);
  // OnGameEnd sets the time scale to 0, so this wait has to be unscaled; in scaled time the popup
  // would never open.
  Util::WaitSecond([] { SendUI("OpenGamePvPWinPopup", PopupCallback{}.SetCloseCallback([] {})); }, 2,
                   TaskSegment::Unscaled, std::string(keyOpenGameClearPopupWait));
}

// isPause is true for whatever arrives as OnPauseFailedStage. A lost network and a long absence
// are therefore logged as giving up, and only a fallen castle as a loss.
void GameDungeonPvPState::OnFailedDungeon(bool isPause) {
  EventStateManager::Send(EventName::OnGameEnd);
  SendPvPLog(isPause ? "LogEvent_Play_PvP_Giveup" : "LogEvent_Play_PvP_Lose");
  // The crowns and the broken streak are written now, confirmed or not.
  CommitResult(&GameData::CommitPvPFailed);
  // The return to the lobby hangs on the confirm callback, while the loss itself is already
  // committed.
  Util::WaitSecond(
      [] { SendUI("OpenGamePvPLosePopup", PopupCallback{}.SetConfirmCallback([] { SendUI(EventName::LobbyScene); })); },
      2, TaskSegment::Unscaled);
}

// The battle freezes behind an alert whose only button is Confirm. Confirming sends
// OnPauseFailedStage, so the forfeit passes the same one-result check as any other ending.
void GameDungeonPvPState::OnNetworkNotConnection() {
  Util::SetTimeScale(0);
  AlertPopupParam alert = AlertPopupParam::Create();
  alert.description = LocalizeManager::Localize(NoNetworkText);
  alert.PopupButtonMask = int(ePopupButtonType::Confirm);
  alert.SetConfirmCallback([] { EventStateManager::Send(EventName::OnPauseFailedStage); });
  SendUI(EventName::OpenAlertPopup, alert);
}

}  // namespace qm
