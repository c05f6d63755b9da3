/*
 * Runs the artifact popup: it shows one artifact's level, ability and prices, and lets the player
 * buy it, upgrade it, finish the upgrade with gems or collect it. The view's clicks request
 * payments, whose answers send events. The state's OnEvent receives the events about its own
 * artifact and refreshes or closes the popup. A shared payment record links click, answer and
 * event, blocking a second charge while one is pending. A timer stored under the artifact's key
 * drives the countdown, and the view attaches to it while an upgrade runs.
 */
#include "popups/progress/ui_artifact_info_popup.h"

#include <cmath>

#include "app/localize_manager.h"
#include "app/timer_manager.h"
#include "data/artifact_upgrade.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/table_collection.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "popups/progress/collection_popup_parts.h"
#include "services/log_parameter.h"
#include "services/purchase_manager.h"
#include "ui/short_texts.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"

namespace qm {

using collection::Face;
using collection::SetFace;
using collection::SetText;
using collection::Show;
using collection::Toast;

namespace {

const std::string kZeroTime = "00:00";

// Serves both the buy and the upgrade. It is built when the purchase is requested, so the level
// logged is the one before the payment takes effect. Without a table row the artifact's key stands
// in for its name.
LogRecord GoldLog(const ArtifactData& a) {
  const TableRuneData* row = a.TableRuneData();
  LogRecord record = LogData::Create("LogEvent_Spend_Currency_Gold_CardUpgrade");
  record->SetParameters({LogParameter<>::Create("LogParameter_ArtifactName", std::string_view(row ? row->name : a.Key)),
                         LogParameter<>::Create("LogParameter_ArtifactLevel", int64_t(a.level))});
  return record;
}

}  // namespace

// Finds the running upgrade's timer or makes it from the time left. Returns null when this
// artifact is not upgrading or its time is already over, so callers must check the result.
Timer* ArtifactUpgradeTimer(const ArtifactData& a) {
  if (!Data::User().IsArtifactUpgrade(a)) return nullptr;
  TimerManager& timers = TimerManager::Instance();
  // An existing timer is shared, not set again, so listeners already on it keep their place.
  if (Timer* timer = timers.GetTimer(a.Key)) return timer;
  const TimeSpan remain = Data::User().GetArtifactUpgradeRemainTime(&a);
  if (remain.TotalSeconds() <= 0) return nullptr;
  TimerRealtime& made = timers.SetTimerRealtime(a.Key, UtilTime::Now(), remain, 10);
  // Captures nothing, so it may fire after the popup has gone. With the popup open, the event
  // makes the state refresh the view, which swaps the finish-now button for the collect button.
  made.SetComplete(TimerCallback([] { UIStateManager::Send(EventName::OnArtifactReflash); }));
  made.OnBuild();
  return &made;
}

// Grants nothing itself: it checks that the time is over and leaves the level to whoever handles
// the event.
void CollectArtifactUpgradeNow(ArtifactData& artifact) {
  if (!IsArtifactUpgradeDue(Data::User(), artifact)) return;
  UIStateManager::Send(EventName::OnArtifactLevelUpReward, &artifact);
}

void FinishArtifactUpgradeNow(ArtifactData& artifact, const collection::PaymentHandle& payment) {
  UserData& user = Data::User();
  // `payment` is read unchecked and must not be null.
  if (!user.IsArtifactUpgrade(artifact) || payment->pending) return;
  const int price = user.GetArtifactRemainTimeCost(&artifact);
  // Due, or so nearly that the price has fallen to nothing: collected unpaid.
  if (price <= 0 || IsArtifactUpgradeDue(user, artifact)) {
    UIStateManager::Send(EventName::OnArtifactLevelUpReward, &artifact);
    return;
  }
  // Set before the purchase call, so an answer arriving inside that call still ends with the flag
  // cleared.
  payment->pending = true;
  ArtifactData* a = &artifact;
  PurchaseManager::Instance().OnGemPurchase(
      float(price),
      [a, payment, price](eResult result) {
        // Cleared on failure too, or a cancelled purchase would block the buttons for the rest of
        // this opening.
        payment->pending = false;
        // Collected meanwhile (its time ran out): the gems come back.
        if (result == eResult::Success && !Data::User().IsArtifactUpgrade(*a))
          return collection::GiveBack(collection::Currency::Gem, price, "finish-now of a collected upgrade");
        if (result == eResult::Success) UIStateManager::Send(EventName::OnArtifactLevelUpReward, a);
      },
      LogData::Create("LogEvent_Spend_Currency_Gem_ArtifactUpgrade"), ePurchaseLackType::GoToShop);
}

void UIArtifactInfoPopupModel::OnEnter(qm::ArtifactData* runeData) {
  ArtifactData = runeData;
  // A payment of the last opening answers into its own record, not this one's.
  payment = std::make_shared<collection::Payment>();
}

// Requests no payment. The upgrade button does not pass through here: OnUpgradeClick pays first
// and then calls StartArtifactUpgrade itself.
bool UIArtifactInfoPopupModel::OnRuneUpgrade() { return ArtifactData && StartArtifactUpgrade(Data::User(), *ArtifactData); }

bool UIArtifactInfoPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Artifact", Artifact);
  ReadSlot(fields, "TextRuneName", TextRuneName);
  ReadSlot(fields, "TextRuneGrade", TextRuneGrade);
  ReadSlot(fields, "TextRuneDesc", TextRuneDesc);
  ReadSlot(fields, "TextRuneConceptDesc", TextRuneConceptDesc);
  ReadSlot(fields, "TextUpgradeValuePer", TextUpgradeValuePer);
  ReadSlot(fields, "TextUpgradeReward", TextUpgradeReward);
  ReadSlot(fields, "TextUpgradeCost", TextUpgradeCost);
  ReadSlot(fields, "GoIncraseFrame", GoIncraseFrame);
  ReadSlot(fields, "GoAvailableFrame", GoAvailableFrame);
  ReadSlot(fields, "ButtonUpgrade", ButtonUpgrade);
  ReadSlot(fields, "ImageUpgradeButtonBG", ImageUpgradeButtonBG);
  ReadSlot(fields, "GoDirectUpgradeButton", GoDirectUpgradeButton);
  ReadSlot(fields, "TextDirectUpgradeCost", TextDirectUpgradeCost);
  ReadSlot(fields, "GoCompleteUpgradeButton", GoCompleteUpgradeButton);
  ReadSlot(fields, "GoNotAvailableFrame", GoNotAvailableFrame);
  ReadSlot(fields, "GoBuyButton", GoBuyButton);
  ReadSlot(fields, "GoLockFrame", GoLockFrame);
  ReadSlot(fields, "GoMaxFrame", GoMaxFrame);
  ReadSlot(fields, "TextMaxLevel", TextMaxLevel);
  ReadSlot(fields, "TextBuyPrice", TextBuyPrice);
  ReadSlot(fields, "ImageBuyPrice", ImageBuyPrice);
  ReadSlot(fields, "TextArenaLock", TextArenaLock);
  ReadSlot(fields, "TextUpgradeTime", TextUpgradeTime);
  ReadSlot(fields, "ButtonDirectUpgrade", ButtonDirectUpgrade);
  ReadSlot(fields, "ButtonCompleteUpgrade", ButtonCompleteUpgrade);
  ReadSlot(fields, "ButtonBuy", ButtonBuy);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  return UIBasePopupView<UIArtifactInfoPopupModel>::LoadFields(fields);
}

void UIArtifactInfoPopupView::Awake() {
  UIBasePopupView<UIArtifactInfoPopupModel>::Awake();
  ResolveSlots();
  // The controls live in this view's own tree and die with it.
  using collection::Bind;
  Bind(ButtonUpgrade, [this] { OnUpgradeClick(); });
  Bind(ButtonDirectUpgrade, [this] { OnDirectUpgradeClick(); });
  Bind(ButtonCompleteUpgrade, [this] { OnUpgradeComplete(); });
  Bind(ButtonBuy, [this] { OnBuyClick(); });
  Bind(ButtonClose, [this] { OnCloseClick(); });
}

void UIArtifactInfoPopupView::OnEnter(UIArtifactInfoPopupModel& model) {
  UIBasePopupView<UIArtifactInfoPopupModel>::OnEnter(model);
  OnRefresh();
}

// The timer lives in the TimerManager and outlasts the popup, so the listener has to go or ticks
// would still reach this view.
void UIArtifactInfoPopupView::OnExit() { Detach(); }

// Redraws everything from the artifact's current data, so it can be called again after any change.
// Buttons and the running countdown are left to OnReflashButton at the end.
void UIArtifactInfoPopupView::OnRefresh() {
  if (!Model || !Model->ArtifactData) return;
  ArtifactData& a = *Model->ArtifactData;
  const int level = a.level;
  const TableRuneData* row = a.TableRuneData();
  if (!row) Log::WarnOnce("artifact_info." + a.Key, "Artifact info: no Rune row \"" + a.Key + "\"");
  const bool max = a.IsMaxLevel();
  // Null has two causes from here on: the top level, which is normal, and a level row that was not
  // found, which is logged. Both show no next value and a zero time.
  std::unique_ptr<IBaseCardLevelData> next = max ? nullptr : a.GetNextLevelData();
  if (!max && !next) Log::WarnOnce("artifact_info.level." + a.Key, "Artifact info: no level row after " + std::to_string(level));

  if (UIArtifact* card = Artifact.get()) {
    card->SetTimerActive(false);
    card->OnEnter(&a);
    card->SetClickEnable(false);
    card->SetLevelActive(false);
  }
  Show(GoIncraseFrame, !max);
  SetText(TextRuneName, row ? LocalizeManager::Localize(row->name_key) : std::string());
  SetText(TextRuneGrade, ShortTexts::LevelOfMax(level, a.GetBuildUpgradeMaxLevel()));
  SetText(TextRuneDesc, row ? Format(LocalizeManager::Localize(row->desc_key), a.GetAbilityText()) : std::string());
  SetText(TextRuneConceptDesc, row ? LocalizeManager::Localize(row->concept_key) : std::string());
  if (max || !next) {
    SetText(TextUpgradeValuePer, std::string());
    SetText(TextUpgradeTime, kZeroTime);
  } else {
    SetText(TextUpgradeValuePer, a.GetValueText(a.GetAbilityValue(level) - a.GetAbilityValue(level + 1)));
    // This is the next level's full duration. If an upgrade is running, OnReflashButton overwrites
    // it with the time left.
    SetText(TextUpgradeTime, UIArtifact::TimerText(TimeSpan::FromSeconds(next->CostUpgradeTime())));
  }

  const bool owned = a.IsExist();
  Show(GoAvailableFrame, owned && !max);
  Show(GoNotAvailableFrame, max || !owned);
  // All three are hidden first, so a refresh clears what the previous one showed, and at most one
  // comes back. The order below decides: top level before lock, lock before buy.
  Show(GoLockFrame, false);
  Show(GoBuyButton, false);
  Show(GoMaxFrame, false);
  if (max) {
    Show(GoMaxFrame, true);
    SetText(TextMaxLevel, LocalizeManager::Localize("Localize_Common_148"));
  } else if (a.IsBuildLock()) {
    Show(GoLockFrame, true);
    SetText(TextArenaLock, Format(LocalizeManager::Localize("Localize_Common_222"), row ? row->unlock_artifact_level : 0));
  } else if (!owned) {
    // Buying is priced by the row of the artifact's present level, while an upgrade is priced by
    // the next one.
    std::unique_ptr<IBaseCardLevelData> current = a.GetLevelData(a.level);
    // A level without its row offers no price.
    Show(GoBuyButton, current != nullptr);
    SetText(TextBuyPrice, current ? Format("{0}", current->CostGoods()) : std::string());
    SetFace(ImageBuyPrice, Face(current && current->CostGoods() <= Data::User().gold));
    Show(GoNotAvailableFrame, true);
  }
  // Has to come last, since it replaces the time text written above.
  OnReflashButton();
}

// Draws the upgrade price and decides which of the finish-now and collect buttons shows. It also
// keeps the timer listener in step with the artifact: attached while time is left, detached
// otherwise.
void UIArtifactInfoPopupView::OnReflashButton() {
  if (!Model || !Model->ArtifactData) return;
  ArtifactData& a = *Model->ArtifactData;
  UserData& user = Data::User();
  std::unique_ptr<IBaseCardLevelData> next = a.IsMaxLevel() ? nullptr : a.GetNextLevelData();
  if (!next) {
    SetText(TextUpgradeCost, ShortTexts::Max());
    SetText(TextUpgradeReward, ShortTexts::Max());
    SetFace(ImageUpgradeButtonBG, eButtonSprite::Gray);
  } else {
    // Reward is a fraction shown as a percentage with up to three decimals: 0.125 becomes "12.5%".
    SetText(TextUpgradeReward, Format("{0:0.###}%", next->Reward() * 100));
    SetText(TextUpgradeCost, Format("{0}", next->CostGoods()));
    // Exact amounts are enough: at a cost of 600 gold and 5 cards, holding 600 and 5 passes, while
    // 600 and 4 does not.
    SetFace(ImageUpgradeButtonBG, Face(user.gold >= next->CostGoods() && a.cardCount >= next->CostCard() &&
                                       !a.IsBuildUpgradeMaxLevel()));
  }
  Show(GoDirectUpgradeButton, false);
  Show(GoCompleteUpgradeButton, false);
  if (user.IsArtifactUpgrade(a)) {
    // Fractions count: with 0.4 seconds left finish-now still shows, and at 0 the collect button
    // takes its place.
    const double remain = user.GetArtifactUpgradeRemainTime(&a).TotalSeconds();
    Show(GoDirectUpgradeButton, remain > 0);
    Show(GoCompleteUpgradeButton, remain <= 0);
    if (remain <= 0) {
      SetText(TextUpgradeTime, kZeroTime);
      // No further tick is needed, and none may write over the zero time.
      Detach();
    } else {
      // Written now rather than at the first tick, which may be a second away.
      OnArtifactTimerEvent(0);
      Attach();
    }
  } else {
    Detach();
  }
}

void UIArtifactInfoPopupView::OnArtifactTimerEvent(double) {
  if (!Model || !Model->ArtifactData) return;
  const ArtifactData& a = *Model->ArtifactData;
  const UserData& user = Data::User();
  // The timer can still tick after the upgrade was collected; such a tick must not change the
  // texts.
  if (!user.IsArtifactUpgrade(a)) return;
  SetText(TextUpgradeTime, UIArtifact::TimerText(user.GetArtifactUpgradeRemainTime(&a)));
  SetText(TextDirectUpgradeCost, Format("{0}", std::max(0, user.GetArtifactRemainTimeCost(&a))));
}

// Needs a model with an artifact, which OnReflashButton has checked. It is called on every refresh
// during an upgrade, so it must not add a second listener.
void UIArtifactInfoPopupView::Attach() {
  const std::string& key = Model->ArtifactData->Key;
  // The key alone is not enough: if the timer under it has gone, the view has to attach to a new
  // one.
  if (attachedKey_ == key && TimerManager::Instance().GetTimer(key)) return;
  Detach();
  // With no timer to join, attachedKey_ stays empty and the view counts as detached.
  if (Timer* timer = ArtifactUpgradeTimer(*Model->ArtifactData)) {
    timer->AddEvent(TimerEvent::Of(this, &UIArtifactInfoPopupView::OnArtifactTimerEvent));
    attachedKey_ = key;
  }
}

// Goes by the remembered key, not the model, because the model may already hold another artifact.
// The key is cleared even when the timer has gone, and calling this twice does no harm.
void UIArtifactInfoPopupView::Detach() {
  if (attachedKey_.empty()) return;
  if (Timer* timer = TimerManager::Instance().GetTimer(attachedKey_))
    timer->RemoveEvent(TimerEvent::Of(this, &UIArtifactInfoPopupView::OnArtifactTimerEvent));
  attachedKey_.clear();
}

void UIArtifactInfoPopupView::OnUpgradeClick() {
  if (!Model || !Model->ArtifactData || Model->payment->pending) return;
  ArtifactData* a = Model->ArtifactData;
  UserData& user = Data::User();
  std::unique_ptr<IBaseCardLevelData> next = a->IsMaxLevel() ? nullptr : a->GetNextLevelData();
  if (!next) return Toast("Localize_Toast_10");
  if (a->IsBuildUpgradeMaxLevel()) return Toast("Localize_Toast_47");
  // Asked without an artifact, this covers an upgrade of any artifact, since one runs at a time.
  if (user.IsArtifactUpgrade()) return Toast("Localize_Toast_13");
  // Only an owned artifact is upgraded; the buy comes first.
  if (!a->IsExist()) return;
  // The callback shares this record and does not capture the view. The popup may close or open
  // again before the answer, which then still clears the flag of the opening that paid.
  collection::PaymentHandle payment = Model->payment;
  payment->pending = true;
  // Fixed now, so a refund equals the charge even if the artifact's level changes before the
  // answer.
  const int price = next->CostGoods();
  PurchaseManager::Instance().OnGoldPurchase(
      float(price),
      [a, payment, price](eResult result) {
        payment->pending = false;
        if (result != eResult::Success) return;
        // Another upgrade started meanwhile: this one cannot, the gold comes back.
        if (!StartArtifactUpgrade(Data::User(), *a))
          return collection::GiveBack(collection::Currency::Gold, price, "an artifact upgrade while another runs");
        // Saved before the event goes out, so the paid upgrade is stored before listeners react to
        // it.
        Data::SaveData(0);
        UIStateManager::Send(EventName::OnArtifactUpgrade, a);
        PlayUISound("Sound_SFX_UI_13");
      },
      GoldLog(*a), ePurchaseLackType::GoToShop);
}

void UIArtifactInfoPopupView::OnDirectUpgradeClick() {
  if (Model && Model->ArtifactData) FinishArtifactUpgradeNow(*Model->ArtifactData, Model->payment);
}

void UIArtifactInfoPopupView::OnUpgradeComplete() {
  if (Model && Model->ArtifactData) CollectArtifactUpgradeNow(*Model->ArtifactData);
}

// Charges the gold but does not hand over the artifact. The state settles the purchase when
// OnArtifactBuy reaches it.
void UIArtifactInfoPopupView::OnBuyClick() {
  if (!Model || !Model->ArtifactData) return;
  ArtifactData* a = Model->ArtifactData;
  if (a->IsMaxLevel()) return Toast("Localize_Toast_10");
  // Owned, or a buy still out: nothing more is charged.
  if (a->IsExist() || Model->payment->pending || Model->payment->paid > 0) return;
  std::unique_ptr<IBaseCardLevelData> current = a->GetLevelData(a->level);
  if (!current) return;
  collection::PaymentHandle payment = Model->payment;
  payment->pending = true;
  const int price = current->CostGoods();
  PurchaseManager::Instance().OnGoldPurchase(
      float(price),
      [a, payment, price](eResult result) {
        payment->pending = false;
        if (result != eResult::Success) return;
        // Must be set before the event, because OnEvent reads it there. Until it is reset, a
        // further buy click is refused.
        payment->paid = price;
        UIStateManager::Send(EventName::OnArtifactBuy, a);
      },
      GoldLog(*a), ePurchaseLackType::GoToShop);
}

void UIArtifactInfoPopupView::OnCloseClick() { UIStateManager::Send(EventName::ClosePopup); }

void UIArtifactInfoPopupState::OnEnterModel() {
  UIPopupSubState<UIArtifactInfoPopupModel, UIArtifactInfoPopupView>::OnEnterModel();
  Model->OnEnter(collection::ItemOf<qm::ArtifactData>(StateParams));
}

void UIArtifactInfoPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIArtifactInfoPopupModel, UIArtifactInfoPopupView>::OnEvent(msg);
  if (!Model || !Model->ArtifactData) return;
  ArtifactData& a = *Model->ArtifactData;
  UIArtifactInfoPopupView* view = View();
  // True when the message has this name and concerns this very artifact, compared by address.
  // Senders may pass it as its own type or as the base card type, so both are tried; other
  // parameters do not match.
  auto names = [&](std::string_view name) {
    if (msg.Msg != name) return false;
    if (IsType<ArtifactData*>(msg.InParams)) return Cast<ArtifactData*>(msg.InParams)->item1 == &a;
    if (IsType<BaseCardData*>(msg.InParams)) return Cast<BaseCardData*>(msg.InParams)->item1 == &a;
    return false;
  };
  // Carries no artifact, so it refreshes whichever one is shown.
  if (msg.Msg == EventName::OnArtifactReflash) {
    if (view) view->OnRefresh();
  } else if (names(EventName::OnArtifactUpgrade)) {
    Toast("Localize_Toast_7");
    SelfRemove(false);
  } else if (names(EventName::OnArtifactBuy)) {
    // Taken and reset before settling, so the same gold cannot be given back twice. With 300 paid,
    // an artifact owned by now returns 300; otherwise the reward popup opens for one artifact.
    const int paid = Model->payment->paid;
    Model->payment->paid = 0;
    if (a.IsExist()) {
      // Owned by the time the buy came back: a grant would be a free level.
      collection::GiveBack(collection::Currency::Gold, paid, "a buy of the owned artifact " + a.Key);
    } else {
      UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::Artifact, 1, a.Key, eRewardCondition::Arena));
    }
    if (view) view->OnRefresh();
  }
}

}  // namespace qm
