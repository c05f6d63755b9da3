// The base of every keyed record of the profile and of the battle progress
// records: the item key of the record's table row, such as "Card_10001".
#pragma once

#include <string>

namespace qm {

struct IGameData {
  std::string Key;

  IGameData() = default;
  explicit IGameData(std::string key) : Key(std::move(key)) {}
  virtual ~IGameData() = default;

  template <class F>
  void Fields(F& f) {
    f("Key", Key);
  }

 protected:
  IGameData(const IGameData&) = default;
  IGameData(IGameData&&) = default;
  IGameData& operator=(const IGameData&) = default;
  IGameData& operator=(IGameData&&) = default;
};

}  // namespace qm
