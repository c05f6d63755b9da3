// One deck of card keys in slot order. The profile keeps five of them and
// the index of the selected one; the PvP deck pool keeps one more.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/i_game_data.h"

namespace qm {

struct DeckData : IGameData {
  std::vector<std::string> keyList;

  DeckData() = default;
  DeckData(const DeckData&) = default;
  DeckData(DeckData&&) = default;
  DeckData& operator=(const DeckData&) = default;
  DeckData& operator=(DeckData&&) = default;

  int Count() const { return int(keyList.size()); }
  // The i-th key; empty when i is out of range.
  const std::string& Item(int i) const;
  // Appends; no duplicate or size test.
  void AddCardKey(std::string key) { keyList.push_back(std::move(key)); }
  // Replaces the first occurrence of `source` by `dest`; nothing when absent.
  void SwapCardKey(std::string_view source, std::string dest);
  bool IsEquip(std::string_view key) const;

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("keyList", keyList);
  }
};

}  // namespace qm
