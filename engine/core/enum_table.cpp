/*
 * Turns text into enumeration values and back by scanning an EnumTable from front to back. Both
 * parsers trim the text and share ParseNames; they differ in what they do with numbers and with
 * text that fails to parse. Names match without regard to case there, while FindEnumValue wants
 * the exact spelling.
 */
#include "engine/core/enum_table.h"

#include <charconv>

namespace qm {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Changes ASCII letters only, so matching does not depend on the process locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::optional<int> FindMember(const EnumTable& table, std::string_view name) {
  for (const EnumEntry& entry : table.entries) {
    if (EqualsIgnoreCase(entry.name, name)) return entry.value;
  }
  return std::nullopt;
}

// Member names joined by commas; nullopt when any part names no member.
std::optional<int> ParseNames(const EnumTable& table, std::string_view text) {
  int value = 0;
  while (true) {
    size_t comma = text.find(',');
    // After the last comma find gives npos, and substr then takes all that is left. An empty part,
    // as in "A,,B", matches no member and fails the whole text.
    std::optional<int> part = FindMember(table, Trim(text.substr(0, comma)));
    if (!part) return std::nullopt;
    // With A = 1 and C = 4, "A, C" gives 5.
    value |= *part;
    if (comma == std::string_view::npos) return value;
    text.remove_prefix(comma + 1);
  }
}

// Reads the first character, so callers must rule out empty text first.
bool StartsAsNumber(std::string_view text) {
  char c = text.front();
  return (c >= '0' && c <= '9') || c == '-' || c == '+';
}

}  // namespace

int ParseEnumValue(const EnumTable& table, std::string_view text) {
  text = Trim(text);
  if (text.empty()) return 0;
  if (StartsAsNumber(text)) {
    // std::from_chars takes a minus sign but not a plus.
    if (text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" stops at "x" and gives 0, as does a number too large
    // for int.
    return (error == std::errc() && end == text.data() + text.size()) ? value : 0;
  }
  return ParseNames(table, text).value_or(0);
}

std::optional<int> ParseEnumMemberValue(const EnumTable& table, std::string_view text) {
  text = Trim(text);
  if (text.empty()) return 0;
  if (StartsAsNumber(text)) return std::nullopt;
  return ParseNames(table, text);
}

std::optional<int> FindEnumValue(std::span<const EnumEntry> entries, std::string_view name) {
  for (const EnumEntry& entry : entries) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

std::string_view EnumName(const EnumTable& table, int value) {
  for (const EnumEntry& entry : table.entries) {
    // The first member with the value wins when several share it. A combined value has a name only
    // if a member equals it exactly.
    if (entry.value == value) return entry.name;
  }
  return {};
}

}  // namespace qm
