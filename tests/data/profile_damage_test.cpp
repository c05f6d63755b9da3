// A level-7 player's profile damaged in the ways a device damages files,
// loaded through the real storage and the start-up of the live state: what
// the player keeps, what was kept aside, and what they are told.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <functional>
#include <random>
#include <tuple>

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
  int level, gold;
  std::string nickName;
};

TEST_F(ProfileDamageTest, WrongTypedFieldsAreResetAloneAfterTheFileIsKeptAside) {
  const FieldCase cases[] = {
      {"gold as text", "gold", "1234", "\"lots\"", {"gold"}, 7, 0, "Keeper"},
      {"a level of 7.5", "level", "7", "7.5", {"level"}, 1, 1234, "Keeper"},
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
    EXPECT_EQ(user.level, c.level) << "a level that fails to read is 1";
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
    // A file that could not be read, or a profile read that cannot be saved.
    EXPECT_EQ(game.TakeLoadNotices(), Notices{c.op == FileFaults::Op::Open ? ProfileLoadNotice::CannotSave
                                                                            : ProfileLoadNotice::SaveFailed});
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
  asset.Row("Localize_Profile_6", "Localize", R"("en":"Progress cannot be saved.")");
  asset.Row("Localize_Profile_7", "Localize", R"("en":"Reset: {0}.","fr":"Remis : {0}.")");
  LoadTables(asset);
  WriteBytes(ProfilePath(), WriteCharArrayRecord(With("gold", "1234", "\"lots\"")));
  Faults().faults = {{{FileFaults::Op::Write, ".tmp"}, ENOSPC}};
  GameData& game = Start();
  game.User().systemLanguage = int(SystemLanguage::French);
  // The French text where there is one, else the English one.
  EXPECT_EQ(LoadNoticeText(game), "Profil réparé. Remis : gold.\nProgress cannot be saved.");
  EXPECT_EQ(LoadNoticeText(game), "") << "told once";
  for (ProfileLoadNotice notice : {ProfileLoadNotice::FromBackup, ProfileLoadNotice::NewProfile,
                                   ProfileLoadNotice::Repaired, ProfileLoadNotice::NewerVersion,
                                   ProfileLoadNotice::CannotSave, ProfileLoadNotice::SaveFailed}) {
    EXPECT_FALSE(LoadNoticeKey(notice).empty());
  }
  EXPECT_TRUE(LoadNoticeKey(ProfileLoadNotice::None).empty());
}

// The saved text with `from` replaced by `to` at its first place after `anchor`.
std::string ReplaceAfter(std::string text, const std::string& anchor, const std::string& from, const std::string& to) {
  const size_t at = text.find(from, text.find(anchor));
  EXPECT_NE(at, std::string::npos) << from << " after " << anchor;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The first card record of a saved text, "{...}".
std::string FirstCard(const std::string& text) {
  const size_t start = text.find("[", text.find("\"cardDataList\":")) + 1;
  return text.substr(start, text.find('}', start) + 1 - start);
}

// Every kind of damage one value or the record's frame can take, on the
// level-7 profile: what the player keeps, what is named as reset, the file
// kept once as it was, and a save that writes the profile back in bounds.
TEST_F(ProfileDamageTest, EachDamageCostsOnlyTheDamagedPart) {
  TableAsset asset = ProfileTables();
  asset.Row("DefineValueList_NICKNAME_RANGE", "DefineValueList", R"("list": [2, 12])");
  LoadTables(asset);
  const std::string text = SavedText();
  ASSERT_NE(text.find("\"cardDataList\":[{"), std::string::npos) << "the profile has cards";
  const std::string record = WriteCharArrayRecord(text);
  const std::string card = FirstCard(text);
  const std::string cardKey = card.substr(8, card.find('"', 8) - 8);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> reset;
    int level = 7, gold = 1234;
    std::string nickName = "Keeper";
    std::function<void(const UserData&)> check = nullptr;
  };
  auto wrapped = [](const std::string& t) { return WriteCharArrayRecord(t); };
  auto cards = [&](const UserData& user) {
    return std::count_if(user.cardDataList.begin(), user.cardDataList.end(), [&](auto& c) { return c->Key == cardKey; });
  };
  const std::string twice =
      ReplaceAfter(text, "\"cardDataList\"", card, card + "," + ReplaceAfter(card, "", "\"cardCount\":0", "\"cardCount\":9"));
  // The game writes U+FFFD for a bad byte, so the damage goes into the file's bytes.
  std::string badByte = wrapped(With("nickName", "\"Keeper\"", "\"Kexper\""));
  badByte[badByte.find("Kexper") + 2] = '\xFF';
  const Case cases[] = {
      {"the end record missing", record.substr(0, record.size() - 1), {}},
      {"bytes after the end record", record + std::string("\0junk", 5), {}},
      {"gold of 1e400", wrapped(With("gold", "1234", "1e400")), {"gold"}, 7, 0},
      {"a bad byte in the nickname", badByte, {"nickName"}, 7, 1234,
       "Ke\xEF\xBF\xBDper"},
      {"gold of -5", wrapped(With("gold", "1234", "-5")), {"gold"}, 7, 0},
      {"a level of 2^31-1", wrapped(With("level", "7", "2147483647")), {"level"}, 100},
      {"a level as text", wrapped(With("level", "7", "\"seven\"")), {"level"}, 1},
      {"a negative version", wrapped(With("version", "3", "-4")), {"version"}, 7, 1234, "Keeper",
       [](const UserData& user) { EXPECT_EQ(user.bestPvPTier, 3) << "never migrated as an old profile"; }},
      {"a card count of -1,000,000",
       wrapped(ReplaceAfter(text, "\"cardDataList\"", "\"cardCount\":0", "\"cardCount\":-1000000")),
       {"cardDataList[0].cardCount"}, 7, 1234, "Keeper",
       [](const UserData& user) { EXPECT_EQ(user.cardDataList[0]->cardCount, 0); }},
      {"a card level above its table",
       wrapped(ReplaceAfter(text, "\"cardDataList\"", "\"level\":1", "\"level\":2147483647")),
       {"cardDataList[0].level"}, 7, 1234, "Keeper",
       [](const UserData& user) { EXPECT_EQ(user.cardDataList[0]->level, 5) << "the table's highest level"; }},
      {"a card twice", wrapped(twice), {"cardDataList[1]"}, 7, 1234, "Keeper",
       [&](const UserData& user) {
         EXPECT_EQ(cards(user), 1);
         EXPECT_EQ(user.cardDataList[0]->cardCount, 0) << "the first one stays";
       }},
      {"a nickname of 10 MB", wrapped(With("nickName", "\"Keeper\"", "\"Keeper" + std::string(10 << 20, 'x') + "\"")),
       {"nickName"}, 7, 1234, "Keeperxxxxxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    engine.device().persistentDataPath = scratch.path();
    const std::string path = scratch.path() + "/key_user.bin";
    WriteBytes(path, c.bytes);
    GameData& game = Start();
    EXPECT_EQ(game.RepairedFields(), c.reset);
    const UserData& user = game.User();
    EXPECT_EQ(user.level, c.level);
    EXPECT_EQ(user.gold, c.gold);
    EXPECT_EQ(user.nickName, c.nickName);
    EXPECT_EQ(user.version, 3);
    if (c.check) c.check(user);
    EXPECT_EQ(game.TakeLoadNotices(), Notices{ProfileLoadNotice::Repaired});
    EXPECT_EQ(Bytes(path + ".repaired"), c.bytes) << "kept as it was";
    // Saved back within bounds: the next start reads it whole.
    ASSERT_TRUE(game.SaveData());
    GameData& again = Start();
    EXPECT_TRUE(again.RepairedFields().empty());
    EXPECT_EQ(again.TakeLoadNotices(), Notices{});
    EXPECT_EQ(again.User().level, c.level);
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"key_user.bin", "key_user.bin.bak", "key_user.bin.repaired"}));
  }
  engine.device().persistentDataPath = folder.path();
}

// A version 0 profile is a real old one: it migrates as it always did.
TEST_F(ProfileDamageTest, AVersionZeroProfileStillMigrates) {
  WriteBytes(ProfilePath(), WriteCharArrayRecord(With("version", "3", "0")));
  GameData& game = Start();
  EXPECT_TRUE(game.RepairedFields().empty());
  EXPECT_EQ(game.TakeLoadNotices(), Notices{});
  EXPECT_EQ(game.User().version, 3);
  EXPECT_EQ(game.User().bestPvPTier, 1) << "the PvP part of the migration ran";
  EXPECT_EQ(game.User().level, 7);
}

// 100,000 copies of one card, 33.5 MB as a long-played profile's cards
// would take: far above any profile, so the file is kept aside whole without
// being read, and the backup (or a new profile) plays.
TEST_F(ProfileDamageTest, AFileAboveTheSizeLimitIsKeptAsideWholeUnread) {
  const std::string text = SavedText();
  const std::string card = FirstCard(text);
  // A member this game does not know pads it to the length of a real one.
  const std::string padded = card.substr(0, card.size() - 1) + ",\"note\":\"" +
                             std::string(card.size() < 320 ? 320 - card.size() : 0, 'x') + "\"}";
  std::string many;
  many.reserve(padded.size() * 100001);
  for (int i = 0; i < 100000; ++i) many += padded + ",";
  const std::string huge = WriteCharArrayRecord(ReplaceAfter(text, "\"cardDataList\"", card, many + card));
  ASSERT_GT(huge.size(), ProfileStorage::kMaxFileBytes);
  const std::string good = WriteCharArrayRecord(With("gold", "1234", "1000"));
  for (bool withBackup : {true, false}) {
    SCOPED_TRACE(withBackup ? "with a backup" : "without one");
    ScratchFolder scratch;
    engine.device().persistentDataPath = scratch.path();
    const std::string path = scratch.path() + "/key_user.bin";
    WriteBytes(path, huge);
    if (withBackup) WriteBytes(path + ".bak", good);
    GameData& game = Start();
    EXPECT_EQ(game.User().gold, withBackup ? 1000 : 500);
    EXPECT_EQ(game.TakeLoadNotices(), Notices{withBackup ? ProfileLoadNotice::FromBackup : ProfileLoadNotice::NewProfile});
    EXPECT_EQ(fs::file_size(path + ".damaged"), huge.size()) << "kept whole";
    ASSERT_EQ(game.LoadReport().problems.size(), 1u);
    EXPECT_NE(game.LoadReport().problems[0].find("larger than a profile can be"), std::string::npos);
  }
  engine.device().persistentDataPath = folder.path();
}

// Starts that stop before their first save (killed, or the player quits at
// the notice) find the copy they would keep already there.
TEST_F(ProfileDamageTest, StartsKilledBeforeTheirFirstSaveKeepOneCopy) {
  for (const auto& [name, text, kept] :
       {std::tuple{"repaired", With("gold", "1234", "\"lots\""), "key_user.bin.repaired"},
        std::tuple{"newer", With("version", "3", "99"), "key_user.bin.v99"}}) {
    SCOPED_TRACE(name);
    ScratchFolder scratch;
    engine.device().persistentDataPath = scratch.path();
    WriteBytes(scratch.path() + "/key_user.bin", WriteCharArrayRecord(text));
    for (int start = 0; start < 5; ++start) {
      Data::NewGameData();
      Data::Game().LoadData();
    }
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"key_user.bin", kept}));
  }
  engine.device().persistentDataPath = folder.path();
}

// A data folder that takes no writes: the run plays on the profile it read,
// writes nothing however often it saves, and says so once.
TEST_F(ProfileDamageTest, AReadOnlyDataFolderPlaysWithoutSavingAndSaysSoOnce) {
  const std::string good = WriteCharArrayRecord(SavedText());
  WriteBytes(ProfilePath(), good);
  engine.AddService(std::make_unique<ReadOnlyDataFolder>(ReadOnlyDataFolder{"the data folder cannot be written to"}));
  // Any write that got through would fail as a read-only folder fails.
  Faults().faults = {{{FileFaults::Op::Create, ""}, EROFS}};
  GameData& game = Start();
  EXPECT_EQ(game.User().level, 7);
  EXPECT_EQ(game.TakeLoadNotices(), Notices{ProfileLoadNotice::SaveFailed});
  game.User().gold = 99;
  EXPECT_FALSE(game.SaveData());
  EXPECT_FALSE(game.SaveData());
  EXPECT_EQ(game.TakeLoadNotices(), Notices{}) << "told once";
  EXPECT_EQ(Bytes(ProfilePath()), good);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"key_user.bin"});
  Faults().faults.clear();
}

}  // namespace
}  // namespace qm::testing
