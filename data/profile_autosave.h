// The profile's autosave: after a request it waits the request's delay on
// unscaled time, counts play time and saves, then saves again every 5 s of
// scaled game time (so it stands still while the game is paused at time
// scale 0). Every request restarts it. A failed write is logged once per run
// of failures and retried at the next step; it never ends the autosave.
// Data owns one; Data::SaveData requests it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qm {

class GameData;

class ProfileAutosave {
 public:
  static constexpr std::string_view kTag = "saveData";
  static constexpr double kIntervalSeconds = 5;

  // `current` gives the live state to save at each step (it may be replaced
  // between steps).
  explicit ProfileAutosave(std::function<GameData*()> current) : current_(std::move(current)) {}

  // (Re)starts the routine with this first delay in seconds.
  void Request(float delay);
  void Stop();

  // One step: play time counted up to now, then the save.
  void Step();
  // Adds the game-clock time since the last count to the profile's play time.
  static void CountPlayTime(GameData& game);

  // How many times a save was asked for, and the delay of the last ask.
  int requestCount() const { return requests_; }
  float lastRequestDelay() const { return lastDelay_; }
  // Steps that wrote, or that failed to write (locked saves write nothing and count in neither).
  int writtenCount() const { return written_; }
  int failedCount() const { return failed_; }

 private:
  std::function<GameData*()> current_;
  int requests_ = 0;
  float lastDelay_ = 0;
  int written_ = 0;
  int failed_ = 0;
  bool failing_ = false;
};

}  // namespace qm
