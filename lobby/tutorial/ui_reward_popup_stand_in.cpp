/*
 * Unpacks the payload a popup was opened with, makes its grant or purchase, and empties callbacks
 * as it runs them. The reward popup commits and saves on entry, then a timed task marks it
 * revealed and sends the close events; leaving it drops the token that task checks and runs what
 * callbacks remain. The booster popup changes no data on entry and buys only in OnPurchaseSuccess.
 */
#include "lobby/tutorial/ui_reward_popup_stand_in.h"

#include "data/data.h"
#include "data/game_data.h"
#include "data/granted_reward.h"
#include "data/reward_commit.h"
#include "data/shop_menu_data.h"
#include "engine/core/engine.h"
#include "engine/core/scheduler.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// Empties the field before calling, so a callback that leads back here finds nothing left to run.
// The explicit null is needed because a moved-from std::function has an unspecified value.
void Run(std::function<void()>& action) {
  std::function<void()> once = std::move(action);
  action = nullptr;
  if (once) once();
}

}  // namespace

void UIRewardPopupStandIn::OnEnter() {
  UISubState_Base::OnEnter();
  revealed_ = ran_ = isLockClose = false;
  using Granted = EventParam<EventItem<GrantedReward>, EventItem<std::shared_ptr<LogData>>, EventItem<PopupCallback>>;
  using WithLog = EventParam<EventItem<RewardData>, EventItem<std::shared_ptr<LogData>>, EventItem<PopupCallback>>;
  using WithCallback = EventParam<EventItem<RewardData>, EventItem<PopupCallback>>;
  using WithLogOnly = EventParam<EventItem<RewardData>, EventItem<std::shared_ptr<LogData>>>;
  Reward = RewardData();
  Log.reset();
  Callback = PopupCallback();
  bool granted = false;
  // A payload that matches none of these shapes leaves the reward and callback empty, and the
  // popup still runs its reveal.
  if (auto* done = dynamic_cast<const Granted*>(StateParams.get())) {
    Reward = done->item1.reward;
    Log = done->item2;
    Callback = done->item3;
    granted = true;
  } else if (auto* full = dynamic_cast<const WithLog*>(StateParams.get())) {
    Reward = full->item1;
    Log = full->item2;
    Callback = full->item3;
  } else if (auto* plain = dynamic_cast<const WithCallback*>(StateParams.get())) {
    Reward = plain->item1;
    Callback = plain->item2;
  } else if (auto* logged = dynamic_cast<const WithLogOnly*>(StateParams.get())) {
    Reward = logged->item1;
    Log = logged->item2;
  } else if (IsType<RewardData>(StateParams)) {
    Reward = Cast<RewardData>(StateParams)->item1;
  } else if (IsType<PopupCallback>(StateParams)) {
    Callback = Cast<PopupCallback>(StateParams)->item1;
  }
  // Granted once, here, before anything shows; a reward already granted is
  // only revealed. The save is made at once: a gift must outlive a closed game.
  if (!granted && Reward.rewardType != eRewardType::None) {
    GameData& game = Data::Game();
    Reward = CommitReward(game, Reward).reward;
    game.SaveNow();
  }
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  // The token dies with this opening, so a late reveal never reaches a gone popup.
  opening_ = std::make_shared<int>(0);
  // The task captures a raw this, so it tests the token before touching a member. Closed at 0.2 s
  // and reopened at once, the first task wakes at 0.5 s to an expired token and does nothing; the
  // second reveals at 0.7 s.
  std::weak_ptr<int> opening = opening_;
  Engine::Get().tasks().After(
      RevealSeconds,
      [this, opening] {
        if (!opening.expired() && !revealed_) OnRevealed();
      },
      options);
}

void UIRewardPopupStandIn::OnRevealed() {
  revealed_ = true;
  if (isLockClose) {
    // Locked: the popup ends its own chain instead of waiting for a close.
    Run(Callback.onCloseCallback);
    isLockClose = false;
  }
  // IsPossibleClose needs this flag set and the lock off, so both are settled before ClosePopup
  // goes out.
  IsCanClose = true;
  UIStateManager::Send(EventName::ClosePopup);
  UIStateManager::Send(EventName::CloseRewardPopup);
}

void UIRewardPopupStandIn::OnEvent(EventMessage& msg) {
  UISubState_Base::OnEvent(msg);
  if (msg.Msg == EventName::IsRewardGrantPending) msg.OutParams = MakeParamSet(true);
  if (msg.Msg == EventName::SetRewardPopupLockClose && IsType<bool>(msg.InParams)) isLockClose = Cast<bool>(msg.InParams)->item1;
}

void UIRewardPopupStandIn::OnExit() {
  UISubState_Base::OnExit();
  opening_.reset();
  if (ran_) return;
  ran_ = true;
  // A box hands its callback to the summary, whose end runs the confirm.
  if (RewardData::IsBox(Reward.rewardType) && Callback.onConfirmCallback) Run(Callback.onConfirmCallback);
  // Does nothing if a locked reveal already ran the close action; for a box it follows the
  // confirm.
  Run(Callback.onCloseCallback);
  UIStateManager::Send(EventName::OnRefreshGoods);
}

void UIBoostPackagePopupStandIn::OnEnter() {
  UISubState_Base::OnEnter();
  RewardType = eRewardType::None;
  Callback = PopupCallback();
  using Request = EventParam<EventItem<eRewardType>, EventItem<PopupCallback>>;
  if (auto* request = dynamic_cast<const Request*>(StateParams.get())) {
    RewardType = request->item1;
    Callback = request->item2;
  } else if (IsType<eRewardType>(StateParams)) {
    RewardType = Cast<eRewardType>(StateParams)->item1;
  }
}

void UIBoostPackagePopupStandIn::OnExit() {
  UISubState_Base::OnExit();
  Run(Callback.onCloseCallback);
}

void UIBoostPackagePopupStandIn::OnPurchaseSuccess() {
  // The booster is owned once its package is bought out.
  GameData& game = Data::Game();
  // With a null package nothing is bought or saved, but the event still goes out carrying that
  // null.
  ShopGrowthBoosterPackageData* package = game.ShopMenuGrowthBoosterPackageData().GetProduct(RewardType);
  if (package) {
    package->OnPurchase();
    game.SaveNow();
  }
  UIStateManager::Send(EventName::OnShopGrowthBoosterPackagePurchase, package);
  SelfRemove(true);
}

}  // namespace qm
