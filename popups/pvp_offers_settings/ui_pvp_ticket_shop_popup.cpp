/*
 * Runs a ticket purchase from the tap to the grant and keeps the shop's frames in step with the
 * menu. The view gives each frame one menu entry; a tap there starts the payment, and success
 * comes back as an OnPvPTicketBuy event carrying the entry. The popup state checks that entry
 * against the menu, counts the purchase, opens the reward popup and redraws. Frames and events
 * hold raw pointers into the menu, which owns the entries. A used-up frame also runs a countdown,
 * which has to be stopped when the frame exits or is destroyed.
 */
#include "popups/pvp_offers_settings/ui_pvp_ticket_shop_popup.h"

#include <algorithm>
#include <cmath>

#include "app/localize_manager.h"
#include "app/timer_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/table_shop.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/purchase_manager.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_price.h"

namespace qm {

namespace {

// Hands out the menu's own list by reference; pointers taken from it are good only as long as the
// menu keeps those entries.
std::vector<std::unique_ptr<ShopPvPTicketData>>& Menu() { return Data::Game().ShopMenuPvPTicketData().ReflashShopDataList(); }

// Compares addresses without reading through the pointer, so an entry that has left the list since
// the payment began is turned away instead of being dereferenced. Null is turned away too.
bool InMenu(const ShopPvPTicketData* entry) {
  const auto& list = Data::Game().ShopMenuPvPTicketData().shopDataList;
  return entry && std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; });
}

// Builds the log that travels with the payment request. The video event gets no name from the row,
// and a price type outside the three cases yields null.
std::unique_ptr<LogData> PaymentEvent(const TableShopData& row) {
  std::unique_ptr<LogData> log;
  switch (row.price_type) {
    case ePriceType::Gem:
      log = LogData::Create("LogEvent_Spend_Gem");
      log->SetName(row.log_name);
      break;
    case ePriceType::Cash:
      log = LogData::Create("LogEvent_Purchase_IAP");
      log->SetName(row.log_name);
      break;
    case ePriceType::Ads:
      log = LogData::Create("LogEvent_Watch_AD_RV_PvPTicket");
      break;
    default:
      break;
  }
  return log;
}

}  // namespace

// --- Goods frame

bool UIPvPTicketGoodsFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageIcon", ImageIcon);
  ReadSlot(fields, "TextAmount", TextAmount);
  ReadSlot(fields, "UIPrice", Price);
  ReadSlot(fields, "GoAdsDone", GoAdsDone);
  ReadSlot(fields, "TextAdsTime", TextAdsTime);
  return fields.ok();
}

void UIPvPTicketGoodsFrame::Awake() {
  UIWidget::Awake();
  if (UIPrice* price = Price.get()) price->SetEvent([this] { OnBuyClick(); });
}

void UIPvPTicketGoodsFrame::OnEnter(ShopPvPTicketData* entry) {
  // The slots must be resolved before the lines below use them. The tap handler is set here again,
  // so it does not depend on the price widget having been found in Awake.
  ResolveSlotsOnce();
  ShopData = entry;
  if (UIPrice* price = Price.get()) price->SetEvent([this] { OnBuyClick(); });
  OnRefresh();
}

void UIPvPTicketGoodsFrame::OnRefresh() {
  const TableShopData* row = ShopData ? ShopData->TableShopData() : nullptr;
  if (!row) return;
  if (qm::Image* icon = ImageIcon.get()) icon->SetSprite(row->icon_name);
  if (Label* amount = TextAmount.get()) amount->SetText(Format("X{0}", row->amount()));
  if (UIPrice* price = Price.get()) price->SetPrice(row->price_type, row->price, row->inapp_key);
  OnReflashAds();
}

// Draws the limit's state. For a video entry with a limit of 3, one view writes "1/3" on the
// button; once CanPurchase turns false the button is hidden and the cover with its countdown
// appears.
void UIPvPTicketGoodsFrame::OnReflashAds() {
  const TableShopData* row = ShopData ? ShopData->TableShopData() : nullptr;
  if (!row) return;
  const bool ads = row->price_type == ePriceType::Ads;
  // The video entries count their views on the button; any used-up entry shows the cover.
  const bool can = ShopData->CanPurchase();
  if (!ads && can) {
    GoAdsDone.SetActive(false);
    return;
  }
  if (UIPrice* price = Price.get()) {
    price->gameObject().SetActive(can);
    if (ads) price->SetPriceText(Format("{0}/{1}", ShopData->userPurchaseCount, row->purchase_count));
  }
  GoAdsDone.SetActive(!can);
  if (can) return;
  // Stops the countdown under the old key before the key is replaced; otherwise a frame given
  // another entry would lose the means to stop the earlier one.
  OnExit();
  timerKey_ = ShopData->Key;
  // The timer manager holds the callback, so it captures a Ref and checks it at each call instead
  // of relying on the frame still being there.
  Ref<UIPvPTicketGoodsFrame> self(this);
  auto write = [self](double) {
    UIPvPTicketGoodsFrame* frame = self.Get();
    if (Label* text = frame ? frame->TextAdsTime.get() : nullptr)
      text->SetText(Format(LocalizeManager::Localize("Localize_Common_284"),
                           TimeSpanExtensions::ToStringColon(TimerManager::GetRemainDayTime(),
                                                             eTimeSpanFlag::Hour | eTimeSpanFlag::Minute |
                                                                 eTimeSpanFlag::Second)));
  };
  // The value passed to the callback is ignored: the text asks for the remaining day time afresh,
  // so it follows the clock and not a count kept here.
  TimerManager::Instance()
      .SetTimerRealtime(timerKey_, UtilTime::Now(), TimerManager::GetRemainDayTime(), 10)
      .AddEvent(TimerEvent(std::function<void(double)>(write)))
      .OnBuild();
}

// An empty key means no countdown is running, which makes repeated calls harmless: the view's
// exit, OnDestroy and a redraw can each end up here. The manager is tested first because it may
// already be gone at teardown; the key is cleared either way.
void UIPvPTicketGoodsFrame::OnExit() {
  if (timerKey_.empty()) return;
  if (TimerManager::IsValid()) TimerManager::Instance().StopTimer(timerKey_);
  timerKey_.clear();
}

void UIPvPTicketGoodsFrame::OnBuyClick() {
  // The callback captures this local and not the frame, so a result that arrives after the frame
  // was reused or destroyed still names the entry that was tapped. Any result but success sends
  // nothing.
  ShopPvPTicketData* entry = ShopData;
  const TableShopData* row = entry ? entry->TableShopData() : nullptr;
  // A used-up entry is not paid for again, whatever its price type.
  if (!row || !entry->CanPurchase()) return;
  PurchaseManager::Instance().OnPurchase(
      PurchaseData::Create(*row),
      [entry](eResult result) {
        if (result == eResult::Success) UIStateManager::Send(EventName::OnPvPTicketBuy, entry);
      },
      PaymentEvent(*row), ePurchaseLackType::SimpleShop);
}

// --- Model, view, state

bool UIPvPTicketShopPopupModel::IsAds() const {
  // Stops at the first video entry that can be bought; entries without a table row are passed
  // over.
  for (const auto& entry : Menu()) {
    const TableShopData* row = entry->TableShopData();
    if (row && row->price_type == ePriceType::Ads && entry->CanPurchase()) return true;
  }
  return false;
}

bool UIPvPTicketShopPopupView::LoadFields(const Fields& fields) {
  fields_.ReadList(fields, "TicketFrames");
  return UIBasePopupView<UIPvPTicketShopPopupModel>::LoadFields(fields);
}

void UIPvPTicketShopPopupView::Awake() {
  UIBasePopupView<UIPvPTicketShopPopupModel>::Awake();
  TicketFrames = fields_.BindList<UIPvPTicketGoodsFrame>(*this, "TicketFrames");
}

void UIPvPTicketShopPopupView::OnEnter(UIPvPTicketShopPopupModel& model) {
  UIBasePopupView<UIPvPTicketShopPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIPvPTicketShopPopupView::OnRefresh() {
  auto& list = Menu();
  // Frames and entries are paired by position. With four frames and three entries the fourth frame
  // is hidden; entries beyond the last frame are not shown.
  for (size_t i = 0; i < TicketFrames.size(); ++i) {
    UIPvPTicketGoodsFrame* frame = TicketFrames[i].Get();
    if (!frame) continue;
    frame->gameObject().SetActive(i < list.size());
    if (i < list.size()) frame->OnEnter(list[i].get());
  }
}

void UIPvPTicketShopPopupView::OnExit() {
  for (const Ref<UIPvPTicketGoodsFrame>& frame : TicketFrames)
    if (UIPvPTicketGoodsFrame* f = frame.Get()) f->OnExit();
}

void UIPvPTicketShopPopupState::OnEnter() {
  UIPopupSubState<UIPvPTicketShopPopupModel, UIPvPTicketShopPopupView>::OnEnter();
  // The impression is logged once per opening, and only when there is a video left to watch.
  if (Model && Model->IsAds()) {
    std::unique_ptr<LogData> log = LogData::Create("LogEvent_Encounter_AD_RV_PvPTicket");
    LogManager::SendEventADImpression(log.get());
  }
}

void UIPvPTicketShopPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIPvPTicketShopPopupModel, UIPvPTicketShopPopupView>::OnEvent(msg);
  if (msg.Msg == EventName::OnPvPTicketBuy) {
    ShopPvPTicketData* entry = IsType<ShopPvPTicketData*>(msg.InParams) ? Cast<ShopPvPTicketData*>(msg.InParams)->item1 : nullptr;
    if (!InMenu(entry)) {
      Log::WarnOnce("pvp.ticket.entry", "A ticket purchase names no entry of the ticket menu; nothing is granted");
      return;
    }
    OnBought(*entry);
  } else if (msg.Msg == EventName::OnNewDay) {
    // A new day can change what may be bought, so the frames are drawn again from the menu.
    if (UIPvPTicketShopPopupView* view = View()) view->OnRefresh();
  }
}

void UIPvPTicketShopPopupState::OnBought(ShopPvPTicketData& entry) {
  const TableShopData* row = entry.TableShopData();
  if (!row) return;
  // Counted before the refresh below, so the purchase that reaches the limit already shows the
  // cover. The amount is cut to a whole number: 5.5 in the table would grant 5.
  entry.OnPurchase();
  // Paid for: granted in full, past the ticket maximum if need be.
  RewardData reward(row->gift_key, std::trunc(row->amount()), eRewardCondition::None);
  UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward));
  if (UIPvPTicketShopPopupView* view = View()) view->OnRefresh();
}

}  // namespace qm
