// The progress record of one rung of a battle ladder (an arena or a PvP
// tier), saved in the profile: the rung's row key and the number of the next
// road reward to claim. The ladder rules of the battle flow read and claim it.
#pragma once

#include "data/i_game_data.h"

namespace qm {

struct BaseBattleData : IGameData {
  int rewardNum = 1;

  BaseBattleData() = default;
  explicit BaseBattleData(std::string key) : IGameData(std::move(key)) {}

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("rewardNum", rewardNum);
  }
};

}  // namespace qm
