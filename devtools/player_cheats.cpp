/*
 * Changes the player's progress, balances, tickets and clock from console arguments. A command
 * typically reads its number, refuses or converts a negative one, changes the user data and then
 * sends the events that make the interface redraw. Currency, trophy and ticket amounts may be
 * negative and then take away, while the commands that call RefuseNegative log an error and change
 * nothing. The time commands all end in MoveOffset, which keeps the clock offset within its
 * bounds.
 */
#include "devtools/player_cheats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/arena_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/saturate.h"
#include "data/user_data.h"
#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "foundation/collection_extensions.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "foundation/util_level.h"
#include "ui/ui_state_manager.h"

namespace qm::PlayerCheats {
namespace {

int Number(const std::string& arg) { return CheatSystem::ConvertNumber(arg, 0); }

// The amount to take away for a negative amount, without overflowing at INT_MIN.
int Negated(int n) { return n == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -n; }

// True means the amount was refused and already logged, so the caller only has to return. Zero
// passes.
bool RefuseNegative(const char* cheat, int n) {
  if (n >= 0) return false;
  Ostrel::Console::LogError(std::string(cheat) + ": " + std::to_string(n) + " is refused; give 0 or more");
  return true;
}

// Takes the balance's add and subtract methods as member pointers, so one body serves every
// currency: 50 calls add(50), -50 calls sub(50). The refresh goes out either way.
void Currency(int n, void (UserData::*add)(int), void (UserData::*sub)(int)) {
  UserData& user = Data::User();
  // A negative amount spends through the balance's own floor at 0.
  if (n < 0) (user.*sub)(Negated(n));
  else (user.*add)(n);
  UIStateManager::Send(EventName::OnRefreshGoods);
}

// Sent once the trophy count has changed, so listeners read the new value.
void TrophyMessages() {
  UIStateManager::Send(EventName::OnTrophy);
  UIStateManager::Send(EventName::OnRefreshGoods);
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

// Moves the developer clock offset by `seconds`, held within the bounds
// either way (a far offset would overflow the game's dates).
void MoveOffset(double seconds) {
  const double bound = double(kMaxOffsetDays) * double(kTicksPerDay);
  const double current = double(UtilTime::Offset().Ticks);
  // Worked out in double, where a huge amount cannot overflow, and clamped before the cast back to
  // a 64-bit integer.
  const double wanted = current + seconds * double(kTicksPerSecond);
  const double held = std::clamp(wanted, -bound, bound);
  if (held != wanted)
    Ostrel::Console::LogWarning("The clock offset is held at " + std::to_string(kMaxOffsetDays) + " days");
  // AddOffset takes a difference, not a target. One day short of the bound, a request for three
  // more days is held at the bound and adds just one.
  UtilTime::AddOffset(TimeSpan(int64_t(held) - UtilTime::Offset().Ticks));
}

constexpr double kSecondsPerMinute = 60, kSecondsPerHour = 3600, kSecondsPerDay = 86400;

// The words from the last one backwards: seconds, minutes, hours, days.
void MultiUnit(const std::string& arg, void (*second)(const std::string&), void (*minute)(const std::string&),
               void (*hour)(const std::string&), void (*day)(const std::string&)) {
  std::optional<std::vector<std::string>> words = CheatBase::GetParams(arg);
  if (!words) return;
  // In the order the words are read from the end, so "1 30 0" is 0 seconds, 30 minutes and 1 hour,
  // and no day function runs. With more than four words the leading ones are ignored.
  void (*units[])(const std::string&) = {second, minute, hour, day};
  const int count = int(words->size());
  for (int u = 0; u < 4 && u < count; ++u) units[u]((*words)[size_t(count - 1 - u)]);
}

}  // namespace

void Level(const std::string& arg) {
  const int n = Number(arg);
  if (n < 1) {
    Ostrel::Console::LogError("Level: " + std::to_string(n) + " is refused; levels start at 1");
    return;
  }
  UserData& user = Data::User();
  // Written straight to the level, without going through experience; a number past the top level
  // becomes the top level.
  user.level = std::min(n, user.GetMaxLevel());
  UIStateManager::Send(EventName::OnUserLevel);
}

void Exp(const std::string& arg) {
  const int n = Number(arg);
  if (RefuseNegative("Exp", n)) return;
  Data::User().AddExp(n);
  UIStateManager::Send(EventName::OnUserLevel);
}

// This and the next three differ only in the pair of methods they hand to Currency.
void Gold(const std::string& arg) { Currency(Number(arg), &UserData::AddGold, &UserData::SubGold); }
void Gem(const std::string& arg) { Currency(Number(arg), &UserData::AddGem, &UserData::SubGem); }
void SkinScroll(const std::string& arg) { Currency(Number(arg), &UserData::AddSkinScroll, &UserData::SubSkinScroll); }
void BuffCoin(const std::string& arg) { Currency(Number(arg), &UserData::AddBuffCoin, &UserData::SubBuffCoin); }

// Passed negated, so Currency spends it; a balance of 3,000 then stops at the floor Currency
// relies on.
constexpr int kClearAmount = 10'000'000;
void ClearGold() { Currency(-kClearAmount, &UserData::AddGold, &UserData::SubGold); }
void ClearGem() { Currency(-kClearAmount, &UserData::AddGem, &UserData::SubGem); }
void ClearScroll() { Currency(-kClearAmount, &UserData::AddSkinScroll, &UserData::SubSkinScroll); }
void ClearBuffCoin() { Currency(-kClearAmount, &UserData::AddBuffCoin, &UserData::SubBuffCoin); }

void Trophy(const std::string& arg) {
  const int n = Number(arg);
  if (n < 0) {
    // -20 becomes SubTrophy("20"). Negated always gives a positive number here, so the two
    // functions cannot call each other in circles.
    SubTrophy(std::to_string(Negated(n)));
    return;
  }
  GameData& game = Data::Game();
  UserData& user = Data::User();
  user.AddTrophy(n);
  TrophyMessages();
  // Read after AddTrophy, so that it can reflect the new count. The index is one below the arena
  // number: index 4 stands for arena 5. bestArena is only ever raised here.
  const int a = game.GetCurrentArenaIndex();
  if (user.bestArena < a + 1) user.bestArena = a + 1;
}

// Leaves bestArena alone, as losing trophies does not undo the best arena reached.
void SubTrophy(const std::string& arg) {
  const int n = Number(arg);
  if (n < 0) Data::User().AddTrophy(Negated(n));
  else Data::User().SubTrophy(n);
  TrophyMessages();
}

void Star(const std::string& arg) {
  const int n = Number(arg);
  if (RefuseNegative("Star", n)) return;
  Data::User().AddStar(n);
  UIStateManager::Send(EventName::OnStar);
}

void PvPCrown(const std::string& arg) {
  const int n = Number(arg);
  if (RefuseNegative("PvPCrown", n)) return;
  UserData& user = Data::User();
  user.AddPvPTrophy(n);
  const int p = Data::Game().GetCurrentPvPIndex() + 1;
  // The maximum keeps a better earlier result: index 2 gives tier 3, which replaces a 1 but not a
  // 5.
  user.bestPvPSeasonTier = std::max(user.bestPvPSeasonTier, p);
  user.bestPvPTier = std::max(user.bestPvPTier, p);
  UIStateManager::Send(EventName::OnPvPTrophy);
}

void PvPStar(const std::string& arg) {
  const int n = Number(arg);
  if (RefuseNegative("PvPStar", n)) return;
  Data::User().AddPvPStar(n);
  UIStateManager::Send(EventName::OnPvPStar);
}

void Arena(const std::string& arg) {
  const int n = Number(arg);
  for (const TableArenaData& row : TableData::GetTableArenaDictionary()) {
    // Matches on the row's own arena number, not its place in the table; a number without a row
    // changes nothing.
    if (row.arena_num != n) continue;
    UserData& user = Data::User();
    user.trophy = row.open_trophy;
    // Set outright, so unlike Trophy this can also lower the best arena.
    user.bestArena = n;
    TrophyMessages();
    return;
  }
}

void ArenaRewardTropy(const std::string& arg) {
  const int n = Number(arg);
  GameData& game = Data::Game();
  BaseBattleRewardData* r = game.GetCurrentArenaRewardData();
  // Relies on SetReward moving the current reward on, as the loop asks for the current one again
  // on every pass. Null ends it.
  while (r && r->rewardTrophy() < n) {
    r = game.GetCurrentArenaRewardData();
    if (!r) break;
    r->SetReward();
  }
}

void ArenaRewardAll() {
  for (const auto& arena : Data::User().arenaList)
    for (const auto& reward : arena->GetArenaRewardDataList()) reward->SetReward();
}

void DailyStageReward(const std::string& arg) {
  const int n = Number(arg);
  if (RefuseNegative("DailyStageReward", n)) return;
  // Replaces the count; it does not add to it.
  Data::User().clearRewardCount = n;
}

void Stupid() {
  UserData& user = Data::User();
  user.stupidArenaPlayCount = 0;
  const std::vector<float>* range = TableData::GetDefineValueList("DefineValueList_STUPID_PLAY_COUNT_RANGE");
  // The play count is already reset by now; without a range the old maximum stays.
  if (!range || range->empty()) return;
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  user.stupidArenaPlayMAX = TruncToInt(Util::RoundHalfEven(ListExtensions::Random(RandomStream::Game, range)));
}

// The unit constants are doubles, so the product is too: 100,000 days is 8,640,000,000 seconds,
// more than an int holds, and still reaches MoveOffset whole.
void AddTimeDay(const std::string& arg) { MoveOffset(Number(arg) * kSecondsPerDay); }
void AddTimeHour(const std::string& arg) { MoveOffset(Number(arg) * kSecondsPerHour); }
void AddTimeMinute(const std::string& arg) { MoveOffset(Number(arg) * kSecondsPerMinute); }
void AddTimeSecond(const std::string& arg) { MoveOffset(Number(arg)); }
void SubTimeDay(const std::string& arg) { MoveOffset(-Number(arg) * kSecondsPerDay); }
void SubTimeHour(const std::string& arg) { MoveOffset(-Number(arg) * kSecondsPerHour); }
void SubTimeMinute(const std::string& arg) { MoveOffset(-Number(arg) * kSecondsPerMinute); }
void SubTimeSecond(const std::string& arg) { MoveOffset(-double(Number(arg))); }
// The functions must be passed smallest unit first, the order MultiUnit pairs with the words from
// the end. Each word moves the clock on its own, so the bounds are applied after each unit.
void AddTime(const std::string& arg) { MultiUnit(arg, AddTimeSecond, AddTimeMinute, AddTimeHour, AddTimeDay); }
void SubTime(const std::string& arg) { MultiUnit(arg, SubTimeSecond, SubTimeMinute, SubTimeHour, SubTimeDay); }

void PPvPTicket(const std::string& arg) {
  const int n = Number(arg);
  // With 3 tickets, -5 takes min(5, 3) = 3. The inner maximum with 0 keeps a count below zero from
  // turning the subtraction into a gift.
  GameData& game = Data::Game();
  PvPTicket& tickets = Data::User().pvpTicket;
  // Taking away never goes below none.
  if (n < 0) tickets.SubTicket(game, std::min(Negated(n), std::max(tickets.GetTicket(game), 0)));
  else tickets.AddTicket(game, n);
}

void PClearPvPTicket() {
  GameData& game = Data::Game();
  PvPTicket& tickets = Data::User().pvpTicket;
  // Takes away exactly the present count, so no fixed amount has to be large enough.
  tickets.SubTicket(game, tickets.GetTicket(game));
}

void PBattlePassFreeReward(const std::string& arg) {
  const int n = Number(arg);
  if (RefuseNegative("PBattlePassFreeReward", n)) return;
  Data::User().pvpBattlePassData.SetRewardFree(n);
}

void PBattlePassPremiumReward(const std::string& arg) {
  const int n = Number(arg);
  if (RefuseNegative("PBattlePassPremiumReward", n)) return;
  Data::User().pvpBattlePassData.SetRewardPremium(n);
}

void PigGold(const std::string& arg) {
  const int n = Number(arg);
  if (RefuseNegative("PigGold", n)) return;
  // Without a piggy bank in the shop data the command does nothing and logs nothing.
  if (ShopPigBankData* bank = Data::Game().ShopMenuPigBankeData().GetShopData()) bank->AddGold(n);
}

}  // namespace qm::PlayerCheats
