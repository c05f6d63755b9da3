/*
 * Adds up the game time from a base in milliseconds, a bound profile offset and a developer
 * offset, with all three sources kept in one record per engine. Binding only swaps a pointer in
 * that record, so it takes effect at the next call of Now.
 */
#include "foundation/game_clock.h"

#include "engine/core/engine.h"

namespace qm {
namespace {

struct GameClockState {
  const IServerClock* server = nullptr;
  const IStoredTimeOffset* stored = nullptr;
  TimeSpan developerOffset;
};

GameClockState& State() { return Engine::Get().Service<GameClockState>(); }

}  // namespace

DateTime UtilTime::Now() {
  Engine& engine = Engine::Get();
  GameClockState& state = engine.Service<GameClockState>();
  // Without a server clock the base is the unscaled run time: 2.5 seconds of running become 2500
  // milliseconds.
  uint64_t milliseconds = state.server ? state.server->ServerTimeMilliseconds()
                                       : uint64_t(engine.time().unscaledTime * 1000.0);
  DateTime now = DateTime::FromUnixMilliseconds(int64_t(milliseconds));
  if (state.stored) now = now + state.stored->LocalTimeOffset();
  return now + state.developerOffset;
}

TimeSpan UtilTime::Offset() { return State().developerOffset; }
void UtilTime::AddOffset(TimeSpan span) { State().developerOffset = State().developerOffset + span; }
void UtilTime::SubOffset(TimeSpan span) { State().developerOffset = State().developerOffset - span; }
void UtilTime::BindServerClock(const IServerClock* clock) { State().server = clock; }
void UtilTime::BindStoredOffset(const IStoredTimeOffset* offset) { State().stored = offset; }
const IServerClock* UtilTime::ServerClock() { return State().server; }

}  // namespace qm
