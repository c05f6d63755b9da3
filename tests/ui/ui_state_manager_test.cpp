// The UI hub: delivery order across scene states, sub-states and popups,
// the wrapping rule of the senders, questions, the frame order with the back
// key, and the main and sub machine requests.
#include "ui/ui_state_manager.h"

#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "foundation/event_name.h"
#include "foundation/ui_hub_link.h"
#include "tests/ui/ui_test_states.h"

namespace qm {
namespace {

using namespace uitest;
using Log = std::vector<std::string>;

// SetUp runs after the members are built and TearDown clears gLog before they are destroyed, so
// gLog never points at a dead log. log is declared ahead of engine and therefore outlives it. No
// hub exists when a test body starts; the first call to hub() creates it.
class UIStateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
  template <class T>
  T& Current() {
    return *dynamic_cast<T*>(hub().GetCurState());
  }
  UIStateManager& hub() { return UIStateManager::Instance(); }

  Log log;
  Engine engine;
};

TEST_F(UIStateManagerTest, SendsBeforeTheHubExistsAreDroppedWithoutTakingAMessage) {
  int pooledBefore = EventMessageManager::Instance().pool->Count();
  UIStateManager::Send("OnNewDay");
  UIStateManager::Send("OnGold", 5);
  UIStateManager::Send("OnGold", 5, 6);
  UIStateManager::Send("OnManaPotionEffect", 1, 2, 3);
  EXPECT_FALSE(UIStateManager::SendDontRemove("OnCheckCardUse", nullptr));
  EXPECT_FALSE(UIStateManager::IsValid()) << "a send never creates the hub";
  EXPECT_EQ(EventMessageManager::Instance().pool->Count(), pooledBefore);
  EXPECT_EQ(UIHubLink::Get(), nullptr);
  hub();
  EXPECT_EQ(UIHubLink::Get(), &hub()) << "the hub binds itself when it wakes";
}

TEST_F(UIStateManagerTest, OneMessageReachesEveryStateInTheFixedOrder) {
  hub().SetNextStateImmediately<Lobby>();
  Current<Lobby>().AddPopup<P1>();
  hub().SetNextState<Battle>();
  auto* battle = dynamic_cast<Battle*>(hub().MainFSM->NextStatePtr());
  ASSERT_NE(battle, nullptr);
  battle->AddPopup<P2>();
  SubA* a = hub().AddSubStateImmediately<SubA>();
  SubB* b = hub().AddSubStateImmediately<SubB>();
  a->AddPopup<C>();
  // A popup's own popups come before it.
  b->AddPopup<P3>()->AddPopup<D>();
  Take();
  UIStateManager::Send("Ping");
  // The walk takes the current main state, then the pending one, then the sub-states from the
  // newest to the oldest, with a state's popups ahead of the state itself. B was added after A, so
  // D, P3 and B come before C and A.
  EXPECT_EQ(Take(), (Log{"P1:Ping", "Lobby:Ping", "P2:Ping", "Battle:Ping", "D:Ping", "P3:Ping", "B:Ping", "C:Ping",
                         "A:Ping"}));
}

TEST_F(UIStateManagerTest, AStateRequestedWhileTheCurrentOneHandlesTheMessageReceivesItToo) {
  hub().SetNextStateImmediately<Lobby>();
  // The pending state is looked up after the current one has handled the message, so the Battle
  // requested here still gets Go. Looking it up before the walk would lose Battle:Go from the log.
  Current<Lobby>().onMessage = [&](EventMessage&) { hub().SetNextState<Battle>(); };
  SubA* a = hub().AddSubStateImmediately<SubA>();
  a->onMessage = [&](EventMessage&) { hub().AddSubStateImmediately<SubB>(); };
  hub().AddSubState<SubX>();
  Take();
  UIStateManager::Send("Go");
  // A logs the message before its handler runs, which puts A:Go ahead of B.enter. The new SubB
  // lands above A while the walk is already moving down, so it gets no Go. SubX was added without
  // a step and is still pending.
  EXPECT_EQ(Take(), (Log{"Lobby:Go", "Battle:Go", "A:Go", "B.enter"}))
      << "a sub-state entered during the walk, or only pending, is not reached";
}

// Sub-states are added as A, B, X and visited from the end, so a removal during delivery shortens
// the list under the walk. Each row expects that no remaining sub-state is skipped or visited
// twice. There is no fixture because each row needs an Engine and a hub of its own.
TEST(UIStateManagerWalkTest, TheSubStateWalkGoesOnOverTheShortenedList) {
  struct Case {
    const char* what;
    std::function<void(UIStateManager&, SubA*, SubB*, SubX*)> arm;
    Log expected;
  };
  const std::vector<Case> cases{
      {"B removes X, already reached",
       [](UIStateManager& h, SubA*, SubB* b, SubX* x) {
         b->onMessage = [&h, x](EventMessage&) { h.SetRemoveSubStateImmediately(x); };
       },
       {"X:M", "B:M", "X.exit", "A:M"}},
      {"X removes itself",
       [](UIStateManager& h, SubA*, SubB*, SubX* x) {
         x->onMessage = [&h, x](EventMessage&) { h.SetRemoveSubStateImmediately(x); };
       },
       {"X:M", "X.exit", "B:M", "A:M"}},
      {"X removes every sub-state of its type and B by type",
       [](UIStateManager& h, SubA*, SubB*, SubX* x) {
         x->onMessage = [&h](EventMessage&) {
           // Both removals happen while X is still handling M. Of A, B and X just A is left, so B
           // logs an exit but no M, and the walk has to go from the last position straight to the
           // first.
           h.SetRemoveSubStateImmediately(UIStateType::Of<SubX>());
           h.SetRemoveSubStateImmediately(UIStateType::Of<SubB>());
         };
       },
       {"X:M", "X.exit", "B.exit", "A:M"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    gLog = &log;
    Engine engine;
    UIStateManager& h = UIStateManager::Instance();
    SubA* a = h.AddSubStateImmediately<SubA>();
    SubB* b = h.AddSubStateImmediately<SubB>();
    SubX* x = h.AddSubStateImmediately<SubX>();
    c.arm(h, a, b, x);
    log.clear();
    UIStateManager::Send("M");
    EXPECT_EQ(log, c.expected);
    gLog = nullptr;
  }
}

TEST_F(UIStateManagerTest, OneValueSendsWrapByTheSharedRule) {
  hub().SetNextStateImmediately<Lobby>();
  ParamSet seen;
  // seen starts out null, so the null check alone could not tell a message without parameters from
  // one that never arrived; reached settles that.
  bool reached = false;
  Current<Lobby>().onMessage = [&](EventMessage& msg) {
    seen = msg.InParams;
    reached = true;
  };
  const char* none = nullptr;
  UIStateManager::Send("S", none);
  EXPECT_TRUE(reached);
  EXPECT_EQ(seen, nullptr) << "a null value travels as no parameters";

  ParamSet record = CreateEventParam(7);
  UIStateManager::Send("S", record);
  EXPECT_EQ(seen, record) << "a record is used as it is";

  UIStateManager::Send("S", EventParam<int>(8));
  ASSERT_TRUE(IsType<int>(seen)) << "a record value is not wrapped a second time";
  EXPECT_EQ(Cast<int>(seen)->item1, 8);

  UIStateManager::Send("S", 5);
  ASSERT_TRUE(IsType<int>(seen));
  EXPECT_EQ(Cast<int>(seen)->item1, 5);

  UIStateManager::Send("S", 1, std::string("two"));
  ASSERT_TRUE((IsType<int, std::string>(seen)));
  EXPECT_EQ((Cast<int, std::string>(seen)->item2), "two");

  // With several values even a ParamSet in first place is treated as plain data: it becomes item1
  // of a new three-part record instead of serving as the parameters itself.
  UIStateManager::Send("S", record, 2.5f, true);
  ASSERT_TRUE((IsType<ParamSet, float, bool>(seen))) << "two or three values are always wrapped";
  EXPECT_EQ((Cast<ParamSet, float, bool>(seen)->item1), record);
}

TEST_F(UIStateManagerTest, AQuestionKeepsItsAnswerAndAnAutoRemovedMessageIsCleared) {
  hub().SetNextStateImmediately<Lobby>();
  Current<Lobby>().onMessage = [](EventMessage& msg) {
    if (msg.Msg == "OnCheckCardUse") msg.Response(CreateEventParam(true));
  };
  // The returned handle keeps the message from being cleared, so both the question (an int) and
  // the answer (a bool) can be read after delivery. The answer is written by the handler above
  // through Response.
  MessageHandle asked = UIStateManager::SendDontRemove("OnCheckCardUse", CreateEventParam(3));
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->Msg, "OnCheckCardUse");
  ASSERT_TRUE(IsType<bool>(asked->OutParams));
  EXPECT_TRUE(Cast<bool>(asked->OutParams)->item1);
  EXPECT_TRUE(IsType<int>(asked->InParams));

  MessageHandle direct = EventMessageManager::CreateMessage("OnCheckCardUse");
  // The raw pointer is taken before the handle is moved into OnEvent, to look at the message
  // afterwards. With true as its second argument OnEvent removes the message itself and gives back
  // an empty handle.
  EventMessage* raw = direct.get();
  EXPECT_FALSE(hub().OnEvent(std::move(direct), true));
  // The message is back in its pool, emptied.
  EXPECT_TRUE(raw->Msg.empty());
  EXPECT_EQ(raw->InParams, nullptr);
  EXPECT_EQ(raw->OutParams, nullptr);
}

TEST_F(UIStateManagerTest, EachFrameUpdatesMainThenSubsThenSendsTheBackKeyOnceWhenItGoesDown) {
  InputState& input = engine.Service<InputState>();
  hub().SetNextState<Lobby>();
  hub().AddSubState<SubA>();
  engine.Step();
  Current<Lobby>().logUpdates = true;
  hub().GetSubState<SubA>()->logUpdates = true;
  Take();
  input.QueueKey(kBackKey, true);
  engine.Step();
  // The back key is handled between the updates and the late updates and arrives as a ClosePopup
  // message. Lobby has no popup open, so its hook logs Lobby.nothing, and that happens before the
  // state logs the message itself.
  EXPECT_EQ(Take(), (Log{"Lobby.update", "A.update", "Lobby.nothing", "Lobby:ClosePopup", "A:ClosePopup", "Lobby.late",
                         "A.late"}));
  engine.Step();  // still held
  EXPECT_EQ(Take(), (Log{"Lobby.update", "A.update", "Lobby.late", "A.late"}));
}

TEST_F(UIStateManagerTest, MainMachineRequests) {
  Lobby* first = nullptr;
  hub().SetNextState<Lobby>(CreateEventParam(1));
  first = dynamic_cast<Lobby*>(hub().MainFSM->NextStatePtr());
  hub().SetNextState<Lobby>(CreateEventParam(2));
  EXPECT_EQ(hub().MainFSM->NextStatePtr(), first) << "the same type reuses the pending object";
  EXPECT_EQ(Cast<int>(first->StateParams)->item1, 2);
  hub().SetNextState<Battle>();
  engine.Step();
  EXPECT_EQ(Take(), (Log{"Battle.enter"})) << "a replaced request never enters";
  EXPECT_TRUE(hub().IsState<Battle>());
  EXPECT_TRUE(hub().IsState<UIState_Base>()) << "the scene state matches its bases";

  Battle* old = &Current<Battle>();
  // The running Battle does not serve as its own successor, so a second object is created and old
  // goes into storage. Leaving for Lobby stores the second one behind old, and the next request
  // takes old first.
  hub().SetNextStateImmediately<Battle>();
  EXPECT_EQ(Take(), (Log{"Battle.exit", "Battle.enter"}));
  EXPECT_NE(&Current<Battle>(), old) << "requesting the current type again gives a second object";
  hub().SetNextStateImmediately<Lobby>();
  hub().SetNextStateImmediately<Battle>();
  EXPECT_EQ(&Current<Battle>(), old) << "the oldest stored object of the type comes back";
}

TEST_F(UIStateManagerTest, SubMachineRequests) {
  SubA* a = hub().AddSubState<SubA>();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(hub().IsState<SubA>()) << "not entered yet";
  EXPECT_EQ(hub().GetSubState<SubA>(), a) << "but already found";
  EXPECT_EQ(hub().GetSubState<UISubState_Base>(), a);
  engine.Step();
  EXPECT_TRUE(hub().IsState<SubA>());
  EXPECT_FALSE(hub().IsState<UISubState_Base>()) << "sub-states match their exact type only";

  SubA* second = hub().AddSubStateImmediately<SubA>();
  EXPECT_NE(second, a) << "the same type may run twice";
  hub().RemoveSubState(a);
  // second is running, yet the lookup gives null: it stops at the first match, a, and that one is
  // marked. After the step a is gone and second is found.
  EXPECT_EQ(hub().GetSubState<SubA>(), nullptr) << "the first found is marked for removal";
  engine.Step();
  EXPECT_EQ(hub().GetSubState<SubA>(), second);

  SubB* pending = hub().AddSubState<SubB>();
  hub().RemoveSubState(UIStateType::Of<SubB>());
  Take();
  engine.Step();
  EXPECT_TRUE(Take().empty()) << "a pending one is dropped without entering";
  EXPECT_EQ(hub().AddSubStateImmediately<SubB>(), pending) << "and stored for the next request";

  EXPECT_EQ(hub().AddSubState(UIStateType::Of<PlainState>()), nullptr) << "not a UI sub-state";
}

TEST_F(UIStateManagerTest, TheCloseLockHoldsUntilUnlockedOrTheStateIsRequestedAgain) {
  InputState& input = engine.Service<InputState>();
  hub().SetNextStateImmediately<Lobby>();
  Lobby& lobby = Current<Lobby>();
  lobby.AddPopup<P1>();
  UIStateManager::Send(EventName::SetLockClosePopup, true);
  Take();
  input.QueueKey(kBackKey, true);
  engine.Step();
  input.QueueKey(kBackKey, false);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Chain(lobby), "P1") << "neither the back key nor a close button";
  UIStateManager::Send(EventName::SetLockClosePopup, false);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Chain(lobby), "");

  // The lock is kept on the Lobby object and stays set while Battle runs. Requesting Lobby hands
  // back that same object and resets the lock at the request itself, before any step enters it.
  UIStateManager::Send(EventName::SetLockClosePopup, true);
  hub().SetNextStateImmediately<Battle>();
  ASSERT_TRUE(lobby.IsLockClosePopup);
  hub().SetNextState<Lobby>();
  EXPECT_EQ(hub().MainFSM->NextStatePtr(), &lobby);
  EXPECT_FALSE(lobby.IsLockClosePopup) << "a new request unlocks";
}

}  // namespace
}  // namespace qm
