/*
 * Binds a gem and a gold shop section into one popup and turns their paid purchases into granted
 * rewards. OnRefresh gives both frames the event name to report under, and the state's OnEvent
 * waits for those same two names. A message counts only if the ledger holds a payment for its
 * entry; then the gift is added inside a commit scope, the message is marked as granted and the
 * sections are redrawn. Paths read in LoadFields are used by Awake, so loading has to come first.
 */
#include "popups/pvp_offers_settings/ui_simple_shop_popup.h"

#include <cmath>
#include <memory>

#include "app/popup_callback.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/granted_reward.h"
#include "data/localize_names.h"
#include "data/shop_data.h"
#include "data/table_shop.h"
#include "engine/assets/fields.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "lobby/shop/shop_purchase.h"
#include "services/log_data.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"

namespace qm {

bool UISimpleShopPopupView::LoadFields(const Fields& fields) {
  gemPath_ = fields.String("UIShopGemFrame");
  goldPath_ = fields.String("UIShopGoldFrame");
  return UIBasePopupView<UISimpleShopPopupModel>::LoadFields(fields);
}

namespace {

// A section cell is as wide as the list that holds it; here its box is the frame's place.
void FillParent(Component* frame) {
  // A null frame, or one whose transform is not a RectTransform, is left as it is.
  if (auto* rect = frame ? dynamic_cast<RectTransform*>(&frame->transform()) : nullptr)
    rect->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
}

}  // namespace

void UISimpleShopPopupView::Awake() {
  UIBasePopupView<UISimpleShopPopupModel>::Awake();
  // The type needs its qm:: prefix because the member of the same name hides it inside this class.
  UIShopGemFrame = BindPath<qm::UIShopGemFrame>(*this, gemPath_, "UIShopGemFrame");
  UIShopGoldFrame = BindPath<qm::UIShopFrame>(*this, goldPath_, "UIShopGoldFrame");
  FillParent(UIShopGemFrame.Get());
  FillParent(UIShopGoldFrame.Get());
}

void UISimpleShopPopupView::OnEnter(UISimpleShopPopupModel& model) {
  UIBasePopupView<UISimpleShopPopupModel>::OnEnter(model);
  OnRefresh();
}

void UISimpleShopPopupView::OnExit() {
  if (auto* gem = UIShopGemFrame.Get()) gem->OnExit();
  if (auto* gold = UIShopGoldFrame.Get()) gold->OnExit();
}

void UISimpleShopPopupView::OnRefresh() {
  GameData& game = Data::Game();
  if (auto* gem = UIShopGemFrame.Get()) {
    // Event name, shortage mode and title are set before the frame's OnEnter, which is handed the
    // profile's own menu record rather than a copy.
    gem->SetEvent(std::string(EventName::OnShopGemPurchase));
    gem->SetPurchaseLackType(ePurchaseLackType::Toast);
    gem->SetMenuText(LocalizeNames::LocalizeShopMenuName(eShopType::Gem));
    gem->OnEnter(&game.ShopMenuGemData());
  }
  if (auto* gold = UIShopGoldFrame.Get()) {
    gold->SetEvent(std::string(EventName::OnShopGoldPurchase));
    gold->SetPurchaseLackType(ePurchaseLackType::Toast);
    gold->SetMenuText(LocalizeNames::LocalizeShopMenuName(eShopType::Gold));
    gold->OnEnter(&game.ShopMenuGoldData);
  }
}

namespace {

// The entry of a purchase message only when this popup's own payment
// stands behind it: the ledger's record is taken, so nothing grants it twice.
template <class T>
T* PaidEntry(const EventMessage& msg) {
  // The payload type is tested before the cast, so a message carrying something else yields null
  // and grants nothing.
  if (!IsType<T*>(msg.InParams)) return nullptr;
  T* entry = Cast<T*>(msg.InParams)->item1;
  return entry && ShopPurchaseLedger::Current().TakePaid(entry) ? entry : nullptr;
}

// The row's gift, added and saved with the purchase count, then revealed as granted.
void Grant(const TableShopData& row, float factor) {
  // The amount is truncated before the factor is applied: 100.5 at factor 2 gives 200, not 201.
  RewardData reward(row.gift_key, std::trunc(row.amount()) * factor, eRewardCondition::None);
  reward.SetRewardTiming(eRewardTiming::None);
  Data::Game().AddReward(reward);
  // Shared ownership lets the reveal callback keep the reward after this function has returned.
  auto granted = std::make_shared<RewardData>(std::move(reward));
  ShopCommit::SaveThenReveal([granted] {
    UIStateManager::Send(EventName::OpenRewardPopup, GrantedReward{*granted}, std::shared_ptr<LogData>(),
                         PopupCallback());
  });
}

}  // namespace

void UISimpleShopPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UISimpleShopPopupModel, UISimpleShopPopupView>::OnEvent(msg);
  const std::string& m = msg.Msg;
  if (m == EventName::OnShopGemPurchase) {
    ShopGemData* entry = PaidEntry<ShopGemData>(msg);
    const TableShopData* row = entry ? entry->TableShopData() : nullptr;
    if (!row) return;
    {
      ShopCommit commit;
      // The section's first-purchase badge is shown here too, so it is honoured.
      Grant(*row, entry->IsFirstPurchase() ? 2.f : 1.f);
      // Comes after Grant because the doubling is decided by IsFirstPurchase, which must be asked
      // before this purchase is counted.
      entry->OnPurchase();
    }
    // The commit scope has closed by the time the message is marked.
    MarkShopPurchaseGranted(msg);
  } else if (m == EventName::OnShopGoldPurchase) {
    ShopData* entry = PaidEntry<ShopData>(msg);
    const TableShopData* row = entry ? entry->TableShopData() : nullptr;
    if (!row) return;
    {
      ShopCommit commit;
      Grant(*row, 1.f);
    }
    MarkShopPurchaseGranted(msg);
  } else {
    // Other messages leave early, so only a granted purchase redraws the sections.
    return;
  }
  if (UISimpleShopPopupView* view = View()) view->OnRefresh();
}

}  // namespace qm
