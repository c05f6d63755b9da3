/*
 * Turns the argument list into RunOptions and holds the helpers that interpret option values or
 * prepare paths for a run. ParseCommandLine walks the arguments once, taking values through a
 * small lambda and checking numbers, frame lists and start times with strict parsers that reject
 * leftover text. It stops at the first bad argument with a message in error. PrepareDataDir and
 * DefaultDataDir are separate steps for the caller, since parsing itself does not touch the disk.
 */
#include "engine/backend/command_line.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qm {
namespace {

// Succeeds only when the whole text is one number that fits T: "", "12x", " 5" and "+5" all fail,
// and so does "-1" for an unsigned T. After a failure out may still have changed ("12x" leaves
// 12), so use it only on true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// "120,600" into frame numbers; false on anything else.
bool ParseFrameList(const std::string& text, std::vector<int>& frames) {
  // Starting afresh makes a repeated option replace its earlier list instead of adding to it.
  frames.clear();
  // With "120,600" the pieces start at 0 and 4, then at becomes 8, past the size of 7, and the
  // loop ends. The <= gives an empty last piece its turn, so "" and "120," are refused rather than
  // quietly accepted.
  for (size_t at = 0; at <= text.size();) {
    const size_t comma = std::min(text.find(',', at), text.size());
    int frame = 0;
    if (!ParseNumber(text.substr(at, comma - at), frame) || frame < 0) return false;
    frames.push_back(frame);
    at = comma + 1;
  }
  return true;
}

}  // namespace

// This text is kept by hand: a new option needs a line here as well as a branch in
// ParseCommandLine.
std::string CommandLineHelp() {
  return "usage: quillmarch [options]\n"
         "  --headless           run without a window (also chosen when no display exists)\n"
         "  --frames N           stop after N frames\n"
         "  --seed S             seed of the random streams (a seed, an input script and a start time replay a run)\n"
         "  --start-time T       the device clock's first instant: 2026-01-01T00:00:00Z, an offset\n"
         "                       such as +09:00 instead of Z, or seconds since 1970 (default: now)\n"
         "  --print-state-hash   print the state hash at exit\n"
         "  --state-hash-at N,M  print it after these frames too\n"
         "  --screen WxH         screen size in pixels (default 540x960)\n"
         "  --screenshot FILE    write the last frame as PNG\n"
         "  --screenshot-at N,M  also write these frames, as FILE with -N before its extension\n"
         "  --draw-every-frame   draw every headless frame, not only the ones written out\n"
         "  --data-dir DIR       where the profile and preferences live\n"
         "  --content-dir DIR    where the game's content lives\n"
         "  --cache-dir DIR      where painted sprites are kept between runs (default: the XDG cache home)\n"
         "  --input-script FILE  scripted input: taps, drags and keys at given frames\n"
         "  --console \"A; B\"    test build: developer console lines, run once the first scene is ready\n"
         "  --console-script FILE  test build: \"<frame> <console line>\" lines run at their frames\n"
         "  --platform NAME      android (take the phone's branches) or desktop (the default)\n"
         "  --no-save            keep everything in memory (painted sprites too, unless --cache-dir names a folder)\n"
         "  --fixed-frames       a window run steps fixed 1/60 s frames like a headless run\n"
         "                       (with the same seed and script it replays the same run)\n";
}

// A repeated option overwrites the earlier value, so the last one wins. On success error is left
// as the caller passed it.
std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one that begins with dashes, and moves i past it
    // so the loop does not read the value as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--no-save") {
      o.memoryOnly = true;
    } else if (a == "--fixed-frames") {
      o.fixedFrames = true;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // Negative counts are refused, so the default of -1 keeps its meaning of no count given.
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        error = "--frames expects a count, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.seed)) {
        error = "--seed expects a number, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--start-time") {
      if (!value(v)) return std::nullopt;
      int64_t seconds = 0;
      if (!ParseStartTime(v, seconds, o.startOffsetMinutes)) {
        error = "--start-time expects 2026-01-01T00:00:00Z (or +HH:MM for Z) or seconds since 1970, got '" + v + "'";
        return std::nullopt;
      }
      // Set only after a successful parse. Being optional, it keeps a given start of 0 (1970
      // itself) apart from no start at all.
      o.startTime = seconds;
    } else if (a == "--print-state-hash") {
      o.printStateHash = true;
    } else if (a == "--state-hash-at" || a == "--screenshot-at") {
      if (!value(v)) return std::nullopt;
      // Both options share the parsing and the message; only the list being filled differs.
      if (!ParseFrameList(v, a == "--state-hash-at" ? o.stateHashFrames : o.screenshotFrames)) {
        error = a + " expects frame numbers separated by commas, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (a == "--screen") {
      if (!value(v)) return std::nullopt;
      size_t x = v.find('x');
      int w = 0, h = 0;
      // The npos test comes first because x + 1 would otherwise wrap to 0 and read the whole text
      // as the height. "540x" fails too, since its height is empty.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 8192 || h > 8192) {
        error = "--screen expects WxH between 16 and 8192, got '" + v + "'";
        return std::nullopt;
      }
      o.screenWidth = w;
      o.screenHeight = h;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--cache-dir") {
      if (!value(o.cacheDir)) return std::nullopt;
    } else if (a == "--content-dir") {
      if (!value(o.contentDir)) return std::nullopt;
    } else if (a == "--input-script") {
      if (!value(o.inputScript)) return std::nullopt;
    } else if (a == "--console") {
      if (!value(o.consoleLines)) return std::nullopt;
    } else if (a == "--console-script") {
      if (!value(o.consoleScript)) return std::nullopt;
    } else if (a == "--platform") {
      if (!value(o.platform)) return std::nullopt;
      if (o.platform != "android" && o.platform != "desktop") {
        error = "--platform expects android or desktop, got '" + o.platform + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  // Checked after the loop so the two options may come in either order.
  if (!o.screenshotFrames.empty() && o.screenshot.empty()) {
    error = "--screenshot-at needs --screenshot FILE to name its pictures";
    return std::nullopt;
  }
  return o;
}

std::string ScreenshotPathAt(const std::string& screenshot, int frame) {
  const size_t slash = screenshot.find_last_of('/');
  const size_t dot = screenshot.find_last_of('.');
  // The dot must belong to the file name and not open it: in "runs.v2/shot" it lies before the
  // slash, and in "out/.shot" right after it, so both get the frame number at the end.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const size_t cut = hasExtension ? dot : screenshot.size();
  return screenshot.substr(0, cut) + "-" + std::to_string(frame) + screenshot.substr(cut);
}

bool ParseStartTime(const std::string& text, int64_t& seconds, int& offsetMinutes) {
  // Plain seconds are tried first. A written date cannot pass for them, because the number stops
  // at its first dash and leftover text is a failure. That attempt may already have stored the
  // year in seconds, so callers must ignore the outputs on false.
  if (ParseNumber(text, seconds)) {
    offsetMinutes = 0;
    return true;
  }
  // YYYY-MM-DDTHH:MM:SS then Z or +HH:MM / -HH:MM.
  auto digits = [&](size_t at, size_t count, int& out) {
    // The sign test is needed because an int parse takes "-5" as a full two-character number,
    // which would let a sign stand in for a digit.
    return at + count <= text.size() && ParseNumber(text.substr(at, count), out) && text[at] != '-' &&
           text[at] != '+';
  };
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // The length test has to come first: it keeps the fixed positions below, up to 19, inside the
  // text.
  if (text.size() < 20 || !digits(0, 4, y) || text[4] != '-' || !digits(5, 2, mo) || text[7] != '-' ||
      !digits(8, 2, d) || text[10] != 'T' || !digits(11, 2, h) || text[13] != ':' || !digits(14, 2, mi) ||
      text[16] != ':' || !digits(17, 2, s))
    return false;
  int offset = 0;
  // The exact lengths, 20 with Z and 25 with an offset, rule out anything trailing.
  if (text.size() == 20 && text[19] == 'Z') {
    offset = 0;
  } else if (text.size() == 25 && (text[19] == '+' || text[19] == '-') && text[22] == ':') {
    int oh = 0, om = 0;
    if (!digits(20, 2, oh) || !digits(23, 2, om) || oh > 23 || om > 59) return false;
    // The sign covers hours and minutes together: "-03:30" gives -210, not -180 + 30.
    offset = (oh * 60 + om) * (text[19] == '-' ? -1 : 1);
  } else {
    return false;
  }
  using namespace std::chrono;
  const year_month_day date{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
  // ok() knows month lengths and leap years, so 30 February is refused here. A leap second written
  // as 60 is refused too.
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return false;
  const int64_t local = int64_t(sys_days(date).time_since_epoch().count()) * 86400 + h * 3600 + mi * 60 + s;
  // Local time is ahead of UTC by the offset, so the offset is taken away.
  // 1970-01-02T09:00:00+09:00 is 86400 + 32400 = 118800 local seconds, less 540 * 60 = 32400,
  // which gives 86400.
  seconds = local - int64_t(offset) * 60;
  offsetMinutes = offset;
  return true;
}

bool PrepareDataDir(const std::string& dir, std::string& error, bool* writable) {
  // Set at the start, so the caller's flag has a definite value on each way out, failures
  // included.
  if (writable) *writable = true;
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    // Creates missing parent folders as well.
    fs::create_directories(dir, ec);
    if (ec) {
      error = "the data folder " + dir + " cannot be created: " + ec.message();
      return false;
    }
  } else if (!fs::is_directory(dir, ec)) {
    // Unlike a folder that takes no writes, this fails even when writable is given, as there is
    // nothing to read from.
    error = "the data folder " + dir + " is not a folder";
    return false;
  }
  // A probe file: a folder that exists but takes no writes fails every save.
  const fs::path probe = fs::path(dir) / ".write-check";
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out << "ok";
    // Without the flush the bytes could sit in the stream's buffer, and a full disk would only
    // show when the stream closes, after the test below.
    out.flush();
    if (!out) {
      error = "the data folder " + dir + " cannot be written to";
      fs::remove(probe, ec);
      // A caller that passed no flag could not learn that saving is off, so for it a read-only
      // folder is a failure.
      if (!writable) return false;
      *writable = false;
      return true;
    }
  }
  // The stream has closed at the end of the block above. The result of the removal is ignored: a
  // probe left behind does no harm, since the next check truncates it.
  fs::remove(probe, ec);
  return true;
}

std::string DefaultDataDir() {
  std::string base;
  // A variable that is set but empty counts as unset; otherwise the path would become
  // "/quillmarch" at the root.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    // With neither variable to go by, the data lands under the current folder, so it depends on
    // where the game was started.
    base = ".";
  }
  return base + "/quillmarch";
}

}  // namespace qm
