/*
 * Gives the game its view of the host: locale text becomes a language, uname fills in model and
 * system, and a clock runs on real time or on a value moved by hand. DeviceClock reads all go
 * through UtcNow, so switching the source there changes every derived time. Links take one path:
 * OpenURL records the request, IsSafeLinkAddress judges it, and the urlOpener hook, which may be
 * OpenWithDesktop, acts on it.
 */
#include "engine/core/device.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace qm {

SystemLanguage LanguageFromLocale(std::string_view locale) {
  std::string_view lang = locale.substr(0, locale.find_first_of("_.@-"));
  // Needed only for Chinese, where the region picks the script: "zh_TW.UTF-8" is cut after "_" and
  // before ".", giving "TW". Without a separator it is empty and the simplified form is chosen.
  auto region = [&]() -> std::string_view {
    size_t sep = locale.find_first_of("_-");
    if (sep == std::string_view::npos) return {};
    std::string_view rest = locale.substr(sep + 1);
    return rest.substr(0, rest.find_first_of(".@"));
  };
  // "C.UTF-8" is cut to "C" above, so the plain POSIX locales count as English. Matching is
  // case-sensitive.
  if (lang == "en" || lang == "C" || lang == "POSIX") return SystemLanguage::English;
  if (lang == "fr") return SystemLanguage::French;
  if (lang == "de") return SystemLanguage::German;
  if (lang == "ja") return SystemLanguage::Japanese;
  if (lang == "ko") return SystemLanguage::Korean;
  if (lang == "pt") return SystemLanguage::Portuguese;
  if (lang == "ru") return SystemLanguage::Russian;
  if (lang == "es") return SystemLanguage::Spanish;
  if (lang == "zh") {
    std::string_view r = region();
    if (r == "TW" || r == "HK" || r == "MO" || r == "Hant") return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  return SystemLanguage::Unknown;
}

DeviceClock::TimePoint DeviceClock::UtcNow() const {
  return system_ ? std::chrono::system_clock::now() : manual_;
}

int64_t DeviceClock::UnixMilliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(UtcNow().time_since_epoch()).count();
}

void DeviceClock::UseSystemClock() { system_ = true; }

void DeviceClock::Set(TimePoint utc) {
  system_ = false;
  manual_ = utc;
}

// Moving a system clock turns it manual: it starts at the real time plus delta and then stands
// still until told otherwise. The value is read before the switch because manual_ may hold an old
// time.
void DeviceClock::Advance(std::chrono::nanoseconds delta) {
  if (system_) {
    manual_ = std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(delta);
    system_ = false;
  } else {
    manual_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(delta);
  }
}

void DeviceClock::OnFrame(double realDelta) {
  if (system_ || !followFrames_) return;
  manual_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(realDelta));
}

bool IsSafeLinkAddress(std::string_view url) {
  if (url.empty() || url.front() == '-') return false;
  // The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and be
  // refused as a control byte.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return !rest.empty() && rest.front() != '-';
  if (scheme != "http" && scheme != "https") return false;
  // A host must follow the two slashes.
  return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
}

bool Device::OpenURL(const std::string& url) {
  // Recorded before the check, so refused addresses are listed too.
  openedUrls.push_back(url);
  if (!IsSafeLinkAddress(url)) {
    // Named without its bytes beyond printable ASCII, and only its start.
    std::string shown;
    for (unsigned char c : url.substr(0, 80)) shown.push_back(c > 0x20 && c < 0x7F ? char(c) : '?');
    Log::Warning("Refused to open a link that is not an http, https or mailto address: \"" + shown + "\"");
    return false;
  }
  // An empty std::function throws when called; the Engine leaves the hook empty in a headless run.
  if (!urlOpener) return false;
  return urlOpener(url);
}

void Device::ReadFromSystem() {
  // The first variable that is set and not empty wins, in POSIX order of precedence. With none,
  // systemLanguage keeps its value.
  const char* locale = std::getenv("LC_ALL");
  if (!locale || !*locale) locale = std::getenv("LC_MESSAGES");
  if (!locale || !*locale) locale = std::getenv("LANG");
  if (locale && *locale) systemLanguage = LanguageFromLocale(locale);
  utsname info{};
  if (uname(&info) == 0) {
    operatingSystem = std::string(info.sysname) + " " + info.release;
    deviceModel = std::string("Desktop ") + info.machine;
  }
}

std::string EscapeURL(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '*') {
      out.push_back(char(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      // High four bits first: "/" is 0x2F and becomes "%2F". A UTF-8 character is escaped byte by
      // byte.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

bool OpenWithDesktop(const std::string& url) {
  // The URL is one argument of the opener; no shell ever sees it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns an error number directly, so zero means the child was started. It
  // searches PATH for the program.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("Cannot start xdg-open to open a URL");
    return false;
  }
  // Reap it without blocking the frame for long: the opener returns at once.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qm
