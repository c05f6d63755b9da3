// Whole battles on the game's own content, seeded and headless: the game
// boots in-process to the lobby, a battle is prepared and entered as the
// lobby does it, a seeded player launches cards by touches through the real
// castle, the result popups are answered as a player answers them, and the
// road ends back in the lobby. Every message of both hubs is logged with its
// frame, so two runs of one seed can be compared, and what a battle leaves
// behind (pool objects, actors, battle tasks and timers, world objects) is
// counted once the lobby runs again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/game_data.h"
#include "engine/core/engine.h"
#include "tests/app/flow/startup_fixture.h"

namespace qm {
class DungeonCastleControl;
class GameSubState_Base;
}  // namespace qm

namespace qm::testing {

// How a battle is made short and decided, applied once the rules run.
struct BattleSetup {
  eDungeonType type = eDungeonType::Arena;
  // Seconds of play (the tie-break follows); 0 keeps the content's.
  float playSeconds = 0;
  // The health the portal (arena) or the AI castle (PvP) starts with; 0 keeps it.
  float enemyHP = 0;
  // The health the player's castle starts with; 0 keeps it.
  float castleHP = 0;
  // The seeded player launches cards; off, the castle is left alone.
  bool player = true;
  // With the player on: it launches only cards it can pay for, each at the
  // enemy unit nearest its castle or, with none on the field, at the portal
  // (or the opposing castle), rather than loosely up the field.
  bool aiming = false;
  // The arena (1 for the first) the player's trophies are set for before
  // the battle is prepared; 0 keeps the profile's.
  int arena = 0;
};

// What one battle ended in.
struct BattleOutcome {
  eDungeonType type = eDungeonType::None;
  eDungeonResultType result = eDungeonResultType::None;
  int endCause = 0;  // eDungeonEndCause
  int stars = 0;
  int trophies = 0;      // arena trophies or PvP crowns written
  int cardTrophies = 0;  // arena only
  double gameSeconds = 0;  // scaled time from the entry to the result
  int resultPopups = 0;    // result popups opened
  int playerLaunches = 0;  // the player's releases
  int aiLaunches = 0;      // the AI's launches (PvP)
  int aiReleases = 0;      // the AI's releases at the end of its aims (PvP), stops aside
  int aiRefusedWithMana = 0;  // releases that launched nothing while the AI's mana covered a card
  bool backInLobby = false;
  std::string shownTrophies;  // the defeat popup's trophy total when its button was pressed
};

// What a battle left behind once the lobby runs again.
struct BattleLeftovers {
  size_t poolSpawned = 0;  // spawned objects of the actor, affect, bullet and effect pools
  size_t registry = 0;     // actors, turrets, obstacles and bullets still registered
  std::vector<std::string> battleTasks;   // battle-tagged tasks still running
  std::vector<std::string> battleTimers;  // battle keyed timers still set
  size_t objects = 0;                     // live world objects but the open popups
  size_t lobbyPopups = 0;                 // popups open in the lobby
  size_t poolCopies = 0;                  // copies every pool holds, idle or spawned
  size_t tweens = 0;                      // live tweens
  std::vector<std::string> spawnedNames, registered;  // what the counts above are
  std::string Describe() const;
};

// No spawned pool object, nothing registered, no battle task or timer.
inline void ExpectNothingLeftBehind(const BattleLeftovers& left) {
  EXPECT_EQ(left.poolSpawned, 0u) << left.Describe();
  EXPECT_EQ(left.registry, 0u) << left.Describe();
  EXPECT_TRUE(left.battleTasks.empty()) << left.Describe();
  EXPECT_TRUE(left.battleTimers.empty()) << left.Describe();
}

class BattleRoad {
 public:
  explicit BattleRoad(uint64_t seed);
  ~BattleRoad();
  BattleRoad(const BattleRoad&) = delete;
  BattleRoad& operator=(const BattleRoad&) = delete;

  // The start-up to the running lobby (tutorials off, terms accepted).
  bool BootToLobby();
  // Prepares the battle in the game data (OnEnter_Arena, or a ticket spent
  // and OnEnter_PvP) and sends the lobby's "ArenaScene" / "PvPScene"; true
  // once the rules run, with the setup applied.
  bool EnterBattle(const BattleSetup& setup);
  // The same entry where `start` leads into the battle as a player would
  // (taps through the lobby's screens); true once the rules run.
  bool EnterBattleBy(const BattleSetup& setup, const std::function<void()>& start, int maxFrames = 2400);
  // Steps until the result is written, at most `maxGameSeconds` of game time
  // after the entry (the real time the end phase and freezes take is allowed
  // for besides).
  bool RunToResult(double maxGameSeconds);
  // Answers the result popups (reveal, reward box, confirm) until the lobby
  // runs again with its scene loaded.
  bool ReturnToLobby();
  // The three above, filling `outcome`.
  BattleOutcome PlayBattle(const BattleSetup& setup);

  void Step();
  template <class F>
  bool StepUntil(F condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  // A tap (press and release) through the event system at the middle of a
  // part of the screen; false when the part is no rectangle on screen.
  bool Tap(const Transform* part);

  BattleLeftovers Leftovers() const;
  // Once the lobby's own effects (the goods flights of the result) landed,
  // at most a few seconds later.
  BattleLeftovers SettledLeftovers();
  // The run's state hash (profile and battle parts).
  uint64_t StateHash() const;
  // "<frame> G|U <message>" for every message, in order.
  const std::vector<std::string>& MessageLog() const { return log_; }
  // Drops the message log and what the UI probe recorded so far, so a long
  // soak's memory is the game's and not its own records'.
  void ForgetLogs();
  int CountUI(std::string_view msg) const;
  int CountGame(std::string_view msg) const;

  GameData& game() const { return Data::Game(); }
  bool InLobby() const;
  // Whether the top popup is one the road answers by itself (otherwise a
  // test answers it, as the artifact popups are answered).
  std::string TopPopupName() const;
  UISubState_Base* TopPopup() const;

  Engine engine;
  StartupHarness run{engine};
  BattleOutcome outcome;
  // Skip the result reveals rather than wait for them.
  bool skipReveals = false;
  // Open the reward box of a win when it is offered.
  bool openRewardBox = true;
  // The artifact popups are answered by picking the first offer at once.
  bool answerArtifacts = true;

 private:
  class Listener;
  void ApplySetup();
  void Player();
  void AimingPlayer();
  void WatchTheAI();
  void AnswerPopups();
  DungeonCastleControl* Castle() const;

  std::vector<std::string> log_;
  BattleSetup setup_;
  bool setupApplied_ = false;
  double enteredAt_ = 0;
  std::mt19937_64 touches_;
  // The player's touch in progress: the frame it began, the slot, the pull.
  struct Touch {
    int64_t startFrame = 0;
    float x = 0, y = 0, dx = 0, dy = 0;
    int frames = 0;
  };
  std::optional<Touch> touch_;
  UISubState_Base* answered_ = nullptr;
  int settledFrames_ = 0;  // frames a defeat's reveal has stood complete
  float loggedScale_ = 1;
  int64_t nextTouchFrame_ = 0;
  bool aiInShot_ = false;
  int aiLaunchesAtPress_ = 0;
  int revealFrames_ = 0;   // frames spent on reward reveals, for the taps' pace
  bool revealTap_ = false;  // a reveal tap pressed, to be released next frame
};

}  // namespace qm::testing
