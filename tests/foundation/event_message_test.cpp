// Parameter sets and pooled messages: exact-type tests and casts, pooling,
// answers, and the handle that returns each message once.
#include "foundation/event_message.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "foundation/event_receiver.h"
#include "foundation/message_recorder.h"

namespace qm {
namespace {

// Even pointer types related by inheritance count as different item types in a record; this pair
// exists to show that.
struct BaseCard {
  virtual ~BaseCard() = default;
};
struct Card : BaseCard {};

TEST(EventParamTest, LengthIsTheNumberOfItemsWhateverTheyHold) {
  EXPECT_EQ(CreateEventParam(0)->Length(), 1);
  EXPECT_EQ(CreateEventParam(0, 0)->Length(), 2);
  EXPECT_EQ(CreateEventParam(false, 0, 0.0f)->Length(), 3);
  // A null item still counts toward the length here, unlike in MakeParamSet, where a lone null
  // gives no set at all.
  EXPECT_EQ(CreateEventParam(nullptr, 0, 0, 0)->Length(), 4);
  EXPECT_EQ(CreateEventParam(0, 0, 0, 0, std::string()) ->Length(), 5);
  EXPECT_EQ(CreateEventParam(0, 0, 0, 0, 0, static_cast<Card*>(nullptr))->Length(), 6);
}

TEST(EventParamTest, IsTypeTestsTheExactRecordType) {
  ParamSet oneInt = CreateEventParam(3);
  ParamSet twoInts = CreateEventParam(1, 2);
  Card card;
  // The declared type of the argument fixes the record type. Both sets hold the address of the
  // same card, but this one is recorded as BaseCard* and the next as Card*, and neither passes for
  // the other.
  ParamSet asBase = CreateEventParam(static_cast<BaseCard*>(&card));
  ParamSet asCard = CreateEventParam(&card);
  struct Case {
    const char* what;
    bool got;
    bool want;
  } cases[] = {
      {"int as int", IsType<int>(oneInt), true},
      {"int as bool", IsType<bool>(oneInt), false},
      {"int as int,int", IsType<int, int>(oneInt), false},
      {"int,int as int,int", IsType<int, int>(twoInts), true},
      {"null", IsType<bool>(ParamSet()), false},
      {"base-typed record as card", IsType<Card*>(asBase), false},
      {"card-typed record as base", IsType<BaseCard*>(asCard), false},
      {"card-typed record as card", IsType<Card*>(asCard), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(EventParamTest, CastGivesTheRecordOrNullForAnotherTypeOrNull) {
  ParamSet set = CreateEventParam(4, std::string("x"));
  // The record belongs to the set, so this pointer is good only while the set is alive.
  const auto* record = Cast<int, std::string>(set);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->item1, 4);
  EXPECT_EQ(record->item2, "x");
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((Cast<int, int>(set)), nullptr);
  EXPECT_EQ(Cast<bool>(ParamSet()), nullptr);
}

// MakeParamSet wraps one value in a one-item set, with two exceptions. A value that is already a
// set comes back as it is, not nested in another. A null raw pointer, shared pointer or C string
// becomes a null set, so a receiver sees no parameters instead of one null item.
TEST(EventParamTest, TheOneValueRulePassesSetsThroughAndDropsNullPointers) {
  ParamSet set = CreateEventParam(1);
  EXPECT_EQ(MakeParamSet(set), set) << "the very same set";
  auto typed = CreateEventParam(2, 3);
  EXPECT_EQ(MakeParamSet(typed).get(), typed.get());
  EXPECT_EQ(MakeParamSet(static_cast<Card*>(nullptr)), nullptr);
  EXPECT_EQ(MakeParamSet(nullptr), nullptr);
  EXPECT_EQ(MakeParamSet(std::shared_ptr<Card>()), nullptr);
  EXPECT_TRUE(IsType<float>(MakeParamSet(0.5f)));
  EXPECT_TRUE(IsType<std::string>(MakeParamSet("text"))) << "C strings are kept as strings";
  EXPECT_EQ(MakeParamSet(static_cast<const char*>(nullptr)), nullptr);
  Card card;
  EXPECT_TRUE(IsType<Card*>(MakeParamSet(&card)));
}

class EventMessageTest : public ::testing::Test {
 protected:
  Engine engine;
  // Declared after the engine, so the engine exists before the manager is asked for its pool.
  // Clearing the manager gives it another pool, and this reference does not follow.
  EventMessagePool& pool = *EventMessageManager::Instance().pool;
};

TEST_F(EventMessageTest, ARemovedMessageComesBackEmptyAndIsReused) {
  // Kept only as an address to compare with. Once the block ends the message belongs to the pool
  // again and must not be used through this pointer.
  EventMessage* first = nullptr;
  {
    MessageHandle msg = EventMessageManager::CreateMessage("OnGold", CreateEventParam(5));
    first = msg.get();
    msg->Response(CreateEventParam(true));
    // One item was passed in, so index 0 exists and index 1 does not.
    EXPECT_TRUE(msg->IsInParam(0));
    EXPECT_FALSE(msg->IsInParam(1));
    EXPECT_TRUE(msg->IsOutParam(0));
  }  // the end of the handle returns it
  EXPECT_EQ(pool.Count(), 1);
  MessageHandle again = EventMessageManager::CreateMessage("OnGem");
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(again->Msg, "OnGem");
  EXPECT_EQ(again->InParams, nullptr);
  EXPECT_EQ(again->OutParams, nullptr) << "no answer left from its last use";
  EXPECT_FALSE(again->IsOutParam(0));
}

TEST_F(EventMessageTest, AHandleReturnsItsMessageExactlyOnce) {
  MessageHandle msg = EventMessageManager::CreateMessage("OnGold");
  MessageHandle moved = std::move(msg);
  // The move left msg empty, so only moved can return the message. The second Remove finds nothing
  // to give back, and the count stays at 1.
  moved.Remove();
  moved.Remove();
  EXPECT_EQ(pool.Count(), 1);
  // This takes the one pooled message, so the pool is empty when B is asked for and B needs a new
  // one. Assigning B then returns A, which brings the count back to 1.
  MessageHandle other = EventMessageManager::CreateMessage("A");
  other = EventMessageManager::CreateMessage("B");  // the first goes back as it is replaced
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(other->Msg, "B");
}

TEST_F(EventMessageTest, AMessageOutlivingItsManagerStillGoesBackSafely) {
  MessageHandle held = EventMessageManager::CreateMessage("OnGold");
  // Held weakly so that the test itself does not keep the old pool alive. It must outlast the
  // manager's Clear on the strength of the message still out, or the lock at the end would find
  // nothing.
  std::weak_ptr<EventMessagePool> oldPool = EventMessageManager::Instance().pool;
  EventMessageManager::Instance().Clear();
  EXPECT_NE(EventMessageManager::Instance().pool, oldPool.lock());
  held.Remove();
  EXPECT_EQ(oldPool.lock()->Count(), 1);
}

// A question: dispatched without automatic removal; the handler that knows
// writes a one-item bool record, and only that reads as yes.
TEST_F(EventMessageTest, QuestionsAreAnsweredInTheMessageAndUnansweredOnesMeanNo) {
  MessageRecorder receiver;
  receiver.onMessage = [](EventMessage& m) {
    if (m.Msg == "OnCheckCardUpgrade") m.Response(CreateEventParam(true));
    if (m.Msg == "OnCheckOther") m.Response(CreateEventParam(1));
  };
  auto isYes = [](const MessageHandle& m) {
    // The order matters: an empty handle must not be read, and Cast gives null for any other
    // record type, so item1 may be reached only after the type test has passed.
    return m && IsType<bool>(m->OutParams) && Cast<bool>(m->OutParams)->item1;
  };
  // With false, OnEvent hands the message back after dispatch so that the asker can read
  // OutParams. The message goes to the pool when this handle is let go.
  MessageHandle answered = receiver.OnEvent(EventMessageManager::CreateMessage("OnCheckCardUpgrade"), false);
  EXPECT_TRUE(isYes(answered));
  MessageHandle wrongShape = receiver.OnEvent(EventMessageManager::CreateMessage("OnCheckOther"), false);
  EXPECT_FALSE(isYes(wrongShape));
  MessageHandle unanswered = receiver.OnEvent(EventMessageManager::CreateMessage("OnCheckCardUse"), false);
  ASSERT_TRUE(unanswered);
  EXPECT_EQ(unanswered->OutParams, nullptr);
  EXPECT_FALSE(isYes(unanswered));
  EXPECT_EQ(pool.Count(), 0) << "the asker still owns all three";
  // With true the message goes to the pool after dispatch and the handle that comes back is empty.
  // The three questions are still held, so the count rises from 0 to just 1.
  EXPECT_FALSE(receiver.OnEvent(EventMessageManager::CreateMessage("OnGold"), true)) << "auto-removed";
  EXPECT_EQ(pool.Count(), 1);
}

}  // namespace
}  // namespace qm
