/*
 * Shows a single shop package in a popup and grants it when the purchase message comes back. In
 * both popups the state's OnEnterModel turns the opening parameters into a package pointer, and
 * the view fills the shared shop element from that package's table row. Buying only starts the
 * payment; the gifts are handed out in the state's OnEvent, through GrantPackage, once a purchase
 * message names the same package. That message can reach the shop tab too, so it is marked as
 * granted to keep the gifts from being given twice. The personal offer also holds back closing for
 * a moment, while the booster package has no such delay.
 */
#include "popups/pvp_offers_settings/ui_package_offer_popups.h"

#include <functional>
#include <utility>

#include "app/localize_manager.h"
#include "data/building_trophy_shop_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/table_shop.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/collection_extensions.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "lobby/shop/shop_frames.h"
#include "lobby/shop/shop_purchase.h"
#include "lobby/shop/ui_lobby_shop.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/log_parameter.h"
#include "ui/ui_path.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// The entry a purchase message carries, as its exact type; null for another shape.
template <class T>
T* EntryOf(const EventMessage& msg) {
  // The type must match exactly: a message carrying a base-class pointer yields null. Callers
  // compare the result with a non-null package, so null never matches and the message is left
  // alone.
  return IsType<T*>(msg.InParams) ? Cast<T*>(msg.InParams)->item1 : nullptr;
}

// Every gift of the package and its purchase count in one save, then the
// reveals; the message is marked so the shop tab, hearing it too, leaves it.
// `leave` takes the popup away inside the commit: its close action sees the
// package bought, and the reveals open over what lay below, after the save.
bool GrantPackage(EventMessage& msg, ShopPackageData& entry, eRewardTiming timing, const std::function<void()>& leave) {
  const TableShopData* row = entry.TableShopData();
  // Both checks come before any change, so a refusal returns false with the message unmarked and
  // nothing granted. The row is tested first, so an entry without one is not put forward for
  // acceptance.
  if (!row || !AcceptShopPurchase(msg.Msg, &entry)) return false;
  MarkShopPurchaseGranted(msg);
  // Works by scope: it has to be declared before the reward and the count, and it ends only when
  // the function returns, after `leave` has run.
  ShopCommit commit;
  UILobbyShopState::PackageReward(0, *row, timing, nullptr);
  entry.OnPurchase();
  leave();
  return true;
}

}  // namespace

// --- the personal offer ---

bool UIPersonalPackagePromoPopupView::LoadFields(const Fields& fields) {
  // Only the paths are kept here; Awake turns them into references.
  descPath_ = fields.String("TextDesc");
  elementPath_ = fields.String("Element");
  closePath_ = fields.String("AnimationClose");
  return UIBasePopupView<UIPersonalPackagePromoPopupModel>::LoadFields(fields);
}

void UIPersonalPackagePromoPopupView::Awake() {
  UIBasePopupView<UIPersonalPackagePromoPopupModel>::Awake();
  TextDesc = BindPath<Label>(*this, descPath_, "TextDesc");
  Element = BindPath<UIShopElementPackage>(*this, elementPath_, "Element");
  AnimationClose = BindPath<AnimationPlayer>(*this, closePath_, "AnimationClose");
}

// Fills the popup first, then starts the wait that raises IsPossibleClose after kCloseDelay, 2
// seconds. The callback holds a bare `this`, which is why OnExit has to stop the timer.
void UIPersonalPackagePromoPopupView::OnEnter(UIPersonalPackagePromoPopupModel& model) {
  UIBasePopupView<UIPersonalPackagePromoPopupModel>::OnEnter(model);
  OnRefresh();
  closeDelay_.Start(KeyPromoCloseAnim, kCloseDelay, AnimationClose, [this] {
    if (Model) Model->IsPossibleClose = true;
  });
}

void UIPersonalPackagePromoPopupView::OnExit() {
  // Stopped first, so a popup that leaves early gets no late callback that would mark the model
  // closable.
  closeDelay_.Stop();
  if (UIShopElementPackage* element = Element.Get()) element->OnExit();
}

// Picks the advice line at random on each call, so a refresh while the popup is open may change
// the text. OnEnterModel always puts at least two keys in the list, so the draw is not made from
// an empty one.
void UIPersonalPackagePromoPopupView::OnRefresh() {
  if (!Model) return;
  if (Label* desc = TextDesc.Get())
    desc->SetText(LocalizeManager::Localize(ListExtensions::Random(RandomStream::Cosmetic, Model->DescKeyList)));
  ShopPersonalPackageData* offer = Model->PersonalShopData;
  const TableShopData* row = offer ? offer->TableShopData() : nullptr;
  UIShopElementPackage* element = Element.Get();
  // Without an offer, a row or an element only the advice line is set; the element is not touched.
  if (!row || !element) return;
  element->Initialize();
  element->GoRemainTime.SetActive(false);
  element->GoPromoObject.SetActive(true);
  element->SetReward(*row);
  // Bought so far against the row's limit: a count of 1 with a purchase_count of 3 is passed as
  // (1, 3).
  element->SetPurchaseCount(offer->userPurchaseCount, row->purchase_count);
  element->SetPrice(row->price_type, row->price, row->inapp_key);
  element->SetEvent([this] { Buy(); });
  element->SetCommonBG(ShopColors(*row));
}

// Looks the offer up again at the click instead of keeping it from the refresh, and asks
// CanPurchase at that moment. Nothing is granted here: a completed purchase sends a message, and
// the state's OnEvent acts on it.
void UIPersonalPackagePromoPopupView::Buy() {
  ShopPersonalPackageData* offer = Model ? Model->PersonalShopData : nullptr;
  const TableShopData* row = offer ? offer->TableShopData() : nullptr;
  if (!row) return;
  BuyShopEntry(row->shop_type, *offer, offer->CanPurchase(),
               {PurchaseData::Create(*row), PersonalPackageRecord(*row, "Popup"), ePurchaseLackType::SimpleShop,
                std::string(EventName::OnShopPersonalPackagePurchase)},
               [](ShopData& entry) {
                 // The cast back to the exact type matters, since EntryOf would not recognise a
                 // ShopData pointer. It is valid because the entry handed to BuyShopEntry was this
                 // personal offer.
                 UIStateManager::Send(EventName::OnShopPersonalPackagePurchase,
                                      static_cast<ShopPersonalPackageData*>(&entry));
               });
}

// The model is created once and reused, so each field is set anew on every opening. Parameters may
// be the offer alone or the offer with a callback; any other shape leaves the offer null, and then
// the popup shows no package and ignores purchase messages.
void UIPersonalPackagePromoPopupState::OnEnterModel() {
  if (!Model) Model = std::make_unique<UIPersonalPackagePromoPopupModel>();
  ShopPersonalPackageData* offer = nullptr;
  PopupCallback callback;
  if (IsType<ShopPersonalPackageData*>(StateParams)) {
    offer = Cast<ShopPersonalPackageData*>(StateParams)->item1;
  } else if (IsType<ShopPersonalPackageData*, PopupCallback>(StateParams)) {
    const auto* set = Cast<ShopPersonalPackageData*, PopupCallback>(StateParams);
    offer = set->item1;
    callback = set->item2;
  } else {
    Log::Warning("\"OpenPersonalPackagePromotionPopup\" with parameters of another shape offers nothing");
  }
  Model->OnEnter(std::move(callback));
  Model->PersonalShopData = offer;
  // An earlier opening may have left this true, which would let the new one be closed without the
  // wait.
  Model->IsPossibleClose = false;
  GameData& game = Data::Game();
  // Two keys are always there and two depend on progress: with the tab locked and no trophy shop
  // the list has 2 entries, with the tab open and the shop present it has 4.
  Model->DescKeyList = {"Localize_Popup_King_Advice_1", "Localize_Popup_King_Advice_3"};
  if (!game.IsLockContents(eLockContentsType::TavredelTab)) Model->DescKeyList.push_back("Localize_Popup_King_Advice_2");
  const BuildingTrophyShopData* trophyShop = game.BuildingTrophyShopData();
  if (trophyShop && trophyShop->IsExist()) Model->DescKeyList.push_back("Localize_Popup_King_Advice_4");
}

// The base call comes first because the test for a missing view relies on its outcome.
void UIPersonalPackagePromoPopupState::OnEnter() {
  UIPopupSubState<UIPersonalPackagePromoPopupModel, UIPersonalPackagePromoPopupView>::OnEnter();
  // Without its template the offer could never be closed: it may be at once.
  if (!View()) Model->IsPossibleClose = true;
  // Logs one impression for each ad-priced entry of the personal shop list, not just for the offer
  // on display. Entries without a table row are skipped, as the log name comes from there.
  for (ShopPersonalPackageData* ad : Data::Game().ShopMenuPersonalPackageData().GetPurchaseListWithPriceType(ePriceType::Ads)) {
    const TableShopData* row = ad ? ad->TableShopData() : nullptr;
    if (!row) continue;
    LogRecord record = LogData::Create("LogEvent_Encounter_AD_RV_Shop_Personal");
    record->SetParameters(LogParameter<>::Create("LogParameter_ProductName", row->log_name));
    LogManager::SendEventADImpression(record.get());
  }
}

void UIPersonalPackagePromoPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIPersonalPackagePromoPopupModel, UIPersonalPackagePromoPopupView>::OnEvent(msg);
  if (msg.Msg != EventName::OnShopPersonalPackagePurchase || !Model || !Model->PersonalShopData) return;
  // Only this popup's own offer; another one's message is the shop tab's.
  if (EntryOf<ShopPersonalPackageData>(msg) != Model->PersonalShopData || IsShopPurchaseGranted(msg)) return;
  ShopPersonalPackageData* offer = Model->PersonalShopData;
  // The flag is raised before the removal because a purchase can finish within the two seconds,
  // while IsPossibleClose would still answer false.
  GrantPackage(msg, *offer, eRewardTiming::ShopPersonalPack, [this] {
    Model->IsPossibleClose = true;
    SelfRemove(true);
  });
}

// --- the booster package ---

bool UIBoostPackagePopupView::LoadFields(const Fields& fields) {
  elementPath_ = fields.String("Element");
  return UIBasePopupView<UIBoostPackagePopupModel>::LoadFields(fields);
}

void UIBoostPackagePopupView::Awake() {
  UIBasePopupView<UIBoostPackagePopupModel>::Awake();
  Element = BindPath<UIShopElementPackage>(*this, elementPath_, "Element");
}

void UIBoostPackagePopupView::OnEnter(UIBoostPackagePopupModel& model) {
  UIBasePopupView<UIBoostPackagePopupModel>::OnEnter(model);
  OnRefresh();
}

void UIBoostPackagePopupView::OnExit() {
  if (UIShopElementPackage* element = Element.Get()) element->OnExit();
}

// Clears the buy action before looking for the row, so that an element filled by an earlier
// opening cannot keep its old purchase when no package is found.
void UIBoostPackagePopupView::OnRefresh() {
  UIShopElementPackage* element = Element.Get();
  if (!element) return;
  element->Initialize();
  element->SetEvent(nullptr);
  const TableShopData* row = Model && Model->ShopData ? Model->ShopData->TableShopData() : nullptr;
  // No package gives this booster: an empty element whose buy does nothing.
  if (!row) return;
  element->SetReward(*row);
  element->SetPrice(row->price_type, row->price, row->inapp_key);
  // The description key is copied into the callback, so it needs neither the row nor this view
  // when the info button is pressed later.
  element->SetInfoCallback([desc = row->desc_key] {
    UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize(desc)));
  });
  element->SetEvent([this] { Buy(); });
  element->SetCommonBG(ShopColors(*row));
}

void UIBoostPackagePopupView::Buy() {
  BuyGrowthBoosterPackage(Model ? Model->ShopData : nullptr, ePurchaseLackType::Toast);
}

// Reads the request with a dynamic_cast, which gives null for absent parameters as well as for
// another shape, so both take the warning branch. That branch renews only the callback; on a first
// opening ShopData is still null and the element stays empty.
void UIBoostPackagePopupState::OnEnterModel() {
  if (!Model) Model = std::make_unique<UIBoostPackagePopupModel>();
  using Request = EventParam<EventItem<eRewardType>, EventItem<PopupCallback>>;
  if (const auto* request = dynamic_cast<const Request*>(StateParams.get())) {
    Model->OnEnter(request->item2);
    Model->ShopData = Data::Game().ShopMenuGrowthBoosterPackageData().GetProduct(request->item1);
  } else {
    Log::Warning("\"OpenBoostPackagePopup\" with parameters of another shape keeps the package shown before");
    Model->OnEnter(PopupCallback());
  }
}

void UIBoostPackagePopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIBoostPackagePopupModel, UIBoostPackagePopupView>::OnEvent(msg);
  // A restore closes this popup whatever product came back, and returns before the purchase
  // checks.
  if (msg.Msg == EventName::OnRestore) {
    SelfRemove(true);
    return;
  }
  if (msg.Msg != EventName::OnShopGrowthBoosterPackagePurchase || !Model || !Model->ShopData) return;
  // Compares pointers, so only the package on display is granted here, and one already marked by
  // another listener is skipped.
  if (EntryOf<ShopGrowthBoosterPackageData>(msg) != Model->ShopData || IsShopPurchaseGranted(msg)) return;
  GrantPackage(msg, *Model->ShopData, eRewardTiming::ShopGrowthBoosterPackagePack, [this] { SelfRemove(true); });
}

}  // namespace qm
