// Member names of the game's enumerations, for the table loaders and every
// other reader of enumeration text. An enumeration that is read as text
// specialises EnumNames next to its declaration:
//   template <> struct EnumNames<eTavrendelType> {
//     static constexpr EnumMember<eTavrendelType> members[] = {{"None", eTavrendelType::None}, ...};
//   };
#pragma once

#include <string_view>

namespace qm {

template <class E>
struct EnumMember {
  std::string_view name;
  E value;
};

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires { EnumNames<E>::members; };

}  // namespace qm
