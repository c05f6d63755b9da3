#include "ui/widgets/reward_draws.h"

#include "data/data.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm {

RewardDraws& RewardDraws::Current() { return Engine::Get().Service<RewardDraws>(); }

RewardData RewardDraws::Draw(const std::string& giftKey, float amount) {
  RewardData reward;
  if (!TableData::GetTableGiftData(giftKey)) {
    Log::WarnOnce("reward-draw:" + giftKey, "Gift '" + giftKey + "' has no table row: its reward is blank");
    return reward;
  }
  reward.Initialize(giftKey, amount, eRewardCondition::Arena);
  return reward;
}

const RewardData& RewardDraws::Pass(ePassKind kind, int num, bool premium, const std::string& giftKey, float amount) {
  auto& draws = Current().pass_;
  auto key = std::make_tuple(int(kind), num, premium, giftKey, amount);
  auto it = draws.find(key);
  if (it == draws.end()) it = draws.emplace(key, Draw(giftKey, amount)).first;
  return it->second;
}

const RewardData& RewardDraws::LevelQuest(int level) { return Data::Game().GetLevelQuestReward(level); }

void RewardDraws::Clear() {
  RewardDraws& draws = Current();
  draws.pass_.clear();
}

}  // namespace qm
