// GameData's commit of a battle's result: at the moment the outcome is
// decided, so a game closed on the result screen (or killed on the way to
// the lobby) finds the result in the profile exactly once.
#include <algorithm>

#include "data/card_data.h"
#include "data/data.h"
#include "data/pvp_data.h"
#include "data/reward_commit.h"
#include "data/table_data.h"
#include "data/table_ladder.h"

namespace qm {

namespace {

constexpr std::string_view kArenaGift = "Gift_GameClear_1";
constexpr std::string_view kArenaBoosterGift = "Gift_GameClear_2";

// What the popups need of the profile as it was before the result.
void Snapshot(GameData& game, int trophyBefore) {
  BattleResultRecord& record = game.BattleResult;
  const bool told = record.toldUnsaved;
  record = BattleResultRecord{};
  record.toldUnsaved = told;
  record.trophyBefore = trophyBefore;
  record.cardTrophyBonus = game.GetCardTrophyBonusCount();
  for (const CardData* card : game.CurrentDeckCardList) record.deckTrophyBefore.push_back(card ? card->trophy : 0);
}

void Grant(GameData& game, RewardData reward, eRewardTiming timing) {
  if (reward.rewardType == eRewardType::None) return;
  reward.SetRewardTiming(timing);
  game.BattleResult.reward = GrantedReward{CommitReward(game, reward).reward};
}

// Once a battle: the holdings as they were, then `write`, then the save.
template <class Write>
bool CommitOnce(GameData& game, int trophyBefore, Write write) {
  if (game.BattleResult.committed) return true;
  Snapshot(game, trophyBefore);
  write();
  game.BattleResult.committed = true;
  return game.SaveNow();
}

}  // namespace

bool GameData::CommitArenaClear() {
  return CommitOnce(*this, userData->trophy, [this] {
    Clear_Arena();
    AddCardDeckTrophy(ArenaTropy);
    AssignQuest(eQuestTimingType::StageClear, nullptr, 1, 1);
    // The day's first wins bring the clear box.
    if (userData->clearRewardCount <= TableData::GetDefineInt("DefineValue_DAY_DUNGEON_CLEAR_REWARD_LIMIT")) {
      const std::string_view gift = HasReward(eRewardType::CardPackBooster) ? kArenaBoosterGift : kArenaGift;
      Grant(*this, RewardData(gift, 1.0f, eRewardCondition::Arena), eRewardTiming::WinReward);
    }
  });
}

bool GameData::CommitArenaFailed() {
  return CommitOnce(*this, userData->trophy, [this] {
    Failed_Arena();
    const int trophies = TableData::GetDefineInt("DefineValue_DUNGEON_FAIL_TROPHY");
    // A card bonus larger than the loss softens it to nothing; it never
    // turns a loss into a gain.
    userData->SubTrophy(std::max(0, trophies - BattleResult.cardTrophyBonus));
    SubCardDeckTrophy(trophies);
  });
}

bool GameData::CommitPvPClear() {
  return CommitOnce(*this, userData->pvpTrophy, [this] {
    OnClear_PvP();
    AssignQuest(eQuestTimingType::PvPClear, nullptr, 1, 1);
    const PvPData* tier = GetCurrentPvPData();
    const TablePvPTierData* row = tier ? tier->TablePvPTierData() : nullptr;
    if (row && row->reward_gold > 0)
      Grant(*this, RewardData(eRewardType::Gold, float(row->reward_gold), std::string(), eRewardCondition::Arena),
            eRewardTiming::PvPWinReward);
  });
}

bool GameData::CommitPvPFailed() {
  return CommitOnce(*this, userData->pvpTrophy, [this] {
    OnFailed_PvP();
    userData->pvpContinueWin = 0;
  });
}

bool GameData::SaveNow() {
  if (SaveData()) return true;
  // Kept in memory; the autosave writes it at its next good step.
  Data::SaveData(1);
  return false;
}

}  // namespace qm
