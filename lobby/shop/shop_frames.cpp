/*
 * Fills the elements of each shop section from its menu data and turns taps into purchase
 * requests. OnEnter casts the generic menu to the section's own type and keeps raw pointers into
 * the game data; OnRefresh draws from those pointers and binds the tap callbacks. The callbacks
 * hold an entry pointer, so they look it up with IsShopEntryListed before using it. Payment then
 * goes through BuyShopEntry, or through the pass popup for the season pass, and a completed
 * purchase comes back as a message named by the frame's eventName.
 */
#include "lobby/shop/shop_frames.h"

#include "app/animation_player.h"
#include "app/popup_callback.h"
#include "app/timer_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/localize_names.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "foundation/time_span_text.h"
#include "services/log_parameter.h"
#include "ui/ui_popover.h"
#include "ui/ui_toast.h"

namespace qm {

namespace {

// The key is localized when the popover opens, not when the element is drawn, so callers capture
// the key and not the finished text.
void TextPopover(const std::string& key) {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize(key)));
}

// Different goods share one event key, such as LogEvent_Purchase_IAP; the row's log name is what
// tells their records apart.
LogRecord Suffixed(const char* key, const TableShopData& row) {
  LogRecord record = LogData::Create(key);
  record->SetName(row.log_name);
  return record;
}

}  // namespace

// A null key switches logging off for that price type. With gem null and cash set, a gem-priced
// row yields a null record, and so does a gold, ad or free price whatever the keys are.
LogRecord ShopPriceRecord(const TableShopData& row, const char* gem, const char* cash) {
  if (row.price_type == ePriceType::Gem && gem) return Suffixed(gem, row);
  if (row.price_type == ePriceType::Cash && cash) return Suffixed(cash, row);
  return nullptr;
}

// CanPurchase is evaluated here, at the tap, so a limit reached since the element was drawn still
// counts. The shop type comes from the row, which lets one function serve the different package
// sections; an entry without a row is ignored.
void BuyShopPackage(ShopPackageData& entry, LogRecord record, const std::string& eventName,
                    std::function<void(ShopData&)> send) {
  const TableShopData* row = entry.TableShopData();
  if (!row) return;
  BuyShopEntry(row->shop_type, entry, entry.CanPurchase(),
               {PurchaseData::Create(*row), std::move(record), ePurchaseLackType::GoToShop, eventName}, std::move(send));
}

// Works without a frame: the message name is fixed and the callback captures nothing, so the popup
// that started the purchase may be gone when it completes. Only money prices are logged, as the
// gem key is null.
void BuyGrowthBoosterPackage(ShopGrowthBoosterPackageData* package, ePurchaseLackType lack) {
  const TableShopData* row = package ? package->TableShopData() : nullptr;
  if (!row) return;
  BuyShopEntry(row->shop_type, *package, package->CanPurchase(),
               {PurchaseData::Create(*row), ShopPriceRecord(*row, nullptr, "LogEvent_Purchase_IAP"), lack,
                std::string(EventName::OnShopGrowthBoosterPackagePurchase)},
               [](ShopData& entry) {
                 // The downcast relies on the payment step handing back the same entry it was
                 // given, which is a growth booster package here.
                 UIStateManager::Send(EventName::OnShopGrowthBoosterPackagePurchase,
                                      static_cast<ShopGrowthBoosterPackageData*>(&entry));
               });
}

// ---------------------------------------------------------------- base and title

void UIBaseShopFrame::OnExit() {
  // Slots can be empty, so each is resolved and tested before the call.
  for (auto& element : UIShopElements)
    if (UIBaseShopElement* e = element.get()) e->OnExit();
}

// Derived frames read their own fields first and return this result: ok() is asked of the same
// Fields object, so it is the one answer for their reads as well.
bool UIBaseShopFrame::LoadFields(const Fields& fields) {
  ReadSlots(fields, "UIShopElements", UIShopElements);
  return fields.ok();
}

void UIShopMenuFrame::SetMenuName(const std::string& name) {
  if (Label* label = TextMenuName.get()) label->SetText(name);
}

bool UIShopMenuFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextMenuName", TextMenuName);
  return fields.ok();
}

// ---------------------------------------------------------------- package members

void UIShopNoAdsPackageFrame::RenewalElement(UIShopElementPackage& element, ShopNoAdsPackageData& t) {
  // The common draw goes first because it begins with Initialize; the info callback is added on
  // top of the finished element. That draw does nothing without a row, hence the second row check
  // before desc_key is used.
  UIShopAllPackagesFrameOf::RenewalElement(element, t);
  const TableShopData* row = t.TableShopData();
  if (!row) return;
  element.SetInfoCallback([desc = row->desc_key] { TextPopover(desc); });
}

// Replaces the common draw instead of extending it: the element is switched on explicitly, and the
// purchase count is called with its zero defaults rather than the user's numbers.
void UIShopPersonalPackageFrame::RenewalElement(UIShopElementPackage& element, ShopPersonalPackageData& t) {
  const TableShopData* row = t.TableShopData();
  if (!row) return;
  element.gameObject().SetActive(true);
  element.Initialize();
  element.SetReward(*row);
  element.SetPurchaseCount();
  element.SetRemainTime(t);
  element.SetPrice(row->price_type, row->price, row->inapp_key);
  element.SetEvent([this, entry = &t] {
    // Buy is virtual, so this reaches the personal version below, which picks the log record by
    // price type.
    if (IsShopEntryListed(eShopType::PersonalPackage, entry)) Buy(*entry);
  });
  element.SetCommonBG(ShopColors(*row));
}

LogRecord PersonalPackageRecord(const TableShopData& row, std::string_view place) {
  LogRecord record;
  // Both helpers capture by reference and are called only before this function returns. They build
  // a parameter on demand, so a price type that logs no place creates none.
  auto product = [&row] { return LogParameter<>::Create("LogParameter_ProductName", row.log_name); };
  auto where = [place] { return LogParameter<>::Create("LogParameter_PurchasePlace", place); };
  switch (row.price_type) {
    case ePriceType::Gold:
      record = LogData::Create("LogEvent_Spend_Currency_Gold_Shop_Personal");
      record->SetParameters({product(), where()});
      break;
    case ePriceType::Gem:
      record = LogData::Create("LogEvent_Spend_Currency_Gem_Shop_Personal");
      record->SetParameters({product(), where()});
      break;
    case ePriceType::Ads:
      // Anything other than exactly "Shop" is logged as a popup view. The place is already part of
      // the event key here, so only the product is added as a parameter.
      record = LogData::Create(place == "Shop" ? "LogEvent_Watch_AD_RV_Shop_Personal"
                                               : "LogEvent_Watch_AD_RV_Popup_Shop_Personal");
      record->SetParameters(product());
      break;
    case ePriceType::Cash: record = Suffixed("LogEvent_Purchase_IAP", row); break;
    // Other price types, such as Free, leave the record null.
    default: break;
  }
  return record;
}

void UIShopPersonalPackageFrame::Buy(ShopPersonalPackageData& entry) {
  const TableShopData* row = entry.TableShopData();
  if (!row) return;
  BuyShopPackage(entry, PersonalPackageRecord(*row, "Shop"), eventName, Sender<ShopPersonalPackageData>());
}

// Draws by itself because this layout holds UIShopElementBattlePass elements: the inherited loop
// asks for UIShopElementPackage, gets null for them and would draw nothing.
void UIShopBattlePassPackageFrame::OnRefresh() {
  if (!ShopDataList) return;
  for (size_t i = 0; i < ShopDataList->size(); ++i) {
    UIShopElementBattlePass* element = ElementAt<UIShopElementBattlePass>(i);
    ShopBattlePassPackageData* entry = (*ShopDataList)[i].get();
    const TableShopData* row = entry ? entry->TableShopData() : nullptr;
    if (!element || !row) continue;
    element->Initialize();
    element->SetReward(*row);
    element->SetPrice(row->price_type, row->price, row->inapp_key);
    // The message name is copied at drawing time and the frame is not captured, so the popup's
    // confirm can run after this frame is gone. SetEvent must therefore be called on the frame
    // before it draws.
    element->SetEvent([name = eventName, entry] {
      // The pass popup takes the payment and grants; its confirm tells the shop.
      UIStateManager::Send(EventName::OpenBattlePassInfoPopup,
                           PopupCallback().SetConfirmCallback([name, entry] {
                             // The entry is looked up at confirm time, not when the popup opens,
                             // because the shop data may change while the popup is up. The message
                             // carries a ShopPackageData pointer, not the exact type that Sender
                             // would pass, so its receiver must expect the base type.
                             if (IsShopEntryListed(eShopType::BattlePassPackage, entry))
                               UIStateManager::Send(name, static_cast<ShopPackageData*>(entry));
                           }));
    });
  }
}

// ---------------------------------------------------------------- arena packages

void UIShopArenaPackageFrame::OnEnter(IShopMenuData* menu) {
  UIBaseShopFrame::OnEnter(menu);
  ShopMenuPackageData = dynamic_cast<ShopMenuArenaPackageData*>(menu);
  ShopArenaPackageData = ShopMenuPackageData ? ShopMenuPackageData->GetPurchaseData() : nullptr;
  OnRefresh();
}

void UIShopArenaPackageFrame::OnRefresh() {
  // The arrows are set before the early return, so a missing menu hides both of them.
  GoNextButton.SetActive(ShopMenuPackageData && ShopMenuPackageData->IsNextPurchaseData());
  GoPrevButton.SetActive(ShopMenuPackageData && ShopMenuPackageData->IsPrevPurchaseData());
  if (!ShopArenaPackageData) return;
  UIShopElementPackage* element = ElementAt<UIShopElementPackage>(0);
  const TableShopData* row = ShopArenaPackageData->TableShopData();
  if (!element || !row) return;
  element->Initialize();
  element->SetReward(*row);
  element->SetPurchaseCount();
  element->SetRemainTime(*ShopArenaPackageData);
  element->SetPrice(row->price_type, row->price, row->inapp_key);
  // The callback keeps the package that was drawn, not the member, which paging changes. OnRefresh
  // binds a new callback after each page turn.
  element->SetEvent([this, entry = ShopArenaPackageData] {
    if (!IsShopEntryListed(eShopType::ArenaPackage, entry)) return;
    const TableShopData* r = entry->TableShopData();
    if (!r) return;
    BuyShopPackage(*entry, Suffixed("LogEvent_Purchase_IAP", *r), eventName, Sender<qm::ShopArenaPackageData>());
  });
  element->SetArenaBG(row->arena_condition);
}

void UIShopArenaPackageFrame::OnNextClick() {
  if (!ShopMenuPackageData) return;
  ShopMenuPackageData->SetNextIndex();
  OnReflashChenge();
}

void UIShopArenaPackageFrame::OnPrevClick() {
  if (!ShopMenuPackageData) return;
  ShopMenuPackageData->SetPrevIndex();
  OnReflashChenge();
}

// The current package must be fetched again before OnRefresh, which draws the stored pointer and
// does not ask the menu for its index.
void UIShopArenaPackageFrame::OnReflashChenge() {
  ShopArenaPackageData = ShopMenuPackageData ? ShopMenuPackageData->GetPurchaseData() : nullptr;
  if (AnimationPlayer* clip = AnimationElement.get()) clip->OnPlay();
  OnRefresh();
}

bool UIShopArenaPackageFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "AnimationElement", AnimationElement);
  ReadSlot(fields, "GoNextButton", GoNextButton);
  ReadSlot(fields, "GoPrevButton", GoPrevButton);
  ReadSlot(fields, "NextButton", NextButton);
  ReadSlot(fields, "PrevButton", PrevButton);
  return UIBaseShopFrame::LoadFields(fields);
}

void UIShopArenaPackageFrame::Awake() {
  UIBaseShopFrame::Awake();
  // The arrow buttons are optional in a layout; an unbound slot gets no listener.
  if (NextButton) NextButton->onClick().AddListener([this] { OnNextClick(); });
  if (PrevButton) PrevButton->onClick().AddListener([this] { OnPrevClick(); });
}

// ---------------------------------------------------------------- card boxes

void UIShopBoxFrame::OnEnter(IShopMenuData* menu) {
  // The member has the same name as its type and hides it inside the class, so the cast needs the
  // qm:: prefix.
  ShopMenuBoxData = dynamic_cast<qm::ShopMenuBoxData*>(menu);
  ShopDataList = ShopMenuBoxData ? &ShopMenuBoxData->shopDataList : nullptr;
  OnRefresh();
}

void UIShopBoxFrame::OnRefresh() {
  if (!ShopDataList) return;
  for (size_t i = 0; i < ShopDataList->size(); ++i) {
    UIShopElementCard* element = ElementAt<UIShopElementCard>(i);
    ShopBoxData* entry = (*ShopDataList)[i].get();
    const TableShopData* row = entry ? entry->TableShopData() : nullptr;
    if (!element || !row) continue;
    element->Initialize();
    element->SetName(LocalizeManager::Localize(row->name_key));
    // The arena line shows the player's best arena at drawing time, not a value from the row; a
    // later change appears with the next refresh.
    element->SetArena(Data::User().bestArena);
    element->SetPrice(row->price_type, row->price, row->inapp_key);
    element->SetIcon(row->icon_name);
    element->SetReward(*row);
    element->SetEvent([this, entry] {
      if (!IsShopEntryListed(eShopType::CardBox, entry)) return;
      const TableShopData* r = entry->TableShopData();
      if (!r) return;
      // The shortage type is given outright because OnEnter here skips the base version, which
      // would have set lackType.
      BuyShopEntry(eShopType::CardBox, *entry, entry->CanPurchase(),
                   {PurchaseData::Create(*r), Suffixed("LogEvent_Spend_Gem", *r), ePurchaseLackType::GoToShop, eventName},
                   Sender<ShopBoxData>());
    });
  }
}

void UIShopBoxFrame::SetMenuText(const std::string& text) {
  if (Label* label = TextMenuName.get()) label->SetText(text);
}

bool UIShopBoxFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextMenuName", TextMenuName);
  return UIBaseShopFrame::LoadFields(fields);
}

// ---------------------------------------------------------------- daily offers

void UIShopDailyFrame::OnEnter(IShopMenuData* menu) {
  ShopMenuDailyData = dynamic_cast<qm::ShopMenuDailyData*>(menu);
  ShopDataList = ShopMenuDailyData ? &ShopMenuDailyData->shopDataList : nullptr;
  OnRefresh();
}

void UIShopDailyFrame::OnRefresh() {
  const bool canReflash = ShopMenuDailyData && ShopMenuDailyData->CanReflash();
  GoAdsButton.SetActive(canReflash);
  // Exactly one of the two objects is visible; without a menu it is the second one.
  GoNotAdsButton.SetActive(!canReflash);
  if (!ShopDataList) return;
  bool drawn = false;
  for (size_t i = 0; i < ShopDataList->size(); ++i) {
    UIShopElementDaily* element = ElementAt<UIShopElementDaily>(i);
    ShopDailyData* slot = (*ShopDataList)[i].get();
    const TableShopData* row = slot ? slot->TableShopData() : nullptr;
    if (!element || !row) continue;
    RewardData& reward = slot->rewardData;
    element->Initialize();
    element->SetName(LocalizeNames::LocalizeName(reward));
    // The row holds the price of one unit, so a row price of 5 with a reward of 20 shows 100.
    // OnSlotClick multiplies the same way, and the two must stay in step or the label and the
    // charge would differ.
    element->SetPrice(row->price_type, row->price * reward.amount, row->inapp_key);
    // The element receives the slot's own record by reference, not a local copy that would end
    // with this loop.
    element->SetReward(reward);
    element->SetDisable(reward.isRewarded);
    element->SetFreeActive(row->price_type == ePriceType::Free);
    element->SetNoticeIcon(slot->GetNoticeMarkType());
    element->SetEvent([this, slot] {
      if (IsShopEntryListed(eShopType::Daily, slot)) OnSlotClick(*slot);
    });
    drawn = true;
  }
  // One countdown for the frame, however many slots were drawn.
  if (drawn) ArmTimer();
}

void UIShopDailyFrame::ArmTimer() {
  // The tick captures a Ref to the label rather than the frame and tests it each time, so a label
  // that no longer exists is skipped.
  Ref<Label> label(TextReflashTime.get());
  TimerManager::Instance()
      .SetTimerRealtime(TimerKey, UtilTime::Now(), TimerManager::GetRemainDayTime(), kTimerRefreshFrames)
      .SetLoop(eTimerLoopType::Loop, -1)
      .AddEvent(TimerEvent::Keyed(this, 0, [label](double) {
        if (Label* text = label.Get())
          text->SetText(TimeSpanExtensions::ToStringColon(Data::User().GetRemainDayTime(),
                                                          eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second));
      }))
      .OnBuild();
}

void UIShopDailyFrame::OnSlotClick(ShopDailyData& slot) {
  // A claimed slot stays tappable and answers with a toast, before any log record or purchase is
  // built.
  if (slot.rewardData.isRewarded) {
    UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize("Localize_Toast_8")));
    return;
  }
  const TableShopData* row = slot.TableShopData();
  if (!row) return;
  // Only gold purchases carry a log record here; other price types pass null.
  LogRecord record = row->price_type == ePriceType::Gold ? LogData::Create("LogEvent_Spend_Currency_Gold_Shop_Daily") : nullptr;
  PurchaseData purchase = PurchaseData::Create(row->price_type, row->price * slot.rewardData.amount, row->inapp_key,
                                               LocalizeNames::LocalizeName(slot.rewardData));
  BuyShopEntry(eShopType::Daily, slot, slot.CanPurchase(),
               {std::move(purchase), std::move(record), ePurchaseLackType::GoToShop, eventName},
               Sender<ShopDailyData>());
}

// The same payment as a slot tap, but with the row and log record chosen by the caller. The
// claimed toast and the listing check belong to the tap path, so the caller must pass an entry
// that is still alive.
void UIShopDailyFrame::CallbackPurchase(const TableShopData& tableData, ShopDailyData& shopDailyData, LogRecord logData) {
  PurchaseData purchase = PurchaseData::Create(tableData.price_type, tableData.price * shopDailyData.rewardData.amount,
                                               tableData.inapp_key, tableData.name_key);
  BuyShopEntry(eShopType::Daily, shopDailyData, shopDailyData.CanPurchase(),
               {std::move(purchase), std::move(logData), ePurchaseLackType::GoToShop, eventName},
               Sender<ShopDailyData>());
}

void UIShopDailyFrame::OnReflashAllClick() {
  // A layout may bind this to any button: without a refresh left it does nothing.
  if (!ShopMenuDailyData || !ShopMenuDailyData->CanReflash()) return;
  UIStateManager::Send(EventName::OnShopDailyReflashAll);
}

void UIShopDailyFrame::OnAdsReflashAllClick() {
  PurchaseManager::Instance().OnAdsPurchase(
      [](eResult result) {
        // Sends the same message as the free refresh, and only when the ad purchase reports
        // Success; any other result changes nothing. The callback captures nothing, so it does not
        // depend on the frame.
        if (result == eResult::Success) UIStateManager::Send(EventName::OnShopDailyReflashAll);
      },
      LogData::Create("LogEvent_Watch_AD_RV_Shop_Daily_Refesh"));
}

// Stops the countdown by the key ArmTimer used, so TimerKey must not change while the timer runs.
void UIShopDailyFrame::OnExit() { TimerManager::Instance().StopTimer(TimerKey); }

void UIShopDailyFrame::SetMenuText(const std::string& text) {
  if (Label* label = TextMenuName.get()) label->SetText(text);
}

bool UIShopDailyFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextMenuName", TextMenuName);
  ReadSlot(fields, "TextReflashTime", TextReflashTime);
  ReadSlot(fields, "GoAdsButton", GoAdsButton);
  ReadSlot(fields, "GoNotAdsButton", GoNotAdsButton);
  ReadSlot(fields, "ReflashButton", ReflashButton);
  ReadSlot(fields, "AdsReflashButton", AdsReflashButton);
  return UIBaseShopFrame::LoadFields(fields);
}

void UIShopDailyFrame::Awake() {
  UIBaseShopFrame::Awake();
  if (ReflashButton) ReflashButton->onClick().AddListener([this] { OnReflashAllClick(); });
  if (AdsReflashButton) AdsReflashButton->onClick().AddListener([this] { OnAdsReflashAllClick(); });
}

// ---------------------------------------------------------------- growth boosters

void UIShopGrowthBoosterPackageFrame::OnEnter(IShopMenuData* menu) {
  UIBaseShopFrame::OnEnter(menu);
  ShopMenuPackageData = dynamic_cast<ShopMenuGrowthBoosterPackageData*>(menu);
  // The list is created once and refilled by each refresh. It holds plain pointers; the menu's
  // shopDataList owns the packages.
  if (!ShopGrowthBoosterPackageDataList)
    ShopGrowthBoosterPackageDataList = std::make_unique<std::vector<ShopGrowthBoosterPackageData*>>();
  OnRefresh();
}

void UIShopGrowthBoosterPackageFrame::OnRefresh() {
  if (!ShopGrowthBoosterPackageDataList) return;
  std::vector<ShopGrowthBoosterPackageData*>& list = *ShopGrowthBoosterPackageDataList;
  list.clear();
  if (ShopMenuPackageData) {
    auto& entries = ShopMenuPackageData->shopDataList;
    // The limit applies before filtering: if one of the first three entries is a trophy trade
    // booster or can't be bought, at most two are offered and a fourth entry does not move up.
    for (size_t i = 0; i < entries.size() && i < kLooked; ++i) {
      ShopGrowthBoosterPackageData* entry = entries[i].get();
      if (!entry || entry->IsRewardType(eRewardType::TrophyTradeBooster)) continue;
      // Packages close up in the list, so element numbers differ from menu positions: with entries
      // A, B and C and A sold out, element 0 shows B and element 1 shows C.
      if (entry->CanPurchase()) list.push_back(entry);
    }
  }
  if (list.empty()) return;
  for (size_t j = 0; j < UIShopElements.size(); ++j) {
    UIBaseShopElement* base = UIShopElements[j].get();
    // Every element is hidden first and only those with a package are switched on again, so one
    // left over from a longer list disappears.
    SetShown(base, false);
    auto* element = dynamic_cast<UIShopElementPackage*>(base);
    if (j >= list.size() || !element) continue;
    element->gameObject().SetActive(true);
    ShopGrowthBoosterPackageData* entry = list[j];
    const TableShopData* row = entry->TableShopData();
    if (!row) continue;
    element->Initialize();
    element->SetReward(*row);
    element->SetPrice(row->price_type, row->price, row->inapp_key);
    element->SetInfoCallback([desc = row->desc_key] { TextPopover(desc); });
    // The callback captures the package pointer itself, not its place in the list, because the
    // next refresh clears and refills that list.
    element->SetEvent([this, entry] {
      if (!IsShopEntryListed(eShopType::GrowthBoosterPackage, entry)) return;
      const TableShopData* r = entry->TableShopData();
      if (!r) return;
      BuyShopPackage(*entry, ShopPriceRecord(*r, nullptr, "LogEvent_Purchase_IAP"), eventName,
                     Sender<ShopGrowthBoosterPackageData>());
    });
    element->SetCommonBG(ShopColors(*row));
  }
}

}  // namespace qm
