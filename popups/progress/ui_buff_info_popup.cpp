/*
 * Shows one buff and sells it for buff coins: a purchase while it is not owned, then one level at
 * a time. A click only starts the payment; on success its callback sends a message, and the
 * state's OnEvent delivers the buff or level and redraws. The model's shared payment record ties
 * these steps together: its pending flag blocks a second charge while one is out, and its paid
 * amount carries the price of a buy from the callback to the delivery.
 */
#include "popups/progress/ui_buff_info_popup.h"

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/reward_data.h"
#include "data/table_collection.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "services/log_manager.h"
#include "services/log_parameter.h"
#include "services/purchase_manager.h"
#include "ui/short_texts.h"
#include "ui/ui_state_manager.h"

namespace qm {

using collection::Face;
using collection::SetFace;
using collection::SetText;
using collection::Show;
using collection::Toast;

namespace {

// GetLevelData passes ownership of the record to this function, which frees it on return. The cost
// is 0 when there is no record or it is not a buff's.
int Cost(const BuffData& b, int level) {
  std::unique_ptr<IBaseCardLevelData> data = b.GetLevelData(level);
  auto* buff = dynamic_cast<BuffLevelData*>(data.get());
  return buff ? buff->CostBuffCoin() : 0;
}

// Returns a view into the table row or the buff's key, not a copy, so it must not outlive them.
// The key stands in when the buff has no row.
std::string_view LogName(const BuffData& b) {
  const TableBuffData* row = b.TableBuffData();
  return row ? std::string_view(row->log_name) : std::string_view(b.Key);
}

}  // namespace

void UIBuffInfoPopupModel::OnEnter(qm::BuffData* buffData) {
  BuffData = buffData;
  // Each opening gets a new record. A callback left over from an earlier opening still holds the
  // old one, so it cannot clear the pending flag or set the paid amount of this one.
  payment = std::make_shared<collection::Payment>();
}

bool UIBuffInfoPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "ImageBuff", ImageBuff);
  ReadSlot(fields, "TextLevel", TextLevel);
  ReadSlot(fields, "TextAbilityDesc", TextAbilityDesc);
  ReadSlot(fields, "GoAvailableFrame", GoAvailableFrame);
  ReadSlot(fields, "TextUpgradeValuePer", TextUpgradeValuePer);
  ReadSlot(fields, "TextUpgradeCost", TextUpgradeCost);
  ReadSlot(fields, "ImageUpgradeButton", ImageUpgradeButton);
  ReadSlot(fields, "GoNotAvailableFrame", GoNotAvailableFrame);
  ReadSlot(fields, "TextBuyCost", TextBuyCost);
  ReadSlot(fields, "ImageBuyButton", ImageBuyButton);
  ReadSlot(fields, "GoMaxFrame", GoMaxFrame);
  ReadSlot(fields, "TextMaxLevel", TextMaxLevel);
  ReadSlot(fields, "GoBuffCoin", GoBuffCoin);
  ReadSlot(fields, "TextBuffCoin", TextBuffCoin);
  ReadSlot(fields, "ButtonBuy", ButtonBuy);
  ReadSlot(fields, "ButtonUpgrade", ButtonUpgrade);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  return UIBasePopupView<UIBuffInfoPopupModel>::LoadFields(fields);
}

void UIBuffInfoPopupView::Awake() {
  UIBasePopupView<UIBuffInfoPopupModel>::Awake();
  ResolveSlots();
  // The controls live in this view's own tree and die with it.
  collection::Bind(ButtonBuy, [this] { OnBuffBuyClick(); });
  collection::Bind(ButtonUpgrade, [this] { OnBuffUpgradeClick(); });
  collection::Bind(ButtonClose, [] { UIStateManager::Send(EventName::ClosePopup); });
}

void UIBuffInfoPopupView::OnEnter(UIBuffInfoPopupModel& model) {
  UIBasePopupView<UIBuffInfoPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIBuffInfoPopupView::OnRefresh() {
  if (!Model || !Model->BuffData) return;
  BuffData& b = *Model->BuffData;
  const int level = b.level;
  // Everything is hidden first, so the early returns below leave no frame from the previous state
  // on screen, and each branch shows only what it needs.
  Show(GoAvailableFrame, false);
  Show(GoNotAvailableFrame, false);
  Show(GoMaxFrame, false);
  Show(GoBuffCoin, false);
  const TableBuffData* row = b.TableBuffData();
  if (!row) Log::WarnOnce("buff_info." + b.Key, "Buff info: no Buff row \"" + b.Key + "\"");
  SetText(TextName, row ? LocalizeManager::Localize(row->name_key) : std::string());
  if (Image* image = ImageBuff.get()) {
    const Sprite* sprite = row ? ResourceManager::GetSprite(row->sprite_name) : nullptr;
    image->SetSprite(sprite);
    // Without a sprite the whole object is hidden, so no blank image is drawn.
    image->gameObject().SetActive(sprite != nullptr);
  }
  SetText(TextLevel, ShortTexts::LevelOfMax(level, b.GetBuildUpgradeMaxLevel()));
  SetText(TextAbilityDesc, row ? Format(LocalizeManager::Localize(row->desc_key), b.GetAbilityText()) : std::string());
  // A buff without its row offers no payment.
  if (!row) return;
  // Tested before ownership: at the top level there is no next level to price, and the coin count
  // stays hidden too.
  if (b.IsMaxLevel()) {
    Show(GoMaxFrame, true);
    SetText(TextMaxLevel, LocalizeManager::Localize("Localize_Common_148"));
    return;
  }
  const int coins = Data::User().buffCoin;
  if (b.IsExist()) {
    Show(GoAvailableFrame, true);
    Show(GoBuffCoin, true);
    SetText(TextBuffCoin, Format("{0}", coins));
    // An upgrade is priced by the level it leads to. At level 3 this is the cost of level 4, and
    // the gain shown is the value at 4 minus the value at 3.
    const int cost = Cost(b, level + 1);
    SetText(TextUpgradeValuePer, b.GetValueText(b.GetAbilityValue(level + 1) - b.GetAbilityValue(level)));
    SetText(TextUpgradeCost, Format("{0}", cost));
    // The face needs both enough coins and room under the build limit. It is only a display: the
    // click handler tests the limits itself and leaves the coin check to the purchase.
    SetFace(ImageUpgradeButton, Face(coins >= cost && !b.IsBuildUpgradeMaxLevel()));
  } else {
    Show(GoNotAvailableFrame, true);
    // An unowned buff is priced at its current level, not the next. OnBuffBuyClick uses the same
    // level, and the two must stay equal or the label would differ from the charge.
    const int cost = Cost(b, level);
    SetText(TextBuyCost, Format("{0}", cost));
    SetFace(ImageBuyButton, Face(coins >= cost));
  }
}

void UIBuffInfoPopupView::OnBuffBuyClick() {
  if (!Model || !Model->BuffData || !Model->BuffData->TableBuffData()) return;
  BuffData* b = Model->BuffData;
  // Owned, or a buy still out: nothing more is charged.
  if (b->IsExist() || Model->payment->pending || Model->payment->paid > 0) return;
  const int price = Cost(*b, b->level);
  LogRecord record = LogData::Create("LogEvent_Spend_Currency_BuffCoin_Sum");
  record->SetParameters({LogParameter<>::Create("LogParameter_BuffName", LogName(*b))});
  collection::PaymentHandle payment = Model->payment;
  // Set before the purchase call because the callback clears it. If the callback ran inside the
  // call, setting the flag afterwards would leave it stuck and block later clicks.
  payment->pending = true;
  PurchaseManager::Instance().OnBuffCoinPurchase(
      float(price),
      [b, payment, price](eResult result) {
        // Cleared on failure as well, so the player can try again. The callback captures no view,
        // so it does not depend on the popup still being open.
        payment->pending = false;
        if (result != eResult::Success) return;
        // Must be set before OnBuffBuy is sent, since the state reads the amount while handling
        // that message. Until then a nonzero amount also blocks another buy.
        payment->paid = price;
        LogRecord got = LogData::Create("LogEvent_Get_Buff");
        got->SetName(LogName(*b));
        LogManager::SendEvent(got.get());
        UIStateManager::Send(EventName::OnBuffBuy);
      },
      std::move(record), ePurchaseLackType::Toast);
}

void UIBuffInfoPopupView::OnBuffUpgradeClick() {
  if (!Model || !Model->BuffData || !Model->BuffData->TableBuffData()) return;
  BuffData* b = Model->BuffData;
  if (!b->IsExist() || Model->payment->pending) return;
  // At the top no level can be added: refused before anything is paid.
  if (b->IsMaxLevel()) return Toast("Localize_Toast_10");
  // A separate limit from the maximum level, with its own toast: the buff has levels left but may
  // not be raised to them now.
  if (b->IsBuildUpgradeMaxLevel()) return Toast("Localize_Toast_60");
  // The same level + 1 as OnRefresh shows, so the player pays the displayed cost.
  const int price = Cost(*b, b->level + 1);
  LogRecord record = LogData::Create("LogEvent_Spend_Currency_BuffCoin_Sum");
  // The level logged is the one before the raise: going from 3 to 4 logs level 3 with the price of
  // level 4.
  record->SetParameters({LogParameter<>::Create("LogParameter_ParameterValue", int64_t(price)),
                         LogParameter<>::Create("LogParameter_BuffName", LogName(*b)),
                         LogParameter<>::Create("LogParameter_BuffLevel", int64_t(b->level))});
  collection::PaymentHandle payment = Model->payment;
  payment->pending = true;
  PurchaseManager::Instance().OnBuffCoinPurchase(
      float(price),
      [payment](eResult result) {
        // The level is not added here. The callback frees the payment for the next click and
        // leaves the raise to the state's handling of OnBuffUpgrade.
        payment->pending = false;
        if (result != eResult::Success) return;
        Toast("Localize_Toast_64");
        UIStateManager::Send(EventName::OnBuffUpgrade);
      },
      std::move(record), ePurchaseLackType::Toast);
}

void UIBuffInfoPopupState::OnEnterModel() {
  UIPopupSubState<UIBuffInfoPopupModel, UIBuffInfoPopupView>::OnEnterModel();
  // If this yields no buff, the popup stays inert: the refresh, both click handlers and OnEvent
  // all return early.
  Model->OnEnter(collection::ItemOf<qm::BuffData>(StateParams));
}

void UIBuffInfoPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIBuffInfoPopupModel, UIBuffInfoPopupView>::OnEvent(msg);
  if (!Model || !Model->BuffData) return;
  BuffData& b = *Model->BuffData;
  UIBuffInfoPopupView* view = View();
  if (msg.Msg == EventName::OnBuffBuy) {
    // The amount is taken and zeroed before anything is delivered, so a repeated message cannot
    // return the same coins twice. For example, with 120 paid and the buff already owned, 120 goes
    // back and the record reads 0.
    const int paid = Model->payment->paid;
    Model->payment->paid = 0;
    if (b.IsExist())
      // Owned by the time the buy came back: a grant would be a free level.
      collection::GiveBack(collection::Currency::BuffCoin, paid, "a buy of the owned buff " + b.Key);
    else
      UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::Buff, 1, b.Key, eRewardCondition::Arena));
    if (view) view->OnRefresh();
  } else if (msg.Msg == EventName::OnBuffUpgrade) {
    // The level the payment bought; the trophy shop refreshes on the same message.
    if (!b.IsMaxLevel()) Data::User().AddBuff(b.Key);
    // Saved after the level is added, so the stored profile includes it; the redraw then shows the
    // new level and the next price.
    Data::SaveData(0);
    if (view) view->OnRefresh();
  }
}

}  // namespace qm
