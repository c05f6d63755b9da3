/*
 * Runs a single tagged routine: Request replaces it, and the first step starts the repeating loop
 * once its delay is over. Each step asks for the live state afresh, counts play time, then saves.
 */
#include "data/profile_autosave.h"

#include "data/game_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/game_clock.h"

namespace qm {

void ProfileAutosave::Request(float delay) {
  // Counted before the engine test, so requests made without an engine still show.
  ++requests_;
  lastDelay_ = delay;
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  TaskScheduler& tasks = engine->tasks();
  // Clears the waiting first step or the running loop, so two never overlap.
  tasks.StopTag(kTag);
  TaskOptions first;
  first.segment = TaskSegment::Unscaled;
  first.tag = std::string(kTag);
  Routine routine;
  routine.WaitSeconds(delay < 0 ? 0.0 : double(delay));
  routine.Do([this] {
    Step();
    // From here on the waits are game time.
    TaskOptions repeat;
    repeat.segment = TaskSegment::Scaled;
    repeat.tag = std::string(kTag);
    Routine loop;
    loop.WaitSeconds(kIntervalSeconds);
    loop.Then([this] {
      Step();
      return Wait::Seconds(kIntervalSeconds).Again();
    });
    Engine::Get().tasks().Start(std::move(loop), repeat);
  });
  tasks.Start(std::move(routine), first);
}

void ProfileAutosave::Stop() {
  if (Engine* engine = Engine::TryGet()) engine->tasks().StopTag(kTag);
}

void ProfileAutosave::CountPlayTime(GameData& game) {
  const DateTime now = UtilTime::Now();
  const TimeSpan played = now - game.IntervalTime;
  UserData& user = game.User();
  user.playTime = SerializeDateTime((TimeSpan(user.playTime.Ticks) + played).Ticks);
  // Moving the mark on keeps the same span from being added twice.
  game.IntervalTime = now;
}

void ProfileAutosave::Step() {
  GameData* game = current_ ? current_() : nullptr;
  if (!game) return;
  CountPlayTime(*game);
  // Tested after the count, so play time grows even while saving is locked.
  if (game->IsLockSaveData) return;
  if (game->SaveData()) {
    ++written_;
    if (failing_) Log::Info("profile saved again after failed attempts");
    failing_ = false;
    return;
  }
  ++failed_;
  if (!failing_) Log::Error("profile could not be saved; retrying every few seconds: " + game->LastSaveError());
  failing_ = true;
}

}  // namespace qm
