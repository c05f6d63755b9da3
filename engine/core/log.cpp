/*
 * Sends each message through Emit, which prints it to stderr when echo is on and then calls the
 * registered callbacks in the order they were added. The callbacks, the seen keys and the echo
 * flag share one process-wide state, guarded by a single mutex.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace qm {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Callback>> callbacks;
  std::set<std::string, std::less<>> onceKeys;
  int nextId = 1;
  bool echo = true;
};

LogState& State() {
  // Built on first use, so logging also works from static initialisers in other files.
  static LogState state;
  return state;
}

void Emit(std::string_view text, LogKind kind) {
  LogState& s = State();
  std::vector<Log::Callback> callbacks;
  {
    std::lock_guard lock(s.mutex);
    if (s.echo) {
      const char* prefix = kind == LogKind::Error ? "error: " : (kind == LogKind::Warning ? "warning: " : "");
      // A string_view need not end in a null character, so its length is passed as the precision.
      std::fprintf(stderr, "%s%.*s\n", prefix, int(text.size()), text.data());
    }
    // A callback removed after this copy still gets the current message.
    for (auto& [id, cb] : s.callbacks) callbacks.push_back(cb);
  }
  // Called outside the lock so a callback may log again.
  for (auto& cb : callbacks) cb(text, {}, kind);
}

}  // namespace

void Log::Info(std::string_view text) { Emit(text, LogKind::Info); }
void Log::Warning(std::string_view text) { Emit(text, LogKind::Warning); }
void Log::Error(std::string_view text) { Emit(text, LogKind::Error); }

void Log::WarnOnce(std::string_view key, std::string_view text) {
  {
    // The lock must end with this block: Emit takes the same non-recursive mutex.
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.onceKeys.emplace(key).second) return;
  }
  Emit(text, LogKind::Warning);
}

int Log::AddCallback(Callback cb) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.callbacks.emplace_back(id, std::move(cb));
  return id;
}

void Log::RemoveCallback(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.callbacks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void Log::ResetOnce() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.onceKeys.clear();
}

}  // namespace qm
