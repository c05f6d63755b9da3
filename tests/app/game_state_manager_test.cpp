// The game-state hub: frame order, delivery order, sends that never create
// the hub, the question form, and states bound to a model and a view.
#include "app/game_state_manager.h"

#include <gtest/gtest.h>

#include "app/game_state_base.h"
#include "app/game_sub_state.h"
#include "foundation/event_name.h"

namespace qm {
namespace {

std::vector<std::string>* gLog = nullptr;  // the test's log, set by the fixture
// gLog is dereferenced without a check, so a logging state may only be called between SetUp and
// TearDown.
void Write(std::string line) { gLog->push_back(std::move(line)); }

class MainA : public GameState_Base {
 public:
  void OnUpdate() override { Write("main.update"); }
  void OnLateUpdate() override { Write("main.late"); }
  void OnEvent(EventMessage& msg) override {
    Write("main:" + msg.Msg);
    // Only "Ask" is answered, with a bool, which the question test later finds in the message's
    // OutParams.
    if (msg.Msg == "Ask") msg.Response(CreateEventParam(true));
  }
};
class MainB : public GameState_Base {};

class SubX : public GameSubState_Base {
 public:
  void OnUpdate() override { Write("x.update"); }
  void OnLateUpdate() override { Write("x.late"); }
  void OnEvent(EventMessage& msg) override { Write("x:" + msg.Msg); }
};
class SubY : public GameSubState_Base {
 public:
  // Keeps the last message's parameters so that a test can inspect them after Send has returned.
  ParamSet seen;
  void OnEvent(EventMessage& msg) override {
    Write("y:" + msg.Msg);
    seen = msg.InParams;
  }
};
// Adds sub-states while a message is being delivered.
class SubAdder : public GameSubState_Base {
 public:
  void OnEvent(EventMessage& msg) override {
    Write("adder:" + msg.Msg);
    if (msg.Msg == "Grow") {
      // The two forms differ in timing: SubX is queued until the next step, while SubY joins at
      // once, in the middle of the delivery.
      Owner->AddSubState<SubX>();
      Owner->AddSubStateImmediately<SubY>();
    }
  }
};

class CounterModel : public GameModel {
 public:
  // Counts rather than flags, because the same model is entered and left more than once.
  int enters = 0, exits = 0;
  void OnEnter() override { ++enters; }
  void OnExit() override { ++exits; }
};
class CounterView : public IMonoView<CounterModel> {
 public:
  // Stays set after exit; the test compares it with the state's own model by address.
  CounterModel* shown = nullptr;
  int exits = 0;
  void OnEnter(CounterModel& model) override { shown = &model; }
  void OnExit() override { ++exits; }
};
class ModelState : public GameSubState<CounterModel, CounterView> {};

class GameStateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  // Swapping empties the log, so each check sees only the lines written since the previous Take.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  std::vector<std::string> log;
  // gtest builds a new fixture for each test, so each one gets its own engine and an empty log.
  Engine engine;
};

TEST_F(GameStateManagerTest, SendsBeforeTheHubExistsAreDroppedWithoutTakingAMessage) {
  // Equal counts prove that no message was used: with an empty pool, taking one and giving it back
  // would raise the count from 0 to 1.
  int pooledBefore = EventMessageManager::Instance().pool->Count();
  GameStateManager::Send("OnNewDay");
  GameStateManager::Send("OnGold", 5);
  GameStateManager::Send("OnGold", 5, 6);
  EXPECT_FALSE(GameStateManager::SendEventMessageDontRemove("Ask"));
  EXPECT_FALSE(GameStateManager::IsValid()) << "a send never creates the hub";
  EXPECT_EQ(EventMessageManager::Instance().pool->Count(), pooledBefore) << "nothing taken and given back";
}

TEST_F(GameStateManagerTest, EachFrameRunsTheMainStateThenTheSubStatesAndTheSameInTheLatePass) {
  GameStateManager& hub = GameStateManager::Instance();
  hub.SetNextState<MainA>();
  hub.AddSubState<SubX>();
  engine.Step();
  // Both requests are applied early enough in the step for the new states to get their updates in
  // that same step.
  EXPECT_EQ(Take(), (std::vector<std::string>{"main.update", "x.update", "main.late", "x.late"}));
}

TEST_F(GameStateManagerTest, DeliveryReachesTheMainStateThenSubStatesOldestFirst) {
  GameStateManager& hub = GameStateManager::Instance();
  hub.AddSubStateImmediately<SubY>();
  hub.AddSubStateImmediately<SubX>();
  GameStateManager::Send("OnNewDay");
  EXPECT_EQ(Take(), (std::vector<std::string>{"y:OnNewDay", "x:OnNewDay"})) << "no main state: only sub-states";
  // The main state is added last yet hears the next message first, so its place does not depend on
  // age.
  hub.SetNextStateImmediately<MainA>();
  GameStateManager::Send("OnGold", 3);
  EXPECT_EQ(Take(), (std::vector<std::string>{"main:OnGold", "y:OnGold", "x:OnGold"}));
  EXPECT_TRUE(IsType<int>(hub.GetSubState<SubY>()->seen));
}

TEST_F(GameStateManagerTest, ARequestedStateReceivesNothingUntilItIsApplied) {
  GameStateManager& hub = GameStateManager::Instance();
  hub.SetNextState<MainA>();
  hub.AddSubState<SubX>();
  GameStateManager::Send("Early");
  EXPECT_TRUE(Take().empty());
  engine.Step();
  // Discards the update lines logged by the step, leaving only message lines for the next check.
  Take();
  GameStateManager::Send("Later");
  EXPECT_EQ(Take(), (std::vector<std::string>{"main:Later", "x:Later"}));
}

TEST_F(GameStateManagerTest, ASubStateAddedDuringDeliveryGetsTheMessageOnlyWhenAddedAtOnce) {
  GameStateManager& hub = GameStateManager::Instance();
  hub.AddSubStateImmediately<SubAdder>();
  GameStateManager::Send("Grow");
  // SubY is appended while "Grow" is going round and still hears it; the queued SubX does not.
  EXPECT_EQ(Take(), (std::vector<std::string>{"adder:Grow", "y:Grow"}));
  engine.Step();
  Take();
  GameStateManager::Send("After");
  // SubX was requested before SubY but comes after it, because order follows when a sub-state
  // joins, not when it is asked for.
  EXPECT_EQ(Take(), (std::vector<std::string>{"adder:After", "y:After", "x:After"}));
}

TEST_F(GameStateManagerTest, TheQuestionFormHandsBackTheMessageWithItsAnswer) {
  GameStateManager& hub = GameStateManager::Instance();
  hub.SetNextStateImmediately<MainA>();
  MessageHandle answer = GameStateManager::SendEventMessageDontRemove("Ask", CreateEventParam(1));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Msg, "Ask");
  EXPECT_TRUE(IsType<bool>(answer->OutParams));
  EXPECT_EQ(EventMessageManager::Instance().pool->Count(), 0) << "not back until the caller lets go";
  // Gives the message back to the pool, taking its count from 0 to 1, so answer must not be read
  // after this.
  answer.Remove();
  EXPECT_EQ(EventMessageManager::Instance().pool->Count(), 1);
}

TEST_F(GameStateManagerTest, AOneValueSendPassesASetThroughAndWrapsAnythingElse) {
  GameStateManager& hub = GameStateManager::Instance();
  SubY* y = hub.AddSubStateImmediately<SubY>();
  ParamSet set = CreateEventParam(1, 2);
  GameStateManager::Send("S", set);
  EXPECT_EQ(y->seen, set);
  auto one = CreateEventParam(7);
  GameStateManager::Send("S", one);
  EXPECT_EQ(y->seen.get(), one.get()) << "not a record wrapping the record";
  // The cast gives the null a type for the template. It arrives as a null parameter set, not as a
  // record holding a null pointer, and replaces the record left in seen by the send before.
  GameStateManager::Send("S", static_cast<MainB*>(nullptr));
  EXPECT_EQ(y->seen, nullptr);
  // Several values travel as one record whose types keep the order of the arguments.
  GameStateManager::Send("S", 1, 2.5f, std::string("t"));
  EXPECT_TRUE((IsType<int, float, std::string>(y->seen)));
}

TEST_F(GameStateManagerTest, LookupsAnswerNullForOtherBasesAndMissingStates) {
  GameStateManager& hub = GameStateManager::Instance();
  EXPECT_EQ(hub.GetCurrentState(), nullptr);
  EXPECT_EQ(hub.GetSubState<SubX>(), nullptr);
  hub.SetNextStateImmediately<MainB>();
  EXPECT_NE(dynamic_cast<MainB*>(hub.GetCurrentState()), nullptr);
  SubX* x = hub.AddSubState<SubX>();
  EXPECT_EQ(hub.GetSubState<SubX>(), x) << "a pending sub-state is found";
  // Removing a sub-state that is still queued cancels its addition, so the step never updates it
  // and the log stays empty.
  hub.RemoveSubState(x);
  engine.Step();
  EXPECT_EQ(hub.GetSubState<SubX>(), nullptr) << "the pending addition was cancelled";
  EXPECT_TRUE(Take().empty());
}

TEST_F(GameStateManagerTest, SubStatesLeaveThroughTheirOwnRemoveForms) {
  GameStateManager& hub = GameStateManager::Instance();
  SubX* x = hub.AddSubStateImmediately<SubX>();
  SubY* y = hub.AddSubStateImmediately<SubY>();
  y->RemoveStateImmediately();
  EXPECT_FALSE(hub.SubFSM->IsCurrentState<SubY>());
  // Remove only requests the exit: SubX stays current until the step, whereas
  // RemoveStateImmediately took SubY out at once.
  x->Remove();
  EXPECT_TRUE(hub.SubFSM->IsCurrentState<SubX>());
  engine.Step();
  EXPECT_FALSE(hub.SubFSM->IsCurrentState<SubX>());
  // Leaving does not destroy the state object or clear its Owner, so x can still be read here.
  EXPECT_EQ(x->Owner, &hub);
}

TEST_F(GameStateManagerTest, AModelStateKeepsItsModelAndLooksItsViewUpAtEachEntry) {
  GameStateManager& hub = GameStateManager::Instance();
  ModelState* state = hub.AddSubStateImmediately<ModelState>();
  ASSERT_NE(state->Model, nullptr);
  CounterModel* model = state->Model.get();
  EXPECT_EQ(model->enters, 1);
  EXPECT_EQ(state->View(), nullptr) << "no view in the scenes: entry ends with the model";
  hub.RemoveSubStateImmediately(state);
  EXPECT_EQ(model->exits, 1);

  // The view has to exist before the state is entered again, since a view created during a stay
  // would not be looked up until the next entry.
  CounterView& view = engine.world().CreateObject("View").AddComponent<CounterView>();
  // The hub hands back the same state object for the type, and with it the same model, so enters
  // goes on from 1 to 2.
  EXPECT_EQ(hub.AddSubStateImmediately<ModelState>(), state);
  EXPECT_EQ(state->Model.get(), model);
  EXPECT_EQ(model->enters, 2);
  EXPECT_EQ(state->View(), &view);
  EXPECT_EQ(view.shown, model);
  // Destroyed while the state is still entered, so the exit below must reach the model alone; the
  // view reference must not be used from here on.
  engine.world().DestroyImmediate(view.gameObject());
  hub.RemoveSubStateImmediately(state);  // the view is gone: nothing to tell
  EXPECT_EQ(model->exits, 2);
  EXPECT_EQ(state->View(), nullptr);
}

}  // namespace
}  // namespace qm
