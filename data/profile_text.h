// Mends a profile text the JSON reader refuses for the sake of one value, so
// the rest of the profile is still read: bytes that are not UTF-8 inside a
// string become U+FFFD in that string, and a number too large for any field
// (1e400) becomes null, which the field reader resets alone. Profile storage
// runs it only on a text that did not parse.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct ProfileTextRepair {
  std::string text;
  // Each mended value's place, named as the field reader names places:
  // "nickName", "tavrendelData.castleData.level", "cardDataList[3].Key".
  std::vector<std::string> places;
};

// Leaves everything else, damage of the structure included, as it was.
ProfileTextRepair RepairProfileText(std::string_view text);

}  // namespace qm
