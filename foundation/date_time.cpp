/*
 * Does the arithmetic, calendar conversion and saved text form behind the time types. The span and
 * date operators work on raw ticks through helpers that stop at the 64-bit limits instead of
 * wrapping. A result that is a date then passes through the DateTime constructor, which narrows it
 * further to the calendar's range. Year, month and day are not stored but worked out from the day
 * number on each call.
 */
#include "foundation/date_time.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace qm {
namespace {

int64_t HoldDate(int64_t ticks) {
  if (ticks < 0 || ticks > kMaxDateTimeTicks) {
    Log::WarnOnce("date-time range", "A date-time left the range 0001-01-01 .. 9999-12-31 and is held at the limit");
    return ticks < 0 ? 0 : kMaxDateTimeTicks;
  }
  return ticks;
}

int64_t AddHeld(int64_t a, int64_t b) {
  int64_t sum = 0;
  // A sum can only overflow when both operands have the same sign, so the sign of b alone tells
  // which limit was crossed.
  if (__builtin_add_overflow(a, b, &sum)) {
    Log::WarnOnce("time-span overflow", "A time-span sum overflowed and is held at the limit");
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

int64_t SubHeld(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) {
    Log::WarnOnce("time-span overflow", "A time-span sum overflowed and is held at the limit");
    // The sign test is the reverse of the one for sums, because subtracting a negative moves
    // upward. Negating the smallest span computes 0 minus the 64-bit minimum and gives the
    // maximum.
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return difference;
}

TimeSpan FromUnits(double value, double ticksPerUnit) {
  double ticks = std::round(value * ticksPerUnit);
  // Written as a negated comparison so that NaN also enters the branch, where it ends at the
  // maximum. The bound lies just under 2^63, about 9.223e18, so the cast below is always defined.
  if (!(std::fabs(ticks) < 9.2e18)) {
    Log::WarnOnce("time-span overflow", "A time-span sum overflowed and is held at the limit");
    return TimeSpan(ticks < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max());
  }
  return TimeSpan(int64_t(ticks));
}

// Days since 0001-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Days before each month in a common year; the index is m - 1, so callers must have checked the
  // month first.
  static const int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int64_t py = y - 1;
  // Counts the full years before y with their leap days. For 1970-01-01, 1969 * 365 + 492 - 19 + 4
  // = 719162, which times kTicksPerDay is kUnixEpochTicks.
  int64_t days = py * 365 + py / 4 - py / 100 + py / 400 + kBefore[m - 1] + d - 1;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (leap && m > 2) ++days;
  return days;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  // Shift to a March-based era calendar counted from 0000-03-01.
  int64_t z = days + 306;  // 0001-01-01 is day 306 after 0000-03-01
  // One era is 400 years or 146097 days. Day 719162 gives z = 719468, era 4 and day 135080 of that
  // era.
  int64_t era = z / 146097;
  int64_t doe = z - era * 146097;
  // Taking out the leap days first keeps the division by 365 from running into the next year:
  // 134991 / 365 gives year 369 of the era, so y is 1969.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months from March repeat in groups of five with 153 days. Day 306 gives mp = 10, which is
  // January, and day 1.
  int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year:
  // 1969 becomes 1970.
  year = int(month <= 2 ? y + 1 : y);
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, double(kTicksPerDay)); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, double(kTicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, double(kTicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, double(kTicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, double(kTicksPerMillisecond)); }

TimeSpan TimeSpan::operator-() const { return TimeSpan(SubHeld(0, Ticks)); }
TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(AddHeld(a.Ticks, b.Ticks)); }
TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(SubHeld(a.Ticks, b.Ticks)); }

DateTime::DateTime(int64_t ticks) : Ticks(HoldDate(ticks)) {}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
    return DateTime(year < 1 ? -1 : kMaxDateTimeTicks + 1);
  int64_t ticks = DaysFromCivil(year, month, day) * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                  second * kTicksPerSecond + millisecond * kTicksPerMillisecond;
  return DateTime(ticks);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
  int64_t ticks = 0;
  // A product too large for 64 bits is far outside the calendar too, so a value just past the
  // limit is passed and the constructor holds and logs it.
  if (__builtin_mul_overflow(milliseconds, kTicksPerMillisecond, &ticks))
    return DateTime(milliseconds < 0 ? -1 : kMaxDateTimeTicks + 1);
  return DateTime(AddHeld(kUnixEpochTicks, ticks));
}

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(Ticks / kTicksPerDay, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(Ticks / kTicksPerDay, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(Ticks / kTicksPerDay, y, m, d);
  return d;
}

std::string DateTime::ToString() const {
  int y, m, d;
  CivilFromDays(Ticks / kTicksPerDay, y, m, d);
  char buffer[80];  // room for any six ints, so nothing is ever cut
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
  return buffer;
}

DateTime operator+(DateTime moment, TimeSpan span) { return DateTime(AddHeld(moment.Ticks, span.Ticks)); }
DateTime operator-(DateTime moment, TimeSpan span) { return DateTime(SubHeld(moment.Ticks, span.Ticks)); }
TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(SubHeld(a.Ticks, b.Ticks)); }

DateTime operator+(DateTime moment, SerializeDateTime duration) { return DateTime(AddHeld(moment.Ticks, duration.Ticks)); }
// The saved ticks become a DateTime first, so an out-of-range record is held before the span is
// applied.
DateTime operator+(SerializeDateTime moment, TimeSpan span) { return DateTime(moment.Ticks) + span; }
DateTime operator-(SerializeDateTime moment, TimeSpan span) { return DateTime(moment.Ticks) - span; }
TimeSpan operator-(SerializeDateTime a, SerializeDateTime b) { return TimeSpan(SubHeld(a.Ticks, b.Ticks)); }
TimeSpan operator-(DateTime a, SerializeDateTime b) { return TimeSpan(SubHeld(a.Ticks, b.Ticks)); }

std::string SerializeDateTime::ToJson() const {
  JsonValue record = JsonValue::MakeObject();
  record.Set("Ticks", Ticks);
  return WriteJson(record);
}

bool SerializeDateTime::FromJson(std::string_view text, SerializeDateTime& out) {
  JsonParseResult parsed = ParseJson(text);
  if (!parsed) return false;
  const JsonValue* ticks = parsed.value.Find("Ticks");
  if (!ticks || !ticks->IsInteger()) return false;
  // No date range is applied here, since the record may hold a duration; converting it to DateTime
  // does that.
  out.Ticks = ticks->AsInt64();
  return true;
}

}  // namespace qm
