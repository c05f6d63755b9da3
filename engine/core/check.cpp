#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace qm {

void ReportProgrammerError(std::string_view what, const char* file, int line, bool fatal) {
  const std::string text = "Programmer error: " + std::string(what) + " (" + file + ":" + std::to_string(line) + ")";
  Log::Error(text);
  if (fatal) {
    // The log may not echo; the reason must reach the terminal before the stop.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
  }
}

}  // namespace qm
