/*
 * Checks loading itself: which members of the asset become rows, in what order, when tables are
 * built, and how failures are reported. The first group feeds text straight to the tables of a
 * running engine. The second writes a real file to a temporary directory and goes through the
 * engine's content path, where the file must exist before the tables are initialized. There, log
 * callbacks collect what is reported, since content problems appear only as warnings while the
 * load succeeds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "data/table_data.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using TableLoaderTest = TableTest;

TEST_F(TableLoaderTest, RowsKeepFileOrderPerSchemaWhateverTheirKeys) {
  // Card and Stat rows are interleaved and the card keys are out of order, so grouping by schema
  // and keeping file order are both tested.
  Load(TableAsset().Row("Card_B", "Card").Row("Stat_1", "Stat").Row("Card_A", "Card").Row("Card_C", "Card"));
  EXPECT_THAT(KeysOf(TableData::GetTableCardDictionary()), ElementsAre("Card_B", "Card_A", "Card_C"));
  EXPECT_THAT(KeysOf(TableData::GetTableStatDictionary()), ElementsAre("Stat_1"));
}

TEST_F(TableLoaderTest, SchemaDefinitionsAndForeignSchemasAddNoRows) {
  // Only the last member is a card row. The others are a schema definition, a schema name in the
  // wrong case, a row without a schema, and a row of another schema.
  Load(TableAsset()
           .Raw("_tblSchema_Card", R"({"_tblSchema": "Card", "cost": "int"})")
           .Row("Card_lower", "card")
           .Raw("Card_none", R"({"cost": 4})")
           .Row("Reference_1", "Reference")
           .Row("Card_1", "Card"));
  EXPECT_THAT(KeysOf(TableData::GetTableCardDictionary()), ElementsAre("Card_1"));
  EXPECT_EQ(TableData::GetTableCardData("Card_lower"), nullptr);
  EXPECT_EQ(TableData::GetTableCardData("_tblSchema_Card"), nullptr);
  // The loader's count is wider than the tables: four of the five members count as rows although
  // just one became a card.
  EXPECT_EQ(tables().loader().RowCount(), 4u);
}

TEST_F(TableLoaderTest, AKeyWrittenTwiceIsListedOnceAndReadFromItsFirstRow) {
  // The asset builder does not merge equal keys, so the text really holds the key twice.
  Load(TableAsset().Row("Card_1", "Card", R"("cost": 1)").Row("Card_1", "Card", R"("cost": 2)"));
  ASSERT_EQ(TableData::GetTableCardDictionary().Count(), 1);
  EXPECT_EQ(TableData::GetTableCardData("Card_1")->cost, 1);
  TableReport report;
  // Loading accepts the repeated key without complaint; the problem shows up in this separate
  // check of the file.
  tables().loader().CheckFile(report);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].ToString(), "Card_1: item key written twice");
}

TEST_F(TableLoaderTest, AbsentAndEmptyKeysFindNothing) {
  Load(TableAsset().Row("Card_1", "Card"));
  EXPECT_EQ(TableData::GetTableCardData(""), nullptr);
  EXPECT_EQ(TableData::GetTableCardData("Card_2"), nullptr);
  // Keys are compared with their case, unlike the enum names inside a row.
  EXPECT_EQ(TableData::GetTableCardData("card_1"), nullptr);
  EXPECT_NE(TableData::GetTableCardData("Card_1"), nullptr);
}

TEST_F(TableLoaderTest, TablesAreBuiltOnFirstUseWithTheTablesTheirRowsRead) {
  Load(TableAsset()
           .Row("Stat_1", "Stat", R"("Hp": 10)")
           .Row("Character_1", "Character", R"("sling_type": "Stop")")
           .Row("Card_1", "Card", R"("card_type": "Character", "card_key": "Character_1", "stat_key": "Stat_1")")
           .Row("Localize_Common_1", "Localize", R"("en": "Hello")"));
  // Loading alone builds nothing. The lookups below are what trigger a build, so their order
  // decides the counts.
  EXPECT_EQ(tables().BuiltTableCount(), 0);
  ASSERT_NE(TableData::GetTableLocalizeData("Localize_Common_1"), nullptr);
  EXPECT_EQ(tables().BuiltTableCount(), 1);
  // A card builds the three stat tables and the characters on the way.
  ASSERT_NE(TableData::GetTableCardData("Card_1"), nullptr);
  // The 1 is the Localize table from before. The 5 are the card table itself and the four it
  // needs.
  EXPECT_EQ(tables().BuiltTableCount(), 1 + 5);
  tables().BuildAll();
  // Tables that were already built are not counted again, so the total is exactly the number of
  // tables.
  EXPECT_EQ(tables().BuiltTableCount(), TableData::kTableCount);
}

TEST_F(TableLoaderTest, AnotherLoadDropsTheTablesBuiltFromTheFirst) {
  Load(TableAsset().Row("Card_1", "Card", R"("cost": 1)"));
  ASSERT_NE(TableData::GetTableCardData("Card_1"), nullptr);
  Load(TableAsset().Row("Card_2", "Card", R"("cost": 2)"));
  EXPECT_EQ(TableData::GetTableCardData("Card_1"), nullptr);
  EXPECT_EQ(TableData::GetTableCardData("Card_2")->cost, 2);
}

TEST_F(TableLoaderTest, BadTextFailsNamingWhereAndLoadsNothing) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The first text has a trailing comma on its second line, hence the 2 in the expected position.
  // The second is valid JSON of the wrong kind and so has no position, and the empty text fails at
  // its very start.
  const Case cases[] = {
      {"{\n  \"Card_1\": {\"_tblSchema\": \"Card\",}\n}", "table asset fixture:2:"},
      {"[1, 2]", "table asset fixture: expected one JSON object, found array"},
      {"", "table asset fixture:1:1"},
  };
  for (const Case& c : cases) {
    TableLoadResult result = tables().LoadText(c.text, "fixture");
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_THAT(result.message, HasSubstr(c.message)) << c.text;
    EXPECT_FALSE(tables().loaded());
    // After a failed load the tables can still be asked, and they answer as empty.
    EXPECT_EQ(TableData::GetTableCardDictionary().Count(), 0);
  }
}

// Does not share the other fixture, whose engine is created before a test can choose its content
// directory. Here each test makes its own engine once the path is known.
class TableInitializeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs that happen at the same time out of each other's
    // files.
    dir = std::filesystem::temp_directory_path() / ("qm_tables_" + std::to_string(getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "tbl_data");
    // The tests provoke errors and warnings on purpose, so echoing is off until TearDown turns it
    // on again.
    Log::SetEcho(false);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Log::SetEcho(true);
  }
  static EngineConfig Config(const std::filesystem::path& contentDir) {
    EngineConfig config;
    config.contentDir = contentDir.string();
    return config;
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything reads it. Writing again replaces the earlier content.
  void Write(const std::string& text) { std::ofstream(dir / "tbl_data" / "tbl_data.json") << text; }

  std::filesystem::path dir;
};

TEST_F(TableInitializeTest, LoadsTheAssetThroughTheEngineContentOnce) {
  Write(TableAsset().Row("Card_1", "Card", R"("cost": 3)").Text());
  Engine engine(Config(dir));
  TableLoadResult first = Data::InitializeTableData();
  ASSERT_TRUE(first.ok) << first.message;
  EXPECT_TRUE(Data::Tables().isInitializeDB());
  EXPECT_EQ(TableData::GetTableCardData("Card_1")->cost, 3);
  // A second call does not read the file again.
  Write(TableAsset().Row("Card_2", "Card").Text());
  EXPECT_TRUE(Data::InitializeTableData().ok);
  EXPECT_NE(TableData::GetTableCardData("Card_1"), nullptr);
  EXPECT_EQ(TableData::GetTableCardData("Card_2"), nullptr);
}

TEST_F(TableInitializeTest, AMissingAssetStopsWithTheFileNamedAndIsLoggedOnce) {
  std::vector<std::string> errors;
  int id = Log::AddCallback([&errors](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Error) errors.emplace_back(text);
  });
  // This directory is never created, so opening the asset must fail.
  Engine engine(Config(dir / "elsewhere"));
  TableLoadResult result = Data::InitializeTableData();
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.message, HasSubstr("tbl_data.json: cannot open file"));
  // A repeated call fails again, but the count below shows that it adds no second error to the
  // log.
  EXPECT_FALSE(Data::InitializeTableData().ok);
  EXPECT_EQ(errors.size(), 1u);
  // The callback holds a reference to the local list, so it is removed before the list goes away.
  // The checks above do not end the test early, which would skip this line.
  Log::RemoveCallback(id);
}

TEST_F(TableInitializeTest, ContentProblemsAreWarnedWithoutStoppingTheLoad) {
  Write(TableAsset().Row("Card_1", "Card", R"("cost": "three", "costs": 3)").Text());
  std::vector<std::string> warnings;
  int id = Log::AddCallback([&warnings](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning) warnings.emplace_back(text);
  });
  Engine engine(Config(dir));
  EXPECT_TRUE(Data::InitializeTableData().ok);
  Log::RemoveCallback(id);
  // The warnings are joined so that the checks depend neither on their order nor on how many there
  // are.
  std::string all;
  for (const std::string& w : warnings) all += w + "\n";
  EXPECT_THAT(all, HasSubstr("Card_1.cost: expected a 32-bit integer, found string"));
  EXPECT_THAT(all, HasSubstr("Card_1.costs: no such column in Card"));
  // A value of the wrong type leaves the column at 0 while the row itself stays usable.
  EXPECT_EQ(TableData::GetTableCardData("Card_1")->cost, 0);
}

}  // namespace
}  // namespace qm::testing
