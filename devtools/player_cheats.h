// The cheats on the player's state: currencies, level and experience,
// trophies, stars and crowns, arena progress, the developer clock offset,
// PvP tickets and passes, the piggy bank. Each takes the typed argument.
#pragma once

#include <string>

namespace qm::PlayerCheats {

void Level(const std::string& arg);
void Exp(const std::string& arg);
void Gold(const std::string& arg);
void Gem(const std::string& arg);
void SkinScroll(const std::string& arg);
void BuffCoin(const std::string& arg);
void Trophy(const std::string& arg);
void Star(const std::string& arg);
void PvPCrown(const std::string& arg);
void PvPStar(const std::string& arg);
void ClearGold();
void ClearGem();
void ClearScroll();
void ClearBuffCoin();
void SubTrophy(const std::string& arg);
void Arena(const std::string& arg);
void ArenaRewardTropy(const std::string& arg);
void ArenaRewardAll();
void DailyStageReward(const std::string& arg);
void Stupid();
void AddTime(const std::string& arg);
void AddTimeDay(const std::string& arg);
void AddTimeHour(const std::string& arg);
void AddTimeMinute(const std::string& arg);
void AddTimeSecond(const std::string& arg);
void SubTime(const std::string& arg);
void SubTimeDay(const std::string& arg);
void SubTimeHour(const std::string& arg);
void SubTimeMinute(const std::string& arg);
void SubTimeSecond(const std::string& arg);
void PPvPTicket(const std::string& arg);
void PClearPvPTicket();
void PBattlePassFreeReward(const std::string& arg);
void PBattlePassPremiumReward(const std::string& arg);
void PigGold(const std::string& arg);

// The developer clock offset is held within this many days either way.
inline constexpr int kMaxOffsetDays = 3652;

}  // namespace qm::PlayerCheats
