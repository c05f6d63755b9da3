/*
 * Joins texts and picks English ordinal endings without keeping any state.
 */
#include "foundation/util_text.h"


namespace qm::Util {
std::string GetString(std::initializer_list<std::string_view> texts) {
  size_t length = 0;
  for (std::string_view t : texts) length += t.size();
  std::string out;
  out.reserve(length);
  for (std::string_view t : texts) out.append(t);
  return out;
}

std::string_view OrdinalSuffixOf(int i) {
  // The last two digits decide the exceptions: 112 leaves 12 and takes "th", while 122 leaves 22
  // and takes "nd".
  int ones = i % 10, tens = i % 100;
  if (ones == 1 && tens != 11) return "st";
  if (ones == 2 && tens != 12) return "nd";
  if (ones == 3 && tens != 13) return "rd";
  return "th";
}

}  // namespace qm::Util
