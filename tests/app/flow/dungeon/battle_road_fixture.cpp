#include "battle_road_fixture.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/flow/lobby_state_ready.h"
#include "app/flow/lobby_state_running.h"
#include "app/game_sub_state.h"
#include "app/pool_manager.h"
#include "app/timer_manager.h"
#include "app/ui_transition.h"
#include "battle/flow/ai/castle_ai_slot.h"
#include "battle/flow/ai/castle_ai_states.h"
#include "battle/flow/ai/dungeon_castle_ai.h"
#include "battle/flow/aiming/dungeon_castle.h"
#include "battle/flow/aiming/dungeon_shot_controller.h"
#include "battle/flow/aiming/shot_controller_skill.h"
#include "battle/flow/aiming/shot_param.h"
#include "battle/flow/rules/game_dungeon_arena_state.h"
#include "battle/flow/rules/game_dungeon_pvp_state.h"
#include "battle/flow/ui/dungeon_ui_states.h"
#include "battle/flow/ui/ui_game_clear_popup.h"
#include "battle/flow/ui/ui_game_failed_popup.h"
#include "battle/flow/ui/ui_game_pvp_result_popup.h"
#include "battle/flow/ui/ui_pvp_artifact_popup.h"
#include "battle/units/actor_manager.h"
#include "battle/units/battle_state_hash.h"
#include "battle/units/game_actor.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "data/arena_data.h"
#include "data/table_ladder.h"
#include "data/dungeon_data.h"
#include "data/user_data.h"
#include "engine/core/scheduler.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "lobby/lobby_ui.h"
#include "popups/pvp_offers_settings/ui_new_card_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "popups/pvp_offers_settings/ui_reward_summary_popup.h"
#include "ui/ui_manager.h"
#include "ui/ui_state_manager.h"
#include "tests/engine/core/painted_cache.h"

namespace qm::testing {
namespace {

// The tags and timer keys the battle's own tasks carry.
bool IsBattleTag(const std::string& tag) {
  return tag == GameDungeonModel::keyPlayTimer || tag == GameDungeonModel::keyMPIncreaceTimer ||
         tag == GameDungeonArenaState::keySummonTimer || tag.starts_with("SlingInfo:");
}
const std::string_view kBattleTimers[] = {UIGamePvPArtifactSelectPopupView::keyArtifactSelectTimer,
                                         UIPvPWaitngForPlayerPopupView::TimerKey};

GameDungeonModel* RulesModel() {
  GameStateManager* hub = GameStateManager::Registered();
  if (!hub) return nullptr;
  if (auto* arena = hub->GetSubState<GameDungeonArenaState>()) return arena->Model.get();
  if (auto* pvp = hub->GetSubState<GameDungeonPvPState>()) return pvp->Model.get();
  return nullptr;
}

}  // namespace

// Logs every message of the game hub with its frame, and counts launches by side.
class BattleRoad::Listener : public GameSubState_Base {
 public:
  BattleRoad* road = nullptr;
  void OnEvent(EventMessage& msg) override {
    if (!road) return;
    road->log_.push_back(std::to_string(Engine::Get().time().frameCount) + " G " + msg.Msg);
    if (msg.Msg == "CharacterShot" || msg.Msg == "SkillShot") {
      if (auto* shot = dynamic_cast<const ShotParam*>(msg.InParams.get()); shot && shot->item2)
        if (GameActorModel* model = shot->item2->ActorModel(); model && model->TeamType() == eTeamType::Enemy)
          ++road->outcome.aiLaunches;
    }
  }
};

std::string BattleLeftovers::Describe() const {
  std::ostringstream out;
  out << "pool objects " << poolSpawned << " (";
  for (const auto& n : spawnedNames) out << " " << n;
  out << "), registered " << registry << " (";
  for (const auto& n : registered) out << " " << n;
  out << "), tasks";
  for (const auto& t : battleTasks) out << " " << t;
  out << ", timers";
  for (const auto& t : battleTimers) out << " " << t;
  out << ", objects " << objects << ", lobby popups " << lobbyPopups << ", tweens " << tweens;
  return out.str();
}

BattleRoad::BattleRoad(uint64_t seed) : engine(test::WithPaintedCache(EngineConfig{.seed = seed})), touches_(seed * 7919 + 1) {
  // Frames of a 30 Hz phone: the battle's logic still steps on its fixed
  // step, and a whole road takes half the frames.
  engine.SetFrameClock(std::make_unique<FixedFrameClock>(1.0 / 30.0));
  // The device clock moves with the frames, as a replayed run's does.
  engine.device().clock.Set(DeviceClock::TimePoint(std::chrono::seconds(1767225600)));  // 2026-01-01
  engine.device().clock.SetFollowFrames(true);
  GlobalData::Data().IsShowTutorial = false;
  GlobalData::Data().IsShowPrologue = false;
  auto* listener = GameStateManager::Instance().AddSubStateImmediately<Listener>();
  if (listener) listener->road = this;
  // The parts the game binary hashes.
  engine.Service<qm::StateHash>().Add("profile", [](StateHasher& hash) { hash.Add(Data::Game().SaveToCloudJson()); });
  engine.Service<qm::StateHash>().Add("battle", AddBattleState);
}

BattleRoad::~BattleRoad() {
  if (GameStateManager* hub = GameStateManager::Registered())
    if (auto* listener = hub->GetSubState<Listener>()) listener->road = nullptr;
}

void BattleRoad::Step() {
  const size_t heard = run.hub->messages.size();
  Player();
  run.Step();
  WatchTheAI();
  for (size_t i = heard; i < run.hub->messages.size(); ++i)
    log_.push_back(std::to_string(engine.time().frameCount) + " U " + run.hub->messages[i]);
  if (!setupApplied_ && RulesModel()) ApplySetup();
  AnswerPopups();
  // The pace belongs to the log: slow motion, freezes and their ends.
  if (engine.time().timeScale != loggedScale_) {
    loggedScale_ = engine.time().timeScale;
    log_.push_back(std::to_string(engine.time().frameCount) + " time scale " + std::to_string(loggedScale_));
  }
}

bool BattleRoad::InLobby() const {
  if (run.CurrentState() != "LobbyState_Running") return false;
  if (!UIStateManager::Instance().IsState<LobbyUI_Running>()) return false;
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  UITransition* transition = manager ? manager->Transition.Get() : nullptr;
  return !transition || transition->phase() == UITransition::Phase::Hidden;
}

bool BattleRoad::BootToLobby() {
  run.AcceptTerms();
  run.Boot("LobbyScene");
  return StepUntil([&] { return InLobby(); }, 3000);
}

bool BattleRoad::EnterBattleBy(const BattleSetup& setup, const std::function<void()>& start, int maxFrames) {
  setup_ = setup;
  setupApplied_ = false;
  touch_.reset();
  answered_ = nullptr;
  outcome = BattleOutcome();
  outcome.type = setup.type;
  aiInShot_ = false;
  start();
  const bool entered = StepUntil([&] { return setupApplied_; }, maxFrames);
  enteredAt_ = engine.time().time;
  nextTouchFrame_ = engine.time().frameCount + 60;
  return entered;
}

bool BattleRoad::EnterBattle(const BattleSetup& setup) {
  setup_ = setup;
  setupApplied_ = false;
  touch_.reset();
  answered_ = nullptr;
  outcome = BattleOutcome();
  outcome.type = setup.type;
  aiInShot_ = false;
  GameData& g = game();
  if (setup.arena > 0)
    if (const ArenaData* arena = g.GetArenaData(setup.arena - 1))
      if (const TableArenaData* row = arena->TableArenaData()) g.User().trophy = row->open_trophy;
  // What the lobby's result screens reset after showing the last battle.
  g.ArenaResultType = g.PvPResultType = eDungeonResultType::None;
  if (setup.type == eDungeonType::PvP) {
    g.User().pvpTicket.SubTicket(g, 1);
    g.OnEnter_PvP();
    UIStateManager::Send(EventName::PvPScene);
  } else {
    g.OnEnter_Arena();
    UIStateManager::Send(EventName::ArenaScene);
  }
  enteredAt_ = engine.time().time;
  nextTouchFrame_ = engine.time().frameCount + 60;
  return StepUntil([&] { return setupApplied_; }, 1200);
}

void BattleRoad::ApplySetup() {
  setupApplied_ = true;
  DungeonData* battle = game().GetDungeonData();
  if (!battle) return;
  if (setup_.playSeconds > 0) battle->PlayRemainTime = setup_.playSeconds;
  if (setup_.castleHP > 0) battle->SetCastleHP(eTeamType::Mine, setup_.castleHP);
  if (setup_.enemyHP > 0) {
    if (setup_.type == eDungeonType::Arena)
      battle->SetPortalHP(setup_.enemyHP);
    else
      battle->SetCastleHP(eTeamType::Enemy, setup_.enemyHP);
  }
}

DungeonCastleControl* BattleRoad::Castle() const {
  return const_cast<Engine&>(engine).world().FindObjectOfType<DungeonCastleControl>();
}

// Seeded touches: every second or two, one of the slots is pressed, pulled
// back and down by a drawn amount over a few frames, and released. The
// aiming player (setup.aiming) picks its touches otherwise (AimingPlayer).
void BattleRoad::Player() {
  if (!setup_.player || !setupApplied_) return;
  GameDungeonModel* model = RulesModel();
  if (!model || model->IsStopDungeon()) {
    if (touch_) {
      engine.Service<InputState>().QueuePointer(PointerAction::Release, touch_->x + touch_->dx, touch_->y + touch_->dy);
      touch_.reset();
    }
    return;
  }
  InputState& input = engine.Service<InputState>();
  const int64_t frame = engine.time().frameCount;
  if (touch_) {
    const int64_t t = frame - touch_->startFrame;
    const float share = std::min(1.f, float(t) / float(touch_->frames));
    const float x = touch_->x + touch_->dx * share, y = touch_->y + touch_->dy * share;
    if (t < touch_->frames) {
      input.QueuePointer(PointerAction::Drag, x, y);
    } else {
      input.QueuePointer(PointerAction::Release, x, y);
      ++outcome.playerLaunches;
      touch_.reset();
      nextTouchFrame_ = frame + (setup_.aiming ? 10 : 45 + int64_t(touches_() % 60));
    }
    return;
  }
  if (frame < nextTouchFrame_) return;
  if (setup_.aiming) {
    AimingPlayer();
    return;
  }
  DungeonCastleControl* castle = Castle();
  Camera* camera = Camera::main();
  if (!castle || !camera || castle->ShotControllers.size() < 2) return;
  const size_t slot = touches_() % 2;
  DungeonShotController* controller = castle->ShotControllers[slot].Get();
  if (!controller) return;
  const Vector3 at = camera->WorldToScreenPoint(controller->transform().position());
  Touch touch;
  touch.startFrame = frame;
  touch.x = at.x;
  touch.y = at.y;
  // Pulled back away from the enemy (the portal or the opposing castle),
  // give or take a drawn angle, so most launches fly at it.
  Vector3 aim{at.x, at.y + 500, 0};
  if (ActorManager* actors = ActorManager::Registered()) {
    GameActor* enemy = actors->PortalActor.Get() ? actors->PortalActor.Get() : actors->EnemyCastleActor.Get();
    if (enemy) aim = camera->WorldToScreenPoint(enemy->transform().position());
  }
  const float angle = std::atan2(at.y - aim.y, at.x - aim.x) + float(int(touches_() % 41) - 20) * 0.01745f;
  const float pull = float(60 + touches_() % 80);
  touch.dx = std::cos(angle) * pull;
  touch.dy = std::sin(angle) * pull;
  touch.frames = 6 + int(touches_() % 8);
  input.QueuePointer(PointerAction::Press, touch.x, touch.y);
  touch_ = touch;
}

// A player who aims: a card it can pay for, pulled straight back from the
// enemy unit nearest its castle (the portal or the opposing castle when the
// field holds none); a unit at full strength, a skill just as far as its
// target.
void BattleRoad::AimingPlayer() {
  DungeonCastleControl* castle = Castle();
  Camera* camera = Camera::main();
  ActorManager* actors = ActorManager::Registered();
  if (!castle || !camera || !actors || castle->ShotControllers.size() < 2) return;
  DungeonShotController* controller = nullptr;
  const size_t first = touches_() % 2;
  for (size_t i = 0; i < 2 && !controller; ++i) {
    DungeonShotController* slot = castle->ShotControllers[(first + i) % 2].Get();
    BaseShotController* shot = slot ? slot->shotController.Get() : nullptr;
    if (shot && shot->IsShotActor() && shot->IsShotCost()) controller = slot;
  }
  if (!controller) return;
  BaseShotController* shot = controller->shotController.Get();
  const Vector3 home = castle->transform().position();
  GameActor* goal = actors->PortalActor.Get() ? actors->PortalActor.Get() : actors->EnemyCastleActor.Get();
  // Only what stands up the field from the slot can be aimed at: a pull
  // towards a foe at the wall points the sling backwards.
  const Vector3 slotAt = controller->transform().position();
  Vector3 forward = goal ? goal->position() - slotAt : Vector3{0, 1, 0};
  forward.z = 0;
  if (forward.Magnitude() > 0) forward = forward * (1 / forward.Magnitude());
  GameActor* target = nullptr;
  float nearest = 0;
  auto consider = [&](GameActor* enemy) {
    GameActorModel* model = enemy ? enemy->ActorModel() : nullptr;
    if (!model || !enemy->IsAlive() || model->IsGhost()) return;
    Vector3 ahead = enemy->position() - slotAt;
    ahead.z = 0;
    if (ahead.x * forward.x + ahead.y * forward.y < 1.5f) return;
    const float d = Vector3::Distance(enemy->position(), home);
    if (!target || d < nearest) {
      target = enemy;
      nearest = d;
    }
  };
  if (setup_.type == eDungeonType::PvP) {
    for (UnitCharacter* unit : actors->EnemyCharacterDict.Snapshot()) consider(unit);
  } else {
    for (UnitMonster* monster : actors->MonsterDict.Snapshot()) consider(monster);
  }
  if (!target) target = goal;
  if (!target) return;
  const Vector3 from = controller->transform().position(), to = target->position();
  Vector3 back = from - to;
  back.z = 0;
  const float distance = back.Magnitude();
  const float max = shot->GetMaxDistance();
  if (distance <= 0 || max <= 0) return;
  const bool skill = dynamic_cast<ShotControllerSkill*>(shot) != nullptr;
  const float length = skill ? std::min(distance, max) : max;
  // A drag offset d pulls d x max x 0.4, held to max.
  const Vector3 drag = from + back * (length / distance / (max * 0.4f));
  const Vector3 at = camera->WorldToScreenPoint(from), end = camera->WorldToScreenPoint(drag);
  Touch touch;
  touch.startFrame = engine.time().frameCount;
  touch.x = at.x;
  touch.y = at.y;
  touch.dx = end.x - at.x;
  touch.dy = end.y - at.y;
  touch.frames = 6;
  engine.Service<InputState>().QueuePointer(PointerAction::Press, touch.x, touch.y);
  touch_ = touch;
}

// The AI's aims as the field sees them: each end of a Shot that is no stop
// is a release, and one that launched nothing while a card was payable is a
// refusal.
void BattleRoad::WatchTheAI() {
  DungeonCastleAI* ai = engine.world().FindObjectOfType<DungeonCastleAI>();
  const bool running = ai && ai->CtrlFSM;
  const bool inShot = running && ai->CtrlFSM->IsCurrentState<CastleAIState_Shot>();
  if (aiInShot_ && !inShot && running) {
    ++outcome.aiReleases;
    CastleAISlot* slot = ai->CurrentController;
    if (outcome.aiLaunches == aiLaunchesAtPress_ && slot && slot->IsShotCost()) ++outcome.aiRefusedWithMana;
  }
  if (!aiInShot_ && inShot) aiLaunchesAtPress_ = outcome.aiLaunches;
  aiInShot_ = inShot;
}

bool BattleRoad::Tap(const Transform* part) {
  auto* rect = dynamic_cast<const RectTransform*>(part);
  if (!rect || !rect->gameObject().activeInHierarchy()) return false;
  auto corners = rect->GetWorldCorners();
  const float x = (corners[0].x + corners[2].x) * 0.5f, y = (corners[0].y + corners[2].y) * 0.5f;
  InputState& input = engine.Service<InputState>();
  input.QueuePointer(PointerAction::Press, x, y);
  Step();
  input.QueuePointer(PointerAction::Release, x, y);
  Step();
  return true;
}

UISubState_Base* BattleRoad::TopPopup() const {
  UIState_Base* scene = UIStateManager::IsValid() ? UIStateManager::Instance().GetCurState() : nullptr;
  UISubState_Base* top = scene ? scene->Popup : nullptr;
  while (top && top->Popup) top = top->Popup;
  return top;
}

std::string BattleRoad::TopPopupName() const {
  UISubState_Base* top = TopPopup();
  return top ? top->Type().Name() : std::string();
}

// A player's answers: the artifact pick at once, each result reveal watched
// (or skipped) to its end, the win's reward box opened when it is offered,
// then the confirm.
void BattleRoad::AnswerPopups() {
  InputState& input = engine.Service<InputState>();
  const float midX = float(engine.screenWidth()) / 2, midY = float(engine.screenHeight()) / 2;
  if (revealTap_) {
    input.QueuePointer(PointerAction::Release, midX, midY);
    revealTap_ = false;
  }
  UISubState_Base* top = TopPopup();
  // The reward reveals, a new card and the summary are tapped through as a
  // player taps them, every few frames (a tap during an opening only speeds it).
  if (dynamic_cast<UIRewardPopupState*>(top) || dynamic_cast<UINewCardPopupState*>(top) ||
      dynamic_cast<UIGetRewardSummaryPopupState*>(top)) {
    if (++revealFrames_ % 12 == 0) {
      input.QueuePointer(PointerAction::Press, midX, midY);
      revealTap_ = true;
    }
    return;
  }
  // A player answers a result popup once; what follows is the popup's own chain.
  if (!top || top == answered_) return;
  if (auto* pick = dynamic_cast<UIGamePvPArtifactSelectPopupState*>(top)) {
    if (answerArtifacts && pick->View()) pick->View()->OnConfirmClick();
    return;
  }
  if (auto* clear = dynamic_cast<UIGameClearPopupState*>(top)) {
    UIGameClearPopupView* view = clear->View();
    if (!view || !clear->Model) return;
    using State = UIBaseGameClearPopupModel::eAnimationState;
    if (clear->Model->AnimaionState != State::Complete) {
      if (skipReveals) view->OnSkipClick();
      return;
    }
    answered_ = top;
    if (openRewardBox && clear->Model->IsReward() && clear->Model->FirstCardBox())
      view->OnOpenBoxClick();
    else
      view->OnConfirmClick();
    return;
  }
  if (auto* win = dynamic_cast<UIGamePvPWinPopupState*>(top)) {
    UIGamePvPWinPopupView* view = win->View();
    if (!view || !win->Model) return;
    using State = UIBaseGameClearPopupModel::eAnimationState;
    if (win->Model->AnimaionState != State::Complete) {
      if (skipReveals) view->OnSkipClick();
      return;
    }
    answered_ = top;
    view->OnConfirmClick();
    return;
  }
  auto answerFailed = [&](auto* failed) {
    auto* view = failed->View();
    if (!view || !failed->Model) return;
    using State = UIBaseGameFailedPopupModel::eAnimationState;
    if (failed->Model->AnimaionState != State::Complete) {
      if (skipReveals) view->OnSkipClick();
      settledFrames_ = 0;
      return;
    }
    // The bonus may still be counting into the total: read it once it stands.
    if (++settledFrames_ < 90) return;
    answered_ = top;
    if (UIIconAndText* total = view->UIITTropy.Get(); total && total->Text) outcome.shownTrophies = total->Text->text();
    view->OnCloseClick();
  };
  if (auto* failed = dynamic_cast<UIGameFailedPopupState*>(top)) answerFailed(failed);
  if (auto* lose = dynamic_cast<UIGamePvPLosePopupState*>(top)) answerFailed(lose);
}

bool BattleRoad::RunToResult(double maxGameSeconds) {
  auto decided = [&] {
    const GameData& g = game();
    return (setup_.type == eDungeonType::PvP ? g.PvPResultType : g.ArenaResultType) != eDungeonResultType::None;
  };
  // Freezes and the end phase's slow motion stretch real time; the frame
  // bound only keeps a stuck battle from running on for good.
  const int maxFrames = int((maxGameSeconds + 60) * 60 * 4);
  for (int i = 0; i < maxFrames && !decided(); ++i) {
    if (engine.time().time - enteredAt_ > maxGameSeconds) break;
    Step();
  }
  if (!decided()) return false;
  const GameData& g = game();
  outcome.gameSeconds = engine.time().time - enteredAt_;
  if (GameDungeonModel* model = RulesModel()) outcome.endCause = int(model->EndCause);
  if (setup_.type == eDungeonType::PvP) {
    outcome.result = g.PvPResultType;
    outcome.stars = g.PvPStar;
    outcome.trophies = g.PvPTropy;
  } else {
    outcome.result = g.ArenaResultType;
    outcome.stars = g.ArenaStar;
    outcome.trophies = g.ArenaTropy;
    outcome.cardTrophies = g.ArenaCardTropy;
  }
  return true;
}

bool BattleRoad::ReturnToLobby() {
  // The result popup opens seconds of real time after the result.
  const bool back = StepUntil([&] { return InLobby(); }, 60 * 60);
  outcome.backInLobby = back;
  return back;
}

BattleOutcome BattleRoad::PlayBattle(const BattleSetup& setup) {
  const size_t logStart = log_.size();
  if (!EnterBattle(setup)) return outcome;
  const double limit = (setup.playSeconds > 0 ? setup.playSeconds : 180) + 60;
  if (!RunToResult(limit)) return outcome;
  ReturnToLobby();
  for (size_t i = logStart; i < log_.size(); ++i)
    for (const char* popup : {"OpenGameClearPopup", "OpenGameFailedPopup", "OpenGamePvPWinPopup", "OpenGamePvPLosePopup"})
      if (log_[i].ends_with(std::string(" U ") + popup)) ++outcome.resultPopups;
  return outcome;
}

BattleLeftovers BattleRoad::Leftovers() const {
  BattleLeftovers left;
  for (Pool* pool : {PoolManager::ActorPool(), PoolManager::AffectPool(), PoolManager::BulletPool(), PoolManager::EffectPool()}) {
    if (!pool) continue;
    for (const auto& spawner : pool->SpawnList) {
      left.poolSpawned += spawner->spawnedCount();
      for (size_t i = 0; i < spawner->spawnedCount(); ++i) left.spawnedNames.push_back(spawner->name());
    }
  }
  if (PoolManager* pools = PoolManager::Registered())
    for (const auto& [name, ref] : pools->PoolDic)
      if (Pool* pool = ref.Get())
        for (const auto& spawner : pool->SpawnList) left.poolCopies += spawner->idleCount() + spawner->spawnedCount();
  if (ActorManager* actors = ActorManager::Registered()) {
    if (actors->UnitDict.size()) left.registered.push_back("units");
    if (actors->MineCharacterDict.size()) left.registered.push_back("mine characters");
    if (actors->EnemyCharacterDict.size()) left.registered.push_back("enemy characters");
    if (actors->MonsterDict.size()) left.registered.push_back("monsters");
    if (actors->ObstacleDict.size()) left.registered.push_back("obstacles");
    if (actors->TurretDict.size()) left.registered.push_back("turrets");
    if (!actors->ProjectileList.empty()) left.registered.push_back("bullets");
    left.registry = actors->UnitDict.size() + actors->MineCharacterDict.size() + actors->EnemyCharacterDict.size() +
                    actors->MonsterDict.size() + actors->ObstacleDict.size() + actors->TurretDict.size() +
                    actors->ProjectileList.size();
  }
  for (const std::string& tag : const_cast<Engine&>(engine).tasks().runningTags())
    if (IsBattleTag(tag)) left.battleTasks.push_back(tag);
  if (TimerManager::IsValid())
    for (std::string_view key : kBattleTimers)
      if (TimerManager::Instance().IsTimer(key)) left.battleTimers.emplace_back(key);
  left.objects = const_cast<Engine&>(engine).world().liveObjectCount();
  // A return to the lobby may bring popups the player closes later (the PvP
  // hub, a level-up, a video chance), taken from the popup pool or made anew:
  // what the open and the pooled popups hold is the lobby's, not a battle's
  // leftover, so it is counted apart.
  std::vector<const Transform*> popupTrees;
  if (UIManager::IsValid())
    if (Transform* popups = UIManager::Instance()->UIPopupRoot()) {
      left.lobbyPopups = popups->children().size();
      popupTrees.push_back(popups);
    }
  if (Pool* pool = PoolManager::UIPopupPool()) popupTrees.push_back(&pool->transform());
  for (size_t k = 0; k < popupTrees.size(); ++k) {
    --left.objects;
    popupTrees.insert(popupTrees.end(), popupTrees[k]->children().begin(), popupTrees[k]->children().end());
  }
  if (TweenSystem* tweens = const_cast<Engine&>(engine).FindService<TweenSystem>()) left.tweens = tweens->activeCount();
  return left;
}

BattleLeftovers BattleRoad::SettledLeftovers() {
  StepUntil([&] { return Leftovers().poolSpawned == 0; }, 600);
  return Leftovers();
}

void BattleRoad::ForgetLogs() {
  log_.clear();
  log_.shrink_to_fit();
  for (auto* record : {&run.hub->messages, &run.hub->uiRequests}) {
    record->clear();
    record->shrink_to_fit();
  }
  run.hub->progress.clear();
  run.hub->progress.shrink_to_fit();
}

uint64_t BattleRoad::StateHash() const { return const_cast<Engine&>(engine).Service<qm::StateHash>().Total(); }

int BattleRoad::CountUI(std::string_view msg) const {
  return int(std::count(run.hub->messages.begin(), run.hub->messages.end(), msg));
}

int BattleRoad::CountGame(std::string_view msg) const {
  const std::string suffix = " G " + std::string(msg);
  return int(std::count_if(log_.begin(), log_.end(), [&](const std::string& line) { return line.ends_with(suffix); }));
}

}  // namespace qm::testing
