#include "engine/backend/command_line.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace qm {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string CommandLineHelp() {
  return "usage: quillmarch [options]\n"
         "  --headless           run without a window (also chosen when no display exists)\n"
         "  --frames N           stop after N frames\n"
         "  --seed S             seed of the random source (a seed and an input script replay a run)\n"
         "  --screen WxH         screen size in pixels (default 540x960)\n"
         "  --screenshot FILE    write the last frame as PNG\n"
         "  --data-dir DIR       where the profile and preferences live\n"
         "  --content-dir DIR    where the game's content lives\n"
         "  --input-script FILE  headless input: taps, drags and keys at given frames\n"
         "  --platform NAME      android (take the phone's branches) or desktop (the default)\n"
         "  --no-save            keep everything in memory\n";
}

std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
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
    } else if (a == "--screen") {
      if (!value(v)) return std::nullopt;
      size_t x = v.find('x');
      int w = 0, h = 0;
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
    } else if (a == "--content-dir") {
      if (!value(o.contentDir)) return std::nullopt;
    } else if (a == "--input-script") {
      if (!value(o.inputScript)) return std::nullopt;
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
  return o;
}

std::string DefaultDataDir() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    base = ".";
  }
  std::string dir = base + "/quillmarch";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace qm
