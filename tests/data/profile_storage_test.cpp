/*
 * Checks how ProfileStorage keeps a profile in a main file, a backup and a pending file, and what
 * a load makes of several mixes of them. The tests write straight to the storage's paths to set up
 * damage or a half-finished save, then call Load, Save or Delete and compare the reported source,
 * notice and file names. Tests on the fixture get a folder of their own, so no files carry over
 * between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "data/profile_storage.h"
#include "engine/record/char_array_record.h"
#include "engine/record/file_io.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The temporary stream closes at the end of the statement, so the bytes can be read back right
// away. Binary mode keeps them as given, and the content of an existing file is replaced.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A storage in a scratch folder, and profiles that differ by their gold.
class ProfileStorageTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
  // Has to stay below folder: members are built in order of declaration, and this one takes its
  // path.
  ProfileStorage storage{folder.path(), "key_user"};

  std::string Gold(int gold) { return R"({"version":3,"gold":)" + std::to_string(gold) + "}"; }
  int LoadedGold(const ProfileLoadResult& loaded) { return loaded.root["gold"].AsInt(-1); }
};

TEST_F(ProfileStorageTest, EachSaveKeepsThePreviousFileAsTheBackup) {
  ASSERT_TRUE(storage.Save(Gold(1)));
  EXPECT_THAT(folder.Files(), ElementsAre("key_user.bin"));
  ASSERT_TRUE(storage.Save(Gold(2)));
  EXPECT_THAT(folder.Files(), ElementsAre("key_user.bin", "key_user.bin.bak"));
  ProfileLoadResult loaded = storage.Load();
  EXPECT_EQ(loaded.report.source, ProfileSource::Main);
  EXPECT_EQ(LoadedGold(loaded), 2);
  bool missing = false;
  std::string why;
  ProfileLoadResult backup;
  ASSERT_TRUE(ProfileStorage::ReadProfileFile(storage.BackupPath(), backup, missing, why)) << why;
  EXPECT_EQ(LoadedGold(backup), 1);
  EXPECT_FALSE(storage.Save(""));  // nothing to write leaves both files
  EXPECT_EQ(LoadedGold(storage.Load()), 2);
}

TEST_F(ProfileStorageTest, NoFileIsANewPlayerNotDamage) {
  ProfileLoadResult loaded = storage.Load();
  EXPECT_EQ(loaded.report.source, ProfileSource::None);
  EXPECT_EQ(loaded.report.notice, ProfileLoadNotice::None);
  EXPECT_THAT(loaded.report.problems, IsEmpty());
}

// Runs 8 kinds of damage with and without a good backup, 16 runs in all. The backup decides only
// what is loaded; either way the broken main file is reported once and moved aside unchanged, and
// a missing backup is not a second problem.
TEST_F(ProfileStorageTest, DamagedFilesAreKeptAsideAndTheBackupOrANewProfileLoads) {
  std::mt19937 random(7);
  std::string randomBytes(300, '\0');
  for (char& c : randomBytes) c = char(random());
  const std::string good = WriteCharArrayRecord(R"({"version":3,"gold":5})");
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cases go from broken bytes to a readable record with the wrong content, so a check at one
  // level alone would not refuse them all. The byte string states its length of 26 because it
  // holds zero bytes, at which a plain literal would end.
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() - 4)},
      {"zeroed", std::string(good.size(), '\0')},
      {"random bytes", randomBytes},
      {"empty file", ""},
      // A well-formed record stream of someone else's: its root is a string record.
      {"foreign record stream",
       std::string("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00\x02hi\x0B", 26)},
      {"char array of no JSON", WriteCharArrayRecord("hello")},
      {"JSON that is no object", WriteCharArrayRecord("[1,2]")},
      {"JSON object of no profile", WriteCharArrayRecord(R"({"settings":{"volume":3}})")},
  };
  for (const Case& c : cases) {
    for (const bool withBackup : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withBackup ? ", backup good" : ", no backup"));
      // With a new folder for each run no earlier .damaged file exists, so the expected name has
      // no number after it.
      ScratchFolder scratch;
      ProfileStorage local(scratch.path(), "key_user");
      if (withBackup) WriteBytes(local.BackupPath(), WriteCharArrayRecord(Gold(4)));
      WriteBytes(local.Path(), c.bytes);
      ProfileLoadResult loaded = local.Load();
      ASSERT_EQ(loaded.report.problems.size(), 1u);
      ASSERT_EQ(loaded.report.movedAside.size(), 1u);
      EXPECT_EQ(loaded.report.movedAside[0], local.Path() + ".damaged");
      EXPECT_EQ(ReadWholeFile(loaded.report.movedAside[0]).data, c.bytes);  // kept as it was
      if (withBackup) {
        EXPECT_EQ(loaded.report.source, ProfileSource::Backup);
        EXPECT_EQ(loaded.report.notice, ProfileLoadNotice::FromBackup);
        EXPECT_EQ(LoadedGold(loaded), 4);
      } else {
        EXPECT_EQ(loaded.report.source, ProfileSource::None);
        EXPECT_EQ(loaded.report.notice, ProfileLoadNotice::NewProfile);
      }
    }
  }
}

TEST_F(ProfileStorageTest, ADamagedBackupIsKeptAsideTooAndANewProfileStarts) {
  WriteBytes(storage.Path(), "junk");
  WriteBytes(storage.BackupPath(), "more junk");
  // This name is taken before the load, so the new copy has to become .damaged.1 while the older
  // one keeps its content.
  WriteBytes(storage.Path() + ".damaged", "an older damaged file");
  ProfileLoadResult loaded = storage.Load();
  EXPECT_EQ(loaded.report.notice, ProfileLoadNotice::NewProfile);
  EXPECT_THAT(folder.Files(), ElementsAre("key_user.bin.bak.damaged", "key_user.bin.damaged", "key_user.bin.damaged.1"));
  EXPECT_EQ(ReadWholeFile(storage.Path() + ".damaged").data, "an older damaged file");
}

TEST_F(ProfileStorageTest, ACompletePendingSaveIsFinishedAtTheNextLoad) {
  // A save stopped between its two renames: the new file is complete, the old one still current.
  ASSERT_TRUE(storage.Save(Gold(1)));
  ASSERT_TRUE(WriteFileAtomic(storage.PendingPath(), WriteCharArrayRecord(Gold(2))));
  WriteBytes(storage.PendingPath() + ".tmp", "half a file");
  ProfileLoadResult loaded = storage.Load();
  EXPECT_EQ(LoadedGold(loaded), 2);
  EXPECT_EQ(loaded.report.notice, ProfileLoadNotice::None);
  EXPECT_THAT(folder.Files(), ElementsAre("key_user.bin", "key_user.bin.bak"));
  // The same with the old file already moved to the backup.
  ASSERT_TRUE(WriteFileAtomic(storage.PendingPath(), WriteCharArrayRecord(Gold(3))));
  // rename replaces the backup that is already there, so the main file is gone and gold 3 can come
  // only from the pending file.
  std::filesystem::rename(storage.Path(), storage.BackupPath());
  EXPECT_EQ(LoadedGold(storage.Load()), 3);
}

TEST_F(ProfileStorageTest, DeleteRemovesTheFileItsBackupAndUnfinishedSavesButNotDamagedCopies) {
  ASSERT_TRUE(storage.Save(Gold(1)));
  ASSERT_TRUE(storage.Save(Gold(2)));
  WriteBytes(storage.PendingPath(), "x");
  WriteBytes(storage.PendingPath() + ".tmp", "x");
  WriteBytes(storage.Path() + ".tmp", "x");
  WriteBytes(storage.Path() + ".damaged", "x");
  storage.Delete();
  EXPECT_THAT(folder.Files(), ElementsAre("key_user.bin.damaged"));
}

TEST_F(ProfileStorageTest, AFailedWriteLeavesTheCurrentFile) {
  ASSERT_TRUE(storage.Save(Gold(1)));
  // A folder in the way of the pending file makes the write fail.
  std::filesystem::create_directory(storage.PendingPath());
  std::filesystem::create_directory(storage.PendingPath() + ".tmp");
  ProfileSaveResult saved = storage.Save(Gold(2));
  EXPECT_FALSE(saved);
  EXPECT_FALSE(saved.error.empty());
  // Both folders go before the load, so that it meets just the file of the first save. remove
  // takes them because they are empty.
  std::filesystem::remove(storage.PendingPath() + ".tmp");
  std::filesystem::remove(storage.PendingPath());
  EXPECT_EQ(LoadedGold(storage.Load()), 1);
}

// A storage that is not enabled still answers Save with success and Load with no profile, so a
// caller sees no error from it.
TEST(ProfileStorageWithoutFolder, KeepsNothingAndFailsNothing) {
  ProfileStorage storage("", "key_user");
  EXPECT_FALSE(storage.enabled());
  EXPECT_TRUE(storage.Save("{}"));
  EXPECT_EQ(storage.Load().report.source, ProfileSource::None);
}

}  // namespace
}  // namespace qm::testing
