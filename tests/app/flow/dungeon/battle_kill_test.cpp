// Kill tables: a battle's result survives the game being killed anywhere on
// the way from the outcome to the lobby. The battle is played in-process on
// a profile kept on disk up to the frame the outcome is decided. A child
// process plays through to the lobby and keeps its profile as the one the
// result must leave. Then the game walks the same road again, and at seeded
// frames child processes, each with a copy of the data folder as the disk
// holds it then, play on a few frames and are killed by SIGKILL. After each
// kill the profile is read back as a restart reads it: it holds the result
// exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle_road_fixture.h"
#include "data/card_data.h"
#include "data/profile_json.h"
#include "data/user_data.h"
#include "engine/core/durable_file.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"

namespace qm::testing {
namespace {

constexpr int kTrials = 50;
// Children alive at once beside the walking game: the machine is shared.
constexpr int kParallel = 4;
// Frames the measuring child plays on in the lobby before it keeps its profile.
constexpr int kLobbyFrames = 120;

// What a battle's result writes into the profile, as a restart reads it.
struct ResultFields {
  std::vector<long long> numbers;
  std::string passes, quests;

  bool operator==(const ResultFields&) const = default;
  std::string Describe() const {
    std::string text;
    for (long long n : numbers) text += std::to_string(n) + " ";
    return text;
  }
};

ResultFields FieldsOf(GameData& game) {
  UserData& user = game.User();
  ResultFields f;
  long long deckTrophies = 0, cards = 0;
  for (const auto& card : user.cardDataList)
    if (card) {
      cards += card->cardCount;
      deckTrophies += card->trophy;
    }
  f.numbers = {user.trophy,       user.bestTrophy,       user.pvpTrophy,  user.bestPvPTrophy,
               user.exp,          user.level,            user.gold,       user.gem,
               user.win,          user.prefectWin,       user.pvpWin,     user.pvpContinueWin,
               user.clearRewardCount, user.pvpClearRewardCount, user.stupidArenaPlayCount,
               user.arenaFailedContinuousCount, cards, deckTrophies};
  f.passes = WriteProfileJson(user.battlePassData) + WriteProfileJson(user.pvpBattlePassData);
  f.quests = WriteProfileJson(user.questData);
  return f;
}

// The profile a restart would read from `folder`.
ResultFields ReadBack(Engine& engine, const std::string& folder) {
  const std::string kept = engine.device().persistentDataPath;
  engine.device().persistentDataPath = folder;
  auto game = std::make_unique<GameData>();
  game->Initialize();
  game->LoadData();
  game->OnStart();
  ResultFields fields = FieldsOf(*game);
  engine.device().persistentDataPath = kept;
  return fields;
}

void CopyFolder(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::remove_all(to, ec);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
}

struct Outcome {
  const char* name;
  BattleSetup setup;
  eDungeonResultType result;  // None: either, decided by the tie-break
  bool timeOver;
};

class BattleKillTest : public ::testing::TestWithParam<Outcome> {};

TEST_P(BattleKillTest, AKillAnywhereFromTheOutcomeToTheLobbyLeavesTheResultInTheProfileExactlyOnce) {
  const Outcome& kind = GetParam();
  BattleRoad road(77);
  road.skipReveals = true;
  // Crowns, a streak and deck trophies a loss can take.
  road.run.PlantProfile([](GameData& game) {
    game.User().pvpTrophy = 100;
    game.User().pvpContinueWin = 3;
    for (CardData* card : game.CurrentDeckCardList) card->trophy = 20;
  });
  ASSERT_TRUE(road.BootToLobby());
  const std::string home = road.engine.device().persistentDataPath;
  ASSERT_FALSE(home.empty());
  ASSERT_TRUE(road.game().SaveData());
  const ResultFields before = ReadBack(road.engine, home);

  ASSERT_TRUE(road.EnterBattle(kind.setup));
  const double limit = (kind.setup.playSeconds > 0 ? kind.setup.playSeconds : 180) + 60;
  const double entered = road.engine.time().time;
  // The outcome: the frame the battle's end is announced.
  ASSERT_TRUE(road.StepUntil(
      [&] { return road.CountGame(EventName::OnGameEnd) > 0 || road.engine.time().time - entered > limit; },
      int(limit * 60 * 4)));
  ASSERT_EQ(road.CountGame(EventName::OnGameEnd), 1);
  EXPECT_EQ(road.CountGame(EventName::OnTimeOver), kind.timeOver ? 1 : 0) << "decided as the case means";

  // A child plays on from this frame in a copy of the folder as the disk
  // holds it now: to the lobby (and the lobby's first moments) when `steps`
  // is negative, else `steps` frames, and is then killed.
  const std::string root = home + "_kill";
  std::filesystem::create_directories(root);
  auto child = [&](int index, int steps) -> pid_t {
    const std::string folder = root + "/" + std::to_string(index);
    CopyFolder(home, folder);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    road.engine.device().persistentDataPath = folder;
    if (steps < 0) {
      int frames = 0;
      for (; !road.InLobby() && frames < 60 * 60; ++frames) road.Step();
      road.StepFrames(kLobbyFrames);
      road.game().SaveData();
      std::ofstream(folder + "/frames.txt") << (road.InLobby() ? frames : -1);
      _exit(0);
    }
    for (int i = 0; i < steps; ++i) road.Step();
    kill(getpid(), SIGKILL);
    _exit(1);
  };
  int status = 0;

  // The road through: how far the lobby is, and the profile it leaves.
  const pid_t through = child(0, -1);
  ASSERT_GT(through, 0);
  ASSERT_EQ(waitpid(through, &status, 0), through);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  int toLobby = -1;
  std::ifstream(root + "/0/frames.txt") >> toLobby;
  ASSERT_GT(toLobby, 0) << "the child reached the lobby";
  const ResultFields once = ReadBack(road.engine, root + "/0");
  // The road through holds the result: a win or a loss, counted once.
  const long long wins = once.numbers[8] - before.numbers[8], pvpWins = once.numbers[10] - before.numbers[10];
  const bool pvp = kind.setup.type == eDungeonType::PvP;
  EXPECT_EQ(pvp ? wins : pvpWins, 0);
  if (kind.result != eDungeonResultType::None) {
    EXPECT_EQ(pvp ? pvpWins : wins, kind.result == eDungeonResultType::Clear ? 1 : 0);
  }
  EXPECT_NE(once, before) << "the result changed the profile";

  // The kills, at seeded frames from the outcome's own to past the lobby's.
  // The game walks that road once; each child starts from its copy a few
  // frames before its kill (so it dies while playing) and the children
  // run beside the walk, a few at a time.
  struct Kill {
    int at = 0, lead = 0;
  };
  std::mt19937 draws(1234);
  std::uniform_int_distribution<int> frame(0, toLobby + kLobbyFrames / 2), lead(0, 30);
  std::vector<Kill> kills(kTrials);
  for (Kill& k : kills) {
    k.at = frame(draws);
    k.lead = std::min(k.at, lead(draws));
  }
  std::vector<pid_t> running;
  auto reap = [&](size_t keep) {
    while (running.size() > keep) {
      ASSERT_EQ(waitpid(running.front(), &status, 0), running.front());
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      running.erase(running.begin());
    }
  };
  const int last = std::max_element(kills.begin(), kills.end(), [](const Kill& a, const Kill& b) { return a.at < b.at; })->at;
  for (int f = 0; f <= last; ++f) {
    for (int i = 0; i < kTrials; ++i) {
      if (kills[size_t(i)].at - kills[size_t(i)].lead != f) continue;
      reap(kParallel - 1);
      running.push_back(child(i + 1, kills[size_t(i)].lead));
      ASSERT_GT(running.back(), 0);
    }
    road.Step();
  }
  reap(0);
  int beforeLobby = 0;
  for (int i = 0; i < kTrials; ++i) {
    const Kill& k = kills[size_t(i)];
    if (k.at < toLobby) ++beforeLobby;
    const ResultFields after = ReadBack(road.engine, root + "/" + std::to_string(i + 1));
    EXPECT_EQ(after, once) << kind.name << ": killed " << k.at << " frames after the outcome (lobby at " << toLobby
                           << ")\n  after restart " << after.Describe() << "\n  result once   " << once.Describe()
                           << "\n  before        " << before.Describe();
  }
  EXPECT_GT(beforeLobby, kTrials / 2) << "most kills fall before the lobby";
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

// Fails every write of a save's temporary file, as a full disk does.
class FullDisk : public FileFaults {
 public:
  bool full = true;
  int Fail(Op op, const std::string& path) override {
    return full && op == Op::Write && path.ends_with(".tmp") ? ENOSPC : 0;
  }
};

// A result that cannot be saved stays in memory, the player is told once
// (not again for the next result), and the save is made at the next chance.
TEST(BattleResultSaveTest, AResultTheDiskCannotTakeIsKeptToldOnceAndSavedAtTheNextChance) {
  BattleRoad road(78);
  road.skipReveals = true;
  road.run.PlantProfile([](GameData&) {});
  ASSERT_TRUE(road.BootToLobby());
  const std::string home = road.engine.device().persistentDataPath;
  const ResultFields before = ReadBack(road.engine, home);
  auto& disk = static_cast<FullDisk&>(road.engine.AddService<FileFaults>(std::make_unique<FullDisk>()));
  int told = 0;
  const int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind) {
    if (text.find("battle result kept in memory") != std::string_view::npos) ++told;
  });
  BattleSetup win;
  win.playSeconds = 25;
  win.enemyHP = 40;
  for (int battle = 0; battle < 2; ++battle) {
    BattleOutcome o = road.PlayBattle(win);
    ASSERT_EQ(o.result, eDungeonResultType::Clear);
  }
  EXPECT_EQ(told, 1) << "told once, not at every result";
  EXPECT_EQ(road.game().User().win, before.numbers[8] + 2) << "both wins held in memory";
  EXPECT_EQ(ReadBack(road.engine, home), before) << "nothing reached the full disk";
  disk.full = false;
  road.StepFrames(60 * 7);
  const ResultFields saved = ReadBack(road.engine, home);
  EXPECT_EQ(saved, FieldsOf(road.game())) << "saved at the next chance";
  EXPECT_EQ(saved.numbers[8], before.numbers[8] + 2);
  Log::RemoveCallback(id);
}

BattleSetup Setup(eDungeonType type, float playSeconds, float enemyHP, float castleHP, bool player) {
  BattleSetup setup;
  setup.type = type;
  setup.playSeconds = playSeconds;
  setup.enemyHP = enemyHP;
  setup.castleHP = castleHP;
  setup.player = player;
  return setup;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, BattleKillTest,
    ::testing::Values(
        Outcome{"ArenaWin", Setup(eDungeonType::Arena, 25, 40, 0, true), eDungeonResultType::Clear, false},
        Outcome{"ArenaLoss", Setup(eDungeonType::Arena, 60, 0, 1, false), eDungeonResultType::Failed, false},
        Outcome{"ArenaTimeOver", Setup(eDungeonType::Arena, 15, 2000, 1800, false), eDungeonResultType::None, true},
        Outcome{"PvPWin", Setup(eDungeonType::PvP, 40, 40, 0, true), eDungeonResultType::Clear, false},
        Outcome{"PvPLoss", Setup(eDungeonType::PvP, 60, 0, 1, false), eDungeonResultType::Failed, false},
        Outcome{"PvPTimeOver", Setup(eDungeonType::PvP, 15, 2000, 1800, false), eDungeonResultType::None, true}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::testing
