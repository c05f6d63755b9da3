// Util's text helpers: enumeration parsing for the table loaders, text
// concatenation, ordinal suffixes and grouped numbers.
#pragma once

#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/enum_names.h"
#include "foundation/number_format.h"

namespace qm::Util {

namespace detail {
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);
bool ParseWholeNumber(std::string_view text, int64_t& out);
}  // namespace detail

// 0 for an empty text; otherwise the text (blanks around ignored) as a member
// name in any letter case, a number, or names joined by commas (their values
// ORed); 0 when it does not parse.
template <NamedEnum E>
E ParseEnum(std::string_view text) {
  using U = std::underlying_type_t<E>;
  text = detail::Trim(text);
  if (text.empty()) return E{};
  if (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+') {
    int64_t number = 0;
    return detail::ParseWholeNumber(text, number) ? static_cast<E>(static_cast<U>(number)) : E{};
  }
  U result = 0;
  while (true) {
    size_t comma = text.find(',');
    std::string_view part = detail::Trim(text.substr(0, comma));
    bool found = false;
    for (const auto& member : EnumNames<E>::members)
      if (detail::EqualsIgnoreCase(member.name, part)) {
        result = U(result | static_cast<U>(member.value));
        found = true;
        break;
      }
    if (!found) return E{};
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  return static_cast<E>(result);
}

// The texts in order; a null text adds nothing.
std::string GetString(std::initializer_list<std::string_view> texts);
template <class... T>
std::string GetString(const T&... texts) {
  auto view = [](const auto& t) -> std::string_view {
    if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(t)>>) return t ? std::string_view(t) : std::string_view();
    else return std::string_view(t);
  };
  return GetString({view(texts)...});
}

// "st", "nd", "rd" or "th" (11 to 13, and negative numbers, take "th").
std::string_view OrdinalSuffixOf(int i);

// "{0:#,##0.##}": 1234.5 gives 1,234.5.
template <class T>
std::string GetCommaThreeDigits(T number) {
  std::string text = Format("{0:#,##0.##}", number);
  return text.empty() ? "0" : text;
}

}  // namespace qm::Util
