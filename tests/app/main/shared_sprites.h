// The game's runs in tests that save nothing share their painted sprites.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace qm {

// Runs that save nothing would paint every sprite again at each start; the
// runs of one test binary share the sprites the first one painted instead.
inline std::vector<std::string> SharingPaintedSprites(std::vector<std::string> args) {
  const auto has = [&](const char* flag) { return std::find(args.begin(), args.end(), flag) != args.end(); };
  if (has("--no-save") && !has("--cache-dir")) {
    args.push_back("--cache-dir");
    args.push_back(QM_TEST_CACHE_DIR "/game");
  }
  return args;
}

}  // namespace qm
