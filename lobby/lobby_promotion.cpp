// The offer after a battle: an ad chance for extra gold or gems or a
// personal package, drawn with a chance that grows with every win that
// brought none; the two kinds take turns and each has its daily limit.
#include "app/localize_manager.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "foundation/collection_extensions.h"
#include "foundation/game_clock.h"
#include "foundation/util_chance.h"
#include "foundation/util_wait.h"
#include "lobby/ui_lobby_arena.h"
#include "ui/ui_state_manager.h"

namespace qm {

namespace {

float Tuning(std::string_view key) { return TableData::GetDefineValue(key); }

constexpr std::string_view kChance = "DefineValue_BM_BATTLE_CLEAR_PROMOTION_OPEN_PROBABILITY";
constexpr std::string_view kPersonalLimit = "DefineValue_BM_BATTLE_RESULT_PERSONALPROMOTION_OPEN_DAILY_LIMIT";
constexpr std::string_view kPersonalCoolTime = "DefineValue_BM_BATTLE_RESULT_PERSONALPROMOTION_OPEN_COOLTIME_SECOND";
constexpr std::string_view kPersonalTrophy = "DefineValue_BM_BATTLE_RESULT_PERSONALPROMOTION_OPEN_TROPHY";
constexpr std::string_view kAdsLimit = "DefineValue_BM_BATTLE_RESULT_ADCHANCE_WATCH_DAILY_LIMIT";
constexpr std::string_view kAdsGoldChance = "DefineValue_BM_BATTLE_RESULT_ADCHANCE_GOLD_PROBABILITY";
constexpr std::string_view kAdsGoldRate = "DefineValue_BM_BATTLE_RESULT_ADCHANCE_GOLD_RATE";
constexpr std::string_view kAdsGemRate = "DefineValue_BM_BATTLE_RESULT_ADCHANCE_GEM_RATE";

}  // namespace

// Weighs one battle's result. The stored result is cleared before any of the later refusals can
// return, so a battle that brought no offer is not weighed again from it.
bool UILobbyArenaState::CheckArenaResultPopupOpen(eDungeonResultType resultType) {
  if (resultType == eDungeonResultType::None) return false;
  GameData& game = Data::Game();
  game.ArenaResultType = eDungeonResultType::None;
  // A set flag uses up this battle's turn: it is cleared and the method leaves before the roll, so
  // the summed chance does not grow either.
  if (game.IsArenaClearAdsGoldWatch) {
    game.IsArenaClearAdsGoldWatch = false;
    return false;
  }
  // Limits refuse only past them, so a limit of 0 still allows one a day.
  if (Tuning(kPersonalLimit) < float(game.User().personalPromotionCount)) game.PromotionType = ePromotionType::AdsChance;
  const float p = Tuning(kChance);
  if (resultType == eDungeonResultType::Failed) {
    if (!Util::IsProbability01(RandomStream::Game, p)) return false;
  } else {
    // Wins add up: with a tuning value of 0.1 and no offer yet, the third win rolls against 0.3. A
    // lost battle rolls against the plain 0.1 and leaves the sum as it was.
    game.PromotionSumProbatilityRate += p;
    if (!Util::IsProbability01(RandomStream::Game, game.PromotionSumProbatilityRate)) return false;
  }
  const bool opened =
      game.PromotionType == ePromotionType::AdsChance ? CheckAdsChancePopupOpen() : CheckPersonalPromotionPopupOpen();
  // A roll that succeeds but meets a refusal keeps its sum, so the next win rolls with a still
  // higher chance.
  if (opened) game.PromotionSumProbatilityRate = 0;
  // The turn passes on even when the popup was refused, so a kind that cannot open does not block
  // the other. The modulo wraps from the last kind to the first.
  game.PromotionType = ePromotionType((int(game.PromotionType) + 1) % int(ePromotionType::Max));
  return opened;
}

bool UILobbyArenaState::CheckAdsChancePopupOpen() {
  GameData& game = Data::Game();
  if (Tuning(kAdsLimit) < float(game.User().adsChanceRewardCount)) return false;
  const ArenaData* arena = game.GetCurrentArenaData();
  const TableArenaData* row = arena ? arena->TableArenaData() : nullptr;
  if (!row) return false;
  // Gold is the arena's own reward times a rate, so 200 at a rate of 1.5 gives 300. Gems grow with
  // the arena's number, so a rate of 2 in arena 3 gives 6.
  RewardData reward = Util::IsProbability01(RandomStream::Game, Tuning(kAdsGoldChance))
                          ? RewardData(eRewardType::Gold, row->reward_gold * Tuning(kAdsGoldRate), "", eRewardCondition::Arena)
                          : RewardData(eRewardType::Gem, Tuning(kAdsGemRate) * float(row->arena_num), "", eRewardCondition::Arena);
  UIStateManager::Send("OpenAdRewardChancePopup", std::move(reward));
  game.PromotionSumProbatilityRate = 0;
  return true;
}

bool UILobbyArenaState::CheckPersonalPromotionPopupOpen() {
  GameData& game = Data::Game();
  UserData& user = game.User();
  if (Tuning(kPersonalLimit) < float(user.personalPromotionCount)) return false;
  UILobbyArenaTabModel& model = UILobbyArenaTabModel::Instance();
  if (!Util::IsPassTime(model.personalPromitionOpenTime, Tuning(kPersonalCoolTime))) return false;
  if (Tuning(kPersonalTrophy) > float(user.trophy)) return false;
  std::vector<ShopPersonalPackageData*> entries;
  // The shop data keeps ownership; these pointers are borrowed for the draw, and the chosen one
  // travels on to the popup.
  for (auto& entry : game.ShopMenuPersonalPackageData().shopDataList) entries.push_back(entry.get());
  ShopPersonalPackageData* chosen = ListExtensions::Random(RandomStream::Game, entries, [](ShopPersonalPackageData* entry) {
    return entry && entry->CanPurchase() && entry->CheckPurchaseAll();
  });
  if (!chosen) return false;
  // Count and time change only once a package is chosen, so a refused attempt costs neither a
  // daily place nor a new waiting time.
  user.personalPromotionCount += 1;
  model.personalPromitionOpenTime = UtilTime::Now();
  UIStateManager::Send("OpenPersonalPackagePromotionPopup", chosen);
  return true;
}

}  // namespace qm
