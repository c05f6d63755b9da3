/*
 * Builds countdown texts from the day, hour, minute and second components of a span. ToStringColon
 * picks one fixed layout from the mask, while ToString appends unit by unit until its limit is
 * reached. Unit words and the day layout come from TextLookup at each call.
 */
#include "foundation/time_span_text.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/number_format.h"
#include "foundation/text_lookup.h"
#include "foundation/util_bits.h"

namespace qm::TimeSpanExtensions {
namespace {

constexpr int Second = eTimeSpanFlag::Second, Minute = eTimeSpanFlag::Minute, Hour = eTimeSpanFlag::Hour,
              Day = eTimeSpanFlag::Day, Remain = eTimeSpanFlag::Remain;

// The sign is dropped, so -5 gives "05".
std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", std::abs(value));
  return buffer;
}

std::string HMS(TimeSpan s) { return TwoDigits(s.Hours()) + ":" + TwoDigits(s.Minutes()) + ":" + TwoDigits(s.Seconds()); }
std::string HM(TimeSpan s) { return TwoDigits(s.Hours()) + ":" + TwoDigits(s.Minutes()); }
std::string MS(TimeSpan s) { return TwoDigits(s.Minutes()) + ":" + TwoDigits(s.Seconds()); }

}  // namespace

std::string ToStringColon(TimeSpan timeSpan, int timeMask) {
  using Util::HasBitExact;
  // Masks are tried from the widest down, because a mask with all four units also satisfies the
  // narrower tests below.
  if (HasBitExact(timeMask, Day | Hour | Minute | Second)) {
    if (timeSpan.Days() > 0) return Format(TextLookup::Localize("Localize_TimeSpan_DayColon"), timeSpan.Days(), HMS(timeSpan));
    return HMS(timeSpan);
  }
  if (HasBitExact(timeMask, Hour | Minute | Second)) return HMS(timeSpan);
  if (HasBitExact(timeMask, Hour | Minute)) return timeSpan.Hours() > 0 ? HM(timeSpan) : MS(timeSpan);
  if (HasBitExact(timeMask, Minute | Second)) return MS(timeSpan);
  if (HasBitExact(timeMask, Second)) return TwoDigits(timeSpan.Seconds());
  return {};
}

std::string ToString(TimeSpan timeSpan, int timeMask, int displayUnit) {
  std::string text;
  int shown = 0;
  // One unit; false to stop.
  auto append = [&](int value, const char* key, int flag) {
    if (!Util::HasBit(timeMask, flag)) return true;
    // Skips zero units only while nothing has been counted: 2 h 0 min 5 s with a limit of 2 shows
    // hours and "0" minutes, then stops.
    if (value <= 0 && shown == 0) return true;
    std::string word = TextLookup::Localize(key);
    if (!text.empty()) text.push_back(' ');
    text += std::to_string(value);
    text.push_back(' ');
    text += word;
    // Without a limit shown stays 0, so the test above drops every zero unit: the same span shows
    // 2 hours and 5 seconds.
    if (displayUnit < 1) return true;
    return ++shown < displayUnit;
  };
  // The && chain ends at the first append that returns false, which leaves the smaller units out.
  if (append(timeSpan.Days(), "Localize_TimeSpan_1", Day) && append(timeSpan.Hours(), "Localize_TimeSpan_2", Hour) &&
      append(timeSpan.Minutes(), "Localize_TimeSpan_3", Minute))
    append(timeSpan.Seconds(), "Localize_TimeSpan_4", Second);
  if (Util::HasBit(timeMask, Remain)) {
    text.push_back(' ');
    text += TextLookup::Localize("Localize_TimeSpan_5");
  }
  return text;
}

}  // namespace qm::TimeSpanExtensions
