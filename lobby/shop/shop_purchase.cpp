/*
 * Carries a paid shop entry from the buy action to the point where a screen may grant it, and
 * writes the grant to the profile. BuyShopEntry starts the payment; its Success callback checks
 * that the entry is still listed, records the payment and then sends the message. The receiver
 * calls AcceptShopPurchase, which uses up that record, and grants inside a ShopCommit. The ledger
 * and the commit state are services of the engine, so callers share one of each.
 */
#include "lobby/shop/shop_purchase.h"

#include <algorithm>
#include <memory>

#include "data/data.h"
#include "data/game_data.h"
#include "data/shop_menu_data.h"
#include "data/table_shop.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_message.h"
#include "foundation/event_param.h"

namespace qm {

namespace {

struct ShopCommitState {
  int depth = 0;
  bool savePending = false;
  std::vector<std::function<void()>> reveals;
};

ShopCommitState& CommitState() { return Engine::Get().Service<ShopCommitState>(); }

// Gives the first entry with the key and skips null slots. The list keeps ownership, so the
// pointer lasts only as long as the list holds that entry.
template <class T>
ShopData* KeyIn(const std::vector<std::unique_ptr<T>>& list, std::string_view key) {
  for (const auto& e : list)
    if (e && e->Key == key) return e.get();
  return nullptr;
}

// Compares addresses and never reads through entry, so a pointer whose entry has since been
// destroyed can be asked about.
template <class T>
bool Holds(const std::vector<std::unique_ptr<T>>& list, const ShopData* entry) {
  return std::any_of(list.begin(), list.end(), [entry](const auto& e) { return e.get() == entry; });
}

}  // namespace

ShopPurchaseLedger& ShopPurchaseLedger::Current() { return Engine::Get().Service<ShopPurchaseLedger>(); }

bool ShopPurchaseLedger::TakePaid(const ShopData* entry) {
  auto it = std::find(paid_.begin(), paid_.end(), entry);
  if (it == paid_.end()) return false;
  // Erases one record only: an entry paid twice and granted once still has one payment waiting.
  paid_.erase(it);
  return true;
}

bool ShopPurchaseLedger::IsPaid(const ShopData* entry) const {
  return std::find(paid_.begin(), paid_.end(), entry) != paid_.end();
}

ShopCommit::ShopCommit() { ++CommitState().depth; }

ShopCommit::~ShopCommit() {
  ShopCommitState& state = CommitState();
  if (--state.depth > 0) return;
  state.depth = 0;
  // The state is emptied before the save and the reveals run, so a reveal that opens a commit or
  // calls SaveThenReveal starts from depth 0 with nothing left over. With two nested commits, the
  // inner one takes depth from 2 to 1 and returns above; the outer one takes it to 0 and arrives
  // here.
  const bool save = std::exchange(state.savePending, false);
  std::vector<std::function<void()>> reveals = std::move(state.reveals);
  state.reveals.clear();
  if (save) Save();
  for (auto& reveal : reveals)
    if (reveal) reveal();
}

void ShopCommit::SaveThenReveal(std::function<void()> reveal) {
  ShopCommitState& state = CommitState();
  if (state.depth > 0) {
    state.savePending = true;
    state.reveals.push_back(std::move(reveal));
    return;
  }
  Save();
  if (reveal) reveal();
}

void ShopCommit::Save() {
  GameData& game = Data::Game();
  if (!game.SaveData()) Log::Warning("The shop's grant was not saved: " + game.LastSaveError());
}

bool IsShopEntryListed(eShopType section, const ShopData* entry) {
  // Null is turned away first because Holds would match it against an empty slot.
  if (!entry) return false;
  GameData& game = Data::Game();
  switch (section) {
    case eShopType::Gold: return Holds(game.ShopMenuGoldData.shopDataList, entry);
    case eShopType::Scroll: return Holds(game.ShopMenuScrollData.shopDataList, entry);
    case eShopType::Gem: return Holds(game.ShopMenuGemData().shopDataList, entry);
    case eShopType::CardBox: return Holds(game.ShopMenuCardBoxData.shopDataList, entry);
    case eShopType::Daily: return Holds(game.ShopMenuDailyData().shopDataList, entry);
    case eShopType::BattlePassPackage: return Holds(game.ShopMenuBattlePassData().shopDataList, entry);
    case eShopType::PvPBattlePassPackage: return Holds(game.ShopMenuPvPBattlePassData().shopDataList, entry);
    case eShopType::ArenaPackage: return Holds(game.ShopMenuArenaPackageData.shopDataList, entry);
    case eShopType::PersonalPackage: return Holds(game.ShopMenuPersonalPackageData().shopDataList, entry);
    case eShopType::PeriodPackage: return Holds(game.ShopMenuPeriodPackageData().shopDataList, entry);
    case eShopType::GrowthBoosterPackage: return Holds(game.ShopMenuGrowthBoosterPackageData().shopDataList, entry);
    case eShopType::NoAdsPackage: return Holds(game.ShopMenuNoAdsPackageData().shopDataList, entry);
    default: return false;
  }
}

// Covers the same sections as IsShopEntryListed. A new section belongs in both, since BuyShopEntry
// does not send a paid entry that IsShopEntryListed cannot find.
ShopData* FindShopEntry(eShopType section, std::string_view key) {
  GameData& game = Data::Game();
  switch (section) {
    case eShopType::Gold: return KeyIn(game.ShopMenuGoldData.shopDataList, key);
    case eShopType::Scroll: return KeyIn(game.ShopMenuScrollData.shopDataList, key);
    case eShopType::Gem: return KeyIn(game.ShopMenuGemData().shopDataList, key);
    case eShopType::CardBox: return KeyIn(game.ShopMenuCardBoxData.shopDataList, key);
    case eShopType::Daily: return KeyIn(game.ShopMenuDailyData().shopDataList, key);
    case eShopType::BattlePassPackage: return KeyIn(game.ShopMenuBattlePassData().shopDataList, key);
    case eShopType::PvPBattlePassPackage: return KeyIn(game.ShopMenuPvPBattlePassData().shopDataList, key);
    case eShopType::ArenaPackage: return KeyIn(game.ShopMenuArenaPackageData.shopDataList, key);
    case eShopType::PersonalPackage: return KeyIn(game.ShopMenuPersonalPackageData().shopDataList, key);
    case eShopType::PeriodPackage: return KeyIn(game.ShopMenuPeriodPackageData().shopDataList, key);
    case eShopType::GrowthBoosterPackage: return KeyIn(game.ShopMenuGrowthBoosterPackageData().shopDataList, key);
    case eShopType::NoAdsPackage: return KeyIn(game.ShopMenuNoAdsPackageData().shopDataList, key);
    default: return nullptr;
  }
}

namespace {
// An empty type local to this file: its presence in OutParams is the whole signal. Setting the
// mark replaces whatever OutParams held.
struct GrantedMark {};
}  // namespace

void MarkShopPurchaseGranted(EventMessage& msg) { msg.OutParams = MakeParamSet(GrantedMark{}); }

bool IsShopPurchaseGranted(const EventMessage& msg) { return IsType<GrantedMark>(msg.OutParams); }

bool AcceptShopPurchase(std::string_view message, ShopData* entry) {
  if (!entry) return false;
  // The ledger is asked before CanPurchase so that a payment is used up even while the entry is
  // still for sale; otherwise its record would stay and let a later message through.
  if (ShopPurchaseLedger::Current().TakePaid(entry)) return true;
  if (entry->CanPurchase()) return true;
  Log::Warning("\"" + std::string(message) + "\" for " + entry->Key +
               ", which is not for sale and was not paid for, grants nothing");
  return false;
}

void BuyShopEntry(eShopType section, ShopData& entry, bool forSale, ShopBuyOrder order,
                  std::function<void(ShopData&)> send) {
  if (!forSale) {
    Log::Info("The shop does not sell " + entry.Key + " now; no payment is asked");
    return;
  }
  ShopData* bought = &entry;
  // Held by pointer so that copies of the callback share one flag, and a repeated Success sends
  // nothing more.
  auto done = std::make_shared<bool>(false);
  std::string eventName = order.eventName;
  PurchaseManager::Instance().OnPurchase(
      order.purchase,
      [section, bought, done, eventName, send = std::move(send)](eResult result) {
        if (result != eResult::Success || *done) return;
        *done = true;
        // The entry is looked up again: a daily refill may have replaced it
        // while the payment's dialog was open.
        if (!IsShopEntryListed(section, bought)) {
          Log::Error("The paid entry of \"" + eventName + "\" left its section before it could be granted");
          return;
        }
        // Recorded before send, because a handler reached by send looks for the payment in
        // AcceptShopPurchase. A record still there afterwards was not taken, and it stays for a
        // later message.
        ShopPurchaseLedger::Current().Paid(bought);
        if (send) send(*bought);
        if (ShopPurchaseLedger::Current().IsPaid(bought))
          Log::Warning("\"" + eventName + "\" was paid and no screen granted it yet");
      },
      std::move(order.record), order.lackType);
}

}  // namespace qm
