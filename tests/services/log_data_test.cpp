/*
 * Exercises the life of a log record: created with a key, filled through chained setters, copied,
 * disposed, and handed back to a pool that later `Create` calls draw from. The pool is shared by
 * the whole process and keeps its records from one test to the next. Tests that count its records
 * or compare addresses therefore drain it first and hold on to what they drained. Parameters are
 * shared objects, so their reference counts show whether a record has really let go of them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "services/log_data.h"

namespace qm {
namespace {

std::vector<std::string> KeysOf(const LogData& record) {
  std::vector<std::string> keys;
  for (const LogParameterPtr& p : record.GetParametorList()) keys.push_back(p->Key());
  return keys;
}

TEST(LogDataTest, ANewRecordHasNoSuffixesAndTheSettersChain) {
  std::unique_ptr<LogData> record = LogData::Create("LogEvent_Achieve_Arena");
  EXPECT_EQ(record->Key(), "LogEvent_Achieve_Arena");
  // -1 stands for "no number"; 0 cannot, as it is a number an event may carry.
  EXPECT_EQ(record->GetNumber(), -1);
  EXPECT_EQ(record->GetName(), "");
  EXPECT_TRUE(record->GetParametorList().empty());

  // Built out of order on purpose: B is set, C appended, A inserted at 0, and index 99 in a list
  // of three puts D at the end, giving A, B, C, D.
  record->SetNumber(3).SetName("Castle").SetParameters(LogParameter<>::Create("LogParameter_B", 1));
  record->AddParametor(LogParameter<>::Create("LogParameter_C", 2.5)).InsertParametor(0, LogParameter<>::Create("LogParameter_A", "x"));
  record->InsertParametor(99, LogParameter<>::Create("LogParameter_D", 4.f));  // past the end: appended
  EXPECT_EQ(record->GetNumber(), 3);
  EXPECT_EQ(record->GetName(), "Castle");
  EXPECT_THAT(KeysOf(*record), ::testing::ElementsAre("LogParameter_A", "LogParameter_B", "LogParameter_C", "LogParameter_D"));

  // Setting replaces the list instead of adding to it, so the four earlier parameters are gone.
  record->SetParameters({LogParameter<>::Create("LogParameter_E", int64_t(1) << 40)});
  EXPECT_THAT(KeysOf(*record), ::testing::ElementsAre("LogParameter_E"));
}

TEST(LogDataTest, ParametersKeepTheirKindWith32BitValuesWidened) {
  auto integer = LogParameter<>::Create("LogParameter_A", 7);
  auto big = LogParameter<>::Create("LogParameter_A", int64_t(5'000'000'000));
  auto real = LogParameter<>::Create("LogParameter_A", 0.1f);
  auto text = LogParameter<>::Create("LogParameter_A", std::string("Knight"));
  // `int` and `int64_t` yield one parameter type, and `float` yields the `double` one, so code
  // reading parameters has no separate 32-bit kinds to handle.
  static_assert(std::is_same_v<decltype(integer), decltype(big)>);
  static_assert(std::is_same_v<decltype(real), std::shared_ptr<const LogParameter<double>>>);
  EXPECT_EQ(integer->Value(), 7);
  EXPECT_EQ(big->Value(), 5'000'000'000);
  // Widening keeps the float's rounding: `double(0.1f)` is not equal to the literal `0.1`, so the
  // expected value goes through float too.
  EXPECT_EQ(real->Value(), double(0.1f));
  EXPECT_EQ(text->Value(), "Knight");
}

TEST(LogDataTest, ACopyHasItsOwnListAndDisposeReleasesOnce) {
  std::unique_ptr<LogData> original = LogData::Create("LogEvent_Purchase_IAP");
  original->SetName("Starter").SetNumber(2).AddParametor(LogParameter<>::Create("LogParameter_A", 1));
  std::unique_ptr<LogData> copy = LogData::Create(*original);
  // Adding to the copy must leave the original with one parameter; a shared list would show B in
  // both.
  copy->AddParametor(LogParameter<>::Create("LogParameter_B", 2));
  EXPECT_EQ(copy->Key(), "LogEvent_Purchase_IAP");
  EXPECT_EQ(copy->GetName(), "Starter");
  EXPECT_EQ(copy->GetNumber(), 2);
  EXPECT_THAT(KeysOf(*original), ::testing::ElementsAre("LogParameter_A"));
  EXPECT_THAT(KeysOf(*copy), ::testing::ElementsAre("LogParameter_A", "LogParameter_B"));
  EXPECT_EQ(copy->GetParametorList()[0], original->GetParametorList()[0]);  // the same parameter object

  original->Dispose();
  // A second call must change nothing: the record stays disposed and the copy keeps its two
  // parameters.
  original->Dispose();
  EXPECT_TRUE(original->IsDispose());
  EXPECT_TRUE(original->GetParametorList().empty());
  EXPECT_EQ(copy->GetParametorList().size(), 2u);  // the shared parameter lives on in the copy
  // The disposed state is not copied; a record made from a disposed one is usable.
  EXPECT_FALSE(LogData::Create(*original)->IsDispose());
}

// Takes every record the pool holds, so the next Create makes or reuses only
// what the test itself gives back.
std::vector<std::unique_ptr<LogData>> DrainPool() {
  std::vector<std::unique_ptr<LogData>> held;
  while (LogData::PoolCount() > 0) held.push_back(LogData::Create(""));
  // The caller has to keep this vector alive for the whole test, since destroying a record puts it
  // back into the pool.
  return held;
}

TEST(LogDataTest, ARecordLetGoIsReusedAsNewAndItsParametersAreReleasedAtOnce) {
  std::vector<std::unique_ptr<LogData>> held = DrainPool();
  LogParameterPtr parameter = LogParameter<>::Create("LogParameter_A", 1);
  std::unique_ptr<LogData> record = LogData::Create("LogEvent_Purchase_IAP");
  record->SetName("Starter").SetNumber(4).AddParametor(parameter);
  // Kept only to compare addresses after the record has gone back to the pool; it is not
  // dereferenced.
  LogData* address = record.get();
  record.reset();
  EXPECT_EQ(LogData::PoolCount(), 1);
  // The count of one is the test's own pointer. Parameters have to be released when the record
  // enters the pool, not when it is next taken out.
  EXPECT_EQ(parameter.use_count(), 1) << "a pooled record holds no parameters";

  std::unique_ptr<LogData> reused = LogData::Create("LogEvent_Achieve_Arena");
  EXPECT_EQ(reused.get(), address);
  EXPECT_EQ(reused->Key(), "LogEvent_Achieve_Arena");
  EXPECT_EQ(reused->GetNumber(), -1);
  EXPECT_EQ(reused->GetName(), "");
  EXPECT_TRUE(reused->GetParametorList().empty());
  EXPECT_FALSE(reused->IsDispose());

  // Remove gives it back now; a copy is taken from the pool as well.
  reused->SetName("Old");
  LogData::Remove(std::move(reused));
  EXPECT_EQ(LogData::PoolCount(), 1);
  // Takes the only pooled record, the one last named "Old". The copy's empty name further down
  // shows that the old name did not survive the reuse.
  std::unique_ptr<LogData> source = LogData::Create("LogEvent_Get_Skin");
  EXPECT_EQ(source.get(), address);
  source->SetNumber(2).AddParametor(parameter);
  std::unique_ptr<LogData> copy = LogData::Create(*source);
  EXPECT_EQ(copy->GetNumber(), 2);
  EXPECT_EQ(copy->GetName(), "");
  EXPECT_EQ(copy->GetParametorList().size(), 1u);
  // Null is accepted and adds nothing to the pool, which stays at 0.
  LogData::Remove(nullptr);
  EXPECT_EQ(LogData::PoolCount(), 0);
}

TEST(LogDataTest, RecordsLetGoOnAnotherThreadComeBackInTheOrderTheyWent) {
  std::vector<std::unique_ptr<LogData>> held = DrainPool();
  std::vector<std::unique_ptr<LogData>> records;
  std::vector<LogData*> order;
  for (int i = 0; i < 20; ++i) {
    records.push_back(LogData::Create("LogEvent_Achieve_Arena"));
    order.push_back(records.back().get());
  }
  // Joining before the pool is read makes sure that all 20 records have been returned.
  std::thread([&] { records.clear(); }).join();
  ASSERT_EQ(LogData::PoolCount(), 20);
  // The pool works first in, first out. Each temporary goes back behind the others at the end of
  // its check, so the next `Create` gives the next oldest; a last in, first out pool would hand
  // back the same record each time.
  for (LogData* expected : order) EXPECT_EQ(LogData::Create("").get(), expected);
}

}  // namespace
}  // namespace qm
