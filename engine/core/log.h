// The engine's log: developer messages, warnings and errors, with callbacks
// others can register (the developer console listens here).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qm {

enum class LogKind { Info, Warning, Error };

class Log {
 public:
  using Callback = std::function<void(std::string_view text, std::string_view stack, LogKind kind)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // Logs `text` as a warning the first time `key` is seen, then stays quiet:
  // for missing catalogue keys and other faults that repeat every frame.
  static void WarnOnce(std::string_view key, std::string_view text);

  // Returns an id for RemoveCallback.
  static int AddCallback(Callback cb);
  static void RemoveCallback(int id);
  // Whether messages are also printed to stderr (on by default, tests may mute).
  static void SetEcho(bool echo);
  // Forgets which WarnOnce keys were seen (tests).
  static void ResetOnce();
};

}  // namespace qm
