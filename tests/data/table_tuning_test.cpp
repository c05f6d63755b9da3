/*
 * Checks the tuning rows that are read by key: single values, names, and lists of either. An
 * absent key gives zero, an empty text or null instead of an error. Lists of names can also be
 * read as enums, which swaps the stored row for a parsed one under the same key. The tests hold on
 * to pointers across such swaps to show that earlier rows stay alive.
 */
#include <gtest/gtest.h>

#include "data/table_data.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

// SetUp loads the rows again for each test. Typed reads replace rows in the shared tables, so a
// test must not start from what another one left there.
class TableTuningTest : public TableTest {
 protected:
  void SetUp() override {
    // DefineValueList_NONE has a text where a list belongs, so its row exists without a list.
    // DefineNameList_A mixes upper and lower case and has "Defense", which is a member of one of
    // the enums read below but not of the other.
    Load(TableAsset()
             .Row("DefineValue_PLAY", "DefineValue", R"("value": 180)")
             .Row("DefineValueList_RANGE", "DefineValueList", R"("list": [1, 2.5])")
             .Row("DefineValueList_NONE", "DefineValueList", R"("list": "none")")
             .Row("DefineName_TURRET", "DefineName", R"("value": "Action_1")")
             .Row("DefineNameList_A", "DefineNameList", R"("list": ["Melee", "long", "Defense"])")
             .Row("DefineNameList_B", "DefineNameList", R"("list": ["x", "y", "z"])"));
  }
};

TEST_F(TableTuningTest, AbsentKeysGiveZeroEmptyOrNull) {
  EXPECT_EQ(TableData::GetDefineValue("DefineValue_PLAY"), 180);
  EXPECT_EQ(TableData::GetDefineValue("DefineValue_MISSING"), 0);
  EXPECT_EQ(TableData::GetDefineName("DefineName_TURRET"), "Action_1");
  EXPECT_EQ(TableData::GetDefineName("DefineName_MISSING"), "");
  ASSERT_NE(TableData::GetDefineValueList("DefineValueList_RANGE"), nullptr);
  EXPECT_THAT(*TableData::GetDefineValueList("DefineValueList_RANGE"), ElementsAre(1.f, 2.5f));
  EXPECT_EQ(TableData::GetDefineValueList("DefineValueList_MISSING"), nullptr);
  EXPECT_EQ(TableData::GetDefineValueList("DefineValueList_NONE"), nullptr);  // a row without a list
  EXPECT_EQ(TableData::GetDefineNameList("DefineNameList_MISSING"), nullptr);
  // A key of one kind asked of another reader is absent there.
  EXPECT_EQ(TableData::GetDefineValueList("DefineValue_PLAY"), nullptr);
  EXPECT_EQ(TableData::GetDefineValue("DefineName_TURRET"), 0);
}

TEST_F(TableTuningTest, NameListElementsOutsideTheListAreEmpty) {
  struct Case {
    const char* key;
    int index;
    const char* text;
  };
  // The list has three elements, so 2 is the last valid index; 3 and -1 give an empty text, as a
  // missing key does.
  const Case cases[] = {{"DefineNameList_B", 0, "x"},
                        {"DefineNameList_B", 2, "z"},
                        {"DefineNameList_B", 3, ""},
                        {"DefineNameList_B", -1, ""},
                        {"DefineNameList_MISSING", 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(TableData::GetDefineNameList(c.key, c.index), c.text) << c.key << c.index;
}

TEST_F(TableTuningTest, TypedNameListsParseOnceAndKeepTheTextRowReadableInPlace) {
  const std::vector<std::string>* texts = TableData::GetDefineNameList("DefineNameList_A");
  ASSERT_NE(texts, nullptr);
  // The first typed read parses the texts and puts a typed row in place of the text row.
  const std::vector<eCardDeckType>* decks = TableData::GetDefineNameList<eCardDeckType>("DefineNameList_A");
  ASSERT_NE(decks, nullptr);
  // Case does not matter; the misspelt "Defense" (the member is Defence) is None.
  EXPECT_THAT(*decks, ElementsAre(eCardDeckType::Melee, eCardDeckType::Long, eCardDeckType::None));
  // The same pointer comes back, so a second read as the same type does not parse again.
  EXPECT_EQ(TableData::GetDefineNameList<eCardDeckType>("DefineNameList_A"), decks);
  // The text list of the replaced row stays valid for whoever holds it.
  EXPECT_THAT(*texts, ElementsAre("Melee", "long", "Defense"));
  // Reading as text after the swap still gives the texts as written, "long" and "Defense", not the
  // names of the parsed members.
  EXPECT_THAT(*TableData::GetDefineNameList("DefineNameList_A"), ElementsAre("Melee", "long", "Defense"));
  EXPECT_EQ(TableData::GetDefineNameList("DefineNameList_A", 1), "long");
  // The swap keeps the key and its place, so walking the dictionary neither loses nor doubles the
  // row.
  EXPECT_THAT(KeysOf(TableData::GetTableDefineNameListDictionary()),
              ElementsAre("DefineNameList_A", "DefineNameList_B"));
  EXPECT_EQ(TableData::GetDefineNameList<eCardDeckType>("DefineNameList_MISSING"), nullptr);
}

TEST_F(TableTuningTest, ReadingAListAsAnotherTypeReplacesTheRowAgain) {
  const auto* asDecks = TableData::GetTableDefineNameListData<eCardDeckType>("DefineNameList_A");
  const auto* asRoles = TableData::GetTableDefineNameListData<eRoleType>("DefineNameList_A");
  ASSERT_NE(asRoles, nullptr);
  // Only "Defense" is a member of eRoleType, so the two deck names become None.
  EXPECT_THAT(*asRoles->list, ElementsAre(eRoleType::None, eRoleType::None, eRoleType::Defense));
  // The earlier typed row stays alive, and reading it as decks again parses anew.
  EXPECT_EQ(asDecks->list->front(), eCardDeckType::Melee);
  const auto* again = TableData::GetTableDefineNameListData<eCardDeckType>("DefineNameList_A");
  // Comparing addresses is sound because the first row still exists; had it been freed, the new
  // row could have landed at the same address.
  EXPECT_NE(again, asDecks);
  EXPECT_EQ(again->list->at(1), eCardDeckType::Long);
}

}  // namespace
}  // namespace qm::testing
