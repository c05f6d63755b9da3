/*
 * Sells the premium pass of the arena season or of the PvP season through one shared view. The
 * models say which package and which remaining time apply; the view shows price and countdown and
 * starts the payment. The payment's answer may arrive after the popup has gone, so its callback
 * holds its own copies of what it needs: a reference to the view that can turn empty, the caller's
 * confirm action and the key of the row being paid for.
 */
#include "popups/progress/ui_battle_pass_info_popup.h"

#include <utility>

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "app/timer_manager.h"
#include "data/battle_pass_data.h"
#include "data/data.h"
#include "data/shop_data.h"
#include "data/table_data.h"
#include "data/table_shop.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "lobby/shop/shop_purchase.h"
#include "lobby/shop/ui_lobby_shop.h"
#include "popups/progress/progression_view.h"
#include "services/log_data.h"
#include "services/purchase_data.h"
#include "services/purchase_manager.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/store_price.h"

namespace qm {

// --- the models ---

void UIBaseBattlePassInfoPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // Moves the confirm action out of Callback into shared storage. The payment callback can then
  // still run it after the model is gone, and Callback no longer holds it to be run a second time.
  confirm = std::make_shared<std::function<void()>>(std::exchange(Callback.onConfirmCallback, nullptr));
}

ShopPackageData* UIBaseBattlePassInfoPopupModel::BattlePassData() const {
  return Data::User().shopMenuBattlePassData.GetPurchaseData();
}
TimeSpan UIBaseBattlePassInfoPopupModel::SeasonRemainTime() const { return Data::User().GetSeasonRemainTime(); }

ShopPackageData* UIPvPBattlePassInfoPopupModel::BattlePassData() const {
  return Data::User().shopMenuPvPBattlePassData.GetPurchaseData();
}
TimeSpan UIPvPBattlePassInfoPopupModel::SeasonRemainTime() const { return Data::User().GetPvPSeasonRemainTime(); }

// --- the views ---

bool UIBattlePassInfoPopupViewBase::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextPrice", TextPrice);
  ReadSlot(fields, "TextSeasonTime", TextSeasonTime);
  ReadSlot(fields, "ButtonPurchase", ButtonPurchase);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  return UIBasePopupView<UIBaseBattlePassInfoPopupModel>::LoadFields(fields);
}

void UIBattlePassInfoPopupViewBase::Awake() {
  UIBasePopupView<UIBaseBattlePassInfoPopupModel>::Awake();
  // Slots must be resolved before the buttons are read; the PvP view's extra slots are registered
  // in its LoadFields.
  ResolveSlots();
  if (Button* b = ButtonPurchase.get()) b->onClick().AddListener([this] { OnPurchaseClick(); });
  if (Button* b = ButtonClose.get()) b->onClick().AddListener([] { UIStateManager::Send(EventName::ClosePopup); });
}

void UIBattlePassInfoPopupViewBase::OnEnter(UIBaseBattlePassInfoPopupModel& model) {
  UIBasePopupView<UIBaseBattlePassInfoPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIBattlePassInfoPopupViewBase::OnExit() {
  // The countdown's function holds a bare pointer to the model, so the timer has to stop before
  // the popup leaves.
  TimerManager::Instance().StopTimer(kSeasonTimer);
  UIBasePopupView<UIBaseBattlePassInfoPopupModel>::OnExit();
}

void UIBattlePassInfoPopupViewBase::OnRefresh() {
  if (!Model) return;
  const ShopPackageData* package = Model->BattlePassData();
  const TableShopData* row = package ? package->TableShopData() : nullptr;
  // Stays empty without a row, which clears the label, while the purchase button is hidden below.
  std::string price;
  if (row) {
    price = StorePrice::GetProductsLocalizedPriceName(row->inapp_key);
    // The store's localized price comes first; the table's price is only the fallback when the
    // store returns no text.
    if (price.empty()) price = FormatValue(row->price, "");
  }
  SetLabel(TextPrice, price);
  SetShown(ButtonPurchase.get(), row != nullptr);
  const UIBaseBattlePassInfoPopupModel* model = Model;
  StartSeasonCountdown(kSeasonTimer, TextSeasonTime, [model] { return model->SeasonRemainTime(); });
}

void UIBattlePassInfoPopupViewBase::OnPurchaseClick() {
  // The package is looked up again on each click, because it may have changed since the last
  // refresh.
  ShopPackageData* package = Model ? Model->BattlePassData() : nullptr;
  const TableShopData* row = package ? package->TableShopData() : nullptr;
  if (!row) {
    Log::Info("The premium pass is bought already: nothing to sell");
    return;
  }
  std::unique_ptr<LogData> record = LogData::Create("LogEvent_Purchase_IAP");
  record->SetName(row->log_name);
  Ref<UIBattlePassInfoPopupViewBase> self(this);
  std::shared_ptr<std::function<void()>> confirm = Model->confirm;
  // The key is copied because the row the package points to may be another one when the payment
  // returns.
  const std::string key = row->Key;
  // One flag per click, shared by all copies of the callback, so that a repeated success answer
  // grants nothing more.
  auto done = std::make_shared<bool>(false);
  PurchaseManager::Instance().OnPurchase(
      PurchaseData::Create(*row),
      [self, confirm, package, key, done](eResult result) {
        // Paid once: the grant follows the payment even when the popup went meanwhile.
        if (result != eResult::Success || *done) return;
        *done = true;
        // Fetches the row afresh and compares it with the copied key, so the contents of a
        // different row are never granted for this payment.
        const TableShopData* paid = package->TableShopData();
        if (!paid || paid->Key != key) {
          Log::Warning("The premium package " + key + " changed during its payment");
          return;
        }
        {
          // The commit lives only inside these braces: reward, purchase mark and close message
          // fall within it, and it ends before the caller's confirm action runs. The reward is
          // granted from the paid row before the package is told of the purchase, which can change
          // the row it offers.
          ShopCommit commit;
          UILobbyShopState::PackageReward(0, *paid, eRewardTiming::None, nullptr);
          package->OnPurchase();
          UIBattlePassInfoPopupViewBase* view = self.Get();
          // ClosePopup names no target, so it is sent only while this popup is still there;
          // otherwise it could close a different one.
          if (view && view->Model) UIStateManager::Send(EventName::ClosePopup);
        }
        // The stored action is emptied before it is called, so it runs at most once even if the
        // call leads back here.
        if (confirm && *confirm) std::exchange(*confirm, nullptr)();
      },
      std::move(record), ePurchaseLackType::GoToShop);
}

bool UIPvPBattlePassInfoPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageSkin", ImageSkin);
  ReadSlot(fields, "TextSkinName", TextSkinName);
  return UIBattlePassInfoPopupViewBase::LoadFields(fields);
}

// The base OnEnter also reaches this override, so the skin is filled in on opening as well as on
// later refreshes.
void UIPvPBattlePassInfoPopupView::OnRefresh() {
  UIBattlePassInfoPopupViewBase::OnRefresh();
  const std::string key = Data::PvPBattlePass().GetSkinLimitedKey();
  const TableSkinData* skin = TableData::GetTableSkinData(key);
  // Without a skin row the image and name stay as they were, and the warning is logged once per
  // key; price and countdown are already set.
  if (!skin) {
    Log::WarnOnce("battle_pass_info.skin." + key, "The PvP pass's limited skin \"" + key + "\" has no row");
    return;
  }
  if (qm::Image* image = ImageSkin.get()) image->SetSprite(ResourceManager::GetSprite(skin->sprite_name));
  SetLabel(TextSkinName, LocalizeManager::Localize(skin->name_key));
}

// --- the states ---

template <class TModel, class TView>
void UIBaseBattlePassInfoPopupState<TModel, TView>::OnEnterModel() {
  EnterVariantModel<TModel>(this->Model, this->StateParams);
}

// Both variants are instantiated here because the member template is defined in this source file;
// a further pass needs its own line.
template class UIBaseBattlePassInfoPopupState<UIBattlePassInfoPopupModel, UIBattlePassInfoPopupView>;
template class UIBaseBattlePassInfoPopupState<UIPvPBattlePassInfoPopupModel, UIPvPBattlePassInfoPopupView>;

}  // namespace qm
