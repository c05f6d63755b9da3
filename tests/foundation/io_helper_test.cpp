// Record files by path type.
#include "foundation/io_helper.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"

namespace qm {
namespace {

class IOHelperTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test runs that overlap apart. The device path is set
  // here so that ePathType::Device leads into this folder before a test builds a path.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("qm_io_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine.device().persistentDataPath = dir.string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  Engine engine;
  std::filesystem::path dir;
};

TEST_F(IOHelperTest, PathsByType) {
  // The first argument is either a folder name or a path type, and the .bytes ending is added in
  // both cases.
  EXPECT_EQ(IOHelper::GetFileFullPath("Level", "stage1"), "Level/stage1.bytes");
  EXPECT_EQ(IOHelper::GetFileFullPath(ePathType::ResourceLevel, "stage1"), "Level/stage1.bytes");
  EXPECT_EQ(IOHelper::GetFileFullPath(ePathType::Device, "a"), dir.string() + "/a.bytes");
}

TEST_F(IOHelperTest, SaveLoadAndDelete) {
  std::string record = "unchanged";
  // A failed load returns false and leaves the caller's string as it was, so a default set
  // beforehand survives.
  EXPECT_FALSE(IOHelper::LoadFile(ePathType::Device, "missing", record));
  EXPECT_EQ(record, "unchanged");
  // The text holds a character outside ASCII to check that it comes back unchanged.
  ASSERT_TRUE(IOHelper::SaveFile(ePathType::Device, "save", "{\"level\":3} é"));
  ASSERT_TRUE(IOHelper::LoadFile(ePathType::Device, "save", record));
  EXPECT_EQ(record, "{\"level\":3} é");
  IOHelper::DeleteData(ePathType::Device, "save");
  EXPECT_FALSE(std::filesystem::exists(dir / "save.bytes"));
  IOHelper::DeleteData(ePathType::Device, "save");  // already gone: nothing
}

TEST_F(IOHelperTest, ADamagedFileReadsAsNoRecord) {
  // The stream is a temporary that closes at the end of this statement, so the text is in the file
  // before LoadFile opens it.
  std::ofstream(dir / "bad.bytes") << "not a record";
  std::string record = "kept";
  EXPECT_FALSE(IOHelper::LoadFile(dir.string(), "bad", record));
  EXPECT_EQ(record, "kept");
}

}  // namespace
}  // namespace qm
