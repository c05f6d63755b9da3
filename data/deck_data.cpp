/*
 * Looks keys up in a deck by slot or by value, with linear searches that compare whole keys.
 */
#include "data/deck_data.h"

#include <algorithm>

namespace qm {

// The empty result is a shared static, so the returned reference stays valid.
const std::string& DeckData::Item(int i) const {
  static const std::string kEmpty;
  return i >= 0 && i < Count() ? keyList[size_t(i)] : kEmpty;
}

void DeckData::SwapCardKey(std::string_view source, std::string dest) {
  auto it = std::find(keyList.begin(), keyList.end(), source);
  if (it != keyList.end()) *it = std::move(dest);
}

bool DeckData::IsEquip(std::string_view key) const {
  return std::find(keyList.begin(), keyList.end(), key) != keyList.end();
}

}  // namespace qm
