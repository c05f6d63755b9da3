/*
 * Drives one skin's popup from a single decision, SkinOffer, which both the drawing and the
 * purchase handlers consult. The state puts the skin's record into the model, and the view draws
 * it and turns clicks into payments or messages. A successful payment sends a message too, and
 * OnEvent in the state is where equipping, granting and upgrading are carried out, followed by a
 * redraw. View and state share the model's payment: the view's callback must store the amount paid
 * before it sends OnSkinBuy, because the state reads and clears it there.
 */
#include "popups/progress/ui_skin_info_popup.h"

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/reward_data.h"
#include "data/table_card.h"
#include "data/table_collection.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "services/log_manager.h"
#include "services/log_parameter.h"
#include "services/purchase_data.h"
#include "services/purchase_manager.h"
#include "ui/short_texts.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"

namespace qm {

using collection::Face;
using collection::SetFace;
using collection::SetText;
using collection::Show;
using collection::Toast;

namespace {

// Gives -1 both for a level without data and for data of another type, as dynamic_cast turns
// either into null. Callers read a negative cost as "no such level".
int ScrollCost(const SkinData& s, int level) {
  std::unique_ptr<IBaseCardLevelData> data = s.GetLevelData(level);
  auto* skin = dynamic_cast<SkinLevelData*>(data.get());
  return skin ? skin->CostScroll() : -1;
}

// The buy's analytics event by price type; none for real money (the store
// purchase makes its own).
LogRecord BuyLog(const TableSkinData& row) {
  std::string_view key;
  switch (row.price_type) {
    case ePriceType::Gold: key = "LogEvent_Spend_Currency_Gold_GetSkin"; break;
    case ePriceType::Gem: key = "LogEvent_Spend_Currency_Gem_GetSkin"; break;
    case ePriceType::Ads: key = "LogEvent_Watch_AD_RV_GetSkin"; break;
    // A null record is a valid outcome here: OnSkinBuyClick passes it to the purchase as it is.
    default: return nullptr;
  }
  LogRecord record = LogData::Create(key);
  record->SetParameters({LogParameter<>::Create("LogParameter_SkinName", std::string_view(row.log_name))});
  return record;
}

}  // namespace

// The order of the tests decides the answer. A missing row comes first, so every result but Blank
// implies a row that callers may dereference. The card and workshop locks come before ownership,
// so even an owned skin reports a lock if one applies. Ownership then splits buying from
// upgrading. An owned skin at level 4 with no cost for level 5 is Max, even if IsMaxLevel says
// otherwise.
eSkinOffer SkinOffer(const SkinData& s) {
  const TableSkinData* row = s.TableSkinData();
  if (!row) return eSkinOffer::Blank;
  if (!s.IsExistCard()) return eSkinOffer::CardLocked;
  if (s.IsBuildLock()) return eSkinOffer::WorkshopLocked;
  if (!s.IsExist()) return row->is_limited_edition ? eSkinOffer::Limited : eSkinOffer::Buy;
  // A level without its next row is as far as the skin goes.
  if (s.IsMaxLevel() || ScrollCost(s, s.level + 1) < 0) return eSkinOffer::Max;
  // Reaching this point means the next level has a cost of zero or more, which OnRefresh shows as
  // the price.
  return eSkinOffer::Upgrade;
}

void UISkinInfoPopupModel::OnEnter(qm::SkinData* skinData) {
  SkinData = skinData;
  // Each opening gets a new payment. A callback still out from an earlier opening holds the old
  // one, so it can't clear the pending mark of this one.
  payment = std::make_shared<collection::Payment>();
}

bool UISkinInfoPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "ImageSkin", ImageSkin);
  ReadSlot(fields, "TextLevel", TextLevel);
  ReadSlot(fields, "GoEquip", GoEquip);
  ReadSlot(fields, "GoUnEquip", GoUnEquip);
  ReadSlot(fields, "GoLock", GoLock);
  ReadSlot(fields, "TextAbilityDesc", TextAbilityDesc);
  ReadSlot(fields, "GoAvailableFrame", GoAvailableFrame);
  ReadSlot(fields, "TextUpgradeValuePer", TextUpgradeValuePer);
  ReadSlot(fields, "TextUpgradeReward", TextUpgradeReward);
  ReadSlot(fields, "TextUpgradeCost", TextUpgradeCost);
  ReadSlot(fields, "ImageUpgradeButton", ImageUpgradeButton);
  ReadSlot(fields, "GoNotAvailableFrame", GoNotAvailableFrame);
  ReadSlot(fields, "UIPrice", UIPrice);
  ReadSlot(fields, "GoBuildLockFrame", GoBuildLockFrame);
  ReadSlot(fields, "TextBuildLock", TextBuildLock);
  ReadSlot(fields, "GoMaxFrame", GoMaxFrame);
  ReadSlot(fields, "TextMaxLevel", TextMaxLevel);
  ReadSlot(fields, "GoSkinScroll", GoSkinScroll);
  ReadSlot(fields, "TextSkinScroll", TextSkinScroll);
  ReadSlot(fields, "GoSkinLimited", GoSkinLimited);
  ReadSlot(fields, "ButtonEquip", ButtonEquip);
  ReadSlot(fields, "ButtonUnEquip", ButtonUnEquip);
  ReadSlot(fields, "ButtonScrollInfo", ButtonScrollInfo);
  ReadSlot(fields, "ButtonBuy", ButtonBuy);
  ReadSlot(fields, "ButtonUpgrade", ButtonUpgrade);
  ReadSlot(fields, "ButtonGoToShop", ButtonGoToShop);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  return UIBasePopupView<UISkinInfoPopupModel>::LoadFields(fields);
}

void UISkinInfoPopupView::Awake() {
  UIBasePopupView<UISkinInfoPopupModel>::Awake();
  // The slots are resolved before any binding, since the buttons to bind are found through them.
  ResolveSlots();
  // The controls live in this view's own tree and die with it.
  using collection::Bind;
  Bind(ButtonEquip, [this] { OnEquipClick(); });
  Bind(ButtonUnEquip, [this] { OnUnEquipClick(); });
  Bind(ButtonScrollInfo, [this] { OnScrollInfoClick(); });
  // The price tag's button pays through the tag's click action.
  Bind(ButtonBuy, [this] {
    if (qm::UIPrice* price = UIPrice.get()) price->OnFrameClick();
  });
  Bind(ButtonUpgrade, [this] { OnSkinUpgradeClick(); });
  Bind(ButtonGoToShop, [this] { OnGoToShopClick(); });
  Bind(ButtonClose, [] { UIStateManager::Send(EventName::ClosePopup); });
}

void UISkinInfoPopupView::OnEnter(UISkinInfoPopupModel& model) {
  UIBasePopupView<UISkinInfoPopupModel>::OnEnter(model);
  OnRefresh();
}

void UISkinInfoPopupView::OnRefresh() {
  // Returning here leaves the view as it was, so a model without a skin draws nothing new.
  if (!Model || !Model->SkinData) return;
  SkinData& s = *Model->SkinData;
  const int level = s.level;
  // All state-dependent objects go off first, and the code below only turns some on. An object
  // added to one of the cases must join this list, or it stays visible after the skin changes
  // state.
  for (const Slot<GameObject>* go : {&GoEquip, &GoUnEquip, &GoLock, &GoAvailableFrame, &GoNotAvailableFrame,
                                     &GoBuildLockFrame, &GoMaxFrame, &GoSkinScroll, &GoSkinLimited})
    go->SetActive(false);
  const TableSkinData* row = s.TableSkinData();
  if (!row) Log::WarnOnce("skin_info." + s.Key, "Skin info: no Skin row \"" + s.Key + "\"");
  // Only the card's name in the description depends on this row; without it the text is formatted
  // with an empty name.
  const TableCardData* cardRow = row ? TableData::GetTableCardData(row->card_key) : nullptr;
  SetText(TextName, row ? LocalizeManager::Localize(row->name_key) : std::string());
  if (Image* image = ImageSkin.get()) {
    const Sprite* sprite = row ? ResourceManager::GetSprite(row->sprite_name) : nullptr;
    image->SetSprite(sprite);
    image->gameObject().SetActive(sprite != nullptr);
  }
  SetText(TextLevel, ShortTexts::LevelOfMax(level, s.GetBuildUpgradeMaxLevel()));
  SetText(TextAbilityDesc, row ? Format(LocalizeManager::Localize(row->desc_key), s.GetAbilityText(),
                                        cardRow ? LocalizeManager::Localize(cardRow->name_key) : std::string())
                               : std::string());
  // Equip and unequip exclude each other, and the lock replaces both when either the card or the
  // skin is not owned. This is separate from the offer below, so a skin for sale shows its lock
  // and its price together.
  if (s.IsExistCard() && s.IsExist()) {
    GoEquip.SetActive(!s.IsEquip());
    GoUnEquip.SetActive(s.IsEquip());
  } else {
    GoLock.SetActive(true);
  }
  const int scrolls = Data::User().skinScroll;
  // The cases use the row without a null test, relying on SkinOffer to answer Blank when there is
  // none.
  switch (SkinOffer(s)) {
    case eSkinOffer::Blank: break;
    case eSkinOffer::CardLocked:
      GoBuildLockFrame.SetActive(true);
      SetText(TextBuildLock, LocalizeManager::Localize("Localize_Common_202"));
      break;
    case eSkinOffer::WorkshopLocked:
      GoBuildLockFrame.SetActive(true);
      SetText(TextBuildLock, Format(LocalizeManager::Localize("Localize_Common_219"), row->unlock_skin_level));
      break;
    case eSkinOffer::Limited: GoSkinLimited.SetActive(true); break;
    case eSkinOffer::Buy:
      GoNotAvailableFrame.SetActive(true);
      if (qm::UIPrice* price = UIPrice.get()) {
        price->SetPrice(row->price_type, row->price, row->inapp_key);
        // The tag's click action closes the loop begun in Awake: the buy button calls the tag's
        // OnFrameClick, which leads to OnSkinBuyClick.
        price->SetEvent([this] { OnSkinBuyClick(); });
      }
      break;
    case eSkinOffer::Upgrade: {
      GoSkinScroll.SetActive(true);
      GoAvailableFrame.SetActive(true);
      SetText(TextSkinScroll, Format("{0}", scrolls));
      std::unique_ptr<IBaseCardLevelData> next = s.GetNextLevelData();
      const int cost = ScrollCost(s, level + 1);
      // The present value less the next one, so an ability whose number falls as it improves shows
      // a positive gain: 10 now and 8 at the next level give 2.
      SetText(TextUpgradeValuePer, s.GetValueText(s.GetAbilityValue(level) - s.GetAbilityValue(level + 1)));
      // The reward is a fraction, shown as a percentage with up to three decimals: 0.0125 reads
      // 1.25%.
      SetText(TextUpgradeReward, Format("{0:0.###}%", next->Reward() * 100));
      SetText(TextUpgradeCost, Format("{0}", cost));
      // Having exactly the cost is enough: 10 scrolls for a cost of 10 pass. The workshop's cap
      // counts as well, but this sets only the button's look, so OnSkinUpgradeClick tests the cap
      // again.
      SetFace(ImageUpgradeButton, Face(scrolls >= cost && !s.IsBuildUpgradeMaxLevel()));
      break;
    }
    case eSkinOffer::Max:
      GoMaxFrame.SetActive(true);
      SetText(TextMaxLevel, LocalizeManager::Localize("Localize_Common_191"));
      break;
  }
}

void UISkinInfoPopupView::OnEquipClick() {
  // Ownership is tested before the toast, so the player is not told of a change that OnEvent would
  // then decline.
  if (!Model || !Model->SkinData || !Model->SkinData->IsExist()) return;
  Toast("Localize_Toast_57");
  UIStateManager::Send(EventName::OnSkinEquip);
}

void UISkinInfoPopupView::OnUnEquipClick() {
  if (!Model || !Model->SkinData || !Model->SkinData->IsExist()) return;
  Toast("Localize_Toast_58");
  UIStateManager::Send(EventName::OnSkinUnEquip);
}

void UISkinInfoPopupView::OnScrollInfoClick() { UIStateManager::Send(EventName::OnSkinScrollInfo); }

void UISkinInfoPopupView::OnSkinBuyClick() {
  if (!Model || !Model->SkinData) return;
  SkinData& s = *Model->SkinData;
  // Only a skin that can be bought, and not while its buy is out.
  if (SkinOffer(s) != eSkinOffer::Buy || Model->payment->pending || Model->payment->paid > 0) return;
  // The row can be dereferenced because a Buy offer is never given without one.
  const TableSkinData& row = *s.TableSkinData();
  // The callback takes this handle, the type and the price by value and captures neither view nor
  // model, so it doesn't depend on the popup still being open when the result arrives.
  collection::PaymentHandle payment = Model->payment;
  const ePriceType type = row.price_type;
  // Gold and gem prices ask first; the question covers the button, so only
  // the slower payments (video, store) hold off a second tap here.
  payment->pending = type != ePriceType::Gold && type != ePriceType::Gem;
  const int price = int(row.price);
  PurchaseData data = PurchaseData::Create(row);
  PurchaseManager::Instance().OnPurchase(
      data,
      [payment, type, price](eResult result) {
        // Cleared on every result, so a failed or cancelled payment can be tried again.
        payment->pending = false;
        if (result != eResult::Success) return;
        // Stored before the message goes out, because OnEvent takes the amount from here if it has
        // to give it back. Video and store buys leave it at 0, having no gold or gems to return.
        if (type == ePriceType::Gold || type == ePriceType::Gem) payment->paid = price;
        UIStateManager::Send(EventName::OnSkinBuy);
      },
      BuyLog(row), ePurchaseLackType::SimpleShop);
}

void UISkinInfoPopupView::OnSkinUpgradeClick() {
  if (!Model || !Model->SkinData || Model->payment->pending) return;
  SkinData& s = *Model->SkinData;
  if (!s.IsExist()) return;
  // At the top there is no next level to pay for: refused before anything is charged.
  if (SkinOffer(s) == eSkinOffer::Max) return Toast("Localize_Toast_10");
  // Tested after Max so the two limits get different toasts: this one is the workshop's cap, which
  // can stand below the skin's own last level.
  if (s.IsBuildUpgradeMaxLevel()) return Toast("Localize_Toast_46");
  const int price = ScrollCost(s, s.level + 1);
  const TableSkinData* row = s.TableSkinData();
  LogRecord record = LogData::Create("LogEvent_Spend_Currency_ClothScroll_Sum");
  // The event carries the level before the upgrade: going from 3 to 4 logs 3, with the price of
  // level 4.
  record->SetParameters({LogParameter<>::Create("LogParameter_ParameterValue", int64_t(price)),
                         LogParameter<>::Create("LogParameter_SkinName", std::string_view(row ? row->log_name : s.Key)),
                         LogParameter<>::Create("LogParameter_SkinLevel", int64_t(s.level))});
  collection::PaymentHandle payment = Model->payment;
  // Set before the purchase starts. Set afterwards, it would stay on for good if the callback ran
  // within the call, and later upgrade taps would be ignored.
  payment->pending = true;
  PurchaseManager::Instance().OnSkinScrollPurchase(
      float(price),
      [payment](eResult result) {
        payment->pending = false;
        if (result == eResult::Success) UIStateManager::Send(EventName::OnSkinUpgrade);
      },
      std::move(record), ePurchaseLackType::GoToShop);
}

void UISkinInfoPopupView::OnGoToShopClick() {
  UIStateManager::Send(EventName::ClearPopup);
  UIStateManager::Send(EventName::OnShopTab);
  UIStateManager::Send(EventName::OnShopScrollScroll);
}

void UISkinInfoPopupState::OnEnterModel() {
  // The base call goes first, as the next line uses Model without a null test.
  UIPopupSubState<UISkinInfoPopupModel, UISkinInfoPopupView>::OnEnterModel();
  Model->OnEnter(collection::ItemOf<qm::SkinData>(StateParams));
}

void UISkinInfoPopupState::OnEnter() {
  UIPopupSubState<UISkinInfoPopupModel, UISkinInfoPopupView>::OnEnter();
  const SkinData* s = Model ? Model->SkinData : nullptr;
  const TableSkinData* row = s ? s->TableSkinData() : nullptr;
  // A row can only come from a non-null skin, so testing the row also covers the uses of s that
  // follow.
  if (row && row->price_type == ePriceType::Ads && s->IsExistCard() && !s->IsBuildLock() && !s->IsExist()) {
    LogRecord record = LogData::Create("LogEvent_Encounter_AD_RV_GetSkin");
    LogManager::SendEventADImpression(record.get());
  }
}

void UISkinInfoPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UISkinInfoPopupModel, UISkinInfoPopupView>::OnEvent(msg);
  if (!Model || !Model->SkinData) return;
  SkinData& s = *Model->SkinData;
  UISkinInfoPopupView* view = View();
  // The data changes below don't depend on the view; without one, only the redraw is skipped.
  auto refresh = [view] {
    if (view) view->OnRefresh();
  };
  if (msg.Msg == EventName::OnSkinEquip) {
    if (s.IsExist()) s.Equip();
    refresh();
  } else if (msg.Msg == EventName::OnSkinUnEquip) {
    s.UnEquip();
    refresh();
  } else if (msg.Msg == EventName::OnSkinBuy) {
    const int paid = Model->payment->paid;
    // Taken and zeroed before anything else, so one payment is given back at most once and
    // OnSkinBuyClick, which refuses while an amount is stored, accepts taps again.
    Model->payment->paid = 0;
    const TableSkinData* row = s.TableSkinData();
    // Gems go back as gems and everything else through the gold branch, where a video or store buy
    // arrives with 0.
    if (s.IsExist()) {
      // Owned by the time the buy came back: a grant would be a free level.
      if (row && row->price_type == ePriceType::Gem)
        collection::GiveBack(collection::Currency::Gem, paid, "a buy of the owned skin " + s.Key);
      else
        collection::GiveBack(collection::Currency::Gold, paid, "a buy of the owned skin " + s.Key);
    } else {
      // Nothing is added to the profile at this point: the grant is left to the reward popup, so
      // the redraw below may still find the skin unowned.
      UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::Skin, 1, s.Key, eRewardCondition::Arena));
    }
    refresh();
  } else if (msg.Msg == EventName::OnSkinUpgrade) {
    if (!s.IsExist() || s.IsMaxLevel()) return refresh();
    // For a skin already owned, adding it again raises its level. The profile is saved before the
    // level-up popup opens on the same record.
    Data::User().AddSkin(s.Key);
    Data::SaveData(0);
    UIStateManager::Send(EventName::OpenSkinLevelUpPopup, &s);
    refresh();
  } else if (msg.Msg == EventName::OnSkinScrollInfo) {
    UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize("Localize_Collection_ScrollInfo")));
  }
}

}  // namespace qm
