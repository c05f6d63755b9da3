/*
 * Checks that a save killed at a random moment leaves either the profile before it or the one
 * after it, complete. Each round forks a child that keeps saving to a shared folder and notes its
 * progress on a pipe. The parent kills the child, reads the notes and loads the folder through
 * ProfileStorage and then through a new GameData. The loaded gold is the base of the next round,
 * so the rounds build on each other.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "data/game_data.h"
#include "data/profile_json.h"
#include "data/profile_storage.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// A profile of some size whose states differ by their gold.
std::string ProfileText(int gold) {
  UserData user;
  user.nickName = "Crash Tester";
  for (int i = 0; i < 40; ++i) {
    auto card = std::make_unique<CardData>();
    card->Key = "Card_" + std::to_string(10001 + i);
    card->level = 1 + i % 9;
    user.cardDataList.push_back(std::move(card));
  }
  user.version = 3;
  user.gold = gold;
  return WriteProfileJson(user);
}

// The child: saves states start, start + 1, ... until killed, telling the
// parent on the pipe before ('S') and after ('D') each save.
[[noreturn]] void SaveForever(const std::string& folder, int start, int pipeOut) {
  ProfileStorage storage(folder, "key_user");
  for (int gold = start;; ++gold) {
    const std::string text = ProfileText(gold);
    char note[16];
    int n = snprintf(note, sizeof note, "S%d\n", gold);
    // _exit ends the child at once, without running the exit handlers it inherited from the test
    // process. Its status of 2 or 3 lets the parent tell a failed write or save from a death by
    // SIGKILL.
    if (write(pipeOut, note, size_t(n)) < 0) _exit(2);
    if (!storage.Save(text)) _exit(3);
    n = snprintf(note, sizeof note, "D%d\n", gold);
    if (write(pipeOut, note, size_t(n)) < 0) _exit(2);
  }
}

TEST(ProfileStorageCrashTest, AKilledSaveLeavesThePreviousOrTheNewState) {
  ScratchFolder folder;
  // The live state reads the same folder, as the game's start-up would.
  Engine engine;
  engine.device().persistentDataPath = folder.path();
  ProfileStorage storage(folder.path(), "key_user");
  ASSERT_TRUE(storage.Save(ProfileText(0)));
  int onDisk = 0;
  std::mt19937 random(20270101);
  std::uniform_int_distribution<int> delayMicroseconds(0, 12000);
  int killedMidSave = 0;
  for (int round = 0; round < 200; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveForever(folder.path(), onDisk + 1, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child's end before reading means that no save still runs during the load and
    // that the pipe holds all the notes it will get.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;

    std::string notes;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) notes.append(buffer, size_t(n));
    close(fds[0]);
    // Both begin at onDisk because a child killed before its first note has not begun a save. With
    // onDisk 7 and the notes S8, D8, S9, started is 9 and done is 8, so the load may give either.
    int started = onDisk, done = onDisk;
    for (size_t at = 0; at < notes.size();) {
      const size_t end = notes.find('\n', at);
      if (end == std::string::npos) break;
      const int gold = std::stoi(notes.substr(at + 1, end - at - 1));
      (notes[at] == 'S' ? started : done) = gold;
      at = end + 1;
    }

    ProfileLoadResult loaded = storage.Load();
    SCOPED_TRACE("round " + std::to_string(round) + ", saves done up to " + std::to_string(done) +
                 ", started up to " + std::to_string(started));
    ASSERT_TRUE(loaded.report.problems.empty()) << loaded.report.problems.front();
    ASSERT_NE(loaded.report.source, ProfileSource::None);
    const int gold = loaded.root["gold"].AsInt(-1);
    ASSERT_TRUE(gold == done || gold == started) << "loaded gold " << gold;
    // Comparing the whole text shows that the cards belong to the same state as the gold. This
    // needs ProfileText to give equal text for equal gold.
    ASSERT_EQ(loaded.text, ProfileText(gold));
    GameData game;
    game.LoadData();
    ASSERT_EQ(game.User().gold, gold) << "the live state plays on the same save";
    ASSERT_EQ(game.TakeLoadNotice(), ProfileLoadNotice::None) << "nothing was lost or repaired";
    if (started != done) ++killedMidSave;
    onDisk = gold;
  }
  // The random moments must have hit saves in progress, or the test proves little.
  EXPECT_GT(killedMidSave, 20);
}

}  // namespace
}  // namespace qm::testing
