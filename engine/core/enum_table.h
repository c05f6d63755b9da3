// Enumerations read and written by member name (table columns, graph files,
// saved texts): one name table per enumeration and the one parser every
// reader shares. Declare such an enumeration with QM_NAMED_ENUM.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qm {

struct EnumEntry {
  std::string_view name;
  int value;
};

// One enumeration's members in declaration order.
struct EnumTable {
  std::string_view typeName;
  std::span<const EnumEntry> entries;
};

template <class T>
struct EnumTraits;  // specialised by QM_NAMED_ENUM below

template <class T>
const EnumTable& EnumTableOf() {
  static constexpr EnumTable table{EnumTraits<T>::kName, EnumTraits<T>::kEntries};
  return table;
}

// The column rule: blanks around the text are ignored; an empty text gives 0;
// a text starting with a digit or a sign is the number itself; otherwise
// member names, ignoring case, several joined by commas giving the bitwise OR.
// Anything that does not parse gives 0.
int ParseEnumValue(const EnumTable& table, std::string_view text);
// The same, but nullopt for a non-empty text that names no member (numbers
// included): what the content checks report.
std::optional<int> ParseEnumMemberValue(const EnumTable& table, std::string_view text);
// The member's name, or "" for a value with no member.
std::string_view EnumName(const EnumTable& table, int value);

template <class T>
T ParseEnum(std::string_view text) {
  return static_cast<T>(ParseEnumValue(EnumTableOf<T>(), text));
}
template <class T>
std::string_view EnumName(T value) {
  return EnumName(EnumTableOf<T>(), static_cast<int>(value));
}

#define QM_ENUM_MEMBER_(name, value) name = value,
#define QM_ENUM_ENTRY_(name, value) EnumEntry{#name, value},
#define QM_NAMED_ENUM(Type, LIST)                                          \
  enum class Type : int { LIST(QM_ENUM_MEMBER_) };                         \
  template <>                                                              \
  struct EnumTraits<Type> {                                                \
    static constexpr std::string_view kName = #Type;                       \
    static constexpr EnumEntry kEntries[] = {LIST(QM_ENUM_ENTRY_)};        \
  };

// Exact-case lookup of one member name (graph files spell names exactly).
std::optional<int> FindEnumValue(std::span<const EnumEntry> entries, std::string_view name);

}  // namespace qm
