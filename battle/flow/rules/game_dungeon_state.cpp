/*
 * Carries the course of a battle that the battle modes share. HandleEvent refuses end messages
 * that come too late and passes the others to the handlers. The stage start launches two tagged
 * tasks, one counting down through sudden death to time-over, the other refilling mana. A fall
 * first opens a slowed end phase, and a second later its final message reaches DecideResult, which
 * lets a single outcome through to the mode's win or loss handler. The flags on the model tie
 * these steps together, so their order matters.
 */
#include "battle/flow/rules/game_dungeon_state.h"

#include <cmath>
#include <memory>

#include "app/camera_manager.h"
#include "app/event_state_manager.h"
#include "app/localize_manager.h"
#include "app/pool_manager.h"
#include "app/sound_manager.h"
#include "battle/flow/rules/battle_steps.h"
#include "battle/units/actor_manager.h"
#include "battle/units/base_action.h"
#include "battle/units/game_actor.h"
#include "battle/units/pc_status.h"
#include "battle/units/projectile.h"
#include "battle/units/skill_actor.h"
#include "battle/units/unit_character.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/quest_checker.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/haptics.h"
#include "foundation/event_name.h"
#include "foundation/ui_hub_link.h"
#include "foundation/util_chance.h"
#include "foundation/util_wait.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {
namespace {

DungeonData* Dungeon() { return Data::Game().GetDungeonData(); }

// With no engine there is no scheduler left to hold a task, so there is nothing to stop.
void StopTag(std::string_view tag) {
  if (Engine* engine = Engine::TryGet()) engine->tasks().StopTag(tag);
}

// The battle's effects that the final stop takes off the screen.
constexpr std::string_view kEndEffects[] = {"UIGameStartEffect", "UISuddenDeathFrame", "UITieBreaker", "UICountdown"};

}  // namespace

// The message is dropped when no UI hub is registered.
void GameDungeonRules::SendUI(std::string_view msg, ParamSet params) {
  if (IEventReceiver* hub = UIHubLink::Get()) hub->OnEvent(EventMessageManager::CreateMessage(msg, std::move(params)), true);
}

void GameDungeonRules::EnterRules() {
  if (GameDungeonViewBase* view = RulesView()) {
    view->SetContorllerEnable(false);
    view->OnExitController();
  }
}

// The mana task holds this object and would go on calling it after the battle is left, so both
// tasks are ended by tag.
void GameDungeonRules::ExitRules() {
  StopTag(GameDungeonModel::keyMPIncreaceTimer);
  StopTag(GameDungeonModel::keyPlayTimer);
}

// The first caller gets true and fixes the outcome; later ones get false and must do nothing.
// During the time-over phase a fall is recorded as TimeOver, so Castle becomes TimeOver there,
// while GiveUp keeps its own cause.
bool GameDungeonRules::DecideResult(eDungeonEndCause cause) {
  GameDungeonModel* model = RulesModel();
  if (!model || model->isResultDecided) return false;
  model->isResultDecided = true;
  DungeonData* dungeon = Dungeon();
  model->EndCause = dungeon && dungeon->BattleType == eDungeonBattleType::TimeOver && cause != eDungeonEndCause::GiveUp
                        ? eDungeonEndCause::TimeOver
                        : cause;
  return true;
}

// The commit runs on every call. The toldUnsaved flag only silences the log entry and the toast,
// so the player is told once while the result waits in memory.
void GameDungeonRules::CommitResult(bool (GameData::*commit)()) {
  GameData& game = Data::Game();
  if ((game.*commit)() || game.BattleResult.toldUnsaved) return;
  game.BattleResult.toldUnsaved = true;
  Log::Error("battle result kept in memory, not saved yet: " + game.LastSaveError());
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(UnsavedResultText)));
}

bool GameDungeonRules::IsEndRefused(const EventMessage& msg) const {
  const GameDungeonModel* model = RulesModel();
  if (!model) return false;
  const std::string& m = msg.Msg;
  // One end phase a battle: a second fall (both castles at once, a late
  // projectile) would restart the waits and write a second result.
  if (m == EventName::OnClearStageDeal || m == EventName::OnCastleDealDie || m == EventName::OnGameEndDeal)
    return model->isEndPhase || model->isResultDecided;
  // These two follow a second after the end phase has begun, so isEndPhase must not refuse them;
  // otherwise no fall would ever be decided.
  if (m == EventName::OnClearStage || m == EventName::OnCastleDie) return model->isResultDecided;
  // Giving up is for a battle still in play; the tie-break's own deaths come
  // as OnClearStage / OnCastleDie and still count.
  if (m == EventName::OnPauseFailedStage) return model->isResultDecided || model->isStopDungeon;
  return false;
}

// False means the message was refused and the mode must not react either. Messages unknown to this
// chain still return true, so a mode can handle its own events after the call.
bool GameDungeonRules::HandleEvent(EventMessage& msg) {
  if (IsEndRefused(msg)) return false;
  GameDungeonViewBase* view = RulesView();
  const std::string& m = msg.Msg;
  if (m == EventName::OnStartDungeon) {
    OnStartDungeon();
  } else if (m == EventName::OnStartStage) {
    OnStartStage();
  } else if (m == EventName::ShotControllerReady) {
    if (const auto* p = IsType<eTeamType>(msg.InParams) ? Cast<eTeamType>(msg.InParams) : nullptr; p && view)
      view->OnRefreshDeck(p->item1);
  } else if (m == EventName::ShotColliderEnable || m == EventName::ShotColliderLeftEnable ||
             m == EventName::ShotColliderRightEnable) {
    if (const auto* p = IsType<bool>(msg.InParams) ? Cast<bool>(msg.InParams) : nullptr; p && view)
      view->SetContorllerEnable(p->item1);
  } else if (m == EventName::CharacterShot || m == EventName::SkillShot) {
    // Parameters of any other shape drop the shot before anything is paid.
    if (IsType<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(msg.InParams)) {
      const ShotParam* p = Cast<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(msg.InParams);
      OnShotGameActor(p->item1, p->item2, p->item3, p->item4, {p->item5.x, p->item5.y, 0}, {p->item6.x, p->item6.y, 0});
    }
  } else if (m == "OnCastleDamage") {
    if (const auto* p = IsType<eTeamType>(msg.InParams) ? Cast<eTeamType>(msg.InParams) : nullptr; p && view)
      view->OnRefreshHP(p->item1);
  } else if (m == EventName::OnClearStageDeal) {
    // OnGameEndDeal sets isEndPhase itself. Setting the flag before this send would make
    // IsEndRefused drop the message, and the end phase would not run.
    EventStateManager::Send(EventName::OnGameEndDeal);
    // The end phase slows time to 0.3, so a scaled second would last about 3.3 real seconds;
    // unscaled, it stays one.
    Util::WaitSecond([] { EventStateManager::Send(EventName::OnClearStage); }, 1, TaskSegment::Unscaled,
                     std::string(StageClearWait));
  } else if (m == EventName::OnCastleDealDie) {
    // A message without a team counts as the player's own castle, which means a loss. The team is
    // copied into the callback because the message may be gone when the wait ends.
    eTeamType team = IsType<eTeamType>(msg.InParams) ? Cast<eTeamType>(msg.InParams)->item1 : eTeamType::Mine;
    EventStateManager::Send(EventName::OnGameEndDeal);
    Util::WaitSecond([team] { EventStateManager::Send(EventName::OnCastleDie, team); }, 1, TaskSegment::Unscaled,
                     std::string(StageFailedWait));
  } else if (m == EventName::OnGameEndDeal) {
    OnGameEndDeal();
  } else if (m == EventName::OnClearStage) {
    if (DecideResult(eDungeonEndCause::Portal)) OnClearDungeon();
  } else if (m == EventName::OnCastleDie) {
    eTeamType team = IsType<eTeamType>(msg.InParams) ? Cast<eTeamType>(msg.InParams)->item1 : eTeamType::Mine;
    if (DecideResult(eDungeonEndCause::Castle)) {
      if (team == eTeamType::Mine) OnFailedDungeon(false);
      else OnClearDungeon();
    }
  } else if (m == EventName::OnPauseFailedStage) {
    if (DecideResult(eDungeonEndCause::GiveUp)) OnFailedDungeon(true);
  } else if (m == EventName::OnTimeOver) {
    // The play timer is not stopped here: it sends this message and ends itself right after. The
    // result stays undecided, but the stopped flag already refuses giving up.
    StopTag(GameDungeonModel::keyMPIncreaceTimer);
    if (view) view->OnExitController();
    if (GameDungeonModel* model = RulesModel()) model->OnStopDungeon();
  } else if (m == EventName::OnGameEnd) {
    OnGameEnd();
  }
  return true;
}

void GameDungeonRules::OnStartStage() {
  if (GameDungeonViewBase* view = RulesView()) {
    view->OnStartDungeon();
    view->OnRefreshDeck(eTeamType::Mine);
  }
  TaskScheduler& tasks = Engine::Get().tasks();
  TaskOptions timer;
  timer.tag = std::string(GameDungeonModel::keyPlayTimer);
  // Stopping the tag first keeps a repeated stage start from running two timers, which would take
  // two seconds off the clock each second. The mana task below is guarded the same way.
  tasks.StopTag(timer.tag);
  tasks.Start(CorTimer(), timer);
  TaskOptions mana;
  mana.tag = std::string(GameDungeonModel::keyMPIncreaceTimer);
  tasks.StopTag(mana.tag);
  tasks.Start(CorIncreaceMP(), mana);
}

Routine GameDungeonRules::CorTimer() {
  // Each tick ends on a whole second of battle steps from the first, so the
  // count never drifts with the frame rate.
  auto next = std::make_shared<int64_t>(BattleSteps::Now());
  // Both phases copy this function, and the shared pointer gives the copies one target step, so
  // sudden death continues the count where the first phase left it.
  auto tick = [next] {
    *next += BattleSteps::StepsOf(1);
    return WaitForStep(*next).Again();
  };
  Routine routine;
  routine.Then([tick] {
    DungeonData* dungeon = Dungeon();
    if (!dungeon) return Wait::Done();
    float s = TableData::GetDefineValue(SuddenDeathSecond);
    // With a limit of 30, a remaining 31 still drops to 30 and waits; the next pass finds 30 < 31
    // and starts sudden death with exactly 30 seconds left.
    if (std::nearbyint(dungeon->PlayRemainTime) >= s + 1) {
      dungeon->PlayRemainTime -= 1;
      return tick();
    }
    // The type is set before the event goes out, so receivers already read the new phase. It also
    // doubles the mana refill in CorIncreaceMP.
    dungeon->BattleType = eDungeonBattleType::SuddenDeath;
    EventStateManager::Send(EventName::OnSuddenDeath);
    return Wait::Next();
  });
  routine.Then([tick] {
    DungeonData* dungeon = Dungeon();
    if (!dungeon) return Wait::Done();
    // The rounded value is compared, so 0.4 seconds left already counts as over.
    if (std::nearbyint(dungeon->PlayRemainTime) <= 0) {
      // DecideResult reads this type to report TimeOver as the cause, so it must be set before the
      // event that starts the tie-break.
      dungeon->BattleType = eDungeonBattleType::TimeOver;
      EventStateManager::Send(EventName::OnTimeOver);
      return Wait::Done();
    }
    dungeon->PlayRemainTime -= 1;
    // The check follows the subtraction: going from 11 to 10 sends the first countdown event and
    // going from 1 to 0 the last. Time-over follows one tick later.
    if (dungeon->PlayRemainTime <= 10) EventStateManager::Send(EventName::OnSuddenDeathCountDown);
    return tick();
  });
  return routine;
}

// Runs once per frame. The battle time since the last pass has to be stored before AddCastleMP,
// because the modes work out their refill from it.
Routine GameDungeonRules::CorIncreaceMP() {
  auto counter = std::make_shared<BattleStepCounter>();
  return Routine{}.Then([this, counter] {
    frameBattleTime_ = float(counter->TakeSeconds());
    DungeonData* dungeon = Dungeon();
    bool sudden = dungeon && dungeon->BattleType == eDungeonBattleType::SuddenDeath;
    AddCastleMP(sudden ? 2.0f : 1.0f);
    if (GameDungeonViewBase* view = RulesView()) view->OnRefreshMp();
    return Wait::Frame().Again();
  });
}

void GameDungeonRules::PlaceUnit(GameActor& actor, Vector3 position) {
  GameDungeonViewBase* view = RulesView();
  Transform* root = view ? view->GoUnitRoot.Get() : nullptr;
  // The parent is changed first, so the position, rotation and scale set below hold under the new
  // root and nothing from the old place remains.
  actor.transform().SetParent(root, true);
  actor.transform().SetPosition(position);
  actor.transform().SetRotation(Quaternion::Identity());
  actor.transform().SetLocalScale(Vector3::One());
}

// Carries out one launch for either team: check, pay, launch, count for quests, move the deck on.
// Missing data or too little mana returns before anything has changed, so a refused card stays in
// the deck.
void GameDungeonRules::OnShotGameActor(CardData* data, GameActor* actor, PCStatus* pcStatus, Vector3 position,
                                       Vector3 direction, Vector3 destPosition) {
  DungeonData* dungeon = Dungeon();
  const TableCardData* row = data ? data->TableCardData() : nullptr;
  GameActorModel* actorModel = actor ? actor->ActorModel() : nullptr;
  if (!dungeon || !row || !actorModel) return;
  eTeamType team = actorModel->TeamType();

  int cost = row->cost;
  // The mana is fractional and the cost whole: 2.9 refuses a card of cost 3, while exactly 3 pays
  // for it and leaves 0.
  if (dungeon->GetCastleMP(team) < float(cost)) return;
  dungeon->AddCastleMP(team, -float(cost));
  // The refill comes after the payment, so even in test mode a launch needs enough mana for its
  // card.
  if (GameDungeonModel* model = RulesModel(); model && model->IsTestMode)
    dungeon->SetCastleMP(team, dungeon->GetCastleMPMax(team));
  // The lucky refund is drawn only for a launch that was paid for, so a
  // refused launch can never earn mana.
  if (pcStatus && Util::IsProbability01(RandomStream::Battle, pcStatus->GetArtifactValue(LuckyCostKey)))
    EventStateManager::Send("OnManaPotionEffect", team, 1.0f, position);

  // The unit flies from destPosition towards position, as fast as the pull was long. With position
  // (0, 0), destPosition (-3, -4) and a direction of length 5, v is (0.6, 0.8) * 5 = (3, 4).
  Vector3 v = (position - destPosition).Normalized() * direction.Magnitude();
  switch (row->card_type) {
    case eCardType::Character:
      PlaceUnit(*actor, position);
      if (auto* unit = dynamic_cast<UnitCharacter*>(actor)) {
        unit->SetPosition(position);
        unit->OnShot();
        unit->SetSlingVelocity(v);
        unit->OnStartBehaviour();
      }
      if (team == eTeamType::Enemy) actor->SetSortLayer("Character");
      break;
    case eCardType::Skill:
      PlaceUnit(*actor, position);
      if (auto* skill = dynamic_cast<SkillActor*>(actor)) {
        skill->OnShot(destPosition);
        skill->OnInactive();
      }
      break;
    default:
      break;
  }

  // The opponent's launches pass through here too and must not advance the player's quests.
  if (team == eTeamType::Mine) {
    QuestCheckCardUse check;
    check.gradeType = row->grade_type;
    check.cardType = row->card_type;
    check.cost = cost;
    check.key = data->Key;
    Data::Game().AssignQuest(eQuestTimingType::CardUse, &check, 1, 1);
  }

  // The side is worked out before the deck changes below, while the launched card is still in its
  // slot. If both slots hold the same card, it counts as left.
  bool right = dungeon->GetDungeonCard(team, 0) != data && dungeon->GetDungeonCard(team, 1) == data;
  EventStateManager::Send(right ? EventName::ShotRight : EventName::ShotLeft);
  dungeon->OnShotCastleDeck(team, data);
  dungeon->OnRefreshCastleDeck(team);
}

void GameDungeonRules::OnGameEndDeal() {
  StopTag(GameDungeonModel::keyMPIncreaceTimer);
  // The timer must stop with the fall; a time-over during the one-second wait would start a
  // tie-break and change the recorded cause.
  StopTag(GameDungeonModel::keyPlayTimer);
  if (GameDungeonViewBase* view = RulesView()) view->OnExitController();
  Util::SetTimeScale(0.3f);
  ActorManager::Instance().OnStopBehavior();
  if (CameraManager* camera = CameraManager::Instance()) camera->OnShake(2, 3.3f);
  if (Data::Option().isVibration) Engine::Get().Service<Haptics>().PlayContinuous(0.5f, 0.7f, 1);
  if (GameDungeonModel* model = RulesModel()) {
    model->isEndPhase = true;
    // From here on giving up is refused, so a player whose castle has just fallen cannot turn the
    // loss into a give-up.
    model->OnStopDungeon();
  }
}

void GameDungeonRules::OnGameEnd() {
  if (SoundManager* sound = SoundManager::Registered()) {
    // The pitch is put back to 1 so that a change made during the battle does not carry over to
    // later music.
    sound->SetBGMPitch(1);
    sound->OnStopBGM();
    sound->OnStopSFX();
  }
  // Giving up and the tie-break get here without OnGameEndDeal, so the tasks and controls are
  // stopped again for those paths.
  StopTag(GameDungeonModel::keyMPIncreaceTimer);
  StopTag(GameDungeonModel::keyPlayTimer);
  if (GameDungeonViewBase* view = RulesView()) view->OnExitController();
  Util::SetTimeScale(0);
  if (Pool* bullets = PoolManager::BulletPool()) bullets->DespawnAll();
  // The bullets have just gone back to their pool, so the list must not keep pointing at them.
  ActorManager::Instance().ProjectileList.clear();
  if (Pool* effects = PoolManager::EffectPool())
    for (std::string_view name : kEndEffects) effects->DespawnAll(name);
  ActionManager::Instance().Stop();
  if (GameDungeonModel* model = RulesModel()) model->OnStopDungeon();
}

}  // namespace qm
