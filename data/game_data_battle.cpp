// GameData's battle results: the arena and PvP roads, battle entry, the
// outcome of every battle written into the profile, and the season starts.
#include <cmath>

#include "data/data.h"
#include "data/saturate.h"
#include "engine/core/engine.h"
#include "foundation/collection_extensions.h"
#include "foundation/util_level.h"

namespace qm {

namespace {

float Tuned(const char* key) { return TableData::GetDefineValue(key); }
int TunedInt(const char* key) { return TableData::GetDefineInt(key); }

// Without a running engine, its services or a leaderboard the score is dropped silently, so the
// result code can call this unconditionally.
void ReportLeaderboard(std::string_view id, int64_t score) {
  Engine* engine = Engine::TryGet();
  GameDataServices* services = engine ? engine->FindService<GameDataServices>() : nullptr;
  if (services && services->leaderboard) services->leaderboard->ReportLeaderboard(id, score);
}

// The first analytics milestone of the best trophies not reported yet: steps
// of 50 below 1000 reported, of 200 up to 10999, none from 11000 on; 0 for none.
int TrophyMilestone(int logTrophy, int bestTrophy) {
  // Integer division rounds down to the step: with 100 reported and a best of 270, the result is
  // 250, so a jump over several steps gives one milestone. It can also fall below the reported
  // value (120 reported, best 130, gives 100), so the caller has to compare before it stores the
  // result.
  if (logTrophy >= bestTrophy) return 0;
  if (logTrophy < 1000) return bestTrophy / 50 * 50;
  if (logTrophy < 11000) return bestTrophy / 200 * 200;
  return 0;
}

}  // namespace

// Roads.

int GameData::GetArenaIndex(int trophy) const {
  // Scans from the far end, so the last arena whose threshold is met wins; this needs the list
  // ordered by rising open_trophy. With thresholds 0, 100 and 300, 250 trophies give index 1. An
  // empty list also gives 0, so the index still needs the range check in GetArenaData.
  const auto& list = userData->arenaList;
  for (size_t i = list.size(); i-- > 0;) {
    const TableArenaData* row = list[i] ? list[i]->TableArenaData() : nullptr;
    if (row && row->open_trophy <= trophy) return int(i);
  }
  return 0;
}

ArenaData* GameData::GetArenaData(int index) const {
  const auto& list = userData->arenaList;
  if (index < 0 || size_t(index) >= list.size()) return nullptr;
  return list[size_t(index)].get();
}

// The first arena has no predecessor, so index 0 gives null.
ArenaData* GameData::GetPrevArenaData() const {
  const int index = GetCurrentArenaIndex();
  return index > 0 ? GetArenaData(index - 1) : nullptr;
}

int GameData::GetCurrentArenaNum() const {
  const ArenaData* current = GetCurrentArenaData();
  const TableArenaData* row = current ? current->TableArenaData() : nullptr;
  return row ? row->arena_num : 1;
}

// Falls back to level 1 when the arena, its row or the level row for the present trophies is
// missing.
float GameData::GetMonsterLevel() const {
  const ArenaData* current = GetCurrentArenaData();
  const TableArenaData* row = current ? current->TableArenaData() : nullptr;
  const TableArenaLevelData* level = row ? TableData::GetTableArenaLevelData(*row, userData->trophy) : nullptr;
  return level ? level->monster_level : 1.f;
}

PvPData* GameData::GetPvPData(int index) const {
  const auto& list = userData->pvpList;
  if (index < 0 || size_t(index) >= list.size()) return nullptr;
  return list[size_t(index)].get();
}

PvPData* GameData::GetPrevPvPData() const {
  const int index = GetCurrentPvPIndex();
  return index > 0 ? GetPvPData(index - 1) : nullptr;
}

// The battle record.

DungeonData* GameData::GetDungeonData() {
  // Built on the first request after a battle is entered, and then reused. The result is null
  // while DungeonType is None or no factory is set, so callers test it. GameData keeps ownership,
  // and the pointer dies at the next OnEnter_Dungeon.
  if (!dungeonData && DungeonType != eDungeonType::None && DungeonDataFactory) {
    dungeonData = DungeonDataFactory(*this, DungeonType);
  }
  return dungeonData.get();
}

// Entry.

void GameData::OnEnter_Dungeon() {
  // Dropping the old battle makes the next GetDungeonData call build one for the DungeonType set
  // by then.
  dungeonData.reset();
  // A new battle, a new result to commit.
  const bool told = BattleResult.toldUnsaved;
  // CommitOnce skips a record already marked committed, so the record has to be replaced here
  // before another result can be written. The toldUnsaved flag alone is carried across.
  BattleResult = BattleResultRecord{};
  BattleResult.toldUnsaved = told;
  // One draw from the Game stream seeds the battle's random streams, and BattleSeed keeps the
  // value they were seeded with.
  BattleSeed = Engine::Get().random(RandomStream::Game).NextU64();
  Engine::Get().randoms().SeedBattle(BattleSeed);
}

void GameData::OnEnter_Arena() {
  // With no current arena the entry is refused before anything changes: the type, the battle and
  // the tallies all stay as they were.
  if (!GetCurrentArenaData()) return;
  DungeonType = eDungeonType::Arena;
  OnEnter_Dungeon();
  ArenaUserData = PlayerUserDataFactory ? PlayerUserDataFactory(*this, ePlayerUserKind::Arena) : nullptr;
  // These zeros matter to Clear_Arena: it adds to ArenaGold, leaves ArenaStar alone below the
  // lowest health threshold, and leaves ArenaExp alone past the daily limit. ArenaPigGold is left
  // out because it sums over several battles.
  ArenaCardTropy = ArenaGold = ArenaStar = ArenaTropy = ArenaExp = 0;
  AddDeckCardUseCount();
}

void GameData::OnEnter_PvP() {
  DungeonType = eDungeonType::PvP;
  OnEnter_Dungeon();
  // The player's side first: its deck read applies the pool's daily refresh.
  PVPUserMineData = PlayerUserDataFactory ? PlayerUserDataFactory(*this, ePlayerUserKind::PvPMine) : nullptr;
  PVPUserEnemyData = PlayerUserDataFactory ? PlayerUserDataFactory(*this, ePlayerUserKind::PvPEnemy) : nullptr;
  PvPWowSoundCount = 0;
  // OnClear_PvP adds to this tally, so it has to start each battle at 0.
  PvPGold = 0;
  AssignGuide(eGuideType::PvPPlay, 1);
}

// Results.

void GameData::Clear_Arena() {
  // Each call adds to the profile's counters, so it must run once per battle; CommitArenaClear
  // ensures that through CommitOnce.
  UserData& user = *userData;
  ArenaResultType = eDungeonResultType::Clear;
  const ArenaData* current = GetCurrentArenaData();
  const TableArenaData* row = current ? current->TableArenaData() : nullptr;
  // An empty road has nothing to win.
  if (!row) return;

  // Counted before the limit is tested below, so the win that reaches the limit still earns
  // experience: with a limit of 10, the tenth win passes and the eleventh does not.
  // CommitArenaClear compares this same raised count for the clear box.
  user.clearRewardCount = SaturateAdd(user.clearRewardCount, 1);
  ArenaGold = SaturateAdd(ArenaGold, TruncToInt(row->reward_gold));

  // A full bank is skipped whole, so ArenaPigGold does not grow either.
  if (ShopPigBankData* bank = ShopMenuPigBankeData().GetShopData(); bank && !bank->IsMaxGold()) {
    // The bank takes this win's gold; ArenaPigGold sums what the lobby has not shown yet.
    const int pigGold = TruncToInt(row->reward_pig_gold);
    ArenaPigGold = SaturateAdd(ArenaPigGold, pigGold);
    bank->AddGold(pigGold);
  }

  // The booster scales this base alone: a base of 30 at a rate of 1.5 gives 45. The card bonus
  // stays separate because CommitArenaClear hands ArenaTropy, without that bonus, to the deck's
  // cards.
  ArenaTropy = TunedInt("DefineValue_DUNGEON_CLEAR_TROPHY");
  if (HasReward(eRewardType::TrophyBooster)) {
    ArenaTropy = TruncToInt(Tuned("DefineValue_GROWTH_TROPHY_BOOSTER_RATE") * float(ArenaTropy));
  }
  // Read before CommitArenaClear raises the deck cards' trophies, so the bonus rests on the cards
  // as they were during the battle.
  ArenaCardTropy = GetCardTrophyBonusCount();

  if (Tuned("DefineValue_DAY_DUNGEON_CLEAR_REWARD_LIMIT") >= float(user.clearRewardCount)) {
    ArenaExp = row->reward_exp;
    if (HasReward(eRewardType::ExpBooster)) {
      ArenaExp = TruncToInt(Tuned("DefineValue_GROWTH_EXP_BOOSTER_RATE") * float(ArenaExp));
    }
  }

  const DungeonData* battle = GetDungeonData();
  // Without a battle record the health counts as 0. Thresholds are tried from the highest down, so
  // with 0.9, 0.5 and 0.1 a health of 0.6 earns two stars.
  const float health = battle ? battle->GetCastleHPProgress(eTeamType::Mine) : 0.f;
  if (health >= Tuned("DefineValue_STAGE_STAR3_HP_RATE")) ArenaStar = 3;
  else if (health >= Tuned("DefineValue_STAGE_STAR2_HP_RATE")) ArenaStar = 2;
  else if (health >= Tuned("DefineValue_STAGE_STAR1_HP_RATE")) ArenaStar = 1;

  user.AddExp(ArenaExp);
  user.AddStar(ArenaStar);
  // Taken just before AddTrophy, so the leaderboard hears of a win only when it set a new best.
  const int bestBefore = user.bestTrophy;
  user.AddTrophy(SaturateAdd(ArenaTropy, ArenaCardTropy));
  if (user.bestTrophy > bestBefore) ReportLeaderboard("HighestTrophy", user.bestTrophy);

  user.win = SaturateAdd(user.win, 1);
  if (ArenaStar >= 3) user.prefectWin = SaturateAdd(user.prefectWin, 1);
  if (IsStupidArenaPlay()) user.stupidArenaPlayCount = SaturateAdd(user.stupidArenaPlayCount, 1);
  // Any win that gets this far breaks the losing streak that Failed_Arena counts.
  user.arenaFailedContinuousCount = 0;

  const int milestone = TrophyMilestone(user.logTrophy, user.bestTrophy);
  if (user.logTrophy < milestone) {
    SendEvent("LogEvent_FirstArchieve_Trophy", milestone);
    user.logTrophy = milestone;
  }

  // Each milestone is one test per win: a loop would never end once the
  // milestone equals the stored value.
  const double minutes = user.playTime.TotalMinutes();
  // Reported in steps of ten minutes until 120 is stored: with 20 stored, 37.5 minutes played
  // sends 30 and stores it. The outer test alone is not enough, since 25 minutes also exceed 20
  // but still round down to 20.
  if (user.logPlayTimeMinute < 120 && minutes > double(user.logPlayTimeMinute)) {
    const int m = TruncToInt(minutes / 10) * 10;
    if (user.logPlayTimeMinute < m) {
      SendEvent("LogEvent_Count_AccuPlayTime_Min", m);
      user.logPlayTimeMinute = m;
    }
  }
  const double hours = user.playTime.TotalHours();
  // The same scheme in whole hours, ending once 20 is stored.
  if (user.logPlayTimeHour < 20 && hours > double(user.logPlayTimeHour)) {
    const int h = TruncToInt(hours);
    if (user.logPlayTimeHour < h) {
      SendEvent("LogEvent_Count_AccuPlayTime_Hour", h);
      user.logPlayTimeHour = h;
    }
  }

  AssignGuide(eGuideType::BattleWin, 1);
}

void GameData::Failed_Arena() {
  UserData& user = *userData;
  ArenaResultType = eDungeonResultType::Failed;
  const ArenaData* current = GetCurrentArenaData();
  const TableArenaData* row = current ? current->TableArenaData() : nullptr;
  user.AddGold(ArenaGold);
  // A loss in such a battle raises its own counter and leaves the losing streak untouched.
  if (IsStupidArenaPlay()) {
    user.stupidArenaPlayCount = SaturateAdd(user.stupidArenaPlayCount, 1);
    return;
  }
  // A limit of 0 or less in the arena's row switches the streak count off.
  if (!row || row->stupid_condition_failed_count <= 0) return;
  user.arenaFailedContinuousCount = SaturateAdd(user.arenaFailedContinuousCount, 1);
  // The test is strict: with a limit of 3, the fourth loss in a row restarts the counter and draws
  // a new maximum. The streak itself is not cleared here; a win does that.
  if (user.arenaFailedContinuousCount > row->stupid_condition_failed_count) {
    user.stupidArenaPlayCount = 0;
    const std::vector<float>* range = TableData::GetDefineValueList("DefineValueList_STUPID_PLAY_COUNT_RANGE");
    const float drawn = ListExtensions::Random(RandomStream::Game, range);
    user.stupidArenaPlayMAX = TruncToInt(Util::RoundHalfEven(drawn));
  }
}

void GameData::OnClear_PvP() {
  UserData& user = *userData;
  PvPResultType = eDungeonResultType::Clear;
  const PvPData* current = GetCurrentPvPData();
  const TablePvPTierData* row = current ? current->TablePvPTierData() : nullptr;
  // Without a tier row the battle is marked as cleared but no counter, crown or star changes.
  if (!row) return;

  user.pvpClearRewardCount = SaturateAdd(user.pvpClearRewardCount, 1);
  user.pvpContinueWin = SaturateAdd(user.pvpContinueWin, 1);
  user.pvpWin = SaturateAdd(user.pvpWin, 1);
  PvPGold = SaturateAdd(PvPGold, row->reward_gold);
  // The streak was raised above, so this win is already counted when the bonus is read. A base of
  // 30 with 5 per win and a streak of 3 gives 45. The 64-bit arithmetic keeps the product from
  // overflowing before the clamp.
  PvPTropy = ClampToInt(int64_t(TunedInt("DefineValue_PVP_CLEAR_CROWN")) +
                        int64_t(user.GetPvPContinueWin()) * TunedInt("DefineValue_PVP_CONTINUE_WIN_ADD_CROWN"));

  const DungeonData* battle = GetDungeonData();
  const float health = battle ? battle->GetCastleHPProgress(eTeamType::Mine) : 0.f;
  // Unlike the arena, a PvP win is worth at least one star, even with no battle record to read
  // health from.
  if (health >= Tuned("DefineValue_PVP_STAR3_HP_RATE")) PvPStar = 3;
  else if (health >= Tuned("DefineValue_PVP_STAR2_HP_RATE")) PvPStar = 2;
  else PvPStar = 1;

  user.AddPvPStar(PvPStar);
  const int bestBefore = user.bestPvPTrophy;
  user.AddPvPTrophy(PvPTropy);
  if (user.bestPvPTrophy > bestBefore) ReportLeaderboard("HighestCrown", user.bestPvPTrophy);

  // Read after AddPvPTrophy, so the crowns of this win are already in the profile. The season best
  // is stored counting from 1: index 0 is kept as 1.
  const int tier = GetCurrentPvPIndex() + 1;
  if (user.bestPvPSeasonTier < tier) user.bestPvPSeasonTier = tier;
}

void GameData::OnFailed_PvP() {
  PvPResultType = eDungeonResultType::Failed;
  // The result keeps the change the loss made (fewer than the table's share
  // near 0 crowns), as a win keeps the crowns it gave.
  const int before = userData->pvpTrophy;
  userData->SubPvPTrophy(TunedInt("DefineValue_PVP_FAIL_CROWN"));
  // Signed, so a loss shows as a negative number: a share of 30 taken from 12 crowns leaves 0 and
  // records -12.
  PvPTropy = userData->pvpTrophy - before;
  userData->AddGold(PvPGold);
}

// Seasons.

void GameData::StartSeasonArena() {
  // Trophies return to the threshold of the arena now held: 250 trophies in an arena that opens at
  // 200 become 200. The best trophy count is not touched.
  const ArenaData* current = GetCurrentArenaData();
  const TableArenaData* row = current ? current->TableArenaData() : nullptr;
  if (row) userData->trophy = row->open_trophy;
}

}  // namespace qm
