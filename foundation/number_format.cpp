/*
 * Expands composite formats such as "{0:N2}". Format copies literal text and hands each item's
 * argument and format to FormatValue, which picks the fixed, whole-number, general or custom
 * writer. These mostly work on a Decimal, a digit string with a point position, so rounding,
 * percent scaling and padding are edits of text rather than floating arithmetic. Rounding has to
 * come before the sign and digits are written, since it can add a leading digit or leave zero.
 */
#include "foundation/number_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace qm {
namespace {

// A decimal number as digits: value = 0.d1 d2 d3 ... x 10^point. No leading
// zeros; an empty digit string is zero.
struct Decimal {
  // Can stay true after the digits have rounded away, so Fixed and Custom test IsZero before
  // writing a minus sign: -0.001 at two decimals gives "0.00".
  bool negative = false;
  std::string digits;
  // 1234.5 is "12345" with point 4, and 0.05 is "5" with point -1. Zero keeps point 0, or
  // IntegerDigits would write extra zeros for it.
  int point = 0;
};

// Negating in unsigned arithmetic gives the right magnitude even for the smallest int64_t, whose
// positive counterpart does not fit the signed type. Trailing zeros stay here, unlike in
// FromFloating: 100 becomes "100" with point 3.
Decimal FromInteger(int64_t v) {
  Decimal d;
  d.negative = v < 0;
  uint64_t magnitude = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
  d.digits = std::to_string(magnitude);
  if (magnitude == 0) d.digits.clear();
  d.point = int(d.digits.size());
  return d;
}

// The value rounded to `significant` digits (correctly, from its binary value).
Decimal FromFloating(double v, int significant) {
  Decimal d;
  d.negative = std::signbit(v);
  double magnitude = std::fabs(v);
  if (magnitude == 0) return d;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
  // "d.ddddde+XX"
  const char* p = buffer;
  while (*p && *p != 'e') {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    ++p;
  }
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  // The printed text has one digit before its point and Decimal has none, hence the extra one:
  // 1234.5 prints as 1.234500e+03 and gets point 4.
  d.point = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
  return d;
}

Decimal ToDecimal(const FormatArg& value) {
  switch (value.kind()) {
    case FormatArg::Kind::Int:
      return FromInteger(value.asInt());
    case FormatArg::Kind::Float:
      return FromFloating(value.asDouble(), 7);
    default:
      return FromFloating(value.asDouble(), 15);
  }
}

// Keeps `decimals` digits after the point, the next digit rounding half away from zero.
void RoundToDecimals(Decimal& d, int decimals) {
  // The number of leading digits that survive. It may be zero: 0.06 at one decimal is "6" with
  // point -1, so the 6 itself rounds up and the carry makes 0.1. General passes negative
  // `decimals` to round left of the point.
  int keep = d.point + decimals;
  if (keep >= int(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  bool up = d.digits[size_t(keep)] >= '5';
  d.digits.resize(size_t(keep));
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (d.digits[size_t(i)] == '9') {
        d.digits[size_t(i)] = '0';
      } else {
        ++d.digits[size_t(i)];
        break;
      }
    }
    // The carry ran off the front. 9.96 at one decimal goes from "99" to "00", then to "100" with
    // point 2, which is 10 once the trailing zeros are dropped.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

bool IsZero(const Decimal& d) { return d.digits.empty(); }

// Places past the stored digits are zeros, so "12" with point 4 gives "1200". With point 0 or less
// only the padding shows, which is how Fixed gets the "0" of "0.50".
std::string IntegerDigits(const Decimal& d, int minimum) {
  std::string out;
  for (int i = 0; i < d.point; ++i) out.push_back(i < int(d.digits.size()) ? d.digits[size_t(i)] : '0');
  if (int(out.size()) < minimum) out.insert(0, size_t(minimum - int(out.size())), '0');
  return out;
}

// Up to `maximum` digits after the point, trailing zeros dropped down to `minimum`.
std::string FractionDigits(const Decimal& d, int minimum, int maximum) {
  std::string out;
  for (int i = 0; i < maximum; ++i) {
    // Negative while the place lies before the first stored digit: "5" with point -1 gives index
    // -1, then 0, hence "05" for two places.
    int index = d.point + i;
    out.push_back(index >= 0 && index < int(d.digits.size()) ? d.digits[size_t(index)] : '0');
  }
  while (int(out.size()) > minimum && out.back() == '0') out.pop_back();
  return out;
}

std::string Group(const std::string& digits) {
  std::string out;
  int count = int(digits.size());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[size_t(i)]);
  }
  return out;
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

std::string Fixed(Decimal d, int decimals, bool grouped) {
  RoundToDecimals(d, decimals);
  std::string integer = IntegerDigits(d, 1);
  std::string out = d.negative && !IsZero(d) ? "-" : "";
  out += grouped ? Group(integer) : integer;
  if (decimals > 0) out += "." + FractionDigits(d, decimals, decimals);
  return out;
}

std::string General(const FormatArg& value, int precision) {
  if (value.kind() == FormatArg::Kind::Int && precision <= 0) return std::to_string(value.asInt());
  if (precision <= 0) precision = value.kind() == FormatArg::Kind::Float ? 7 : 15;
  Decimal d = value.kind() == FormatArg::Kind::Int ? FromInteger(value.asInt()) : ToDecimal(value);
  // Asking for precision - d.point decimals makes RoundToDecimals keep `precision` digits: 12345
  // with G2 has point 5, asks for -3 and becomes "12".
  if (value.kind() == FormatArg::Kind::Int || int(d.digits.size()) > precision) {
    // Round to `precision` significant digits.
    RoundToDecimals(d, precision - d.point);
  }
  if (IsZero(d)) return "0";
  std::string sign = d.negative ? "-" : "";
  int exponent = d.point - 1;
  // 12345 with G2 has exponent 4, not below its precision, and prints as 1.2E+04. At the small end
  // 0.0001 still prints plainly, while 0.00001 becomes 1E-05.
  if (exponent >= precision || exponent < -4) {
    std::string mantissa(1, d.digits[0]);
    if (d.digits.size() > 1) mantissa += "." + d.digits.substr(1);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return sign + mantissa + buffer;
  }
  std::string integer = IntegerDigits(d, 1);
  std::string fraction = FractionDigits(d, 0, std::max(0, int(d.digits.size()) - d.point));
  return sign + integer + (fraction.empty() ? "" : "." + fraction);
}

// Needs two passes because no digit can be placed until the placeholders are counted and the value
// is rounded to them. With "#,##0.##", 1234.5 gets grouping, at least one integer digit and up to
// two decimals, giving "1,234.5". A minus sign goes before the whole result, literals included.
std::string Custom(const FormatArg& value, std::string_view format) {
  // Pass 1: the shape of the number.
  bool inQuote = false;
  char quote = 0;
  int pointAt = -1, firstZeroInt = -1, intPlaceholders = 0, lastZeroFrac = -1, fracPlaceholders = 0;
  bool grouping = false, percent = false;
  int lastIntPlaceholder = -1;
  for (int i = 0; i < int(format.size()); ++i) {
    char c = format[size_t(i)];
    if (inQuote) {
      if (c == quote) inQuote = false;
      continue;
    }
    if (c == '\'' || c == '"') {
      inQuote = true;
      quote = c;
    } else if (c == '\\') {
      ++i;
    } else if (c == '.' && pointAt < 0) {
      pointAt = i;
    } else if (c == '0' || c == '#') {
      if (pointAt < 0) {
        // Counts the placeholders ahead of the first 0, so that minInt covers that 0 and those
        // after it: "#0#" gives 1, and a minimum of 2 digits.
        if (c == '0' && firstZeroInt < 0) firstZeroInt = intPlaceholders;
        ++intPlaceholders;
        lastIntPlaceholder = i;
      } else {
        ++fracPlaceholders;
        if (c == '0') lastZeroFrac = fracPlaceholders;
      }
    } else if (c == ',' && pointAt < 0 && lastIntPlaceholder >= 0) {
      // A comma between integer placeholders turns grouping on.
      for (size_t j = size_t(i) + 1; j < format.size() && format[j] != '.'; ++j)
        if (format[j] == '0' || format[j] == '#') {
          grouping = true;
          break;
        }
    } else if (c == '%') {
      percent = true;
    }
  }
  int minInt = firstZeroInt < 0 ? 0 : intPlaceholders - firstZeroInt;
  int minFrac = lastZeroFrac < 0 ? 0 : lastZeroFrac;

  Decimal d = ToDecimal(value);
  // Moving the point multiplies by 100. It comes before the rounding so that the decimals apply to
  // the percentage: 0.1234 with "0.0%" gives "12.3%".
  if (percent && !IsZero(d)) d.point += 2;
  RoundToDecimals(d, fracPlaceholders);
  std::string integer = IntegerDigits(d, minInt);
  if (grouping) integer = Group(integer);
  std::string fraction = FractionDigits(d, minFrac, fracPlaceholders);

  // Pass 2: literals in place, the integer digits at the first integer
  // placeholder, the point and fraction at the first fraction placeholder.
  std::string out = d.negative && !IsZero(d) ? "-" : "";
  bool intWritten = false, fracWritten = false;
  inQuote = false;
  for (int i = 0; i < int(format.size()); ++i) {
    char c = format[size_t(i)];
    if (inQuote) {
      if (c == quote) inQuote = false;
      else out.push_back(c);
      continue;
    }
    if (c == '\'' || c == '"') {
      inQuote = true;
      quote = c;
    } else if (c == '\\') {
      if (i + 1 < int(format.size())) out.push_back(format[size_t(++i)]);
    } else if (c == '0' || c == '#') {
      if (pointAt < 0 || i < pointAt) {
        if (!intWritten) out += integer;
        intWritten = true;
      } else {
        // The point is written only along with a fraction, so 5 with "0.##" gives "5" without a
        // trailing point.
        if (!fracWritten && !fraction.empty()) out += "." + fraction;
        fracWritten = true;
      }
    } else if (c == '.' && i == pointAt) {
      if (!intWritten) out += integer;
      intWritten = true;
    } else if (c == ',' && (pointAt < 0 || i < pointAt)) {
      // part of the number's grouping, or a scaling comma: not written
    } else {
      out.push_back(c);
    }
  }
  if (!intWritten) out += integer;
  return out;
}

// Accepts a letter in either case and at most two digits, as "n" or "F2"; digits is -1 when none
// are given. Both outputs may be changed even when the result is false.
bool IsStandard(std::string_view format, char& letter, int& digits) {
  if (format.empty() || format.size() > 3) return false;
  letter = char(std::toupper(static_cast<unsigned char>(format[0])));
  if (letter != 'N' && letter != 'F' && letter != 'D' && letter != 'G') return false;
  digits = -1;
  if (format.size() > 1) {
    digits = 0;
    for (char c : format.substr(1)) {
      if (c < '0' || c > '9') return false;
      digits = digits * 10 + (c - '0');
    }
  }
  return true;
}

void WarnFormat(std::string_view composite, std::string_view why) {
  std::string text = "Format \"" + std::string(composite) + "\": " + std::string(why);
  Log::WarnOnce(text, text);
}

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
  if (value.kind() == FormatArg::Kind::Text) return std::string(value.asText());
  bool floating = value.kind() != FormatArg::Kind::Int;
  // Has to precede any conversion: "inf" and "nan" hold no digits, so FromFloating would turn them
  // into zero.
  if (floating && !std::isfinite(value.asDouble())) return NonFinite(value.asDouble());
  if (format.empty()) return General(value, 0);
  char letter = 0;
  int digits = -1;
  if (IsStandard(format, letter, digits)) {
    switch (letter) {
      case 'N':
        return Fixed(ToDecimal(value), digits < 0 ? 2 : digits, true);
      case 'F':
        return Fixed(ToDecimal(value), digits < 0 ? 2 : digits, false);
      case 'D':
        if (!floating) {
          // The sign is added after the padding and does not count towards it: -7 with D3 gives
          // "-007".
          std::string out = IntegerDigits(FromInteger(value.asInt()), std::max(1, digits));
          return value.asInt() < 0 ? "-" + out : out;
        }
        WarnFormat(format, "D needs a whole number");
        return General(value, 0);
      default:
        return General(value, digits < 0 ? 0 : digits);
    }
  }
  return Custom(value, format);
}

std::string Format(std::string_view composite, std::initializer_list<FormatArg> args) {
  std::string out;
  size_t i = 0;
  while (i < composite.size()) {
    char c = composite[i];
    if (c == '{' && i + 1 < composite.size() && composite[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    if (c == '}' && i + 1 < composite.size() && composite[i + 1] == '}') {
      out.push_back('}');
      i += 2;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t close = composite.find('}', i);
    if (close == std::string_view::npos) {
      WarnFormat(composite, "an item is not closed");
      out.append(composite.substr(i));
      break;
    }
    std::string_view item = composite.substr(i + 1, close - i - 1);
    std::string_view format;
    // The format is split off first because it may hold commas itself: in "0,8:#,##0" only the
    // comma before the colon sets the width.
    if (size_t colon = item.find(':'); colon != std::string_view::npos) {
      format = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    int width = 0;
    if (size_t comma = item.find(','); comma != std::string_view::npos) {
      width = std::atoi(std::string(item.substr(comma + 1)).c_str());
      item = item.substr(0, comma);
    }
    size_t index = 0;
    bool ok = !item.empty();
    for (char d : item) {
      if (d < '0' || d > '9') ok = false;
      else index = index * 10 + size_t(d - '0');
    }
    if (!ok || index >= args.size()) {
      WarnFormat(composite, "an item names no argument");
      out.append(composite.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    std::string text = FormatValue(*(args.begin() + index), format);
    // The width counts bytes. A positive one pads on the left, a negative one on the right, and
    // longer text is not cut.
    int pad = std::abs(width) - int(text.size());
    if (pad > 0 && width > 0) out.append(size_t(pad), ' ');
    out += text;
    if (pad > 0 && width < 0) out.append(size_t(pad), ' ');
    i = close + 1;
  }
  return out;
}

}  // namespace qm
