/*
 * Runs a trade as a chain of popups joined by messages and close callbacks, so no popup calls the
 * next one directly. The trade button opens the confirmation, which closes itself and sends an
 * exchange message; the shop state checks that message, opens the effect popup and carries out the
 * trade from its close callback. The reward popup's close then opens the variance popup with the
 * trophy counts from before and after. Views read amounts from the shared game data whenever they
 * refresh, so a refresh must follow each change. Popups that play an opening hold back their own
 * close through the model's IsPossibleClose flag.
 */
#include "popups/progress/ui_tavrendel_trophy_shop_popups.h"

#include <utility>

#include "app/animation_player.h"
#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/arena_data.h"
#include "data/buff_data.h"
#include "data/building_trophy_shop_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/table_ladder.h"
#include "data/table_shop.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "lobby/shop/shop_elements.h"
#include "lobby/shop/shop_frames.h"
#include "lobby/shop/shop_purchase.h"
#include "lobby/shop/ui_lobby_shop.h"
#include "popups/progress/collection_popup_parts.h"
#include "popups/progress/ui_buff_info_popup.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/log_parameter.h"
#include "services/purchase_data.h"
#include "services/purchase_manager.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {
namespace {

using collection::SetText;
using collection::Show;

// Looked up again on each use instead of being kept in a member. The result can be null, and every
// caller here tests it before going on.
BuildingTrophyShopData* Shop() { return Data::Game().BuildingTrophyShopData(); }

std::string Count(int n) { return std::to_string(n); }

void Popover(std::string_view key) {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize(key)));
}

// The arena line of the variance popup: "Arena 3".
std::string ArenaText(int num) { return Format(LocalizeManager::Localize("Localize_Common_4") + " {0}", num); }

// Goes from a trophy count to an arena index, then to the arena and its table row. A missing arena
// or row gives the fallback instead, so the caller always has a number to show.
int ArenaNumAt(int trophy, int fallback) {
  const GameData& game = Data::Game();
  const ArenaData* arena = game.GetArenaData(game.GetArenaIndex(trophy));
  const TableArenaData* row = arena ? arena->TableArenaData() : nullptr;
  return row ? row->arena_num : fallback;
}

}  // namespace

// --- the shop ---

bool UITavrendelTrophyShopPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "GoExchange", GoExchange);
  ReadSlot(fields, "TextTrophy", TextTrophy);
  ReadSlot(fields, "TextTradeTrophy", TextTradeTrophy);
  ReadSlot(fields, "TextRewardBuffCoin", TextRewardBuffCoin);
  ReadSlot(fields, "GoUnExchange", GoUnExchange);
  ReadSlot(fields, "TextMinTrophy", TextMinTrophy);
  ReadSlot(fields, "ImageTradeButton", ImageTradeButton);
  ReadSlot(fields, "TextBuffCoin", TextBuffCoin);
  ReadSlots(fields, "Buffs", Buffs);
  ReadSlot(fields, "ButtonTrade", ButtonTrade);
  ReadSlot(fields, "ButtonBuffCoinInfo", ButtonBuffCoinInfo);
  return UIBaseBuildingPopupView<UITavrendelTrophyShopPopupModel>::LoadFields(fields);
}

void UITavrendelTrophyShopPopupView::Awake() {
  UIBaseBuildingPopupView<UITavrendelTrophyShopPopupModel>::Awake();
  // The slots are resolved before the binds below, because a click handler needs the button its
  // slot leads to.
  ResolveSlots();
  collection::Bind(ButtonTrade, [this] { OnTradeClick(); });
  collection::Bind(ButtonBuffCoinInfo, [this] { OnBuffCoinInfoClick(); });
}

void UITavrendelTrophyShopPopupView::OnEnter(UITavrendelTrophyShopPopupModel& model) {
  UIBaseBuildingPopupView<UITavrendelTrophyShopPopupModel>::OnEnter(model);
  OnRefresh();
}

void UITavrendelTrophyShopPopupView::OnRefresh() {
  UIBaseBuildingPopupView<UITavrendelTrophyShopPopupModel>::OnRefresh();
  // Both halves are hidden first, so switching from one to the other leaves no stale half, and a
  // missing shop shows neither.
  Show(GoExchange, false);
  Show(GoUnExchange, false);
  const BuildingTrophyShopData* shop = Shop();
  if (!shop) return;
  const UserData& user = Data::User();
  const bool trade = shop->IsTrade();
  if (trade) {
    Show(GoExchange, true);
    SetText(TextTrophy, Count(user.trophy));
    SetText(TextTradeTrophy, Count(shop->GetTradeTrophy()));
    SetText(TextRewardBuffCoin, Count(shop->GetTradeData()));
  } else {
    Show(GoUnExchange, true);
    SetText(TextMinTrophy, Count(shop->GetStandardTrophy()));
  }
  // The coin balance and the buffs below are shown whether or not a trade is possible, so they
  // stand outside both branches.
  SetText(TextBuffCoin, Count(user.buffCoin));
  for (size_t i = 0; i < Buffs.size(); ++i) {
    UIBuff* widget = Buffs[i].get();
    if (!widget) continue;
    // Widgets and the player's buffs are paired by position. With 6 widgets and 4 buffs, widgets 0
    // to 3 are filled and 4 and 5 are hidden; buffs beyond the last widget are not shown.
    BuffData* buff = i < user.buffDataList.size() ? user.buffDataList[i].get() : nullptr;
    widget->gameObject().SetActive(buff != nullptr);
    if (buff) widget->OnEnter(buff);
  }
  // Gray goes with the toast branch of OnTradeClick: a press then explains what is needed and
  // opens no confirmation.
  collection::SetFace(ImageTradeButton, trade ? eButtonSprite::Purple : eButtonSprite::Gray);
}

void UITavrendelTrophyShopPopupView::OnTradeClick() {
  const BuildingTrophyShopData* shop = Shop();
  if (!shop) return;
  // Asked again at the press, because the trophies may have changed since the button's face was
  // last drawn.
  if (shop->IsTrade()) {
    UIStateManager::Send(EventName::OpenTrophyShopTradeConfirmPopup);
    return;
  }
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(Format(LocalizeManager::Localize("Localize_Toast_62"),
                                                                   shop->GetStandardTrophy())));
}

void UITavrendelTrophyShopPopupView::OnBuffCoinInfoClick() { Popover("Localize_ToolTip_23"); }

void UITavrendelTrophyShopPopupState::OnEvent(EventMessage& msg) {
  UITavrendelBuildingPopupStateOf<UITavrendelTrophyShopPopupModel, UITavrendelTrophyShopPopupView,
                                  UITavrendelTrophyShopUpgradeInfoPopupState>::OnEvent(msg);
  // The base has handled the message by now; the routes below need an entered model.
  if (!Model) return;
  const std::string_view m = msg.Msg;
  if (m == EventName::OpenTrophyShopTradeConfirmPopup) {
    AddSinglePopup<UITrophyShopTradeConfirmPopupState>();
  } else if (m == EventName::OpenTavrendelTrophyExchangeEffectPopup) {
    // The parameters are checked for shape before the popup is added, here and in the routes below
    // that pass them on. A message of another shape is dropped.
    if (IsType<PopupCallback>(msg.InParams)) AddSinglePopup<UITavrendelTrophyExchangeEffectPopupState>(msg.InParams);
  } else if (m == EventName::OpenTavrendelTrophyVariancePopup) {
    if (IsType<int, int>(msg.InParams)) AddSinglePopup<UITavrendelTrophyVariancePopupState>(msg.InParams);
  } else if (m == EventName::OpenBuffInfoPopup) {
    if (IsType<BuffData*>(msg.InParams)) AddSinglePopup<UIBuffInfoPopupState>(msg.InParams);
  } else if (m == EventName::OnBuffSelect) {
    // A selected buff widget is turned into an OpenBuffInfoPopup message, which the branch above
    // handles. A widget without a buff opens nothing.
    UIBaseBuff* widget = IsType<UIBaseBuff*>(msg.InParams) ? Cast<UIBaseBuff*>(msg.InParams)->item1 : nullptr;
    if (widget && widget->BuffData()) UIStateManager::Send(EventName::OpenBuffInfoPopup, widget->BuffData());
  } else if (m == EventName::OnTavrendelTrophyExchange || m == EventName::OnTavrendelTrophyExchangeAds) {
    const BuildingTrophyShopData* shop = Shop();
    // Only a trade the player may make now; a stray message (or a second
    // one while the first runs) trades nothing.
    if (!shop || !shop->IsTrade() || tradePending_) {
      Log::Info("A trophy trade was asked for while none is possible; nothing is traded");
      return;
    }
    // Both exchange messages take the same path; the flag matters only in Trade, where it doubles
    // the coins.
    OnTrophyExchangeProcess(m == EventName::OnTavrendelTrophyExchangeAds);
  } else if (m == EventName::OnBuffBuy || m == EventName::OnBuffUpgrade ||
             m == EventName::OnShopGrowthBoosterPackagePurchase) {
    // A bought or upgraded buff, or a bought booster, can change what this view shows, so it is
    // drawn again from the data.
    Refresh();
  }
}

void UITavrendelTrophyShopPopupState::OnTrophyExchangeProcess(bool isAds) {
  // Set before the effect popup is asked for, so an exchange message arriving from here on is
  // turned away in OnEvent.
  tradePending_ = true;
  // The callback may run after this state has been destroyed. It holds a weak reference to the
  // token and touches the captured this only once the token is known to be alive.
  std::weak_ptr<bool> alive = alive_;
  PopupCallback callback;
  callback.SetCloseCallback([this, alive, isAds] {
    if (alive.expired()) return;
    // Cleared before Trade, which can return early without a shop; clearing it afterwards inside
    // Trade could leave later trades blocked.
    tradePending_ = false;
    Trade(isAds);
  });
  UIStateManager::Send(EventName::OpenTavrendelTrophyExchangeEffectPopup, std::move(callback));
}

void UITavrendelTrophyShopPopupState::Trade(bool isAds) {
  BuildingTrophyShopData* shop = Shop();
  if (!shop) return;
  GameData& game = Data::Game();
  UserData& user = game.User();
  // The coins are fixed first, before the standard, the shop's trade state and the trophies
  // change, so the reward does not depend on those changes.
  const int coins = shop->GetTradeData();
  // The new standard is the count held before the trophies are taken. A player with 1000 who
  // trades 200 away sets a standard of 1000 and goes on with 800, so the lost trophies have to be
  // won back before the next trade.
  shop->SetStandardTrophy(user.trophy);
  shop->OnTrade();
  const int before = user.trophy;
  user.SubTrophy(shop->GetTradeTrophy());
  UIStateManager::Send(EventName::OnTrophy);
  // Read back from the user instead of being computed, so the variance popup and the log show what
  // SubTrophy really left.
  const int after = user.trophy;
  // With 50 coins on offer, a plain trade gives 50 and a watched video gives 100.
  RewardData reward(eRewardType::BuffCoin, float(isAds ? coins * 2 : coins), "", eRewardCondition::Arena);
  reward.SetRewardTiming(eRewardTiming::None);
  PopupCallback variance;
  // The counts are captured by value because Trade has returned by the time the reward popup
  // closes. The callback does not use this state, so it needs no check of the alive token.
  variance.SetCloseCallback(
      [before, after] { UIStateManager::Send(EventName::OpenTavrendelTrophyVariancePopup, before, after); });
  UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward), std::move(variance));
  // The trophies taken and the coins granted are saved together, so a restart cannot trade again for free.
  game.SaveData();
  LogRecord record = LogData::Create("LogEvent_Trade_Trophy");
  record->SetParameters({LogParameter<>::Create("LogParameter_CurrentTrophy", after)});
  LogManager::SendEvent(record.get());
  // Drawn last, once the standard, the trophies and the coins have their new values.
  Refresh();
}

void UITavrendelTrophyShopPopupState::Refresh() {
  // The state can be without a view, in which case there is nothing to redraw.
  if (UITavrendelTrophyShopPopupView* view = View()) view->OnRefresh();
}

// --- the confirmation ---

bool UITrophyShopTradeConfirmPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "GoPopup", GoPopup);
  ReadSlot(fields, "TextDesc", TextDesc);
  ReadSlot(fields, "TextTradeTrophy", TextTradeTrophy);
  ReadSlot(fields, "TextRewardBuffCoin", TextRewardBuffCoin);
  ReadSlot(fields, "TextAdditionalReward", TextAdditionalReward);
  ReadSlot(fields, "Element", Element);
  ReadSlot(fields, "BoosterIndicator", BoosterIndicator);
  ReadSlot(fields, "ButtonConfirm", ButtonConfirm);
  ReadSlot(fields, "ButtonAds", ButtonAds);
  return UIBasePopupView<UITrophyShopTradeConfirmPopupModel>::LoadFields(fields);
}

void UITrophyShopTradeConfirmPopupView::Awake() {
  UIBasePopupView<UITrophyShopTradeConfirmPopupModel>::Awake();
  ResolveSlots();
  collection::Bind(ButtonConfirm, [this] { OnConfirmClick(); });
  collection::Bind(ButtonAds, [this] { OnAdsClick(); });
}

void UITrophyShopTradeConfirmPopupView::OnEnter(UITrophyShopTradeConfirmPopupModel& model) {
  UIBasePopupView<UITrophyShopTradeConfirmPopupModel>::OnEnter(model);
  // Each opening gets a new token. Assigning it drops the previous one, so a video answer asked
  // for in an earlier opening finds its token expired even when the same view is shown again.
  opening_ = std::make_shared<bool>(true);
  OnRefresh();
}

void UITrophyShopTradeConfirmPopupView::OnExit() {
  // Dropping the only owner expires the weak references held by pending video callbacks.
  opening_.reset();
  if (UIShopElementPackage* element = Element.get()) element->OnExit();
  UIBasePopupView<UITrophyShopTradeConfirmPopupModel>::OnExit();
}

void UITrophyShopTradeConfirmPopupView::OnRefresh() {
  const BuildingTrophyShopData* shop = Shop();
  if (!shop) return;
  const int coins = shop->GetTradeData();
  const int trophies = shop->GetTradeTrophy();
  SetText(TextDesc, Format(LocalizeManager::Localize("Localize_Common_245"), trophies, coins));
  SetText(TextTradeTrophy, Count(trophies));
  SetText(TextRewardBuffCoin, Count(coins));
  // The extra line shows the plain amount because a video adds that much again: 50 here means 50
  // more, which matches the doubling in the shop state's Trade.
  SetText(TextAdditionalReward, Format(LocalizeManager::Localize("Localize_Common_259"), coins));
  OnReflashBoosterProduct();
}

void UITrophyShopTradeConfirmPopupView::OnReflashBoosterProduct() {
  // The indicator is entered whether or not the package can still be bought; only the offer below
  // depends on that.
  if (UIBoosterIndicator* indicator = BoosterIndicator.get()) indicator->OnEnter(eRewardType::TrophyTradeBooster);
  ShopGrowthBoosterPackageData* product =
      Data::Game().ShopMenuGrowthBoosterPackageData().GetProduct(eRewardType::TrophyTradeBooster);
  const TableShopData* row = product ? product->TableShopData() : nullptr;
  // A row implies a product, so CanPurchase is asked of an existing one. The offer is stored
  // before the early returns below, because BuyBooster and the state's purchase check both rely on
  // it.
  offered_ = row && product->CanPurchase() ? product : nullptr;
  auto* panel = GoPopup ? dynamic_cast<RectTransform*>(&GoPopup->transform()) : nullptr;
  // The panel sits at y 70 with an offer and at y -100 without one. A popup object whose transform
  // is not a RectTransform is left where it is.
  if (panel) panel->SetAnchoredPosition({0, offered_ ? kPanelHigh : kPanelLow});
  UIShopElementPackage* element = Element.get();
  if (!element) return;
  element->gameObject().SetActive(offered_ != nullptr);
  // A hidden element is not filled. Past this line the row is known to exist, since an offer
  // requires it.
  if (!offered_) return;
  element->Initialize();
  element->SetReward(*row);
  element->SetPrice(row->price_type, row->price, row->inapp_key);
  // The lambda keeps its own copy of the description key instead of a pointer to the table row.
  element->SetInfoCallback([desc = row->desc_key] { Popover(desc); });
  element->SetCommonBG(ShopColors(*row));
  // The handler reads offered_ at the press, so it buys what the latest refresh offered.
  element->SetEvent([this] { BuyBooster(); });
}

// This starts the purchase only. The reward is granted by the state's OnEvent when the purchase
// message arrives.
void UITrophyShopTradeConfirmPopupView::BuyBooster() { BuyGrowthBoosterPackage(offered_, ePurchaseLackType::GoToShop); }

void UITrophyShopTradeConfirmPopupView::OnConfirmClick() {
  // ClosePopup names no popup, so it has to go out while the confirmation is still the open one.
  // Sent after the exchange message, it could hit the effect popup instead.
  UIStateManager::Send(EventName::ClosePopup);
  UIStateManager::Send(EventName::OnTavrendelTrophyExchange);
}

void UITrophyShopTradeConfirmPopupView::OnAdsClick() {
  // The callback carries just this weak token and no pointer to the view, since the answer may
  // come long after the popup has closed.
  std::weak_ptr<bool> opening = opening_;
  PurchaseManager::Instance().OnAdsPurchase(
      [opening](eResult result) {
        if (result != eResult::Success) return;
        // A late answer must not close whatever lies open now, nor trade.
        if (opening.expired()) {
          Log::Info("A video answer reached the trade confirmation after it had closed; nothing is traded");
          return;
        }
        UIStateManager::Send(EventName::ClosePopup);
        UIStateManager::Send(EventName::OnTavrendelTrophyExchangeAds);
      },
      LogData::Create("LogEvent_Watch_AD_RV_TrophyTrade"));
}

void UITrophyShopTradeConfirmPopupState::OnEnter() {
  UIPopupSubState<UITrophyShopTradeConfirmPopupModel, UITrophyShopTradeConfirmPopupView>::OnEnter();
  // Logged at every entry of the confirmation, because showing it puts the video offer before the
  // player, watched or not.
  LogManager::SendEventADImpression(LogData::Create("LogEvent_Encounter_AD_RV_TrophyTrade").get());
}

void UITrophyShopTradeConfirmPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UITrophyShopTradeConfirmPopupModel, UITrophyShopTradeConfirmPopupView>::OnEvent(msg);
  UITrophyShopTradeConfirmPopupView* view = View();
  if (msg.Msg == EventName::OnRestore) {
    // A restore can change whether the booster may still be bought, so the offer is worked out
    // again.
    if (view) view->OnRefresh();
    return;
  }
  if (msg.Msg != EventName::OnShopGrowthBoosterPackagePurchase || !view) return;
  auto* package = IsType<ShopGrowthBoosterPackageData*>(msg.InParams)
                      ? Cast<ShopGrowthBoosterPackageData*>(msg.InParams)->item1
                      : nullptr;
  // Only the booster this popup sells, granted once (the shop tab hears the same message).
  if (!package || package != view->OfferedPackage() || IsShopPurchaseGranted(msg)) return;
  const TableShopData* row = package->TableShopData();
  if (!row || !AcceptShopPurchase(msg.Msg, package)) return;
  // Marked before the reward is given, so another listener of the same message sees that it has
  // been dealt with.
  MarkShopPurchaseGranted(msg);
  {
    // The block keeps the commit object alive across both the reward and OnPurchase, and ends it
    // before the view is redrawn.
    ShopCommit commit;
    UILobbyShopState::PackageReward(0, *row, eRewardTiming::ShopGrowthBoosterPackagePack, nullptr);
    package->OnPurchase();
  }
  // Redrawn after OnPurchase, so CanPurchase answers for the new state. If the package can no
  // longer be bought, its element hides and the panel moves back to the lower position.
  view->OnRefresh();
}

// --- the exchange effect ---

bool UITavrendelTrophyExchangeEffectPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Particle", Particle);
  ReadSlot(fields, "ButtonSkip", ButtonSkip);
  return UIBasePopupView<UITavrendelTrophyExchangeEffectPopupModel>::LoadFields(fields);
}

void UITavrendelTrophyExchangeEffectPopupView::Awake() {
  UIBasePopupView<UITavrendelTrophyExchangeEffectPopupModel>::Awake();
  ResolveSlots();
  collection::Bind(ButtonSkip, [this] { OnSkipClick(); });
}

void UITavrendelTrophyExchangeEffectPopupView::OnEnter(UITavrendelTrophyExchangeEffectPopupModel& model) {
  UIBasePopupView<UITavrendelTrophyExchangeEffectPopupModel>::OnEnter(model);
  if (ParticleSystem* particle = Particle.get()) particle->Stop(true);
  TaskScheduler& tasks = Engine::Get().tasks();
  // Any routine left from an earlier opening is stopped first, so two of them never run side by
  // side on this object.
  tasks.StopOwnerTag(gameObject(), keyCorExchangeEffect);
  // A clip that stopped, or ended short of the particles' frame, ends the first
  // wait too: the popup always reaches its close.
  auto beforeParticles = [this] {
    AnimationPlayer* clip = OpenAnimation.Get();
    // Frame 200 at 60 frames a second is about 3.3 seconds into the opening.
    return clip && clip->IsPlaying() && clip->GetAnimationFrame() < kParticleFrame;
  };
  Routine effect = Routine{}
                       .WaitUntil([beforeParticles] { return !beforeParticles(); })
                       .Do([this] {
                         if (ParticleSystem* particle = Particle.get()) particle->Play();
                       })
                       .WaitUntil([this] { return !IsPlaying(); })
                       .Do([this] { OnSkipClick(); });
  // The routine is registered under this object and tag, which is what lets OnExit and OnSkipClick
  // find and stop it.
  tasks.Start(std::move(effect), TaskOptions{TaskSegment::Unscaled, std::string(keyCorExchangeEffect), &gameObject()});
}

void UITavrendelTrophyExchangeEffectPopupView::OnExit() {
  // Stopped before the base exit, so a waiting step cannot start particles or send a close for a
  // popup that has gone.
  Engine::Get().tasks().StopOwnerTag(gameObject(), keyCorExchangeEffect);
  UIBasePopupView<UITavrendelTrophyExchangeEffectPopupModel>::OnExit();
}

void UITavrendelTrophyExchangeEffectPopupView::OnSkipClick() {
  Engine::Get().tasks().StopOwnerTag(gameObject(), keyCorExchangeEffect);
  // Both the skip button and the end of the routine come here. The flag lets the first one through
  // and stops the rest, since a second ClosePopup could close another popup.
  if (!Model || Model->IsPossibleClose) return;
  // Set before the message, because the state refuses to close while the flag is false.
  Model->IsPossibleClose = true;
  UIStateManager::Send(EventName::ClosePopup);
}

void UITavrendelTrophyExchangeEffectPopupState::OnEnter() {
  UIPopupSubState<UITavrendelTrophyExchangeEffectPopupModel, UITavrendelTrophyExchangeEffectPopupView>::OnEnter();
  // Without its template nothing would ever end the effect: it may close at once.
  if (!View()) Model->IsPossibleClose = true;
}

// --- the trophy variance ---

void UITavrendelTrophyVariancePopupModel::OnEnter(int before, int after) {
  // The callback is empty, as this popup ends the chain and nothing has to follow its close.
  PopupModel::OnEnter(PopupCallback());
  IsPossibleClose = false;
  beforeTrophy = before;
  afterTrophy = after;
  // The trophies have already been taken, so the current arena is the one after the trade. The
  // arena before has to be looked up from the old count, and this number is its fallback, which is
  // why it is set first.
  afterArenaNum = Data::Game().GetCurrentArenaNum();
  beforeArenaNum = ArenaNumAt(before, afterArenaNum);
}

bool UITavrendelTrophyVariancePopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextBeforeTrophy", TextBeforeTrophy);
  ReadSlot(fields, "TextBeforeArena", TextBeforeArena);
  ReadSlot(fields, "TextAfterTrophy", TextAfterTrophy);
  ReadSlot(fields, "TextAfterArena", TextAfterArena);
  ReadSlot(fields, "ButtonFrame", ButtonFrame);
  return UIBasePopupView<UITavrendelTrophyVariancePopupModel>::LoadFields(fields);
}

void UITavrendelTrophyVariancePopupView::Awake() {
  UIBasePopupView<UITavrendelTrophyVariancePopupModel>::Awake();
  ResolveSlots();
  collection::Bind(ButtonFrame, [this] { OnFrameClick(); });
}

void UITavrendelTrophyVariancePopupView::OnEnter(UITavrendelTrophyVariancePopupModel& model) {
  // A pooled view keeps the last opening's speed-up otherwise.
  if (AnimationPlayer* animation = OpenAnimation.Get()) animation->TimeScale = 1;
  UIBasePopupView<UITavrendelTrophyVariancePopupModel>::OnEnter(model);
  OnRefresh();
}

void UITavrendelTrophyVariancePopupView::OnRefresh() {
  if (!Model) return;
  SetText(TextBeforeTrophy, Count(Model->beforeTrophy));
  SetText(TextBeforeArena, ArenaText(Model->beforeArenaNum));
  SetText(TextAfterTrophy, Count(Model->afterTrophy));
  SetText(TextAfterArena, ArenaText(Model->afterArenaNum));
}

void UITavrendelTrophyVariancePopupView::OnFrameClick() {
  if (IsPlaying()) {
    // The scale is set, not multiplied, so repeated presses keep it at 10. An opening with 2
    // seconds left then ends in about 0.2.
    if (AnimationPlayer* animation = OpenAnimation.Get()) animation->TimeScale = kFastOpenScale;
    return;
  }
  // The state allows the close only once this is set, so it comes before the message.
  if (Model) Model->IsPossibleClose = true;
  UIStateManager::Send(EventName::ClosePopup);
}

void UITavrendelTrophyVariancePopupState::OnEnterModel() {
  UIPopupSubState<UITavrendelTrophyVariancePopupModel, UITavrendelTrophyVariancePopupView>::OnEnterModel();
  if (IsType<int, int>(StateParams)) {
    const auto* set = Cast<int, int>(StateParams);
    // Only this call resets the flag and replaces the counts; parameters of another shape leave
    // the model as it was.
    Model->OnEnter(set->item1, set->item2);
  } else {
    Log::Warning("\"OpenTavrendelTrophyVariancePopup\" with parameters of another shape keeps the counts shown before");
  }
}

void UITavrendelTrophyVariancePopupState::OnEnter() {
  UIPopupSubState<UITavrendelTrophyVariancePopupModel, UITavrendelTrophyVariancePopupView>::OnEnter();
  // Without a view there is no frame to press, so nothing else would ever allow the close.
  if (!View()) Model->IsPossibleClose = true;
}

}  // namespace qm
