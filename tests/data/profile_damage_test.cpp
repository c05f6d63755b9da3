// A level-7 player's profile damaged in the ways a device damages files,
// loaded through the real storage and the start-up of the live state: what
// the player keeps, what was kept aside, and what they are told.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <random>

#include "data/profile_json.h"
#include "data/profile_notice.h"
#include "engine/record/char_array_record.h"
#include "engine/record/file_io.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

using Notices = std::vector<ProfileLoadNotice>;
namespace fs = std::filesystem;

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
// Read past the injected faults, which only the game's own file access meets.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fails the chosen operations on files whose name ends as given.
class InjectedFaults : public FileFaults {
 public:
  std::map<std::pair<Op, std::string>, int> faults;
  int Fail(Op op, const std::string& path) override {
    for (const auto& [where, error] : faults) {
      if (where.first == op && path.ends_with(where.second)) return error;
    }
    return 0;
  }
};

class ProfileDamageTest : public GameDataTest {
 protected:
  // The saved text of a player at level 7 with 1234 gold, named "Keeper",
  // whose PvP best tier is 3.
  InjectedFaults* faults_ = nullptr;

  std::string SavedText() {
    GameData game;
    StartNewProfile(game);
    game.OnVersionCheck();
    UserData& user = game.User();
    user.level = 7;
    user.gold = 1234;
    user.nickName = "Keeper";
    user.bestPvPTier = 3;
    return WriteProfileJson(user);
  }
  // The saved text with one member's value replaced ("gold":1234 -> "gold":"lots").
  std::string With(const std::string& member, const std::string& from, const std::string& to) {
    std::string text = SavedText();
    const std::string was = "\"" + member + "\":" + from;
    const size_t at = text.find(was);
    EXPECT_NE(at, std::string::npos) << was;
    if (at != std::string::npos) text.replace(at, was.size(), "\"" + member + "\":" + to);
    return text;
  }
  // The engine's one fault injector; cases set its faults.
  InjectedFaults& Faults() {
    if (!faults_) faults_ = static_cast<InjectedFaults*>(&engine.AddService<FileFaults>(std::make_unique<InjectedFaults>()));
    return *faults_;
  }

  // The start-up's data step on the files as they are.
  GameData& Start() {
    Data::NewGameData();
    Data::InitializeGameData();
    return Data::Game();
  }
};

struct FieldCase {
  const char* name;
  std::string member, from, to;
  std::vector<std::string> repaired;  // empty: read without loss, nothing kept aside
  int level, gold;  // level -1: any but 7
  std::string nickName;
};

TEST_F(ProfileDamageTest, WrongTypedFieldsAreResetAloneAfterTheFileIsKeptAside) {
  const FieldCase cases[] = {
      {"gold as text", "gold", "1234", "\"lots\"", {"gold"}, 7, 0, "Keeper"},
      {"a level of 7.5", "level", "7", "7.5", {"level"}, -1, 1234, "Keeper"},
      {"a nickname as a number", "nickName", "\"Keeper\"", "42", {"nickName"}, 7, 1234, ""},
      {"a float as text", "consumeCash", "0.0", "\"free\"", {"consumeCash"}, 7, 1234, "Keeper"},
      {"a bool as text", "isInitialize", "true", "\"yes\"", {"isInitialize"}, 7, 1234, "Keeper"},
      {"a time stamp as a number", "startTime", "{\"Ticks\":", "5,\"x\":{\"Ticks\":", {"startTime"}, 7, 1234,
       "Keeper"},
      {"isInitialize as 1", "isInitialize", "true", "1", {}, 7, 1234, "Keeper"},
      {"a level written 7.0", "level", "7", "7.0", {}, 7, 1234, "Keeper"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    engine.device().persistentDataPath = scratch.path();
    const std::string path = scratch.path() + "/key_user.bin";
    const std::string original = WriteCharArrayRecord(With(c.member, c.from, c.to));
    WriteBytes(path, original);
    GameData& game = Start();
    EXPECT_EQ(game.RepairedFields(), c.repaired);
    const UserData& user = game.User();
    if (c.level < 0) {
      EXPECT_NE(user.level, 7);
    } else {
      EXPECT_EQ(user.level, c.level);
    }
    EXPECT_EQ(user.gold, c.gold);
    EXPECT_EQ(user.nickName, c.nickName);
    EXPECT_EQ(user.bestPvPTier, 3) << "the migration must not run over fields that read";
    EXPECT_TRUE(user.isInitialize);
    if (c.repaired.empty()) {
      EXPECT_EQ(game.TakeLoadNotices(), Notices{});
      EXPECT_FALSE(fs::exists(path + ".repaired"));
    } else {
      EXPECT_EQ(game.TakeLoadNotices(), Notices{ProfileLoadNotice::Repaired});
      EXPECT_EQ(Bytes(path + ".repaired"), original) << "kept as it was";
    }
    // Two more saves replace the file and its backup; the kept copy stays.
    ASSERT_TRUE(game.SaveData());
    ASSERT_TRUE(game.SaveData());
    if (!c.repaired.empty()) {
      EXPECT_EQ(Bytes(path + ".repaired"), original);
    }
  }
  engine.device().persistentDataPath = folder.path();
}

TEST_F(ProfileDamageTest, AVersionAsTextIsRepairedAndANewerVersionIsCopiedAsideFirst) {
  const std::string textVersion = WriteCharArrayRecord(With("version", "3", "\"three\""));
  WriteBytes(ProfilePath(), textVersion);
  GameData& repaired = Start();
  EXPECT_EQ(repaired.RepairedFields(), std::vector<std::string>{"version"});
  EXPECT_EQ(repaired.User().version, 3);
  EXPECT_EQ(repaired.User().bestPvPTier, 3);
  EXPECT_EQ(repaired.TakeLoadNotice(), ProfileLoadNotice::Repaired);
  EXPECT_EQ(Bytes(ProfilePath() + ".repaired"), textVersion);

  const std::string newer = WriteCharArrayRecord(With("version", "3", "99"));
  WriteBytes(ProfilePath(), newer);
  GameData& game = Start();
  EXPECT_EQ(game.User().level, 7);
  EXPECT_EQ(game.User().version, 3);
  EXPECT_EQ(game.TakeLoadNotices(), Notices{ProfileLoadNotice::NewerVersion});
  EXPECT_EQ(Bytes(ProfilePath() + ".v99"), newer);
  ASSERT_TRUE(game.SaveData());
  EXPECT_NE(Bytes(ProfilePath()).find(R"({"version":3,)"), std::string::npos) << "saved as our version";
  EXPECT_EQ(Bytes(ProfilePath() + ".v99"), newer) << "with the copy beside it";
}

TEST_F(ProfileDamageTest, DamagedFilesAreMovedAsideAndTheBackupOrAFreshProfilePlays) {
  const std::string good = WriteCharArrayRecord(SavedText());
  std::mt19937 random(15);
  std::string noise(400, '\0');
  for (char& c : noise) c = char(random());
  const std::pair<const char*, std::string> damages[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"zeroed", std::string(good.size(), '\0')},
      {"random bytes", noise},
  };
  for (const auto& [name, bytes] : damages) {
    SCOPED_TRACE(name);
    ScratchFolder scratch;
    engine.device().persistentDataPath = scratch.path();
    const std::string path = scratch.path() + "/key_user.bin";
    WriteBytes(path, bytes);
    WriteBytes(path + ".bak", good);
    GameData& fromBackup = Start();
    EXPECT_EQ(fromBackup.User().level, 7);
    EXPECT_EQ(fromBackup.User().gold, 1234);
    EXPECT_EQ(fromBackup.TakeLoadNotices(), Notices{ProfileLoadNotice::FromBackup});
    EXPECT_EQ(Bytes(path + ".damaged"), bytes);

    // Both files damaged: a fresh profile, both damaged files kept.
    WriteBytes(path, bytes);
    WriteBytes(path + ".bak", bytes + "x");
    GameData& fresh = Start();
    EXPECT_EQ(fresh.User().gold, 500);
    EXPECT_EQ(fresh.TakeLoadNotices(), Notices{ProfileLoadNotice::NewProfile});
    EXPECT_EQ(Bytes(path + ".damaged.1"), bytes);
    EXPECT_EQ(Bytes(path + ".bak.damaged"), bytes + "x");
  }
  engine.device().persistentDataPath = folder.path();
}

// Files the game cannot read or write: it plays on what it could read,
// writes over nothing it could not read, and says progress is not saved.
TEST_F(ProfileDamageTest, UnreadableFilesAndFailingWritesAreNeverWrittenOver) {
  const std::string good = WriteCharArrayRecord(SavedText());
  const std::string older = WriteCharArrayRecord(With("gold", "1234", "1000"));
  struct Case {
    const char* name;
    FileFaults::Op op;
    std::string file;
    int error;
    bool withBackup;
    int gold;  // what the player plays on
  };
  const Case cases[] = {
      {"permission denied, no backup", FileFaults::Op::Open, "key_user.bin", EACCES, false, 500},
      {"permission denied, backup good", FileFaults::Op::Open, "key_user.bin", EACCES, true, 1000},
      {"an I/O error", FileFaults::Op::Open, "key_user.bin", EIO, true, 1000},
      {"an unreadable backup", FileFaults::Op::Open, "key_user.bin.bak", EACCES, true, 1234},
      {"a read-only folder", FileFaults::Op::Create, ".tmp", EROFS, true, 1234},
      {"a full disk", FileFaults::Op::Write, ".tmp", ENOSPC, true, 1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    engine.device().persistentDataPath = scratch.path();
    const std::string path = scratch.path() + "/key_user.bin";
    WriteBytes(path, good);
    if (c.withBackup) WriteBytes(path + ".bak", older);
    Faults().faults = {{{c.op, c.file}, c.error}};
    GameData& game = Start();
    EXPECT_EQ(game.User().gold, c.gold);
    EXPECT_EQ(game.TakeLoadNotices(), Notices{ProfileLoadNotice::CannotSave});
    EXPECT_FALSE(game.SaveData());
    EXPECT_FALSE(game.LastSaveError().empty());
    EXPECT_EQ(Bytes(path), good) << "left where it is, as it was";
    if (c.withBackup) {
      EXPECT_EQ(Bytes(path + ".bak"), older);
    }
    std::vector<std::string> expected = {"key_user.bin"};
    if (c.withBackup) expected.push_back("key_user.bin.bak");
    EXPECT_EQ(scratch.Files(), expected)
        << "nothing moved aside, no temporary left";
    Faults().faults.clear();
  }
  engine.device().persistentDataPath = folder.path();
}

TEST_F(ProfileDamageTest, EveryNoticeHasItsTextOnceInTheProfilesLanguage) {
  TableAsset asset = ProfileTables();
  asset.Row("Localize_Profile_3", "Localize", R"("en":"Part of your profile was reset.","fr":"Profil réparé.")");
  asset.Row("Localize_Profile_5", "Localize", R"("en":"Progress cannot be saved.")");
  LoadTables(asset);
  WriteBytes(ProfilePath(), WriteCharArrayRecord(With("gold", "1234", "\"lots\"")));
  Faults().faults = {{{FileFaults::Op::Write, ".tmp"}, ENOSPC}};
  GameData& game = Start();
  game.User().systemLanguage = int(SystemLanguage::French);
  // The French text where there is one, else the English one.
  EXPECT_EQ(LoadNoticeText(game), "Profil réparé.\nProgress cannot be saved.");
  EXPECT_EQ(LoadNoticeText(game), "") << "told once";
  for (ProfileLoadNotice notice : {ProfileLoadNotice::FromBackup, ProfileLoadNotice::NewProfile,
                                   ProfileLoadNotice::Repaired, ProfileLoadNotice::NewerVersion,
                                   ProfileLoadNotice::CannotSave}) {
    EXPECT_FALSE(LoadNoticeKey(notice).empty());
  }
  EXPECT_TRUE(LoadNoticeKey(ProfileLoadNotice::None).empty());
}

}  // namespace
}  // namespace qm::testing
