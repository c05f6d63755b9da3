// How the preferences file is saved: atomically, and a save that fails (a
// full disk) leaves the old file and no temporary behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/preferences.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PreferencesSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qm_prefs_save_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    path = dir / "prefs.txt";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir, path;
};

TEST_F(PreferencesSaveTest, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
  Preferences prefs(path.string());
  prefs.SetInt("Terms", 1);
  ASSERT_TRUE(prefs.Save());
  const std::string saved = Read(path);
  // Every write into the temporary now fails as on a full disk.
  fs::create_symlink("/dev/full", path.string() + ".tmp");
  prefs.SetString("CloudSaveTime", std::string(100000, 'x'));
  EXPECT_FALSE(prefs.Save());
  EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".tmp"))) << "no temporary is left behind";
  EXPECT_EQ(Read(path), saved);
  // Space again: the next save goes through.
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(path.string()).GetString("CloudSaveTime").size(), 100000u);
  for (const auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "prefs.txt");
}

TEST_F(PreferencesSaveTest, ASaveReplacesTheFileWholeAndKeepsNoTemporary) {
  Preferences prefs(path.string());
  prefs.SetInt("A", 1);
  ASSERT_TRUE(prefs.Save());
  // A stale temporary of a save cut short is simply replaced.
  std::ofstream(path.string() + ".tmp") << "half";
  prefs.SetInt("B", 2);
  ASSERT_TRUE(prefs.Save());
  Preferences again(path.string());
  EXPECT_EQ(again.GetInt("A"), 1);
  EXPECT_EQ(again.GetInt("B"), 2);
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

}  // namespace
}  // namespace qm
