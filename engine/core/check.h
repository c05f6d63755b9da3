// Programmer errors: calls the engine documents as forbidden (destroying an
// object at once from its own running hook, a handle of another world, a
// scheduler pass re-entered). A debug build (the tests) stops on one at once;
// a release build logs it clearly and the caller takes its safe way out.
#pragma once

#include <string_view>

namespace qm {

// Logs "Programmer error: <what> (<file>:<line>)"; then aborts when `fatal`.
void ReportProgrammerError(std::string_view what, const char* file, int line, bool fatal);

}  // namespace qm

#ifdef NDEBUG
#define QM_PROGRAMMER_ERRORS_FATAL false
#else
#define QM_PROGRAMMER_ERRORS_FATAL true
#endif

// True when `condition` holds. Otherwise reports `what` (fatal in a debug
// build) and gives false, so release code can refuse the call:
//   if (!QM_ASSERT(ok, "why this is forbidden")) return;
#define QM_ASSERT(condition, what) \
  ((condition) ? true              \
               : (::qm::ReportProgrammerError((what), __FILE__, __LINE__, QM_PROGRAMMER_ERRORS_FATAL), false))
