// The tests of one binary share the sprite atlases its first test painted (a
// folder in the build tree), instead of each painting the whole catalogue.
// The cache's own rules keep it honest: another catalogue, font or build of
// the binary never reads these files.
#pragma once

#include "engine/core/engine.h"

namespace qm::test {

inline EngineConfig WithPaintedCache(EngineConfig config = {}) {
#ifdef QM_TEST_CACHE_DIR
  config.cacheDir = QM_TEST_CACHE_DIR;
#endif
  return config;
}

}  // namespace qm::test
