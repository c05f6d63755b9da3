// Name tables for enums that graph files write as text ("checkType": "EqualTo").
// Tasks pass one when they declare an enum parameter.
#pragma once

#include <string_view>

namespace qm {

struct EnumName {
  std::string_view name;
  int value;
};

}  // namespace qm
