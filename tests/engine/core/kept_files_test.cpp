// Files kept aside and temporaries left by a killed run: a kept file never
// replaces an earlier one, the same bytes are kept once, and a start clears
// the temporaries of the data folder before anything writes there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/durable_file.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class KeptFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs in parallel, and tests of one run, out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("qm_kept_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "services");
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, closed at the end of the statement, so the bytes are written out
  // before the next call looks at the file.
  void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  // Lists one level only, folders included, which is why "services" is among the expected names.
  // Directory order is unspecified, so the names are sorted before they are compared.
  std::vector<std::string> Files(const fs::path& in) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(in)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(KeptFilesTest, KeptNamesAreNumberedAndTheSameBytesAreFoundAgain) {
  const std::string file = (dir / "state.json").string();
  EXPECT_EQ(FreeKeptName(file, "damaged"), file + ".damaged");
  // An empty string means that no kept copy has these bytes.
  EXPECT_EQ(FindKeptCopy(file, "damaged", "first"), "");
  Write(file + ".damaged", "first");
  // The plain suffix is used first and numbers start at 1, so with .damaged and .damaged.1 both
  // taken the next free name is .damaged.2.
  EXPECT_EQ(FreeKeptName(file, "damaged"), file + ".damaged.1");
  Write(file + ".damaged.1", "second");
  EXPECT_EQ(FreeKeptName(file, "damaged"), file + ".damaged.2");
  EXPECT_EQ(FindKeptCopy(file, "damaged", "first"), file + ".damaged");
  EXPECT_EQ(FindKeptCopy(file, "damaged", "second"), file + ".damaged.1");
  EXPECT_EQ(FindKeptCopy(file, "damaged", "secon"), "") << "same length or bytes only";
  EXPECT_EQ(FindKeptCopy(file, "repaired", "first"), "") << "another suffix is another kind of copy";
}

TEST_F(KeptFilesTest, AStartRemovesTheTemporariesAKilledRunLeft) {
  Write(dir / "prefs.txt.tmp", "half");
  // Only the last ending counts: a name with .new before .tmp is removed as well, while notes.tmpl
  // below stays because .tmpl is a different ending.
  Write(dir / "key_user.bin.new.tmp", "half");
  Write(dir / "services" / "store_ledger.json.tmp", "half");
  Write(dir / "prefs.txt", "i\tk\t1\n");
  Write(dir / "key_user.bin", "whole");
  Write(dir / "notes.tmpl", "not a temporary");
  {
    // The block destroys the engine before the folder is listed, so the list also reflects
    // whatever its shutdown does there.
    EngineConfig config;
    config.dataDir = dir.string();
    Engine engine(config);
    // Reading 1 back shows that the value came from the finished prefs.txt and that the
    // half-written temporary beside it did no harm.
    EXPECT_EQ(engine.prefs().GetInt("k"), 1);
  }
  EXPECT_EQ(Files(dir), (std::vector<std::string>{"key_user.bin", "notes.tmpl", "prefs.txt", "services"}));
  EXPECT_TRUE(Files(dir / "services").empty());
  EXPECT_EQ(RemoveStaleTemporaries(""), 0) << "a run without a data folder has none";
}

}  // namespace
}  // namespace qm
