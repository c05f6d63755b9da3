// A picture of the game's 540x960 frame for the screen checkers, whether the
// game wrote it or a whole virtual display was shot around its window: the
// frame is the box of what is not the display's black, read in the game's
// own pixels with rows from the top.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/render/framebuffer.h"

namespace qm::shots {

inline bool Near(Rgba8 a, Rgba8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class GameShot {
 public:
  // False, with why, when the file cannot be read or holds no game frame.
  bool Load(const std::string& path, std::string& error) {
    if (ImageIoResult r = shot_.LoadPng(path); !r) {
      error = "cannot read the screenshot: " + r.error;
      return false;
    }
    x0_ = shot_.width(), y0_ = shot_.height();
    int x1 = -1, y1 = -1;
    for (int y = 0; y < shot_.height(); ++y)
      for (int x = 0; x < shot_.width(); ++x)
        if (!Near(shot_.GetPixel(x, y), {0, 0, 0, 255}, 0)) {
          x0_ = std::min(x0_, x), y0_ = std::min(y0_, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 - x0_ < 100 || y1 - y0_ < 100) {
      error = "no game frame in the screenshot";
      return false;
    }
    w_ = x1 - x0_ + 1, h_ = y1 - y0_ + 1;
    return true;
  }
  Rgba8 At(int x, int y) const { return shot_.GetPixel(x0_ + x * w_ / 540, y0_ + y * h_ / 960); }
  // Pixels near a colour in a box, every second one each way.
  int Count(Rgba8 colour, int left, int top, int right, int bottom, int tolerance) const {
    int n = 0;
    for (int y = top; y < bottom; y += 2)
      for (int x = left; x < right; x += 2)
        if (Near(At(x, y), colour, tolerance)) ++n;
    return n;
  }
  std::string Where() const {
    return "found at " + std::to_string(x0_) + "," + std::to_string(y0_) + " size " + std::to_string(w_) + "x" +
           std::to_string(h_);
  }

 private:
  Framebuffer shot_;
  int x0_ = 0, y0_ = 0, w_ = 540, h_ = 960;
};

// A checker's whole program: reads the one screenshot argument, runs `check`
// (which says what it read in `report`) and prints the outcome; 0 when it passed.
inline int RunCheck(int argc, char** argv, const char* program,
                    const std::function<bool(const GameShot&, std::string& report)>& check) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <screenshot.png>\n", program);
    return 2;
  }
  GameShot shot;
  std::string error;
  if (!shot.Load(argv[1], error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::string report;
  const bool passed = check(shot, report);
  std::fprintf(passed ? stdout : stderr, "%s: %s, %s\n", argv[1], shot.Where().c_str(), report.c_str());
  return passed ? 0 : 1;
}

// "name ok" or "name WRONG", for the report.
inline std::string Says(const char* name, bool ok) { return std::string(name) + (ok ? " ok" : " WRONG"); }

}  // namespace qm::shots
