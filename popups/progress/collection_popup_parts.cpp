/*
 * Shows localised toasts and reverses payments. A refund changes the balance and the spend total
 * together before the save, so the two are stored in step.
 */
#include "popups/progress/collection_popup_parts.h"

#include <algorithm>
#include <limits>

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm::collection {
namespace {

template <class Balance, class Total>
void Restore(Balance& balance, Total& spent, int paid) {
  // Both sums are made in 64 bits and clamped before narrowing. With an int balance of 2147483600,
  // giving back 100 stops at 2147483647 instead of overflowing; a spend total of 30 less 50
  // becomes 0.
  balance = Balance(std::min<int64_t>(int64_t(balance) + paid, std::numeric_limits<Balance>::max()));
  spent = Total(std::max<int64_t>(int64_t(spent) - paid, 0));
}

}  // namespace

void Toast(std::string_view key) {
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(key)));
}

void GiveBack(Currency currency, int paid, std::string_view why) {
  if (paid <= 0) return;
  UserData& user = Data::User();
  switch (currency) {
    case Currency::Gold: Restore(user.gold, user.consumeGold, paid); break;
    case Currency::Gem: Restore(user.gem, user.consumeGem, paid); break;
    case Currency::SkinScroll: Restore(user.skinScroll, user.consumeSkinScroll, paid); break;
    case Currency::BuffCoin: Restore(user.buffCoin, user.consumeBuffCoin, paid); break;
  }
  Log::Warning("Collection: " + std::string(why) + "; " + std::to_string(paid) + " given back");
  Data::SaveData(0);
}

}  // namespace qm::collection
