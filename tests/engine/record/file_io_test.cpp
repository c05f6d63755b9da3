/*
 * Checks reading whole files and replacing them atomically, using real files in a temporary
 * folder. Each test works in a folder named after itself, which is emptied before it and removed
 * after it. The writer is expected to go through a temporary named like the target plus .tmp, so
 * the tests look for leftovers under that name and also occupy it to force a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/record/file_io.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qm_file_io_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before TearDown may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(FileIoTest, MissingFileIsNotFoundRatherThanDamage) {
  FileReadResult r = ReadWholeFile(PathOf("key_user.bin"));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.not_found);
  EXPECT_NE(r.error.find("key_user.bin"), std::string::npos);

  // A directory in its place is an error, but not "not found".
  fs::create_directories(dir_ / "taken");
  r = ReadWholeFile(PathOf("taken"));
  EXPECT_FALSE(r.ok);
}

TEST_F(FileIoTest, AtomicWriteReplacesAndReadsBackBinary) {
  const std::string path = PathOf("key_user.bin");
  // The length is explicit because the first byte is zero, which would otherwise make the string
  // empty.
  std::string first("\x00\x01\xFF old", 7);
  ASSERT_TRUE(WriteFileAtomic(path, first).ok);
  FileReadResult r = ReadWholeFile(path);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.data, first);

  std::string big(300000, 'x');
  // A zero byte in the middle must not end the data.
  big[12345] = '\0';
  FileWriteResult w = WriteFileAtomic(path, big);
  ASSERT_TRUE(w.ok) << w.error;
  r = ReadWholeFile(path);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.data, big);
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  // Writing nothing is a valid replacement: the 300000 bytes before it must be gone.
  ASSERT_TRUE(WriteFileAtomic(path, "").ok);
  EXPECT_EQ(ReadWholeFile(path).data, "");
}

TEST_F(FileIoTest, FailedWritesLeaveTheOldFileWhole) {
  const std::string path = PathOf("key_user.bin");
  ASSERT_TRUE(WriteFileAtomic(path, "old profile").ok);

  // The temporary cannot be created.
  fs::create_directories(path + ".tmp");
  // A directory now holds the temporary's name, so the write fails before the target is touched.
  FileWriteResult w = WriteFileAtomic(path, "new profile");
  EXPECT_FALSE(w.ok);
  EXPECT_NE(w.error.find(".tmp"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(path).data, "old profile");
  fs::remove_all(path + ".tmp");

  // The rename cannot replace the target: the temporary is cleaned up.
  const std::string blocked = PathOf("blocked");
  // The child keeps the directory from being empty, since a rename may replace an empty one on
  // some systems.
  fs::create_directories(fs::path(blocked) / "child");
  w = WriteFileAtomic(blocked, "data");
  EXPECT_FALSE(w.ok);
  EXPECT_FALSE(fs::exists(blocked + ".tmp"));
  EXPECT_TRUE(fs::is_directory(blocked));

  // The folder does not exist.
  w = WriteFileAtomic(PathOf("no/such/dir/file.bin"), "data");
  EXPECT_FALSE(w.ok);
}

}  // namespace
}  // namespace qm
