/*
 * Narrows a floating-point table number to an int that lies inside the caller's range, logging a
 * warning when the value had to be held.
 */
#include "foundation/checked_int.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace qm {

int CheckedInt(double value, std::string_view what, int min, int max) {
  // An inverted range collapses onto max: limits 5 to 3 always give 3.
  if (min > max) min = max;
  const double truncated = std::isnan(value) ? 0.0 : std::trunc(value);
  if (truncated >= double(min) && truncated <= double(max)) return int(truncated);
  const int held = truncated < double(min) ? min : max;
  const std::string name = what.empty() ? std::string("a table number") : std::string(what);
  Log::WarnOnce("checked-int:" + name, name + ": " + std::to_string(value) + " is outside " + std::to_string(min) +
                                           " to " + std::to_string(max) + "; " + std::to_string(held) + " is used");
  return held;
}

}  // namespace qm
