#include "foundation/util_text.h"

#include <charconv>

namespace qm::Util {
namespace detail {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view Trim(std::string_view text) {
  size_t start = 0, end = text.size();
  while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(start, end - start);
}

bool ParseWholeNumber(std::string_view text, int64_t& out) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace detail

std::string GetString(std::initializer_list<std::string_view> texts) {
  size_t length = 0;
  for (std::string_view t : texts) length += t.size();
  std::string out;
  out.reserve(length);
  for (std::string_view t : texts) out.append(t);
  return out;
}

std::string_view OrdinalSuffixOf(int i) {
  int ones = i % 10, tens = i % 100;
  if (ones == 1 && tens != 11) return "st";
  if (ones == 2 && tens != 12) return "nd";
  if (ones == 3 && tens != 13) return "rd";
  return "th";
}

}  // namespace qm::Util
