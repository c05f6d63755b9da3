// Table numbers are floats; code that needs a count, a level or an amount
// narrows them to int. Outside int's range a plain cast is undefined, so
// every such narrowing goes through CheckedInt.
#pragma once

#include <climits>
#include <string_view>

namespace qm {

// Truncates toward zero into [min, max]; NaN reads as 0 (then held inside
// the range). A value that had to be held is logged once per `what` (the
// tuning key or the column it came from).
int CheckedInt(double value, std::string_view what, int min = INT_MIN, int max = INT_MAX);

}  // namespace qm
