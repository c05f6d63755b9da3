/*
 * Shows the piggy bank's gold, sells its content and pays it out. The view reads the bank through
 * the model's Bank(), which fetches it again from the game data on each call. A click starts the
 * payment, success sends OnShopPigBankPurchase, and the state's OnPurchased answers that message
 * by opening the reward popup, emptying the bank and repainting the view. Because the payout hangs
 * on the message and not on the click, CanPurchase is checked a second time before any gold is
 * given.
 */
#include "popups/pvp_offers_settings/ui_piggy_bank_popup.h"

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/table_shop.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "services/log_data.h"
#include "services/purchase_manager.h"
#include "ui/short_texts.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"
#include "ui/widgets/store_price.h"

namespace qm {
namespace {

// Positions matter: Awake binds paths_[i] with kFields[i] by fixed index, so inserting or moving a
// name means renumbering there. The last entry is not read; with 9 entries the loop in LoadFields
// covers 0 to 7.
constexpr const char* kFields[] = {"GoFull",   "TextGold",            "TextMaxGold", "TextPrice",     "TextDesc",
                                   "ImagePurchaseButton", "ShinyEffect", "ButtonPurchase", ""};

void Toast(std::string_view key) {
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(key)));
}

}  // namespace

void UIPiggyBankPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  ShopData = Data::Game().ShopMenuPigBankeData().GetShopData();
}

// Refreshes ShopData on the way, so callers do not work with a pointer kept from when the popup
// opened.
ShopPigBankData* UIPiggyBankPopupModel::Bank() {
  ShopData = Data::Game().ShopMenuPigBankeData().GetShopData();
  return ShopData;
}

bool UIPiggyBankPopupView::LoadFields(const Fields& fields) {
  for (size_t i = 0; i + 1 < std::size(kFields); ++i) paths_[i] = fields.String(kFields[i]);
  return UIBasePopupView<UIPiggyBankPopupModel>::LoadFields(fields);
}

void UIPiggyBankPopupView::Awake() {
  UIBasePopupView<UIPiggyBankPopupModel>::Awake();
  GoFull = BindPath<Transform>(*this, paths_[0], kFields[0]);
  TextGold = BindPath<Label>(*this, paths_[1], kFields[1]);
  TextMaxGold = BindPath<Label>(*this, paths_[2], kFields[2]);
  TextPrice = BindPath<Label>(*this, paths_[3], kFields[3]);
  TextDesc = BindPath<Label>(*this, paths_[4], kFields[4]);
  ImagePurchaseButton = BindPath<Image>(*this, paths_[5], kFields[5]);
  ShinyEffect = BindPath<UiShine>(*this, paths_[6], kFields[6]);
  ButtonPurchase = BindPath<Button>(*this, paths_[7], kFields[7]);
  // Only the click is wired here; whether the bank can be bought is decided in OnPurchaseClick, so
  // a gray button still reacts, with a toast.
  if (Button* buy = ButtonPurchase.Get()) buy->onClick().AddListener([this] { OnPurchaseClick(); });
}

void UIPiggyBankPopupView::OnEnter(UIPiggyBankPopupModel& model) {
  UIBasePopupView<UIPiggyBankPopupModel>::OnEnter(model);
  OnRefresh();
}

// Redraws from the bank as it stands now; without a bank the widgets keep what they showed.
void UIPiggyBankPopupView::OnRefresh() {
  ShopPigBankData* bank = Model ? Model->Bank() : nullptr;
  if (!bank) return;
  // At or above the limit counts as full: with a maximum of 500, both 500 and 510 show the full
  // mark and the shine, 499 does not.
  const bool full = bank->gold >= bank->GetMaxGold();
  SetShown(GoFull, full);
  if (UiShine* shine = ShinyEffect.Get()) {
    shine->SetLoop(full);
    shine->SetOn(full);
  }
  if (Label* gold = TextGold.Get()) gold->SetText(std::to_string(bank->gold));
  if (Label* max = TextMaxGold.Get()) max->SetText(ShortTexts::MaxAmount(bank->GetMaxGold()));
  // The number in the text is ten times the best arena gold reward: a best reward of 120 shows
  // 1200.
  if (Label* desc = TextDesc.Get())
    desc->SetText(Format(LocalizeManager::Localize("Localize_Common_335"), 10 * Data::Game().GetBestArenaRewardGold()));
  if (Label* price = TextPrice.Get()) {
    const TableShopData* row = bank->TableShopData();
    price->SetText(row ? StorePrice::CashText(row->inapp_key, float(row->price)) : std::string());
  }
  // The colour follows CanPurchase and not `full`, so a bank that is only partly filled can show
  // as ready to buy.
  if (Image* button = ImagePurchaseButton.Get())
    button->SetSprite(ResourceManager::SpriteName(bank->CanPurchase() ? eButtonSprite::Green : eButtonSprite::Gray));
}

void UIPiggyBankPopupView::OnPurchaseClick() {
  ShopPigBankData* bank = Model ? Model->Bank() : nullptr;
  const TableShopData* row = bank ? bank->TableShopData() : nullptr;
  if (!bank || !row || !bank->CanPurchase()) {
    Toast("Localize_Toast_77");
    return;
  }
  // Stays null unless the row is priced in cash, so other price types pass no purchase record
  // along.
  std::unique_ptr<LogData> record;
  if (row->price_type == ePriceType::Cash) {
    record = LogData::Create("LogEvent_Purchase_IAP");
    record->SetName(row->log_name);
  }
  PurchaseManager::Instance().OnPurchase(
      PurchaseData::Create(*row),
      [](eResult result) {
        // Any other result ends here without a message, so the bank keeps its gold. The callback
        // captures nothing and fetches the bank again, as the popup may be gone when the payment
        // answers.
        if (result != eResult::Success) return;
        if (ShopPigBankData* paid = Data::Game().ShopMenuPigBankeData().GetShopData())
          UIStateManager::Send(EventName::OnShopPigBankPurchase, paid);
      },
      std::move(record), ePurchaseLackType::GoToShop);
}

void UIPiggyBankPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIPiggyBankPopupModel, UIPiggyBankPopupView>::OnEvent(msg);
  if (msg.Msg == EventName::OnShopPigBankPurchase) OnPurchased();
}

// Pays out in a fixed order: the amount is copied into the reward while the bank still holds it,
// then the bank is emptied, then the view is redrawn. Calling OnPurchase first would leave nothing
// to copy.
void UIPiggyBankPopupState::OnPurchased() {
  ShopPigBankData* bank = Model ? Model->Bank() : nullptr;
  // Only a bank with gold in it is sold; a second answer finds it empty.
  if (!bank || !bank->CanPurchase()) return;
  RewardData gold(eRewardType::Gold, float(bank->gold), "", eRewardCondition::Arena);
  gold.SetRewardTiming(eRewardTiming::None);
  // The thank-you toast is tied to the reward popup's closing, so it does not appear while the
  // gold is being shown.
  UIStateManager::Send(EventName::OpenRewardPopup, std::move(gold),
                       PopupCallback().SetCloseCallback([] { Toast("Localize_Toast_78"); }));
  // Emptied in the same step as the grant, so the save the grant asked for keeps both.
  bank->OnPurchase();
  // The view may already be gone; the gold has been granted regardless, and the lobby is still
  // told to refresh.
  if (UIPiggyBankPopupView* view = View()) view->OnRefresh();
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

}  // namespace qm
