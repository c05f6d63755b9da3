#include "data/reward_commit.h"

#include "data/game_data.h"
#include "data/tutorial_data.h"

namespace qm {
namespace {

constexpr std::string_view kTutorialCardGift = "Gift_Card_1";

// The first upgrade is paid by the cards the first boxes give: while the
// battle is learnt and the upgrade not yet, a box's second item is three
// copies of the tutorial's card.
bool WantsTutorialCardGift(const GameData& game) {
  if (!game.IsTutorialComplete(eTutorialType::Battle) || game.IsTutorialComplete(eTutorialType::CardUpgrade)) return false;
  const TutorialData* running = game.CurrentTutorialData;
  return !running || running->tutorialType != eTutorialType::CardUpgrade;
}

}  // namespace

RewardCommit CommitReward(GameData& game, const RewardData& given) {
  RewardCommit commit;
  RewardData& working = commit.reward;
  working.Initialize(given);
  working.onMatchFunc = given.onMatchFunc;
  std::vector<RewardData>* contents = working.GetRewardList();
  if (contents && contents->size() >= 2 && WantsTutorialCardGift(game))
    (*contents)[1] = RewardData(kTutorialCardGift, 3, eRewardCondition::Arena);
  if (contents && !contents->empty()) commit.items = *contents;
  else commit.items.push_back(working);
  game.AddReward(commit.items);
  // A nested box or bundle drew its contents while granted: keep those.
  if (contents && !contents->empty()) *contents = commit.items;
  return commit;
}

}  // namespace qm
