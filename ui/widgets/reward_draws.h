// The rewards pass tiers and level quests draw from their weighted gifts,
// drawn once for the run and kept on the running engine: a row scrolled
// away and back, or refreshed after a claim, shows the same reward, and the
// claim grants the reward the row showed (the pass rows send it with their
// claim; the level-quest claim takes it from here by level).
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "data/reward_data.h"

namespace qm {

enum class ePassKind : int { Arena = 0, PvP = 1 };

class RewardDraws {
 public:
  // The reward of tier `num` on one track of a pass, drawn from `giftKey`
  // the first time it is asked for (a tier whose gift changes draws anew).
  static const RewardData& Pass(ePassKind kind, int num, bool premium, const std::string& giftKey, float amount);
  // The reward of the level quest of `level` (the live state keeps its
  // draw, so the claim grants it); empty without its row.
  static const RewardData& LevelQuest(int level);
  // Forgets every draw (a new season's passes draw anew).
  static void Clear();

 private:
  static RewardData Draw(const std::string& giftKey, float amount);
  static RewardDraws& Current();

  std::map<std::tuple<int, int, bool, std::string, float>, RewardData> pass_;
};

}  // namespace qm
