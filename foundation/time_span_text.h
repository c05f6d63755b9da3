// Countdown texts of a remaining time span, as timers on screens show them:
// colon forms ("1 Day 02:03:04", "02:03", "03:04") and word forms with
// localised unit names ("2 hour 5 second remaining").
#pragma once

#include <string>

#include "foundation/date_time.h"

namespace qm {

// Units of a countdown text; combinable into an int mask.
struct eTimeSpanFlag {
  enum : int {
    Second = 1,
    Minute = 2,
    Hour = 4,
    Day = 8,
    Remain = 4194304,  // append the localised word for "remaining"
    All = 4194319,
  };
};

namespace TimeSpanExtensions {

inline constexpr const char* DHMSFormat = "{0:##} Day {1:hh\\:mm\\:ss}";
inline constexpr const char* HMSFormat = "{0:hh\\:mm\\:ss}";
inline constexpr const char* HMFormat = "{0:hh\\:mm}";
inline constexpr const char* MSFormat = "{0:mm\\:ss}";
inline constexpr const char* SFormat = "{0:ss}";

// The first form whose units are all in the mask: Day|Hour|Minute|Second
// ("1 Day 02:03:04" by the localised day form, or hours when there is no
// whole day), Hour|Minute|Second,
// Hour|Minute (minutes and seconds when under an hour), Minute|Second,
// Second; else empty. Components are those of the span's magnitude.
std::string ToStringColon(TimeSpan timeSpan, int timeMask = eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second);

// Day, hour, minute and second with their localised words, leading zero
// units skipped, stopping after displayUnit units (below 1: no limit, and
// every later zero unit is skipped too); Remain appends the word for
// "remaining".
std::string ToString(TimeSpan timeSpan, int timeMask, int displayUnit);

}  // namespace TimeSpanExtensions

}  // namespace qm
