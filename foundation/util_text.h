// Util's text helpers: enumeration parsing for the table loaders, text
// concatenation, ordinal suffixes and grouped numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/enum_table.h"
#include "foundation/number_format.h"

namespace qm::Util {

// 0 for an empty text; otherwise the text (blanks around ignored) as a member
// name in any letter case, a number, or names joined by commas (their values
// ORed); 0 when it does not parse. The enumeration is declared with
// QM_NAMED_ENUM.
template <class E>
E ParseEnum(std::string_view text) {
  return qm::ParseEnum<E>(text);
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
