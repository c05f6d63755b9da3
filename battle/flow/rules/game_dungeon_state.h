// The rules of a battle in progress: a game sub-state that takes the
// battle's messages, runs the play timer with its sudden death and the mana
// refill, turns each paid launch into a moving unit or a skill, and drives
// the end from the last blow to the result. The battle type (arena or PvP)
// supplies the start, the mana sides, the tie-break and the two endings.
#pragma once

#include <string_view>

#include "app/game_sub_state.h"
#include "battle/flow/aiming/shot_param.h"
#include "battle/flow/rules/game_dungeon_model.h"
#include "battle/flow/rules/game_dungeon_view.h"
#include "engine/core/math.h"
#include "engine/core/scheduler.h"
#include "foundation/event_message.h"

namespace qm {

struct CardData;
class GameData;
class GameActor;
class PCStatus;

// Everything of the rules that does not depend on the model and view types.
class GameDungeonRules {
 public:
  static constexpr std::string_view StageClearWait = "StageClearWait";
  static constexpr std::string_view StageFailedWait = "StageFailedWait";
  static constexpr std::string_view SuddenDeathSecond = "DefineValue_DUNGEON_SUDDEN_DEATH_SECOND";
  static constexpr std::string_view LuckyCostKey = "Rune_SlingShotCostLucky";
  static constexpr std::string_view UnsavedResultText = "Localize_Result_1";

  virtual ~GameDungeonRules() = default;

  // A message for the UI hub alone (whichever hub is bound), with a value
  // wrapped as the senders' one-value rule does.
  static void SendUI(std::string_view msg, ParamSet params = {});
  template <class T>
  static void SendUI(std::string_view msg, const T& value) {
    SendUI(msg, MakeParamSet(value));
  }

  // Supplied by the battle type.
  virtual void OnStartDungeon() = 0;
  virtual void OnStartStageEffect() = 0;
  virtual void OnClearDungeon() = 0;
  virtual void OnFailedDungeon(bool isPause) = 0;
  virtual void OnTimeOver() = 0;
  virtual void AddCastleMP(float speed) = 0;
  // Every frame: the battle type's mana, then the slots' mana display.
  virtual Routine CorIncreaceMP();

  // Counts the play time down a second at a time; sudden death from S
  // seconds left, then the countdown and time over.
  Routine CorTimer();
  void OnShotGameActor(CardData* data, GameActor* actor, PCStatus* pcStatus, Vector3 position, Vector3 direction,
                       Vector3 destPosition);

 protected:
  virtual GameDungeonModel* RulesModel() const = 0;
  virtual GameDungeonViewBase* RulesView() const = 0;

  // The message table; false for an end message refused because the
  // battle's end is already further on (the battle type then skips it too).
  bool HandleEvent(EventMessage& msg);
  void EnterRules();
  void ExitRules();
  // The battle time of the current mana pass (steps since the last pass).
  float FrameBattleTime() const { return frameBattleTime_; }
  // Marks the outcome as decided, and by what; false when it already was.
  bool DecideResult(eDungeonEndCause cause);
  // Writes the decided result into the profile and saves it, before any
  // result popup; a save that fails is told to the player once.
  static void CommitResult(bool (GameData::*commit)());

 private:
  void OnStartStage();
  void OnGameEndDeal();
  void OnGameEnd();
  void PlaceUnit(GameActor& actor, Vector3 position);
  bool IsEndRefused(const EventMessage& msg) const;
  float frameBattleTime_ = 0;
};

template <class TModel, class TView>
class GameDungeonState : public GameSubState<TModel, TView>, public GameDungeonRules {
  using Base = GameSubState<TModel, TView>;

 public:
  void OnEnter() override {
    Base::OnEnter();
    EnterRules();
  }
  void OnExit() override {
    Base::OnExit();
    ExitRules();
  }
  void OnEvent(EventMessage& msg) override { HandleEvent(msg); }

 protected:
  GameDungeonModel* RulesModel() const override { return this->Model.get(); }
  GameDungeonViewBase* RulesView() const override { return this->View(); }
};

}  // namespace qm
