// Time values of the game: a DateTime is a count of 100-nanosecond ticks since
// 1 January 0001, 00:00:00, without time zone; a TimeSpan is a signed tick
// count; SerializeDateTime is how saved records hold either. Values never
// leave their range: a date-time outside 0001-01-01 .. 9999-12-31 and a span
// sum beyond 64 bits are held at the limit and logged.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 600'000'000;
inline constexpr int64_t kTicksPerHour = 36'000'000'000;
inline constexpr int64_t kTicksPerDay = 864'000'000'000;
// 1970-01-01 00:00:00.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// 9999-12-31 23:59:59.9999999.
inline constexpr int64_t kMaxDateTimeTicks = 3'155'378'975'999'999'999;

struct TimeSpan {
  int64_t Ticks = 0;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : Ticks(ticks) {}
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);
  // Whole days, hours, minutes and seconds (each truncated toward zero).
  static constexpr TimeSpan Of(int days, int hours, int minutes, int seconds) {
    return TimeSpan(days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond);
  }

  // Components after truncation toward zero; negative for a negative span.
  constexpr int Days() const { return int(Ticks / kTicksPerDay); }
  constexpr int Hours() const { return int(Ticks / kTicksPerHour % 24); }
  constexpr int Minutes() const { return int(Ticks / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return int(Ticks / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return int(Ticks / kTicksPerMillisecond % 1000); }
  double TotalDays() const { return double(Ticks) / double(kTicksPerDay); }
  double TotalHours() const { return double(Ticks) / double(kTicksPerHour); }
  double TotalMinutes() const { return double(Ticks) / double(kTicksPerMinute); }
  double TotalSeconds() const { return double(Ticks) / double(kTicksPerSecond); }
  double TotalMilliseconds() const { return double(Ticks) / double(kTicksPerMillisecond); }

  TimeSpan operator-() const;
  auto operator<=>(const TimeSpan&) const = default;
};

TimeSpan operator+(TimeSpan a, TimeSpan b);
TimeSpan operator-(TimeSpan a, TimeSpan b);

struct DateTime {
  int64_t Ticks = 0;

  constexpr DateTime() = default;
  // Held inside the valid range.
  explicit DateTime(int64_t ticks);
  // A calendar moment; out-of-range fields are held at the nearest valid moment.
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0);
  static DateTime FromUnixMilliseconds(int64_t milliseconds);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return int(Ticks / kTicksPerHour % 24); }
  int Minute() const { return int(Ticks / kTicksPerMinute % 60); }
  int Second() const { return int(Ticks / kTicksPerSecond % 60); }
  int Millisecond() const { return int(Ticks / kTicksPerMillisecond % 1000); }
  // 0 Sunday to 6 Saturday.
  int DayOfWeek() const { return int((Ticks / kTicksPerDay + 1) % 7); }
  // Midnight of the same day.
  DateTime Date() const { return DateTime(Ticks - Ticks % kTicksPerDay); }
  // "yyyy-MM-dd HH:mm:ss", for logs and the developer tools.
  std::string ToString() const;

  auto operator<=>(const DateTime&) const = default;
};

DateTime operator+(DateTime moment, TimeSpan span);
DateTime operator-(DateTime moment, TimeSpan span);
TimeSpan operator-(DateTime a, DateTime b);

// A saved moment, or a duration where a caller uses it so. Never set: 0
// ticks, which reads as 1 January 0001.
struct SerializeDateTime {
  int64_t Ticks = 0;

  constexpr SerializeDateTime() = default;
  constexpr explicit SerializeDateTime(int64_t ticks) : Ticks(ticks) {}
  constexpr SerializeDateTime(DateTime moment) : Ticks(moment.Ticks) {}  // NOLINT: saved as it is read
  operator DateTime() const { return DateTime(Ticks); }                  // NOLINT

  // Ticks read as a span.
  double TotalDays() const { return TimeSpan(Ticks).TotalDays(); }
  double TotalHours() const { return TimeSpan(Ticks).TotalHours(); }
  double TotalMinutes() const { return TimeSpan(Ticks).TotalMinutes(); }
  double TotalSeconds() const { return TimeSpan(Ticks).TotalSeconds(); }
  // Whole days; for a moment, its day number, which callers compare to see a new day.
  int Days() const { return int(Ticks / kTicksPerDay); }
  int DayOfWeek() const { return int((Ticks / kTicksPerDay + 1) % 7); }

  // The saved text form, {"Ticks":n}.
  std::string ToJson() const;
  // False (and `out` unchanged) when the text is not such a record.
  static bool FromJson(std::string_view text, SerializeDateTime& out);

  bool operator==(const SerializeDateTime&) const = default;
};

// The record used as a duration: how the profile's offset enters the clock.
DateTime operator+(DateTime moment, SerializeDateTime duration);
DateTime operator+(SerializeDateTime moment, TimeSpan span);
DateTime operator-(SerializeDateTime moment, TimeSpan span);
TimeSpan operator-(SerializeDateTime a, SerializeDateTime b);
TimeSpan operator-(DateTime a, SerializeDateTime b);

}  // namespace qm
