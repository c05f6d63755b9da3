#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
  EXPECT_EQ(record->GetNumber(), -1);
  EXPECT_EQ(record->GetName(), "");
  EXPECT_TRUE(record->GetParametorList().empty());

  record->SetNumber(3).SetName("Castle").SetParameters(LogParameter<>::Create("LogParameter_B", 1));
  record->AddParametor(LogParameter<>::Create("LogParameter_C", 2.5)).InsertParametor(0, LogParameter<>::Create("LogParameter_A", "x"));
  record->InsertParametor(99, LogParameter<>::Create("LogParameter_D", 4.f));  // past the end: appended
  EXPECT_EQ(record->GetNumber(), 3);
  EXPECT_EQ(record->GetName(), "Castle");
  EXPECT_THAT(KeysOf(*record), ::testing::ElementsAre("LogParameter_A", "LogParameter_B", "LogParameter_C", "LogParameter_D"));

  record->SetParameters({LogParameter<>::Create("LogParameter_E", int64_t(1) << 40)});
  EXPECT_THAT(KeysOf(*record), ::testing::ElementsAre("LogParameter_E"));
}

TEST(LogDataTest, ParametersKeepTheirKindWith32BitValuesWidened) {
  auto integer = LogParameter<>::Create("LogParameter_A", 7);
  auto big = LogParameter<>::Create("LogParameter_A", int64_t(5'000'000'000));
  auto real = LogParameter<>::Create("LogParameter_A", 0.1f);
  auto text = LogParameter<>::Create("LogParameter_A", std::string("Knight"));
  static_assert(std::is_same_v<decltype(integer), decltype(big)>);
  static_assert(std::is_same_v<decltype(real), std::shared_ptr<const LogParameter<double>>>);
  EXPECT_EQ(integer->Value(), 7);
  EXPECT_EQ(big->Value(), 5'000'000'000);
  EXPECT_EQ(real->Value(), double(0.1f));
  EXPECT_EQ(text->Value(), "Knight");
}

TEST(LogDataTest, ACopyHasItsOwnListAndDisposeReleasesOnce) {
  std::unique_ptr<LogData> original = LogData::Create("LogEvent_Purchase_IAP");
  original->SetName("Starter").SetNumber(2).AddParametor(LogParameter<>::Create("LogParameter_A", 1));
  std::unique_ptr<LogData> copy = LogData::Create(*original);
  copy->AddParametor(LogParameter<>::Create("LogParameter_B", 2));
  EXPECT_EQ(copy->Key(), "LogEvent_Purchase_IAP");
  EXPECT_EQ(copy->GetName(), "Starter");
  EXPECT_EQ(copy->GetNumber(), 2);
  EXPECT_THAT(KeysOf(*original), ::testing::ElementsAre("LogParameter_A"));
  EXPECT_THAT(KeysOf(*copy), ::testing::ElementsAre("LogParameter_A", "LogParameter_B"));
  EXPECT_EQ(copy->GetParametorList()[0], original->GetParametorList()[0]);  // the same parameter object

  original->Dispose();
  original->Dispose();
  EXPECT_TRUE(original->IsDispose());
  EXPECT_TRUE(original->GetParametorList().empty());
  EXPECT_EQ(copy->GetParametorList().size(), 2u);  // the shared parameter lives on in the copy
  EXPECT_FALSE(LogData::Create(*original)->IsDispose());
}

}  // namespace
}  // namespace qm
