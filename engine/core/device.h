// What the game may know of the device and application: wall clock, app and
// system information, focus, network reachability, URLs and quitting. Every
// value can be set by tests and flags, so runs do not depend on the machine.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm {

// System languages in the platform's numbering.
enum class SystemLanguage {
  Chinese = 6, English = 10, French = 14, German = 15, Japanese = 22, Korean = 23, Portuguese = 28,
  Russian = 30, Spanish = 34, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 43,
};
// Maps a POSIX locale text ("fr_FR.UTF-8", "zh_TW") to a system language.
SystemLanguage LanguageFromLocale(std::string_view locale);

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

enum class NetworkReachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

// Wall time (UTC). Manual by default in tests: it moves only when told, or
// with the frames when `followFrames` is set.
class DeviceClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  TimePoint UtcNow() const;
  // Milliseconds since 1970-01-01 UTC.
  int64_t UnixMilliseconds() const;
  std::chrono::minutes LocalOffset() const { return localOffset_; }
  TimePoint LocalNow() const { return UtcNow() + localOffset_; }

  // Reads the system clock from now on.
  void UseSystemClock();
  void Set(TimePoint utc);
  void Advance(std::chrono::nanoseconds delta);
  void SetLocalOffset(std::chrono::minutes offset) { localOffset_ = offset; }
  // The Engine calls this every frame with the real delta; it moves a manual
  // clock only when following frames.
  void OnFrame(double realDelta);
  void SetFollowFrames(bool follow) { followFrames_ = follow; }
  bool usesSystemClock() const { return system_; }

 private:
  bool system_ = false;
  bool followFrames_ = false;
  TimePoint manual_ = TimePoint(std::chrono::seconds(1798761600));  // 2027-01-01T00:00:00Z
  std::chrono::minutes localOffset_{0};
};

struct Device {
  std::string appVersion = "0.1.0";
  std::string appIdentifier = "com.quillmarch.game";
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  SystemLanguage systemLanguage = SystemLanguage::English;
  std::string persistentDataPath;  // empty: nothing is written to disk
  std::string deviceModel = "Desktop";
  std::string operatingSystem = "Linux";
  NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
  bool multiTouchEnabled = false;
  bool focused = true;
  DeviceClock clock;

  // Opening URLs goes through this hook; the default hands the URL to the
  // desktop opener as one argument (never through a shell). Returns success.
  std::function<bool(const std::string& url)> urlOpener;
  std::vector<std::string> openedUrls;  // every URL asked for, for tests
  // Only a safe address (IsSafeLinkAddress) reaches the hook; any other is
  // logged and refused (false).
  bool OpenURL(const std::string& url);

  // Fills language, model and OS from the machine (the window backend calls it).
  void ReadFromSystem();
};

// Percent-escapes a text for URLs: letters, digits and "-_.*" stay, a space
// becomes "+", every other byte becomes %XX.
std::string EscapeURL(std::string_view text);

// An address the desktop opener may be handed: an http, https or mailto
// address with something after its scheme, no blank or control byte, and
// never one an opener could read as an option (a leading "-").
bool IsSafeLinkAddress(std::string_view url);

// Opens a URL with xdg-open, one argument, no shell; false when it cannot start.
bool OpenWithDesktop(const std::string& url);

}  // namespace qm
